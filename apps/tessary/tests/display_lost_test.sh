#!/usr/bin/env bash
# The end of the X session: tessary runs on a private Xvfb, the X server is killed under it, and
# tessary must end on its own within seconds, without a crash, having run its engine stop (which
# saves the user's state).
#   display_lost_test.sh TESSARY DATA_FOLDER
set -u
tessary=$1 data=$2

for tool in Xvfb xdotool; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "SKIPPED: $tool is not installed (scripts/install-deps installs it)" >&2
    exit 77
  fi
done

work=$(mktemp -d)
xvfb_pid="" tes_pid=""
cleanup() {
  [ -n "$tes_pid" ] && kill -9 "$tes_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  [ -f "$work/tessary.log" ] && { echo "--- tessary output:" >&2; cat "$work/tessary.log" >&2; }
  exit 1
}
# wait_for SECONDS COMMAND...: polls the command until it succeeds or the deadline passes.
wait_for() {
  local deadline=$(( $(date +%s%N) / 1000000 + $1 * 1000 )); shift
  until "$@"; do
    [ $(( $(date +%s%N) / 1000000 )) -ge $deadline ] && return 1
    sleep 0.02
  done
}

export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/share" XDG_RUNTIME_DIR="$work/run"
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
export TESSARY_MESSAGE_BOXES=stderr
user="$work/user"
cp -r "$data" "$user"
mkdir -p "$user/Glossary" "$user/Settings" "$user/Configs" "$user/Temp"

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
wait_for 10 test -s "$work/display" || fail "Xvfb did not start"
export DISPLAY=":$(head -n1 "$work/display")"

"$tessary" "/user=$user" >"$work/tessary.log" 2>&1 &
tes_pid=$!
wait_for 30 xdotool search --class '^Tessary$' >/dev/null || fail "tessary did not show its main window"

kill "$xvfb_pid"
wait "$xvfb_pid" 2>/dev/null
xvfb_pid=""
ended() { ! kill -0 "$tes_pid" 2>/dev/null; }
wait_for 20 ended || fail "tessary still runs 20 s after the X server ended"
wait "$tes_pid"
status=$?
tes_pid=""
[ "$status" -lt 128 ] || fail "tessary ended by signal $((status - 128))"
grep -q "the user's state is saved" "$work/tessary.log" || fail "tessary did not run its engine stop"
grep -q "Timers cannot be stopped from another thread" "$work/tessary.log" && fail "tessary stopped on a thread other than its own"
echo "ok: tessary ended with status $status when the X server went away, after its engine stop"

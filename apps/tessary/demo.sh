#!/usr/bin/env bash
# A demonstration of tessary on a display of its own (run under run-under-xvfb.sh): an xterm, tessary
# on a fresh copy of the shipped data, a short form and the word marker typed with xdotool; prints
# what the xterm then received and saves a screenshot.
#   demo.sh TESSARY DATA_FOLDER SCREENSHOT
set -u
tessary=$1 data=$2 shot=$3
work=$(mktemp -d)
tes_pid="" term_pid=""
cleanup() {
  [ -n "$term_pid" ] && kill "$term_pid" 2>/dev/null
  [ -n "$tes_pid" ] && kill "$tes_pid" 2>/dev/null && wait "$tes_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
wait_for() {
  local deadline=$(( $(date +%s) + $1 )); shift
  until "$@"; do
    [ "$(date +%s)" -ge $deadline ] && return 1
    sleep 0.05
  done
}
export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/run"
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
export TESSARY_MESSAGE_BOXES=stderr
cp -r "$data" "$work/user"
mkdir -p "$work/user/Temp"

"$tessary" "/user=$work/user" >"$work/tessary.log" 2>&1 &
tes_pid=$!
wait_for 20 sh -c "xdotool search --class '^Tessary\$' >/dev/null 2>&1" || {
  echo "demo: tessary did not start:" >&2; cat "$work/tessary.log" >&2; exit 1; }

# The xterm runs cat: a line reaches the file once Return ends it, as the terminal shows it.
xterm -geometry 80x10+100+150 -fa Monospace -fs 12 -e sh -c "cat > '$work/typed.txt'" &
term_pid=$!
term_in_front() {
  local w
  w=$(xdotool search --class '^XTerm$' 2>/dev/null | head -n1)
  [ -n "$w" ] && [ "$(xdotool getactivewindow 2>/dev/null)" = "$w" ]
}
wait_for 20 term_in_front || { echo "demo: the xterm did not come to the front" >&2; exit 1; }
sleep 0.3

echo "demo: typing 'Many thx]for the addr]' into the xterm (']' is the word marker; it adds the space)"
xdotool type --delay 60 'Many thx]for the addr]'
sleep 1
import -window root "$shot" 2>/dev/null && echo "demo: screenshot saved to $shot"
xdotool key Return
wait_for 5 test -s "$work/typed.txt"
echo "demo: the xterm shows: $(cat "$work/typed.txt")"

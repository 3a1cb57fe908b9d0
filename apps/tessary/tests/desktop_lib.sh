# What the desktop test scripts share (sourced): a private work folder, temporary home,
# configuration and runtime folders (nothing of the real user is touched), message boxes and the
# key trace into files, polling with a deadline, and a failure report with what the run left.
# The sourcing script sets tes_pid, client_pid and xvfb_pid as it starts them.
require_tools() {
  local tool
  for tool in "$@"; do
    if ! command -v "$tool" >/dev/null 2>&1; then
      echo "SKIPPED: $tool is not installed (scripts/install-deps installs it)" >&2
      exit 77
    fi
  done
}

work=$(mktemp -d)
tes_pid="" client_pid="" xvfb_pid=""
cleanup() {
  [ -n "$client_pid" ] && kill "$client_pid" 2>/dev/null
  [ -n "$tes_pid" ] && kill "$tes_pid" 2>/dev/null && wait "$tes_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  local file
  for file in tessary.log client.log client.txt paste.log xvfb.log; do
    [ -f "$work/$file" ] && { echo "--- $file:" >&2; cat "$work/$file" >&2; echo >&2; }
  done
  [ -f "$work/keys.log" ] && { echo "--- key trace (last 150 lines):" >&2; tail -n 150 "$work/keys.log" >&2; }
  exit 1
}

# The main window is up, and with it the engine (the splash shown while the glossaries load has the
# same class).
main_window_shown() {
  local w
  for w in $(xdotool search --onlyvisible --class '^Tessary$' 2>/dev/null); do
    xprop -id "$w" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q SPLASH || return 0
  done
  return 1
}

# steady_shot WINDOW: the window has painted once two shots of it in a row are the same (PPM: pixels
# only); for wait_for, before a screenshot is kept.
steady_shot() {
  import -window "$1" "ppm:$work/shot.ppm" 2>/dev/null || return 1
  cmp -s "$work/shot.ppm" "$work/last.ppm" && return 0
  mv "$work/shot.ppm" "$work/last.ppm"
  return 1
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
export TESSARY_MESSAGE_BOXES=stderr TESSARY_KEY_TRACE="$work/keys.log"

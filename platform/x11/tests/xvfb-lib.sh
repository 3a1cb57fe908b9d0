# Sourced by the scripts that run tests on a private X display.
#
# Needs Xvfb and xprop.
# start_xvfb DIR: starts Xvfb (1280x1024x24) on a display of its own, sets xvfb_pid and exports
# DISPLAY once the server accepts clients; returns 1 when no server starts (its log is DIR/xvfb.log).
# The display number is drawn from a wide range instead of the lowest free one: a number freed a
# moment ago may still have the old server's socket bound, and a client reached that one instead
# ("Failed to open the display" for a server that runs).
start_xvfb() {
  local dir=$1 n attempt
  for attempt in $(seq 1 20); do
    n=$(( 100 + RANDOM % 800 ))
    [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
    : >"$dir/display"
    # Xvfb writes the number, ending the line, once it listens; it ends when the number is taken.
    # -noreset: the server is not reset each time its last client leaves (a client that came during
    # a reset was refused).
    Xvfb ":$n" -displayfd 3 -noreset -screen 0 1280x1024x24 -nolisten tcp 3>"$dir/display" 2>"$dir/xvfb.log" &
    xvfb_pid=$!
    local i
    for i in $(seq 1 1500); do
      # Listening is not yet accepting: a client that came that early was refused.
      [ "$(wc -l <"$dir/display")" -ge 1 ] && xprop -display ":$n" -root -len 1 WM_NAME >/dev/null 2>&1 &&
        { export DISPLAY=":$n"; return 0; }
      kill -0 "$xvfb_pid" 2>/dev/null || break
      sleep 0.02
    done
    kill "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null
    xvfb_pid=""
  done
  return 1
}

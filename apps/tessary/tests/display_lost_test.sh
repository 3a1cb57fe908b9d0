#!/usr/bin/env bash
# The end of the X session: tessary runs on a private Xvfb, the X server is killed under it, and
# tessary must end on its own within seconds, without a crash, having run its engine stop (which
# saves the user's state).
#   display_lost_test.sh TESSARY DATA_FOLDER
set -u
tessary=$1 data=$2

source "$(dirname "$0")/desktop_lib.sh"
require_tools Xvfb xprop xdotool

user="$work/user"
cp -r "$data" "$user"
mkdir -p "$user/Glossary" "$user/Settings" "$user/Configs" "$user/Temp"

source "$(dirname "$0")/../../../platform/x11/tests/xvfb-lib.sh"
start_xvfb "$work" || fail "Xvfb did not start"

"$tessary" "/user=$user" >"$work/tessary.log" 2>&1 &
tes_pid=$!
wait_for 30 main_window_shown || fail "tessary did not show its main window"

kill "$xvfb_pid"
wait "$xvfb_pid" 2>/dev/null
xvfb_pid=""
ended() { ! kill -0 "$tes_pid" 2>/dev/null; }
wait_for 20 ended || { kill -9 "$tes_pid"; fail "tessary still runs 20 s after the X server ended"; }
wait "$tes_pid"
status=$?
tes_pid=""
[ "$status" -lt 128 ] || fail "tessary ended by signal $((status - 128))"
grep -q "the user's state is saved" "$work/tessary.log" || fail "tessary did not run its engine stop"
grep -q "Timers cannot be stopped from another thread" "$work/tessary.log" && fail "tessary stopped on a thread other than its own"
echo "ok: tessary ended with status $status when the X server went away, after its engine stop"

#!/usr/bin/env bash
# The offer to migrate from the previous version, on a real X display (run under run-under-xvfb.sh):
# the previous version's settings file in a Wine prefix names its folder and its active glossary; at
# start the "Tessary Migration" dialog opens, OK converts the old glossary into the user folder, the
# report is shown, the engine starts again on the migrated settings and the old entry expands in a
# client. The user's own settings file is in the dated backup folder. At the next start no offer.
#   migration_test.sh TESSARY TEST_CLIENT DATA_FOLDER
# A screenshot of the dialog under TESSARY_SCREENSHOTS.
set -u
tessary=$1 client=$2 data=$3

source "$(dirname "$0")/desktop_lib.sh"
require_tools xdotool xprop

user="$work/user"
cp -r "$data" "$user"
mkdir -p "$user/Glossary" "$user/Settings" "$user/Configs" "$user/Temp"
export WINEPREFIX="$work/wine"
old="$WINEPREFIX/drive_c/Tessary7"
mkdir -p "$WINEPREFIX/drive_c/windows" "$old/Glossary" "$old/Settings"
printf '[Directories]\r\nProgram Directory=C:\\Tessary7\r\n[Active Glossaries]\r\nActiveGlossary0=C:\\Tessary7\\Glossary\\old.glo\r\nCurrent=C:\\Tessary7\\Glossary\\old.glo\r\n' \
  >"$WINEPREFIX/drive_c/windows/Tessary.ini"
printf '[Glossary old]\n[Words]\nzzq from the old version\n' >"$old/Glossary/old.glo"

start_tessary() {
  "$tessary" "/user=$user" >>"$work/tessary.log" 2>&1 &
  tes_pid=$!
  wait_for 20 main_window_shown || fail "tessary did not show its main window"
}
dialog() { xdotool search --onlyvisible --name '^Tessary Migration$' 2>/dev/null | head -n1; }

start_tessary
wait_for 20 dialog || fail "no migration offer at start"
if [ -n "${TESSARY_SCREENSHOTS:-}" ] && command -v import >/dev/null 2>&1; then
  mkdir -p "$TESSARY_SCREENSHOTS"
  wait_for 10 steady_shot "$(dialog)" || true
  import -window root "$TESSARY_SCREENSHOTS/tessary-migration-offer.png" && echo "ok: screenshot $TESSARY_SCREENSHOTS/tessary-migration-offer.png"
fi
xdotool windowactivate --sync "$(dialog)" 2>/dev/null
xdotool key --window "$(dialog)" Return
reported() { grep -q "Migration completed" "$work/tessary.log"; }
wait_for 30 reported || fail "no migration report"
grep -q "converted: .*/drive_c/Tessary7/Glossary/old.glo" "$work/tessary.log" || fail "the report does not list the old glossary"
[ -f "$user/Glossary/old.xglo" ] || fail "the old glossary was not converted into the user folder"
backup=$(find "$user" -maxdepth 1 -name 'Migration backup *' | head -n1)
[ -n "$backup" ] && [ -f "$backup/Settings/Tessary.ini" ] || fail "the replaced settings file is not in a dated backup folder"
echo "ok: the offer at start migrated the old glossary and kept the replaced settings in $backup"

"$client" "$work/editor.txt" editor >"$work/client.log" 2>&1 &
client_pid=$!
in_front() { local w; w=$(xdotool search --name '^editor$' 2>/dev/null | head -n1); [ -n "$w" ] || return 1
  [ "$(xdotool getactivewindow 2>/dev/null)" = "$w" ] || { xdotool windowactivate "$w" 2>/dev/null; return 1; }; [ -f "$work/editor.txt" ]; }
wait_for 20 in_front || fail "the client did not come to the front"
xdotool type --delay 20 'zzq]'
expanded() { [ "$(cat "$work/editor.txt")" = "from the old version " ]; }
wait_for 10 expanded || fail "zzq] gave '$(cat "$work/editor.txt")' after the migration"
echo "ok: the migrated glossary is active"

kill -TERM "$tes_pid"
ended() { ! kill -0 "$tes_pid" 2>/dev/null; }
wait_for 20 ended || fail "tessary still runs 20 s after TERM"
wait "$tes_pid"; tes_pid=""
start_tessary
sleep 1
[ -z "$(dialog)" ] || fail "the offer came again after the migration"
echo "ok: no offer once migrated"

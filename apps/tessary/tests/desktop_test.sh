#!/usr/bin/env bash
# The program on a real X display (run under run-under-xvfb.sh): tessary on a fresh copy of the
# shipped data, the logging test client in front, keys typed with xdotool.
#   desktop_test.sh TESSARY TEST_CLIENT DATA_FOLDER [basic|long|client-first|terminal|keys|api|commands]
# basic: a short form and the word marker give the long form (also a 30-character one); a second
# tessary exits 0 and leaves the first running.
# long: a 2,000-character long form arrives whole, and keys typed during its production arrive
# after it, in order.
# client-first: the window active before tessary starts gets an expansion.
# keys: the keyboard during a production: Escape during a wait aborts it and never reaches the client;
# Enter typed during a long production arrives once, after it; a production waits while the user
# holds Shift and arrives whole when it is let go, or not at all after Escape.
# api: the client library (TESSARY_API_CALLER, a C program linked to it) drives the program: it is
# running, an entry added lands in the glossary file and expands when typed, a text is expanded into
# the client, the entry is deleted again, and the program closes with its settings saved.
# commands: a long form launches a second test client (no shell between), another activates it by
# its title and types into it; window commands maximise and restore the client (geometry read back).
# terminal: a long form that a text editor would get pasted arrives whole in xterm (Ctrl+V does not
# paste in terminals: the shipped settings type it there), and Enter typed during it after it.
# mainwindow: the main window moved and sized by its caption bar and edge comes back there after a
# restart (SIGTERM takes the path of the tray menu's Quit: Xvfb has no tray); the options menu opens
# from its button and from Ctrl+O, the other menus from their shortcuts; a word marker switched on in
# the options dialog expands at once. Screenshots of the window, each menu and the dialog.
set -u
tessary=$1 client=$2 data=$3 mode=${4:-basic}

source "$(dirname "$0")/desktop_lib.sh"
require_tools xdotool
# The API socket of this test's program only (another program of the user may be listening).
if [ "$mode" = api ]; then
  api=${TESSARY_API_CALLER:?the api mode needs TESSARY_API_CALLER}
  export TESSARY_API_SOCKET="$work/api.sock"
fi

user="$work/user"
cp -r "$data" "$user"
mkdir -p "$user/Glossary" "$user/Settings" "$user/Configs" "$user/Temp"
# A test glossary: a 30-character and a 2,000-character long form of letters and spaces.
long30="the quick brown fox jumps over"
long2k=$(python3 -c 'import itertools,string
w=["alpha","bravo","charlie","delta","echo","foxtrot","golf","hotel","india","juliet"]
s=" ".join(itertools.islice(itertools.cycle(w),1000))[:2000].rstrip()
s=s+"z"*(2000-len(s)); print(s)')
[ ${#long2k} -eq 2000 ] || fail "test long form is ${#long2k} characters"
# The entries join the current glossary (suggestions come from it).
entries="<data short=\"qqmid\" long=\"$long30\" />\n<data short=\"qqlong\" long=\"$long2k\" />"
entries="$entries\n<data short=\"qqwait\" long=\"before{Wait}1500{/Wait}after\" />"
entries="$entries\n<data short=\"zqshift\" long=\"{Wait}300{/Wait}shifted text\" />"
entries="$entries\n<data short=\"qqterm\" long=\"{Wait}600{/Wait}$long2k\" />"
sed -i "s|</entries>|${entries}\n</entries>|" "$user/Glossary/English.xglo"
grep -q 'short="qqlong"' "$user/Glossary/English.xglo" || fail "test entries not added"
if [ "$mode" = commands ]; then
  # The launched client's file and title are one argument each: quoted in its command line.
  python3 - "$user/Glossary/English.xglo" "$client" "$work/launched.txt" <<'PY' || fail "command entries not added"
import sys
def quoteattr(value):  # the glossary reader takes double-quoted values only
    return '"%s"' % value.replace("&", "&amp;").replace('"', "&quot;").replace("<", "&lt;").replace(">", "&gt;")
glossary, client, launched = sys.argv[1:4]
run = '{Launch}filename=%s commandLine=%s{/Launch}' % (quoteattr(client), quoteattr("'%s' 'launched client'" % launched))
entries = [("zqrun", run),
           ("zqgo", '{ActivateWindow}title="Launched Client"{/ActivateWindow}typed by tessary'),
           ("zqmax", "{MaximizeClient}"), ("zqrest", "{RestoreClient}")]
text = open(glossary, encoding="latin-1").read()
lines = "".join('<data short="%s" long=%s />\n' % (s, quoteattr(l)) for s, l in entries)
open(glossary, "w", encoding="latin-1").write(text.replace("</entries>", lines + "</entries>"))
PY
  grep -q 'short="zqgo"' "$user/Glossary/English.xglo" || fail "command entries not added"
fi
# The test client cannot paste: long texts are typed to it.
printf '\n[tes_x11_testclient]\nCopyPasteLevel=100000\n\n[tes_x11_testclient::TesTestClient]\nCopyPasteLevel=100000\n' \
  >>"$user/Settings/UserPref.ini"

start_tessary() {
  "$tessary" "/user=$user" >"$work/tessary.log" 2>&1 &
  tes_pid=$!
  has_main_window() { kill -0 "$tes_pid" 2>/dev/null || return 0; xdotool search --class '^Tessary$' >/dev/null 2>&1; }
  wait_for 20 has_main_window || fail "tessary did not show its main window"
  kill -0 "$tes_pid" 2>/dev/null || fail "tessary ended"
  xprop -id "$(xdotool search --class '^Tessary$' | head -n1)" WM_CLASS | grep -q '"Tessary"' ||
    fail "main window class is not Tessary"
}
client_in_front() {
  local w
  w=$(xdotool search --class '^TesTestClient$' 2>/dev/null | head -n1)
  [ -n "$w" ] && [ "$(xdotool getactivewindow 2>/dev/null)" = "$w" ] && [ -f "$work/client.txt" ]
}
# A new window is not always made active by the window manager on a loaded machine: the user would
# click it, the test asks the window manager to activate it.
bring_client_to_front() {
  local w
  w=$(xdotool search --class '^TesTestClient$' 2>/dev/null | head -n1)
  [ -n "$w" ] && ! client_in_front && xdotool windowactivate "$w" 2>/dev/null
  client_in_front
}
start_client() {
  "$client" "$work/client.txt" "tessary desktop test" >"$work/client.log" 2>&1 &
  client_pid=$!
  wait_for 20 bring_client_to_front || fail "the test client did not come to the front (active: $(xdotool getactivewindow 2>&1), client: $(xdotool search --class "^TesTestClient$" 2>&1 | tr "\n" " "), focus: $(xdotool getwindowfocus 2>&1))"
}
text() { cat "$work/client.txt" 2>/dev/null; }
text_is() { [ "$(text)" = "$1" ]; }
# terminal: xterm runs cat, which writes each line typed to a file once Enter ends it.
if [ "$mode" = terminal ]; then
  command -v xterm >/dev/null 2>&1 || { echo "SKIPPED: xterm is not installed" >&2; exit 77; }
  start_tessary
  xterm -title "tessary terminal test" -e sh -c "exec cat > '$work/terminal.txt'" &
  client_pid=$!
  term_in_front() {
    local w
    w=$(xdotool search --pid "$client_pid" 2>/dev/null | head -n1)
    [ -n "$w" ] || return 1
    [ "$(xdotool getactivewindow 2>/dev/null)" = "$w" ] || { xdotool windowactivate "$w" 2>/dev/null; return 1; }
    [ -f "$work/terminal.txt" ]
  }
  wait_for 20 term_in_front || fail "xterm did not come to the front"
  # Enter once the production has begun (its BackSpaces are on their way): a key typed before the
  # program has reacted to the marker reaches the terminal first (slow builds take that long). The long
  # form waits a moment first, so that Enter comes during the production also on a fast machine.
  backspaces() { [ "$(grep -c 'send kc=22 down' "$work/keys.log" 2>/dev/null)" -gt "$1" ]; }
  sent=$(grep -c 'send kc=22 down' "$work/keys.log" 2>/dev/null)
  xdotool type --delay 20 'qqterm]'
  wait_for 10 backspaces "${sent:-0}" || fail "qqterm] did not begin a production in xterm"
  xdotool key Return
  line_is() { [ "$(cat "$work/terminal.txt" 2>/dev/null)" = "$1" ]; }
  wait_for 15 line_is "${long2k} " || {
    got=$(cat "$work/terminal.txt" 2>/dev/null)
    fail "xterm received ${#got} characters: '${got:0:60}...${got: -20}', expected the 2,000-character long form"
  }
  echo "ok: the 2,000-character long form arrives whole in xterm, Enter after it"
  kill -TERM "$tes_pid"; wait "$tes_pid"; status=$?; tes_pid=""
  [ $status -eq 0 ] || fail "tessary ended with status $status after SIGTERM"
  exit 0
fi
# mainwindow: the caption bar, the menus and the options dialog, driven with the mouse and keyboard.
if [ "$mode" = mainwindow ]; then
  main_window() { xdotool search --onlyvisible --name '^Tessary$' 2>/dev/null | head -n1; }
  geometry_of() { xdotool getwindowgeometry --shell "$1" 2>/dev/null | grep -E '^(X|Y|WIDTH|HEIGHT)=' | tr '\n' ' '; }
  shot() {
    [ -n "${TESSARY_SCREENSHOTS:-}" ] && command -v import >/dev/null 2>&1 || return 0
    mkdir -p "$TESSARY_SCREENSHOTS"
    import -window root "$TESSARY_SCREENSHOTS/tessary-$1.png" && echo "ok: screenshot $TESSARY_SCREENSHOTS/tessary-$1.png"
  }
  window_named() { [ -n "$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n1)" ]; }
  window_gone() { ! window_named "$1"; }
  settings="$user/Settings/Tessary.ini"
  # The window has its place and size once two looks a moment apart agree (the station lays out and
  # the window is placed after it first shows).
  last_geometry=""
  settled() {
    local now
    now=$(geometry_of "$win")
    [ "$now" = "$last_geometry" ] && return 0
    last_geometry=$now
    sleep 0.2
    return 1
  }

  # 1. Alone on the desktop (nothing to dock to): moved by its bar, widened by its right edge.
  start_tessary
  wait_for 10 eval '[ -n "$(main_window)" ]' || fail "no window named Tessary"
  win=$(main_window)
  wait_for 10 settled || fail "the main window does not settle: $(geometry_of "$win")"
  shot mainwindow
  eval "$(geometry_of "$win")"
  x0=$X y0=$Y w0=$WIDTH h0=$HEIGHT
  xdotool mousemove $((X + WIDTH / 3)) $((Y + 6)) mousedown 1
  xdotool mousemove $((X + WIDTH / 3 - 40)) $((Y - 60))
  xdotool mousemove $((X + WIDTH / 3 - 80)) $((Y - 120)) mouseup 1
  moved() { eval "$(geometry_of "$win")"; [ "$X" -eq $((x0 - 80)) ] && [ "$Y" -eq $((y0 - 126)) ]; }
  wait_for 10 moved || fail "the caption bar did not move the window: $(geometry_of "$win"), from $x0,$y0"
  eval "$(geometry_of "$win")"
  xdotool mousemove $((X + WIDTH - 1)) $((Y + HEIGHT / 2)) mousedown 1
  xdotool mousemove $((X + WIDTH + 30)) $((Y + HEIGHT / 2))
  xdotool mousemove $((X + WIDTH + 60)) $((Y + HEIGHT / 2)) mouseup 1
  widened() { eval "$(geometry_of "$win")"; [ "$WIDTH" -eq $((w0 + 61)) ]; }
  wait_for 10 widened || fail "the right edge did not size the window: $(geometry_of "$win"), width was $w0"
  eval "$(geometry_of "$win")"
  placed="$X $Y $WIDTH"
  echo "ok: the caption bar moves the main window and its right edge sizes it ($placed)"
  kill -TERM "$tes_pid"; wait "$tes_pid"; status=$?; tes_pid=""
  [ $status -eq 0 ] || fail "tessary ended with status $status"
  layout_key() { sed -n "s/^Tessary$1=\([-0-9]*\)\r\?\$/\1/p" "$settings" | head -n1; }
  stored="$(layout_key X) $(layout_key Y) $(layout_key W)"
  [ "$stored" = "$placed" ] || fail "[Layout] holds '$stored' after the quit, the window was at '$placed'"
  start_tessary
  wait_for 10 eval '[ -n "$(main_window)" ]' || fail "no window named Tessary after the restart"
  win=$(main_window)
  last_geometry=""
  wait_for 10 settled || fail "the main window does not settle after the restart: $(geometry_of "$win")"
  back() { eval "$(geometry_of "$win")"; [ "$X $Y $WIDTH" = "$placed" ]; }
  wait_for 10 back || fail "after the restart the window is at $(geometry_of "$win"), it was left at $placed"
  echo "ok: quit saves the main window's place and size, and a restart brings it back there"

  # 2. The menus: Ctrl+O and the others once the user has clicked the window; the options button.
  start_client
  main_active() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$win" ]; }
  click_bar() {
    eval "$(geometry_of "$win")"
    xdotool mousemove $((X + WIDTH / 2)) $((Y + 6)) click 1
    wait_for 10 main_active || fail "a click on the caption bar did not make the main window active ($(xdotool getactivewindow))"
  }
  last_geometry=""
  wait_for 10 settled || fail "the main window does not settle beside the client: $(geometry_of "$win")"
  shot docked
  # Its bottom edge sizes it in whole station lines, stored for the client.
  grow() {
    eval "$(geometry_of "$win")"
    xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT - 1)) mousedown 1
    xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT + 20))
    xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT + 36)) mouseup 1
    last_geometry=""
    wait_for 10 settled || fail "the main window does not settle after its bottom edge was dragged"
    eval "$(geometry_of "$win")"
  }
  heights="$HEIGHT"
  grow; heights="$heights $HEIGHT"
  grow; heights="$heights $HEIGHT"
  set -- $heights
  [ $(($2 - $1)) -gt 0 ] && [ $(($2 - $1)) -ne 37 ] && [ $(($3 - $2)) -eq $(($2 - $1)) ] ||
    fail "dragging the bottom edge twice by 37 pixels gave the heights $heights, not whole lines"
  grep -q '^NbStationLines=' "$user/Settings/UserPref.ini" || fail "the new line count is not stored for the client"
  echo "ok: the bottom edge sizes the main window in whole station lines ($heights), stored for the client"
  # Alt+Space is also the system menu's shortcut, but openbox keeps that key for its own window menu:
  # here a click on the icon opens it.
  for menu in options:ctrl+o glossary:ctrl+g help:ctrl+h rows:ctrl+r system:icon; do
    name=${menu%%:*} keys=${menu#*:}
    click_bar
    if [ "$keys" = icon ]; then
      eval "$(geometry_of "$win")"
      xdotool mousemove $((X + 7)) $((Y + 6)) click 1
    else
      xdotool key "$keys"
    fi
    wait_for 10 window_named "Tessary $name menu" || fail "$keys did not open the $name menu"
    shot "menu-$name"
    xdotool key Escape
    wait_for 10 window_gone "Tessary $name menu" || fail "Escape did not close the $name menu"
    echo "ok: $keys opens the $name menu"
  done
  wait_for 10 client_in_front || fail "the client did not get the focus back after the menus"
  echo "ok: the client has the focus again after a menu closed without a choice"

  eval "$(geometry_of "$win")"
  xdotool mousemove $((X + WIDTH - 64)) $((Y + 6)) click 1
  wait_for 10 window_named "Tessary options menu" || fail "the options button did not open the options menu"
  echo "ok: the options button opens the options menu"
  xdotool key e
  wait_for 10 window_named "Options" || fail "Expansion Options... did not open the options dialog"
  options_active() { [ "$(xdotool getactivewindow getwindowname 2>/dev/null)" = "Options" ]; }
  wait_for 10 options_active || fail "the options dialog is not the active window ($(xdotool getactivewindow getwindowname))"
  shot options-dialog
  # The first cell of the grid has the focus: Space makes "," a word marker; Enter is OK.
  xdotool key space
  xdotool key Return
  wait_for 10 window_gone "Options" || fail "OK did not close the options dialog"
  grep -q '^Word Marker Keys=,\[\]' "$settings" || fail "the options did not write the word marker: $(grep 'Word Marker' "$settings")"
  # The client back in front, and still there a moment later (the program has followed it).
  front_twice=0
  client_stays_in_front() {
    bring_client_to_front || { front_twice=0; return 1; }
    front_twice=$((front_twice + 1))
    [ $front_twice -ge 2 ] && return 0
    sleep 0.2
    return 1
  }
  wait_for 10 client_stays_in_front || fail "the client did not come back to the front"
  # The client's return is noticed (an expansion with the old marker), then the new marker.
  xdotool type --delay 20 'thx]'
  wait_for 10 text_is 'thanks ' || fail "thx] gave '$(text)' after the options dialog"
  xdotool type --delay 20 'thx,'
  wait_for 10 text_is 'thanks thanks ' || fail "thx, gave '$(text)' after ',' became a word marker"
  echo "ok: a word marker switched on in the options dialog expands at once"
  exit 0
fi
# client-first: the client is the active window before tessary starts, and is its client at once.
if [ "$mode" = client-first ]; then
  start_client
  start_tessary
  wait_for 10 client_in_front || fail "the test client lost the front when tessary started"
else
  start_tessary
  start_client
fi

# 1. A short form and the word marker.
xdotool type --delay 20 'thx]'
wait_for 10 text_is 'thanks ' || fail "thx] gave '$(text)', expected 'thanks '"
echo "ok: thx] gives 'thanks '"

if [ "$mode" = api ]; then
  glossary="$user/Glossary/English.xglo"
  call() { "$api" "$@" 2>>"$work/api.log"; }
  expect_call() {  # expect_call RESULT ARGS...: the export's result
    local want=$1 got; shift
    got=$(call "$@") || fail "api_caller $* failed"
    [ "$got" = "$want" ] || fail "api_caller $* gave '$got', expected $want"
  }
  running() { [ "$(call running)" = -1 ]; }
  wait_for 10 running || fail "Tessary_Running gave '$(call running)', expected true (-1)"
  echo "ok: Tessary_Running is true"

  expect_call 1 add "$glossary" qqapi "added by the api"
  grep -q 'short="qqapi" long="added by the api"' "$glossary" || fail "the added entry is not in $glossary"
  echo "ok: Add_Glossary_Entry writes the entry into the glossary file"
  wait_for 10 client_in_front || fail "the test client lost the front"
  xdotool type --delay 20 'qqapi]'
  wait_for 10 text_is 'thanks added by the api ' || fail "qqapi] gave '$(text)'"
  echo "ok: the added entry expands"

  expect_call 1 expand "sent through the api"
  wait_for 10 text_is 'thanks added by the api sent through the api ' || fail "Expand gave '$(text)'"
  echo "ok: Expand types the text into the client"

  expect_call 1 delete "$glossary" qqapi "added by the api"
  ! grep -q 'short="qqapi"' "$glossary" || fail "the deleted entry is still in $glossary"
  expect_call 14 delete "$glossary" qqapi "added by the api"
  echo "ok: Delete_Glossary_Entry removes it (and a second time finds nothing)"

  settings=$(grep -rl --include='*.ini' '^\[Active Glossaries\]' "$user" | head -n1)
  [ -n "$settings" ] || fail "no settings file holds [Active Glossaries]"
  expect_call 1 close
  ended() { ! kill -0 "$tes_pid" 2>/dev/null; }
  wait_for 20 ended || fail "tessary did not end after Close_Tessary"
  wait "$tes_pid"; status=$?; tes_pid=""
  [ $status -eq 0 ] || fail "tessary ended with status $status after Close_Tessary"
  grep -q '^Current=.*English.xglo' "$settings" || fail "the settings lost the current glossary at the end"
  [ "$(call running)" = 0 ] || fail "Tessary_Running is still true after the end"
  echo "ok: Close_Tessary ends the program with its settings saved"
  exit 0
fi

if [ "$mode" = basic ]; then
# 2. A 30-character long form.
xdotool type --delay 20 'qqmid]'
wait_for 10 text_is "thanks ${long30} " || fail "qqmid] gave '$(text)'"
echo "ok: qqmid] gives the 30-character long form"

# 3. A second copy exits at once and leaves the first running.
"$tessary" "/user=$user" >"$work/second.log" 2>&1
status=$?
[ $status -eq 0 ] || fail "the second tessary exited with $status"
kill -0 "$tes_pid" 2>/dev/null || fail "the first tessary ended when the second started"
echo "ok: a second tessary exits 0 and the first keeps running"
wait_for 10 client_in_front || fail "the test client lost the front"
xdotool type --delay 20 'thx]'
wait_for 10 text_is "thanks ${long30} thanks " || fail "after the second start thx] gave '$(text)'"
echo "ok: the first tessary still expands"

# 4. A space typed after the word marker: the production's own space and the typed one are one. (Typed
# once the production has typed its space: xdotool types on the program's own XTEST device, where a key
# pressed by both at once is pressed only once; a physical keyboard is a device of its own.)
xdotool type --delay 20 'thx]'
wait_for 10 text_is "thanks ${long30} thanks thanks " || fail "thx] gave '$(text)'"
xdotool type --delay 20 ' for'
wait_for 10 text_is "thanks ${long30} thanks thanks for" || fail "thx] for gave '$(text)'"
echo "ok: thx] for gives 'thanks for'"

# 4. The station: the main window (caption bar and station) is docked at the client's edge, and the
# beginning of a short form fills its word table (a screenshot shows it when TESSARY_SCREENSHOTS names
# a folder).
xdotool type --delay 20 'qqm'
geometry() { xdotool getwindowgeometry --shell "$1" 2>/dev/null | grep -E '^(X|Y|WIDTH|HEIGHT)=' | tr '\n' ' '; }
docked() {
  local c s X Y WIDTH HEIGHT cx cy cw ch
  c=$(xdotool search --class '^TesTestClient$' 2>/dev/null | head -n1)
  s=$(xdotool search --class '^Tessary$' 2>/dev/null | head -n1)
  [ -n "$c" ] && [ -n "$s" ] || return 1
  eval "$(geometry "$c")"; cx=$X cy=$Y cw=$WIDTH ch=$HEIGHT
  eval "$(geometry "$s")"
  # Side by side horizontally, and touching above or below (window-manager frames allowed for).
  [ "$X" -lt $((cx + cw)) ] && [ $((X + WIDTH)) -gt "$cx" ] || return 1
  local below=$((Y - cy - ch)) above=$((cy - Y - HEIGHT))
  { [ ${below#-} -le 40 ] || [ ${above#-} -le 40 ]; }
}
wait_for 10 docked || fail "the station is not docked at the client: client $(geometry "$(xdotool search --class '^TesTestClient$' | head -n1)"), station $(geometry "$(xdotool search --class '^Tessary$' | head -n1)")"
echo "ok: the station is docked at the client"
if [ -n "${TESSARY_SCREENSHOTS:-}" ] && command -v import >/dev/null 2>&1; then
  mkdir -p "$TESSARY_SCREENSHOTS"
  sleep 0.3  # the station's repaint after the last key
  import -window root "$TESSARY_SCREENSHOTS/tessary-station.png" && echo "ok: screenshot $TESSARY_SCREENSHOTS/tessary-station.png"
fi

# 5. The user works in another window that lies where the station is docked, then goes back to the
# client: the station is directly below the client again (only the client above it, the other window
# below), as the window manager's stacking order tells.
station=$(xdotool search --class '^Tessary$' | head -n1)
client_window=$(xdotool search --class '^TesTestClient$' | head -n1)
"$client" "$work/cover.txt" "covering window" >"$work/cover.log" 2>&1 &
cover_pid=$!
cover_window() { xdotool search --name '^covering window$' 2>/dev/null | head -n1; }
has_cover() { [ -n "$(cover_window)" ]; }
wait_for 20 has_cover || fail "the covering window did not appear"
eval "$(geometry "$station")"
xdotool windowmove "$(cover_window)" "$X" "$Y" windowsize "$(cover_window)" "$WIDTH" "$HEIGHT"
xdotool windowactivate "$(cover_window)"
# Position in the stacking order (bottom first), -1 when absent.
stack_index() {
  local i=0 w
  for w in $(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/,//g'); do
    [ $((w)) -eq $(($1)) ] && { echo $i; return; }
    i=$((i + 1))
  done
  echo -1
}
active_is() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]; }
wait_for 10 active_is "$(cover_window)" || fail "the other window did not become active"
xdotool windowactivate "$client_window"
right_below_client() { [ "$(stack_index "$station")" -eq $(( $(stack_index "$client_window") - 1 )) ]; }
wait_for 10 right_below_client || fail "the station is not directly below its client again: $(xprop -root _NET_CLIENT_LIST_STACKING), station $station, client $client_window, cover $(cover_window)"
kill "$cover_pid" 2>/dev/null
echo "ok: the station, covered by another window, is directly below its client again when the client is active"

elif [ "$mode" = keys ]; then
# Escape during {Wait}: the production ends at once, the client never sees the Escape, and the keys
# typed next are a fresh start.
xdotool type --delay 20 'qqwait]'
ends_with() { case "$(text)" in *"$1") return 0 ;; esac; return 1; }
wait_for 10 ends_with 'before' || fail "qqwait] gave '$(text)'"
xdotool key Escape
xdotool type --delay 20 'thx]'
wait_for 10 text_is 'thanks beforethanks ' || fail "Escape during the wait, then thx], gave '$(text)'"
echo "ok: Escape during a wait aborts it and does not reach the client"

# Enter typed during a 2,000-character production arrives once, after it.
xdotool type --delay 20 'qqlong]'
xdotool key Return
xdotool type --delay 10 'kmw'
# (a new line begins a sentence: the capitalization rules make the k a K)
expected="thanks beforethanks ${long2k} "$'\n'"Kmw"
wait_for 15 text_is "$expected" || {
  got=$(text)
  fail "Enter during the long production: the client shows ${#got} characters ending in '${got: -30}'"
}
echo "ok: Enter typed during a long production arrives once, after it"

# Shift pressed during a production (in its first wait): its text waits for Shift to be let go.
waits_for_modifiers() { [ "$(grep -c 'waits for the user to let go' "$work/keys.log")" -gt "$1" ]; }
for ending in release escape; do
  waited=$(grep -c 'waits for the user to let go' "$work/keys.log")
  # Shift goes down once the short form is erased (the typed space joins the last production's own).
  [ "$ending" = release ] && erased="$expected " || erased="$expected"
  xdotool type --delay 20 ' zqshift]'
  wait_for 10 text_is "$erased" || fail "zqshift] did not erase its short form: '$(text)'"
  xdotool keydown Shift_L
  wait_for 10 waits_for_modifiers "$waited" || fail "the production did not wait for Shift"
  if [ "$ending" = release ]; then
    xdotool keyup Shift_L
    expected="$erased""shifted text "
    wait_for 10 text_is "$expected" || fail "with Shift held the production gave '$(text)'"
    echo "ok: a production waits while Shift is held and arrives whole when it is let go"
  else
    xdotool key Escape
    xdotool keyup Shift_L
    xdotool type --delay 20 'thx]'
    expected="${erased}thanks "
    wait_for 10 text_is "$expected" || fail "Escape while Shift held, then thx], gave '$(text)'"
    echo "ok: after Escape nothing of the waiting production arrives"
  fi
done

elif [ "$mode" = commands ]; then
first=$(xdotool search --class '^TesTestClient$' | head -n1)
# 1. A long form launches a second test client.
xdotool type --delay 20 'zqrun]'
launched_window() { xdotool search --onlyvisible --name '^launched client$' 2>/dev/null | head -n1; }
# Up: on the screen and among the window manager's windows (as the user would see it).
launched_up() {
  local w; w=$(launched_window)
  [ -n "$w" ] && [ -f "$work/launched.txt" ] &&
    xprop -root _NET_CLIENT_LIST_STACKING | tr ',' '\n' | grep -qi "0x0*$(printf '%x' "$w")\$"
}
wait_for 20 launched_up || fail "zqrun] did not launch the test client"
wait_for 10 text_is 'thanks ' || fail "zqrun] left '$(text)' in the first client"
echo "ok: a long form launches a program with its quoted arguments"
# 2. Back in the first client, a long form activates the launched one by its title and types into it.
first_in_front() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$first" ] || { xdotool windowactivate "$first" 2>/dev/null; return 1; }; }
wait_for 10 first_in_front || fail "the first client did not come back to the front"
xdotool type --delay 20 'zqgo]'
launched_text_is() { [ "$(cat "$work/launched.txt" 2>/dev/null)" = "$1" ]; }
wait_for 10 launched_text_is 'typed by tessary ' ||
  fail "the launched client shows '$(cat "$work/launched.txt")', the first '$(text)'"
[ "$(xdotool getactivewindow)" = "$(launched_window)" ] || fail "the launched client is not in front"
wait_for 10 text_is 'thanks ' || fail "zqgo] left '$(text)' in the first client"
echo "ok: ActivateWindow by title brings the launched client to the front and the long form types into it"
# 3. Window commands: the launched client is maximised to the work area and restored.
eval "$(xdotool getwindowgeometry --shell "$(launched_window)")"; before="$WIDTH"x"$HEIGHT"
screen_width=$(xdotool getdisplaygeometry | cut -d' ' -f1)
xdotool type --delay 20 'zqmax]'
size_is() { eval "$(xdotool getwindowgeometry --shell "$(launched_window)")"; "$@"; }
wide() { size_is eval '[ "$WIDTH" -ge $((screen_width - 20)) ]'; }
wait_for 10 wide || fail "zqmax] left the client at $(xdotool getwindowgeometry "$(launched_window)")"
echo "ok: MaximizeClient fills the screen's width ($screen_width)"
xdotool type --delay 20 'zqrest]'
restored() { size_is eval '[ "$WIDTH"x"$HEIGHT" = "$before" ]'; }
wait_for 10 restored || fail "zqrest] left the client at $(xdotool getwindowgeometry "$(launched_window)"), not $before"
echo "ok: RestoreClient gives the client its size again ($before)"
# (the client takes the keys that erase the short forms a little after the X server has them)
wait_for 10 launched_text_is 'typed by tessary ' || fail "the window commands typed '$(cat "$work/launched.txt")'"
launched_pid=$(xdotool getwindowpid "$(launched_window)" 2>/dev/null) && kill "$launched_pid" 2>/dev/null

elif [ "$mode" = long ]; then
# 2,000 characters, with keys typed while they arrive.
xdotool type --delay 20 'qqlong]'
# Letters the long form lacks: xdotool types on the same XTEST device as the program, and one device
# cannot hold a key down twice (a physical keyboard is a device of its own).
xdotool type --delay 10 'kmw'
expected="thanks ${long2k} kmw"
wait_for 15 text_is "$expected" || {
  got=$(text)
  fail "after the long production the client shows ${#got} characters; expected ${#expected} ending in ' kmw'"
}
echo "ok: 2,000 characters arrive whole, keys typed meanwhile after them"

fi

kill -0 "$tes_pid" 2>/dev/null || fail "tessary ended during the test"
# SIGTERM closes the main window: an orderly shutdown, exit status 0.
kill -TERM "$tes_pid"
wait "$tes_pid"
status=$?
tes_pid=""
[ $status -eq 0 ] || fail "tessary ended with status $status after SIGTERM"
echo "ok: SIGTERM shuts tessary down in order"
exit 0

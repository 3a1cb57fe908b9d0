#!/usr/bin/env bash
# The program on a real X display (run under run-under-xvfb.sh): tessary on a fresh copy of the
# shipped data, the logging test client in front, keys typed with xdotool.
#   desktop_test.sh TESSARY TEST_CLIENT DATA_FOLDER MODE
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
# hotkeys-terminal: in xterm (a program reading its raw bytes): a Control+letter hotkey types its
# long form while linking is active; with linking suspended by a ToggleLinking hotkey the same keys
# reach the terminal as typed (the control character), and as a hotkey again at once when linking is
# resumed, without a window switch; a shortcut typed a second after a hotkey, its modifier still held,
# keeps its modifiers.
# hotkeys: a Control+Alt+letter hotkey of the user's hotkey glossary types its long form and the
# client never gets the letter; a lone Right Control hotkey types its own; after SIGTERM the
# [Productivity] keys of the settings hold the session's counts.
# form: a long form's form comes to the front above the client with its first field focused; two
# fields filled with xdotool and Enter give the client the text built from the answers (a screenshot
# of the dialog is saved).
# maint: the current glossary has a bad line: the program asks (a real question box) and opens it after
# the user answers Yes; a long form opens the entry editor, the user types an entry into it, and its
# short form then expands in the client (screenshots of the question and of the editor).
# editor: a long form opens Add Glossary Entry; the user types text, inserts a Wait through the
# command menu (Command > Wait > 1 Second, by the keyboard once the menu bar is clicked), changes it
# with Edit Command in the editor's context menu and its dialog (700 ms), types more, records F5 with
# Key > Record a Key... (the keyboard hook's recorder), types a short form and OK; the entry is in the glossary and expands in the client with the wait between its two
# texts (screenshots of the coloured editor, the menu and the Wait dialog).
# terminal: a long form that a text editor would get pasted arrives whole in xterm (Ctrl+V does not
# paste in terminals: the shipped settings type it there), and Enter typed during it after it.
# input: a click in the client during a production never reaches it (one after it does); with a slow
# client, {WaitForInputIdle} holds the next command back until the client has handled the text.
# methods: clients configured for each way text can reach them (typed one by one, posted, posted with
# a wait for the client; Tab and Return posted each way) get the same text, Tab, Return and characters
# the keyboard layout lacks and 200 characters more included.
# shell: a panel (a dock window) and the desktop window, given the focus, never become the client:
# no client section is written for their program, while an ordinary window of a new program gets one.
# configurator: the station's rows menu opens the client configurator on the client; a change is
# written at once, Cancel puts it back and the client expands again (a screenshot of the dialog).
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
# A plain copy of the shipped data: the program makes the sub-folders git does not keep (Temp).
cp -r "$data" "$user"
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
entries="$entries\n<data short=\"qqidle\" long=\"${long30}{WaitForInputIdle}20000{/WaitForInputIdle}{MaximizeClient}\" />"
sed -i "s|</entries>|${entries}\n</entries>|" "$user/Glossary/English.xglo"
grep -q 'short="qqlong"' "$user/Glossary/English.xglo" || fail "test entries not added"
if [ "$mode" = editor ]; then
  entries='<data short="zqadd" long="{AddGlossaryEntryDialog}{/AddGlossaryEntryDialog}" />'
  entries="$entries"'\n<data short="zqhk" long="{AddGlossaryEntryDialog}filename=\&quot;Glossary/#Hotkeys.xglo\&quot;{/AddGlossaryEntryDialog}" />'
  sed -i "s|</entries>|${entries}\n</entries>|" "$user/Glossary/English.xglo"
  grep -q 'short="zqhk"' "$user/Glossary/English.xglo" || fail "the hotkey entry's opener was not added"
fi
if [ "$mode" = maint ]; then
  # Real message boxes: the user answers them.
  unset TESSARY_MESSAGE_BOXES
  entries='<data short="zqadd" long="{AddGlossaryEntryDialog}{/AddGlossaryEntryDialog}" />\n<data short="zqbad" />'
  sed -i "s|</entries>|${entries}\n</entries>|" "$user/Glossary/English.xglo"
  grep -q 'short="zqbad"' "$user/Glossary/English.xglo" || fail "maintenance entries not added"
fi
if [ "$mode" = commands ]; then
  # The launched client's file and title are one argument each: quoted in its command line.
  python3 - "$user/Glossary/English.xglo" "$client" "$work/launched.txt" <<'PY' || fail "command entries not added"
import sys
def quoteattr(value):  # the glossary reader takes double-quoted values only
    return '"%s"' % value.replace("&", "&amp;").replace('"', "&quot;").replace("<", "&lt;").replace(">", "&gt;")
glossary, client, launched = sys.argv[1:4]
run = '{Launch}filename=%s commandLine=%s{/Launch}typed at launch' % (quoteattr(client), quoteattr("'%s' 'launched client'" % launched))
entries = [("zqrun", run),
           ("zqgo", '{ActivateWindow}title="Launched Client"{/ActivateWindow}typed by tessary'),
           ("zqmax", "{MaximizeClient}"), ("zqrest", "{RestoreClient}"),
           ("zqdate", "{YearLongNumber}-{MonthLongNumber}-{DayLongNumber} {DayLongName}"),
           ("zqsize", "{ToggleClientSize}")]
text = open(glossary, encoding="latin-1").read()
lines = "".join('<data short="%s" long=%s />\n' % (s, quoteattr(l)) for s, l in entries)
open(glossary, "w", encoding="latin-1").write(text.replace("</entries>", lines + "</entries>"))
PY
  grep -q 'short="zqgo"' "$user/Glossary/English.xglo" || fail "command entries not added"
fi
if [ "$mode" = hotkeys-terminal ]; then
  hotkeys="<data short=\"Ctrl K\" long=\"hotkey\" />\n<data short=\"Ctrl Shift F11\" long=\"{ToggleLinking}\" />"
  sed -i "s|</entries>|${hotkeys}\n</entries>|" "$user/Glossary/#Hotkeys.xglo"
  grep -q 'Ctrl Shift F11' "$user/Glossary/#Hotkeys.xglo" || fail "test hotkeys not added"
fi
if [ "$mode" = hotkeys ]; then
  # The user's own hotkeys, beside the shipped ones the hotkey glossary includes.
  hotkeys="<data short=\"ctrl alt K\" long=\"Kind regards\" />\n<data short=\"LoneRightControl\" long=\"[rc]\" />"
  sed -i "s|</entries>|${hotkeys}\n</entries>|" "$user/Glossary/#Hotkeys.xglo"
  grep -q 'LoneRightControl' "$user/Glossary/#Hotkeys.xglo" || fail "test hotkeys not added"
fi
if [ "$mode" = methods ]; then
  # Text, a Tab, a line break, characters beyond the keyboard layout, and 200 characters more.
  methods_words=$(python3 -c 'import itertools
s = " ".join(itertools.islice(itertools.cycle(["deep", "blue", "ocean", "kite", "jam", "lamp", "frog"]), 60))[:200].rstrip()
print(s + "z" * (200 - len(s)))')
  python3 - "$user/Glossary/English.xglo" "$methods_words" <<'PY' || fail "methods entry not added"
import sys
glossary, words = sys.argv[1:3]
text = open(glossary, encoding="latin-1").read()
long_form = "one&#9;two&#10;three caf&#xE9; 5&#x20AC; &#x2713; " + words
open(glossary, "w", encoding="latin-1").write(
    text.replace("</entries>", '<data short="zqmeth" long="%s" />\n</entries>' % long_form))
PY
  # One copy of the test client per configuration (one by one, Tab, Return): a client's settings are
  # named after its program. Written before the program starts: it writes these files itself.
  configurations=("1 1 1" "2 1 1" "3 1 1" "2 2 2" "2 3 3" "2 4 4" "3 5 5")
  index=0
  for configuration in "${configurations[@]}"; do
    read -r one_by_one tab_method return_method <<<"$configuration"
    index=$((index + 1))
    name="tes_method_$index"
    cp "$client" "$work/$name"
    printf '\n[%s::TesTestClient]\nSendOneByOneMethod=%s\nPostTabMethod=%s\nPostReturnMethod=%s\nPostOtherCharacterMethod=2\n' \
      "$name" "$one_by_one" "$tab_method" "$return_method" >>"$user/Settings/TechPref.ini"
    printf '\n[%s]\nCopyPasteLevel=100000\n' "$name" >>"$user/Settings/UserPref.ini"
  done
fi
if [ "$mode" = form ]; then
  python3 - "$user/Glossary/English.xglo" <<'PY' || fail "form entry not added"
import sys
def quoteattr(value):
    return '"%s"' % value.replace("&", "&amp;").replace('"', "&quot;").replace("<", "&lt;").replace(">", "&gt;").replace("\n", "&#xA;")
form = ('Dear {TessaryForm}\n<form title="Letter &amp; Envelope">\n'
        '<input type="text" label="First name" name="first"/>\n'
        '<input type="uppercase text" label="Last name" name="last" value="Doe"/>\n'
        '</form>\n{/TessaryForm}$(first) $(last), welcome')
glossary = sys.argv[1]
text = open(glossary, encoding="latin-1").read()
open(glossary, "w", encoding="latin-1").write(
    text.replace("</entries>", '<data short="zqform" long=%s />\n</entries>' % quoteattr(form)))
PY
  grep -q 'short="zqform"' "$user/Glossary/English.xglo" || fail "form entry not added"
fi
# The test client cannot paste: long texts are typed to it.
printf '\n[tes_x11_testclient]\nCopyPasteLevel=100000\n\n[tes_x11_testclient::TesTestClient]\nCopyPasteLevel=100000\n' \
  >>"$user/Settings/UserPref.ini"

start_tessary() {
  "$tessary" "/user=$user" >"$work/tessary.log" 2>&1 &
  tes_pid=$!
  has_main_window() { kill -0 "$tes_pid" 2>/dev/null || return 0; main_window_shown; }
  wait_for 20 has_main_window || fail "tessary did not show its main window"
  kill -0 "$tes_pid" 2>/dev/null || fail "tessary ended"
  [ -d "$user/Temp" ] || fail "tessary did not make the user folder's Temp folder"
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
# xterm_in_front FILE: the xterm this test started is the active window (asked to be when it is not),
# and the program in it has made FILE.
xterm_in_front() {
  local w
  w=$(xdotool search --pid "$client_pid" 2>/dev/null | head -n1)
  [ -n "$w" ] || return 1
  [ "$(xdotool getactivewindow 2>/dev/null)" = "$w" ] || { xdotool windowactivate "$w" 2>/dev/null; return 1; }
  [ -f "$1" ]
}
# hotkeys-terminal: xterm runs a program that appends every byte it reads, raw, to a file.
if [ "$mode" = hotkeys-terminal ]; then
  command -v xterm >/dev/null 2>&1 || { echo "SKIPPED: xterm is not installed" >&2; exit 77; }
  start_tessary
  reader='import os, sys, tty
tty.setraw(0)
out = os.open(sys.argv[1], os.O_WRONLY | os.O_CREAT | os.O_APPEND, 0o600)
while True:
    data = os.read(0, 256)
    if not data:
        break
    os.write(out, data)'
  xterm -title "tessary hotkey test" -e python3 -c "$reader" "$work/terminal.bin" &
  client_pid=$!
  # (the reader makes its file once it runs, its terminal raw)
  wait_for 20 xterm_in_front "$work/terminal.bin" || fail "xterm did not come to the front"
  # The terminal's bytes in hexadecimal, and a wait until they end with what is expected.
  received() { od -An -tx1 -v "$work/terminal.bin" | tr -d ' \n'; }
  hex() { printf '%s' "$1" | od -An -tx1 -v | tr -d ' \n'; }
  ends_with() { [[ "$(received)" == *"$1" ]]; }
  # The program reads its keys once it runs: a key it has seen typed there first.
  xdotool type --delay 20 'q'
  wait_for 10 ends_with "$(hex q)" || fail "xterm did not receive a typed key (bytes: $(received))"
  wait_for 10 grep -q 'user kc=[0-9]* up vk=51' "$work/keys.log" || fail "the program did not see the key typed into xterm"

  # How many hotkey keys the program holds (the key trace logs each change).
  held() { grep -o 'hotkeys held: [0-9]* keys' "$work/keys.log" | tail -n1 | tr -dc 0-9; }
  held_is() { [ "$(held)" = "$1" ]; }
  # Keys typed while the keyboard is held after a production are passed on by the program; typed
  # with a modifier that xdotool lets go at the same instant, they would come without it.
  hold_released() { grep -o '[0-9] \(hold\|release hold\)$' "$work/keys.log" | tail -n1 | grep -q 'release hold'; }
  linked_keys=$(held)
  xdotool key ctrl+k
  wait_for 10 ends_with "$(hex "hotkey ")" || fail "Ctrl+K in the linked terminal gave the bytes $(received), expected 'hotkey'"
  echo "ok: a Control+letter hotkey types its long form in the linked terminal"

  # Linking suspended: only ToggleLinking and ToggleFocus hotkeys work there; Ctrl+K is the user's.
  xdotool key ctrl+shift+F11
  wait_for 10 held_is 2 || fail "with linking suspended the program holds $(held) hotkey keys, expected 2 (Ctrl+/ and Ctrl+Shift+F11)"
  wait_for 10 hold_released || fail "the keyboard was still held after the ToggleLinking hotkey"
  xdotool key ctrl+k
  wait_for 10 ends_with "0b" || fail "Ctrl+K with linking suspended gave the bytes $(received), expected the control character 0b"
  echo "ok: with linking suspended, a hotkey's key reaches the terminal with its modifiers (the control character)"

  xdotool key ctrl+shift+F11
  wait_for 10 held_is "$linked_keys" || fail "with linking resumed the program holds $(held) hotkey keys, expected $linked_keys"
  wait_for 10 hold_released || fail "the keyboard was still held after the ToggleLinking hotkey"
  xdotool key ctrl+k
  wait_for 10 ends_with "0b$(hex "hotkey ")" || fail "Ctrl+K after linking was resumed gave the bytes $(received), expected 'hotkey'"
  echo "ok: resuming linking makes the hotkeys work again at once, without a window switch"

  # A shortcut a second after a hotkey, Control still held from it (the time is the case: the long
  # form waits until Control is let go, and the shortcut came during that wait): it reaches the
  # terminal at once with Control (Ctrl+F12 is ESC [24;5~ in xterm, ESC [24~ without it), and the
  # long form follows once Control is up.
  before=$(received)
  wait_for 10 hold_released || fail "the keyboard was still held after the last hotkey"
  xdotool keydown ctrl key k
  sleep 1
  xdotool key F12 sleep 0.1 keyup ctrl
  expected="${before}$(printf '\033[24;5~' | od -An -tx1 -v | tr -d ' \n')$(hex "hotkey ")"
  wait_for 10 test "$(received)" = "$expected" ||
    fail "Control+F12 a second after the hotkey Control+K, Control held, gave the bytes $(received), expected $expected"
  echo "ok: a shortcut typed a second after a hotkey keeps its modifiers, and the long form follows"
  kill -TERM "$tes_pid"; wait "$tes_pid"; status=$?; tes_pid=""
  [ $status -eq 0 ] || fail "tessary ended with status $status after SIGTERM"
  exit 0
fi
# terminal: xterm runs cat, which writes each line typed to a file once Enter ends it.
if [ "$mode" = terminal ]; then
  command -v xterm >/dev/null 2>&1 || { echo "SKIPPED: xterm is not installed" >&2; exit 77; }
  start_tessary
  xterm -title "tessary terminal test" -e sh -c "exec cat > '$work/terminal.txt'" &
  client_pid=$!
  wait_for 20 xterm_in_front "$work/terminal.txt" || fail "xterm did not come to the front"
  # Enter once the production has begun (its BackSpaces are on their way): a key typed before the
  # program has reacted to the marker reaches the terminal first (slow builds take that long). The long
  # form waits a moment first, so that Enter comes during the production also on a fast machine.
  backspaces() { [ "$(grep -c 'send kc=22 down' "$work/keys.log" 2>/dev/null)" -gt "$1" ]; }
  sent=$(grep -c 'send kc=22 down' "$work/keys.log" 2>/dev/null)
  xdotool type --delay 20 'qqterm]'
  wait_for 10 backspaces "${sent:-0}" || fail "qqterm] did not begin a production in xterm"
  xdotool key Return
  line_is() { [ "$(cat "$work/terminal.txt" 2>/dev/null)" = "$1" ]; }
  # (the Enter takes the place of the automatic space after the long form)
  wait_for 15 line_is "${long2k}" || {
    got=$(cat "$work/terminal.txt" 2>/dev/null)
    fail "xterm received ${#got} characters: '${got:0:60}...${got: -20}', expected the 2,000-character long form"
  }
  echo "ok: the 2,000-character long form arrives whole in xterm, Enter after it"
  kill -TERM "$tes_pid"; wait "$tes_pid"; status=$?; tes_pid=""
  [ $status -eq 0 ] || fail "tessary ended with status $status after SIGTERM"
  exit 0
fi
screenshot() {  # screenshot NAME: the whole screen, when TESSARY_SCREENSHOTS names a folder
  [ -n "${TESSARY_SCREENSHOTS:-}" ] && command -v import >/dev/null 2>&1 || return 0
  mkdir -p "$TESSARY_SCREENSHOTS"
  sleep 0.3  # the last repaint
  import -window root "$TESSARY_SCREENSHOTS/$1" && echo "ok: screenshot $TESSARY_SCREENSHOTS/$1"
}
window_named() { xdotool search --name "^$1\$" 2>/dev/null | head -n1; }
# The window is up and has the keyboard (asked for until it has).
window_active() {
  local w; w=$(window_named "$1")
  [ -n "$w" ] || return 1
  [ "$(xdotool getactivewindow 2>/dev/null)" = "$w" ] || { xdotool windowactivate "$w" 2>/dev/null; return 1; }
}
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
# The input mode's client is slow: it takes 40 ms over each key (the 30-character long form, over a second).
[ "$mode" = input ] && export TES_TESTCLIENT_KEY_DELAY_MS=40
if [ "$mode" = maint ]; then
  # The bad line is met while the glossaries load at the start: the user answers Yes (the default).
  "$tessary" "/user=$user" >"$work/tessary.log" 2>&1 &
  tes_pid=$!
  wait_for 30 window_active 'Missing long form' || fail "no question about the glossary's bad line"
  screenshot tessary-bad-line.png
  xdotool key Return
  question_gone() { [ -z "$(window_named 'Missing long form')" ]; }
  wait_for 10 question_gone || fail "the question stayed after Return"
  has_main() { kill -0 "$tes_pid" 2>/dev/null && xdotool search --onlyvisible --class '^Tessary$' >/dev/null 2>&1; }
  wait_for 20 has_main || fail "tessary did not show its main window after the answer"
  start_client
elif [ "$mode" = client-first ]; then
  start_client
  start_tessary
  wait_for 10 client_in_front || fail "the test client lost the front when tessary started"
else
  if [ "$mode" = basic ]; then
    # Saves killed in mid-write left their temporaries: one of a process that has ended, one of a
    # writer that still runs (this shell). The first goes at the start, the second stays.
    true & gone_pid=$!; wait "$gone_pid"
    printf partial >"$user/Glossary/.English.xglo.tmp$gone_pid.0"
    printf partial >"$user/Glossary/.English.xglo.tmp$$.0"
  fi
  start_tessary
  start_client
  if [ "$mode" = basic ]; then
    stale_gone() { [ ! -e "$user/Glossary/.English.xglo.tmp$gone_pid.0" ]; }
    wait_for 10 stale_gone || fail "the temporary of an ended save is still there"
    [ -e "$user/Glossary/.English.xglo.tmp$$.0" ] || fail "the temporary of a running writer was removed"
    rm -f "$user/Glossary/.English.xglo.tmp$$.0"
    echo "ok: a temporary left by an ended save is removed at the start, a running writer's is kept"
  fi
fi
# The main window (caption bar and station) docked at the client's edge.
geometry() { xdotool getwindowgeometry --shell "$1" 2>/dev/null | grep -E '^(X|Y|WIDTH|HEIGHT)=' | tr '\n' ' '; }
docked() {  # docked [WINDOW]: at the window (the test client when none is named)
  local c s X Y WIDTH HEIGHT cx cy cw ch
  c=${1:-$(xdotool search --class '^TesTestClient$' 2>/dev/null | head -n1)}
  s=$(xdotool search --class '^Tessary$' 2>/dev/null | head -n1)
  [ -n "$c" ] && [ -n "$s" ] || return 1
  eval "$(geometry "$c")"; cx=$X cy=$Y cw=$WIDTH ch=$HEIGHT
  eval "$(geometry "$s")"
  # Side by side horizontally, and touching above or below (window-manager frames allowed for).
  [ "$X" -lt $((cx + cw)) ] && [ $((X + WIDTH)) -gt "$cx" ] || return 1
  local below=$((Y - cy - ch)) above=$((cy - Y - HEIGHT))
  { [ ${below#-} -le 40 ] || [ ${above#-} -le 40 ]; }
}

# 1. A short form and the word marker.
xdotool type --delay 20 'thx]'
wait_for 10 text_is 'thanks ' || fail "thx] gave '$(text)', expected 'thanks '"
echo "ok: thx] gives 'thanks '"

if [ "$mode" = configurator ]; then
  # The value of a key in a section of an INI file (CR LF lines), empty when it is not there.
  ini_value() {
    awk -v section="[$2]" -v key="$3" '{ gsub(/\r/, "") } /^\[/ { inside = ($0 == section); next }
      inside && index($0, key "=") == 1 { print substr($0, length(key) + 2); exit }' "$1"
  }
  userpref="$user/Settings/UserPref.ini"
  [ -z "$(ini_value "$userpref" tes_x11_testclient UseTessary)" ] || fail "UseTessary is set before the test"
  # A right click on the phrase table's number column (the station's left edge) opens its rows menu,
  # once the station stands docked at the client (it moves there after the client was taken).
  wait_for 10 docked || fail "the station is not docked at the client"
  main=$(xdotool search --class '^Tessary$' | head -n1)
  eval "$(xdotool getwindowgeometry --shell "$main" | grep -E '^(X|Y|WIDTH|HEIGHT)=')"
  xdotool mousemove $((X + 8)) $((Y + HEIGHT - 12)) click 3
  rows_menu() { xdotool search --onlyvisible --name '^Tessary rows menu$' 2>/dev/null | head -n1; }
  menu_shown() { [ -n "$(rows_menu)" ]; }
  wait_for 10 menu_shown || fail "the rows menu did not open"
  # Its last item, clicked (a key pressed before the menu holds the keyboard would go to the client).
  eval "$(xdotool getwindowgeometry --shell "$(rows_menu)" | grep -E '^(X|Y|WIDTH|HEIGHT)=')"
  xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT - 12)) click 1
  dialog() { xdotool search --onlyvisible --name '^Client Configurator$' 2>/dev/null | head -n1; }
  dialog_active() { [ -n "$(dialog)" ] && [ "$(xdotool getactivewindow 2>/dev/null)" = "$(dialog)" ]; }
  wait_for 10 dialog_active || fail "the rows menu's \"Client Configurator...\" did not open the configurator"
  [ -f "$user/Settings/UserPref.old" ] || fail "the configurator made no copy of UserPref.ini"
  echo "ok: the rows menu opens the client configurator"
  if [ -n "${TESSARY_SCREENSHOTS:-}" ] && command -v import >/dev/null 2>&1; then
    mkdir -p "$TESSARY_SCREENSHOTS"
    shot="$TESSARY_SCREENSHOTS/tessary-configurator.png"
    wait_for 10 steady_shot "$(dialog)" && import -window "$(dialog)" "$shot" && echo "ok: screenshot $shot"
    # The technical preferences tab (Ctrl+Alt+T), which the dialog keeps hidden until asked.
    height() { xdotool getwindowgeometry --shell "$(dialog)" 2>/dev/null | sed -n 's/^HEIGHT=//p'; }
    before=$(height)
    xdotool key ctrl+alt+t
    grown() { [ "$(height)" -gt "$before" ]; }
    wait_for 10 grown || fail "Ctrl+Alt+T did not show the technical preferences"
    rm -f "$work/last.ppm"
    shot="$TESSARY_SCREENSHOTS/tessary-configurator-technical.png"
    wait_for 10 steady_shot "$(dialog)" && import -window "$(dialog)" "$shot" && echo "ok: screenshot $shot"
  fi
  # "Use Tessary with this application" has the focus: Space clears it, written at once for the client.
  xdotool key space
  written() { [ "$(ini_value "$userpref" tes_x11_testclient UseTessary)" = "$1" ]; }
  wait_for 10 written N || fail "UseTessary is '$(ini_value "$userpref" tes_x11_testclient UseTessary)', expected N"
  echo "ok: a change is written at once for the client's program"
  # Cancel puts the key back as it was (not there), and the client is linked again.
  xdotool key Escape
  closed() { [ -z "$(dialog)" ]; }
  wait_for 10 closed || fail "Escape did not close the configurator"
  wait_for 10 written "" || fail "Cancel left UseTessary '$(ini_value "$userpref" tes_x11_testclient UseTessary)'"
  wait_for 10 bring_client_to_front || fail "the test client did not come back to the front"
  xdotool type --delay 20 'thx]'
  wait_for 10 text_is 'thanks thanks ' || fail "after Cancel thx] gave '$(text)'"
  echo "ok: Cancel puts the key back and the client expands again"
  kill -TERM "$tes_pid"; wait "$tes_pid"; status=$?; tes_pid=""
  [ $status -eq 0 ] || fail "tessary ended with status $status after SIGTERM"
  exit 0
fi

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

  # Suggestions come from the current glossary: an opened one gives its entries, English does not.
  other="$user/Glossary/Opened.xglo"
  printf '<?xml version="1.0" encoding="ISO-8859-1" standalone="yes"?>\r\n\r\n<glossary type="W_N_P_GLOSSARY_TYPE" timestamp="12/10/2020 5:44:22 PM" >\r\n\r\n<entries>\r\n<data short="zqop" long="from the opened glossary" />\r\n</entries>\r\n\r\n</glossary>\r\n' >"$other"
  expect_call 1 open "$other"
  expect_call 6 open "$user/Glossary/Missing.xglo"
  settings=$(grep -rl --include='*.ini' '^\[Active Glossaries\]' "$user" | head -n1)
  [ -n "$settings" ] || fail "no settings file holds [Active Glossaries]"
  current_is() { grep -q "^Current=.*$1" "$settings"; }
  wait_for 10 current_is Opened.xglo || fail "Open_Glossary did not make the glossary current in $settings"
  wait_for 10 client_in_front || fail "the test client lost the front"
  before=$(text)
  xdotool type --delay 20 'zqop]'
  wait_for 10 text_is "${before}from the opened glossary " || fail "after Open_Glossary zqop] gave '$(text)'"
  expect_call 1 activate "$glossary"
  wait_for 10 current_is English.xglo || fail "Activate_Glossary did not make English current again"
  xdotool type --delay 20 'thx]'
  wait_for 10 text_is "${before}from the opened glossary thanks " || fail "after Activate_Glossary thx] gave '$(text)'"
  echo "ok: Open_Glossary and Activate_Glossary change the current glossary (saved in [Active Glossaries])"

  # A process of another user is refused, even when the socket lets it connect.
  if [ "$(id -u)" = 0 ] && command -v setpriv >/dev/null 2>&1 && [ -x /usr/bin/python3 ]; then
    chmod 0711 "$work" && chmod 0666 "$TESSARY_API_SOCKET"
    before=$(text)
    as_other() { setpriv --reuid=65534 --regid=65534 --clear-groups "$@"; }
    # It reaches the program, which closes the connection without a word.
    closed=$(as_other /usr/bin/python3 -c 'import socket, sys
s = socket.socket(socket.AF_UNIX); s.connect(sys.argv[1]); s.settimeout(5); print(len(s.recv(16)))' "$TESSARY_API_SOCKET" 2>&1)
    foreign=$(as_other env TESSARY_API_TIMEOUT_MS=3000 "$api" expand "from another user" 2>>"$work/api.log")
    chmod 0700 "$work"
    [ "$closed" = 0 ] || fail "another user's connection was not closed at once: $closed"
    [ "$foreign" != 1 ] || fail "a request of another user was carried out"
    [ "$(text)" = "$before" ] || fail "a request of another user typed '$(text)'"
    echo "ok: a request of another user's process is refused (result $foreign)"
  else
    echo "note: the refusal of another user's request needs root to run a caller as another user: not tested"
  fi

  # The add-entry dialog, filled by the request; the user confirms it. (Last: the engine may take the
  # Return that closes the dialog, when it sees it only once the client is in front again, for a key
  # typed in the client after its last expansion.)
  expect_call 1 adddialog "$glossary" qqdlg "from the api dialog"
  wait_for 20 window_active 'Add Glossary Entry' || fail "Add_Glossary_Entry_Dialog showed no entry editor"
  xdotool key Tab Return
  in_file() { grep -q 'short="qqdlg" long="from the api dialog"' "$glossary"; }
  wait_for 10 in_file || fail "the entry confirmed in the dialog is not in $glossary"
  echo "ok: Add_Glossary_Entry_Dialog shows the entry editor filled with the entry, OK adds it"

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

if [ "$mode" = form ]; then
  client_w=$(xdotool search --class '^TesTestClient$' | head -n1)
  xdotool type --delay 20 'zqform]'
  form_window() { xdotool search --onlyvisible --name '^Letter & Envelope$' 2>/dev/null | head -n1; }
  form_in_front() { local f; f=$(form_window); [ -n "$f" ] && [ "$(xdotool getactivewindow 2>/dev/null)" = "$f" ]; }
  wait_for 15 form_in_front || fail "the form did not come to the front (active: $(xdotool getactivewindow 2>&1), form: $(form_window))"
  wait_for 10 text_is 'thanks Dear ' || fail "the text before the form gave '$(text)'"
  form=$(form_window)
  # Above the client in the window manager's stacking order (bottom to top).
  stacking=$(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/,//g')
  position() { local i=0 w; for w in $stacking; do [ $((w)) -eq $(($1)) ] && { echo $i; return; }; i=$((i + 1)); done; echo -1; }
  [ "$(position "$form")" -gt "$(position "$client_w")" ] || fail "the form is not above the client: $stacking (form $form, client $client_w)"
  # Centred on the client (within the window manager's frames).
  centre() { eval "$(xdotool getwindowgeometry --shell "$1" | grep -E '^(X|Y|WIDTH|HEIGHT)=')"; echo $((X + WIDTH / 2)) $((Y + HEIGHT / 2)); }
  read -r fx fy < <(centre "$form"); read -r cx cy < <(centre "$client_w")
  [ $(( (fx - cx) * (fx - cx) )) -le 900 ] && [ $(( (fy - cy) * (fy - cy) )) -le 900 ] ||
    fail "the form's centre $fx,$fy is not the client's $cx,$cy"
  echo "ok: the form comes to the front above the client, centred on it"
  # No minimise button asked for (openbox keeps its own button whatever a program asks): the Motif
  # hints give the functions (flag 1) without minimising (function 8).
  read -r hint_flags hint_functions _ < <(xprop -id "$form" _MOTIF_WM_HINTS | sed 's/.*= //; s/,//g')
  [ $((hint_flags & 1)) -eq 1 ] && [ $((hint_functions & 8)) -eq 0 ] ||
    fail "the form asks for a minimise function: $(xprop -id "$form" _MOTIF_WM_HINTS)"
  if [ -n "${TESSARY_SCREENSHOTS:-}" ] && command -v import >/dev/null 2>&1; then
    mkdir -p "$TESSARY_SCREENSHOTS"
    import -window root "$TESSARY_SCREENSHOTS/tessary-form.png" && echo "ok: screenshot $TESSARY_SCREENSHOTS/tessary-form.png"
  fi
  # The first field has the focus: typed text goes there; Tab selects the next field's text.
  xdotool type --delay 30 'Ann'
  xdotool key --delay 30 Tab
  xdotool type --delay 30 'lee'
  xdotool key Return
  form_gone() { [ -z "$(form_window)" ]; }
  wait_for 10 form_gone || fail "Enter did not close the form"
  wait_for 10 text_is 'thanks Dear Ann LEE, welcome ' || fail "the answers gave '$(text)', expected 'thanks Dear Ann LEE, welcome '"
  wait_for 10 client_in_front || fail "the client did not get the focus back after the form"
  echo "ok: the answers fill the rest of the long form and the client has the focus again"
  # Escape cancels: nothing after the form is produced.
  xdotool type --delay 20 'zqform]'
  wait_for 15 form_in_front || fail "the form did not come to the front a second time"
  xdotool key Escape
  wait_for 10 form_gone || fail "Escape did not close the form"
  wait_for 10 client_in_front || fail "the client did not get the focus back after Escape"
  xdotool type --delay 20 'thx]'
  wait_for 10 text_is 'thanks Dear Ann LEE, welcome Dear thanks ' || fail "after a cancelled form: '$(text)'"
  echo "ok: Escape cancels the form and the long form ends there"
  kill -TERM "$tes_pid"; wait "$tes_pid"; status=$?; tes_pid=""
  [ $status -eq 0 ] || fail "tessary ended with status $status after SIGTERM"
  exit 0
fi

if [ "$mode" = maint ]; then
  echo "ok: the glossary with a bad line opened after the user answered Yes"
  glossary="$user/Glossary/English.xglo"
  # A long form opens the entry editor once its production has ended.
  xdotool type --delay 20 'zqadd]'
  editor='Add Glossary Entry'
  wait_for 20 window_active "$editor" || fail "zqadd] did not open the entry editor (client: '$(text)')"
  # (a digit first: whether the engine capitalizes the next expansion after the user came back from
  # another window is its own business)
  xdotool type --delay 30 '42 added in the editor'
  xdotool key Tab
  # The short form field proposes one from the long form; the user types another.
  xdotool key End BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace
  xdotool type --delay 30 'zqed'
  screenshot tessary-entry-editor.png
  xdotool key Return
  editor_gone() { [ -z "$(window_named "$editor")" ]; }
  wait_for 10 editor_gone || fail "the entry editor stayed open after OK"
  grep -q 'short="zqed" long="42 added in the editor"' "$glossary" || fail "the editor's entry is not in $glossary"
  echo "ok: the entry editor writes the entry typed into it"
  wait_for 20 bring_client_to_front || fail "the test client did not come back to the front"
  xdotool type --delay 20 'zqed]'
  wait_for 10 text_is 'thanks 42 added in the editor ' || fail "zqed] gave '$(text)'"
  echo "ok: the new entry expands in the client"
fi

if [ "$mode" = editor ]; then
  glossary="$user/Glossary/English.xglo"
  xdotool type --delay 20 'zqadd]'
  editor='Add Glossary Entry'
  wait_for 20 window_active "$editor" || fail "zqadd] did not open the entry editor (client: '$(text)')"
  xdotool type --delay 30 'before'
  # The command menu: a click on the menu bar's first title (Key), then the keyboard.
  sleep 0.5  # the dialog settles where the window manager puts it
  xdotool mousemove --window "$(window_named "$editor")" 18 10 click 1
  sleep 0.5
  xdotool key Right
  sleep 0.3
  xdotool key Up Up Up Right  # from the bottom: Other Commands, Volume, Wait
  sleep 0.3
  screenshot tessary-command-menu.png
  xdotool key Down Down Down Return
  sleep 0.5
  # Edit Command: the line of the command selected, the context menu's first item.
  xdotool key shift+Home
  sleep 0.2
  xdotool key Menu
  sleep 0.5
  xdotool key Down Return
  wait_for 10 window_active 'Wait Command Input' || fail "Edit Command did not open the Wait dialog"
  screenshot tessary-wait-dialog.png
  xdotool key ctrl+a
  xdotool type --delay 30 '700'
  xdotool key Return
  dialog_gone() { [ -z "$(window_named 'Wait Command Input')" ]; }
  wait_for 10 dialog_gone || fail "the Wait dialog stayed open after Return"
  wait_for 10 window_active "$editor" || fail "the entry editor did not get the keyboard back"
  sleep 0.3
  xdotool key End Return
  xdotool type --delay 30 'after'
  # Key > Record a Key...: the program's key recorder takes the key from the keyboard hook.
  xdotool mousemove --window "$(window_named "$editor")" 18 10 click 1
  sleep 0.5
  xdotool key Down Return
  wait_for 10 window_active 'Record a Key' || fail "Record a Key... did not open the recorder"
  sleep 0.3
  xdotool key F5
  sleep 0.5
  screenshot tessary-record-key.png
  xdotool key Return
  recorder_gone() { [ -z "$(window_named 'Record a Key')" ]; }
  wait_for 10 recorder_gone || fail "the recorder stayed open after Return"
  wait_for 10 window_active "$editor" || fail "the entry editor did not get the keyboard back"
  sleep 0.3
  screenshot tessary-long-form-editor.png
  xdotool key Tab End
  for _ in $(seq 30); do xdotool key BackSpace; done
  xdotool type --delay 30 'zqwt'
  xdotool key Return
  editor_gone() { [ -z "$(window_named "$editor")" ]; }
  wait_for 10 editor_gone || fail "the entry editor stayed open after OK"
  grep -q 'short="zqwt" long="before&#xA;{Wait}700{/Wait}&#xA;after{F5}"' "$glossary" ||
    fail "the editor's entry is not in $glossary: $(grep 'zqwt' "$glossary")"
  echo "ok: the entry typed with the command menu and the Wait dialog is in the glossary"
  wait_for 20 bring_client_to_front || fail "the test client did not come back to the front"
  xdotool type --delay 20 'zqwt]'
  # (whether the engine capitalizes the expansion after the user came back from another window is
  # its own business)
  first_part() { case "$(text)" in "thanks before" | "thanks Before") return 0 ;; esac; return 1; }
  # (F5 ends the long form: no space is added after a key)
  whole() { case "$(text)" in "thanks beforeafter" | "thanks Beforeafter") return 0 ;; esac; return 1; }
  wait_for 10 first_part || fail "zqwt] gave '$(text)' before the wait"
  sleep 0.3
  first_part || fail "the wait did not hold the rest back: '$(text)'"
  wait_for 10 whole || fail "zqwt] gave '$(text)'"
  echo "ok: the new entry expands in the client with its wait"
  # Record a Hotkey: Ctrl+/ (which the old recorder could not take) recorded through the keyboard hook.
  xdotool type --delay 20 ' zqhk]'
  wait_for 20 window_active "$editor" || fail "zqhk] did not open the entry editor"
  xdotool type --delay 30 'hotkey text'
  xdotool key Tab Tab space
  wait_for 10 window_active 'Record a Hotkey' || fail "the record button did not open Record a Hotkey"
  sleep 0.3
  # (as a hand does it: the slash goes up before Control; xdotool key would let Control go first)
  xdotool keydown ctrl keydown slash keyup slash keyup ctrl
  sleep 0.5
  screenshot tessary-record-hotkey.png
  xdotool key Return
  hotkey_recorder_gone() { [ -z "$(window_named 'Record a Hotkey')" ]; }
  wait_for 10 hotkey_recorder_gone || fail "the hotkey recorder stayed open after Return"
  wait_for 10 window_active "$editor" || fail "the entry editor did not get the keyboard back"
  sleep 0.3
  xdotool key Return
  wait_for 10 editor_gone || fail "the hotkey entry editor stayed open after OK"
  hotkey_saved() { grep -q 'short="Ctrl /" long="hotkey text"' "$user/Glossary/#Hotkeys.xglo"; }
  wait_for 10 hotkey_saved ||
    fail "the recorded hotkey is not in the hotkey glossary: $(grep "hotkey text" -r "$user" | head -3)"
  echo "ok: Record a Hotkey records Ctrl+/ from the keyboard hook"
  # Key > Record in Client: the keys typed in the client go into the long form as well.
  wait_for 20 bring_client_to_front || fail "the test client did not come back to the front"
  xdotool type --delay 20 ' zqadd]'
  wait_for 20 window_active "$editor" || fail "zqadd] did not open the entry editor again"
  sleep 0.5
  xdotool mousemove --window "$(window_named "$editor")" 18 10 click 1
  sleep 0.5
  xdotool key Down Down Down Down Return
  sleep 0.5
  before_recording=$(text)
  wait_for 20 bring_client_to_front || fail "the client did not come to the front for the recording"
  xdotool type --delay 40 '42'  # (digits: no automatic capital, whose production would hold the keys)
  xdotool key Tab
  sleep 0.5
  wait_for 20 window_active "$editor" || fail "the entry editor did not come back"
  screenshot tessary-record-in-client.png
  xdotool key Tab End
  for _ in $(seq 30); do xdotool key BackSpace; done
  xdotool type --delay 30 'zqrc'
  xdotool key Return
  wait_for 10 editor_gone || fail "the entry editor stayed open after OK"
  recorded_saved() { grep -q 'short="zqrc" long="42{Tab}"' "$glossary"; }
  wait_for 10 recorded_saved || fail "the keys typed in the client were not recorded: $(grep 'zqrc' "$glossary")"
  echo "ok: Record in Client takes the keys typed in the client"
  exit 0
fi

if [ "$mode" = basic ]; then
# 2. A 30-character long form.
xdotool type --delay 20 'qqmid]'
wait_for 10 text_is "thanks ${long30} " || fail "qqmid] gave '$(text)'"
echo "ok: qqmid] gives the 30-character long form"

# 3. A second copy exits at once and leaves the first running (below, one expansion per short form).
"$tessary" "/user=$user" >"$work/second.log" 2>&1
status=$?
[ $status -eq 0 ] || fail "the second tessary exited with $status"
kill -0 "$tes_pid" 2>/dev/null || fail "the first tessary ended when the second started"
echo "ok: a second tessary exits 0 and the first keeps running"
# The lock is the user's and the display's, whatever runtime folder the second one's session names.
mkdir -p "$work/run2"
XDG_RUNTIME_DIR="$work/run2" timeout 30 "$tessary" "/user=$user" >"$work/third.log" 2>&1
status=$?
[ $status -eq 0 ] || fail "a tessary with another XDG_RUNTIME_DIR exited with $status (124: it ran beside the first)"
kill -0 "$tes_pid" 2>/dev/null || fail "the first tessary ended when the third started"
echo "ok: a second tessary whose XDG_RUNTIME_DIR differs exits 0 too"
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

# Enter typed during a 2,000-character production arrives once, after it, and takes the place of
# the automatic space (as an Enter typed after the production would).
xdotool type --delay 20 'qqlong]'
xdotool key Return
xdotool type --delay 10 'kmw'
# (a new line begins a sentence: the capitalization rules make the k a K)
expected="thanks beforethanks ${long2k}"$'\n'"Kmw"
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
launched_text_is() { [ "$(cat "$work/launched.txt" 2>/dev/null)" = "$1" ]; }
# The rest of the long form waits until the new program takes input: it is typed into its window.
wait_for 10 launched_text_is 'typed at launch ' ||
  fail "after the launch the launched client shows '$(cat "$work/launched.txt")', the first '$(text)'"
echo "ok: a long form launches a program with its quoted arguments and types into its window"
# 2. Back in the first client, a long form activates the launched one by its title and types into it.
first_in_front() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$first" ] || { xdotool windowactivate "$first" 2>/dev/null; return 1; }; }
wait_for 10 first_in_front || fail "the first client did not come back to the front"
xdotool type --delay 20 'zqgo]'
wait_for 10 launched_text_is 'typed at launch typed by tessary ' ||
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
wait_for 10 launched_text_is 'typed at launch typed by tessary ' ||
  fail "the window commands typed '$(cat "$work/launched.txt")'"
launched_pid=$(xdotool getwindowpid "$(launched_window)" 2>/dev/null) && kill "$launched_pid" 2>/dev/null
# 4. Date tokens print today's date in the user's locale (the program inherits this environment's).
wait_for 10 first_in_front || fail "the first client did not come back to the front"
today() { echo "$(date +%Y-%m-%d) $(date +%A)"; }
before_date=$(today)
xdotool type --delay 20 'zqdate]'
dated() { text_is "thanks $before_date " || text_is "thanks $(today) "; }
wait_for 10 dated || fail "zqdate] gave '$(text)', not 'thanks $before_date '"
echo "ok: date tokens type today's date ($before_date)"
# 5. ToggleClientSize: the client maximised, then alone on its monitor with the main window
# minimised, then both restored.
eval "$(xdotool getwindowgeometry --shell "$first")"; first_size="$WIDTH"x"$HEIGHT"
first_wide() { eval "$(xdotool getwindowgeometry --shell "$first")"; [ "$WIDTH" -ge $((screen_width - 20)) ]; }
first_restored() { eval "$(xdotool getwindowgeometry --shell "$first")"; [ "$WIDTH"x"$HEIGHT" = "$first_size" ]; }
tessary_minimized() {
  local w
  for w in $(xdotool search --class '^Tessary$' 2>/dev/null); do
    xprop -id "$w" _NET_WM_STATE 2>/dev/null | grep -q _NET_WM_STATE_HIDDEN && return 0
  done
  return 1
}
xdotool type --delay 20 'zqsize]'
wait_for 10 first_wide || fail "zqsize] left the client at $(xdotool getwindowgeometry "$first")"
# (the window manager keeps a maximised window at its monitor's size: the station stays over its
# lower edge rather than beside it)
echo "ok: ToggleClientSize maximises the client"
xdotool type --delay 20 'zqsize]'
wait_for 10 tessary_minimized || fail "the second zqsize] did not minimise the main window"
first_wide || fail "the second zqsize] left the client at $(xdotool getwindowgeometry "$first")"
xdotool type --delay 20 'zqsize]'
not_minimized() { ! tessary_minimized; }
wait_for 10 not_minimized || fail "the third zqsize] did not restore the main window"
wait_for 10 first_restored || fail "the third zqsize] left the client at $(xdotool getwindowgeometry "$first"), not $first_size"
echo "ok: then the client alone on the screen with the main window minimised, then both restored"

elif [ "$mode" = input ]; then
ends_with() { case "$(text)" in *"$1") return 0 ;; esac; return 1; }
# A click in the client while a production waits: the program holds the pointer, the client never
# sees the click, and the production ends as it would have.
xdotool type --delay 20 'qqwait]'
wait_for 10 ends_with 'before' || fail "qqwait] gave '$(text)'"
client_window=$(xdotool search --class '^TesTestClient$' | head -n1)
xdotool mousemove --window "$client_window" 200 100 click 1
wait_for 10 text_is 'thanks beforeafter ' || fail "a click during the production: the client shows '$(text)'"
grep -q '^button' "$work/client.log" && fail "the client received the click made during the production"
echo "ok: a click during a production does not reach the client"
xdotool click 1
wait_for 10 text_is 'thanks beforeafter <Click>' || fail "a click after the production: the client shows '$(text)'"
echo "ok: a click after the production reaches the client"

# The slow client: once it is maximised, the text before {WaitForInputIdle} must be all in it.
maximized() { xprop -id "$client_window" _NET_WM_STATE | grep -q _NET_WM_STATE_MAXIMIZED_VERT; }
xdotool type --delay 20 ' qqidle]'
wait_for 20 maximized || fail "qqidle] did not maximise the client: '$(text)'"
got=$(text)
case "$got" in
  "thanks beforeafter <Click> ${long30}"*) ;;
  *) fail "when the client was maximised it showed '$got': the wait did not wait for the client" ;;
esac
grep -q '^ping .* answered' "$work/client.log" || fail "the client was never asked whether it was idle"
echo "ok: {WaitForInputIdle} waits until the client has handled the keys before it"

elif [ "$mode" = methods ]; then
# Each copy of the test client gets the same long form (zqmeth).
expected=$'thanks one\ttwo\nthree caf\u00e9 5\u20ac \u2713 '"$methods_words "
index=0
for configuration in "${configurations[@]}"; do
  index=$((index + 1))
  name="tes_method_$index"
  "$work/$name" "$work/$name.txt" "$name window" >"$work/$name.log" 2>&1 &
  method_in_front() {
    local w; w=$(xdotool search --name "^$name window\$" 2>/dev/null | head -n1)
    [ -n "$w" ] && [ -f "$work/$name.txt" ] || return 1
    [ "$(xdotool getactivewindow 2>/dev/null)" = "$w" ] || { xdotool windowactivate "$w" 2>/dev/null; return 1; }
  }
  wait_for 20 method_in_front || fail "$name did not come to the front"
  # Its settings are the program's once the station stands at it.
  wait_for 10 docked "$(xdotool search --name "^$name window\$" | head -n1)" || fail "the station did not dock at $name"
  xdotool type --delay 20 'thx]zqmeth]'
  method_text_is() { [ "$(cat "$work/$name.txt" 2>/dev/null)" = "$expected" ]; }
  wait_for 15 method_text_is || fail "methods $configuration (one by one, Tab, Return) gave '$(cat "$work/$name.txt")'"
  echo "ok: methods $configuration deliver the text, Tab, Return and the characters beyond the layout"
done
exit 0

elif [ "$mode" = shell ]; then
# Copies of the test client under other names: a program's client section is named after it.
for name in tes_panel tes_desktop tes_editor; do cp "$client" "$work/$name"; done
focus_window_of() {  # focus_window_of NAME [TYPE]: starts it and gives its window the focus
  "$work/$1" "$work/$1.txt" "$1 window" ${2:+"$2"} >"$work/$1.log" 2>&1 &
  has_focus() {
    local w; w=$(xdotool search --name "^$1 window\$" 2>/dev/null | head -n1)
    [ -n "$w" ] || return 1
    [ "$(xdotool getwindowfocus 2>/dev/null)" = "$w" ] || { xdotool windowfocus "$w" 2>/dev/null; return 1; }
  }
  wait_for 20 has_focus "$1" || fail "$1 did not get the focus"
  # A key typed there makes the program look at the window (a re-evaluation of the keyboard), once
  # the program has seen it.
  local seen; seen=$(grep -c 'down vk=58 ' "$work/keys.log" 2>/dev/null)
  xdotool type --delay 20 'x'
  wait_for 10 grep -q x "$work/$1.txt" || fail "$1 did not receive the key"
  program_saw_it() { [ "$(grep -c 'down vk=58 ' "$work/keys.log" 2>/dev/null)" -gt "${seen:-0}" ]; }
  wait_for 10 program_saw_it || fail "the program did not see the key typed into $1"
}
focus_window_of tes_panel DOCK
focus_window_of tes_desktop DESKTOP
focus_window_of tes_editor
# The client's place is written for it once the station stands docked at it.
wait_for 10 docked "$(xdotool search --name '^tes_editor window$' | head -n1)" || fail "the station did not dock at the editor"
kill -TERM "$tes_pid"; wait "$tes_pid"; status=$?; tes_pid=""
[ $status -eq 0 ] || fail "tessary ended with status $status after SIGTERM"
prefs="$user/Settings/UserPref.ini"
grep -q '^\[tes_editor' "$prefs" || fail "an ordinary window of a new program got no client section"
! grep -q '^\[tes_panel\|^\[tes_desktop' "$prefs" || fail "a desktop window became a client: $(grep '^\[tes_' "$prefs" | tr '\n' ' ')"
echo "ok: a panel and the desktop window never become the client; an ordinary window does"
exit 0

elif [ "$mode" = hotkeys ]; then
xdotool key ctrl+alt+k
wait_for 10 text_is 'thanks Kind regards ' || fail "Control+Alt+k gave '$(text)', expected 'thanks Kind regards '"
echo "ok: a Control+Alt+letter hotkey types its long form, and the letter does not reach the client"
xdotool key Control_R
wait_for 10 text_is 'thanks Kind regards [rc] ' || fail "a lone Right Control gave '$(text)'"
echo "ok: a lone Right Control hotkey types its long form"
kill -TERM "$tes_pid"; wait "$tes_pid"; status=$?; tes_pid=""
[ $status -eq 0 ] || fail "tessary ended with status $status after SIGTERM"
# thx] is four keys and each hotkey one; thanks and its space are seven characters (three typed, one
# taken back, five produced), the hotkeys' long forms with their spaces thirteen and five.
productivity=$(sed -n '/^\[Productivity\]/,/^\[/p' "$user/Settings/Tessary.ini" | tr -d '\r')
grep -qx 'History KeysTyped=6' <<<"$productivity" || fail "the settings after SIGTERM hold: $productivity"
grep -qx 'History Characters=25' <<<"$productivity" || fail "the settings after SIGTERM hold: $productivity"
grep -q '^History Date=[0-9][0-9]/[0-9][0-9]/[0-9]\{4\}$' <<<"$productivity" || fail "no history date: $productivity"
echo "ok: after SIGTERM the [Productivity] keys hold the session's counts"
exit 0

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

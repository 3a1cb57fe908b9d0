#!/usr/bin/env bash
# Long forms pasted through the clipboard (run under run-under-xvfb.sh): tessary on a fresh copy of
# the shipped data, the Qt test client in front, short forms typed with xdotool.
#   paste_test.sh TESSARY QT_TEST_CLIENT DATA_FOLDER
# A plain long form longer than the client's "CopyPasteLevel", an HTML long form and a rich-text
# (RTF) long form each arrive as one paste: the client's text is compared byte for byte, and its
# paste log must show one paste per long form, offering and using the right format with the right
# content. Then a line with a bold run is title-cased as the client's selection: it comes back as HTML
# with the bold run (the screenshot shows it).
set -u
tessary=$1 client=$2 data=$3

source "$(dirname "$0")/desktop_lib.sh"
require_tools xdotool

# The cases, in the order they are typed. The glossary file is Latin-1: the "é" of the HTML goes
# into the clipboard's HTML as UTF-8. xdotool types on the same XTEST device as the program, and
# one device cannot hold a key down twice: the short forms use only letters (j, k, q, x, z) that no
# long form holds, and the word marker "]" is in none either.
#   short form | long form as the glossary holds it (attribute value) | text the client gains |
#   MIME format the client takes | content of that format | formats not offered
shorts=(qzj qzk qzx)
long_attrs=(
  "the plain long form arrives through the clipboard"
  "{PasteHtml}&lt;b&gt;bold&lt;/b&gt; and &lt;i&gt;café&lt;/i&gt; words{/PasteHtml}"
  "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0 rich \\b bold\\b0  and caf\\'e9}"
)
# The plain text is pasted with its automatic space; a paste command gets none.
gains=(
  "the plain long form arrives through the clipboard "
  "bold and café words"
  "rich bold and café"
)
formats=(text/plain text/html text/rtf)
contents=(
  "the plain long form arrives through the clipboard "
  "<html><body><!--StartFragment--><b>bold</b> and <i>café</i> words<!--EndFragment--></body></html>"
  "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0 rich \\b bold\\b0  and caf\\'e9}"
)
# Rich formats the paste must not offer: only those of its own long form, nothing left over from
# the paste before.
not_offered=("text/html text/rtf application/rtf" "text/rtf application/rtf" "text/html")

user="$work/user"
cp -r "$data" "$user"
mkdir -p "$user/Glossary" "$user/Settings" "$user/Configs" "$user/Temp"
# The entries join the current glossary (suggestions come from it).
glossary="$user/Glossary/English.xglo"
for i in "${!shorts[@]}"; do
  printf '<data short="%s" long="%s" />\n' "${shorts[$i]}" "${long_attrs[$i]}"
done >"$work/entries"
# A line with a bold run in place of the client's text, and the title case of the whole text (each
# long form selects it itself).
printf '%s\n' '<data short="qzjk" long="{Ctrl a}{Delete}{PasteHtml}the &lt;b&gt;lord of&lt;/b&gt; the rings{/PasteHtml}" />' \
  '<data short="qzkj" long="{Ctrl a}{TitleCase}{/TitleCase}" />' >>"$work/entries"
python3 - "$glossary" "$work/entries" <<'EOF' || fail "test entries not added"
import sys
glossary, entries = sys.argv[1:]
with open(glossary, encoding="latin-1") as f:
    content = f.read()
with open(entries, encoding="utf-8") as f:
    added = f.read()
assert "</entries>" in content
with open(glossary, "w", encoding="latin-1") as f:
    f.write(content.replace("</entries>", added + "</entries>", 1))
EOF
for s in "${shorts[@]}"; do grep -q "short=\"$s\"" "$glossary" || fail "entry $s not added"; done
# Text longer than 16 characters is pasted to the test client (a lone automatic space is typed), and
# never split into typed and pasted parts.
printf '\n[tes_qt_testclient]\nCopyPasteLevel=16\n\n[tes_qt_testclient::TesQtClient]\nCopyPasteLevel=16\n' \
  >>"$user/Settings/UserPref.ini"
printf '\n[tes_qt_testclient]\nSmartPaste=N\n\n[tes_qt_testclient::TesQtClient]\nPasteMethod=1\n' \
  >>"$user/TechPref.ini"

"$tessary" "/user=$user" >"$work/tessary.log" 2>&1 &
tes_pid=$!
has_main_window() { kill -0 "$tes_pid" 2>/dev/null || return 0; main_window_shown; }
wait_for 20 has_main_window || fail "tessary did not show its main window"
kill -0 "$tes_pid" 2>/dev/null || fail "tessary ended"

client_window() { xdotool search --onlyvisible --class '^TesQtClient$' 2>/dev/null | head -n1; }
client_in_front() {
  local w
  w=$(client_window)
  [ -n "$w" ] && [ "$(xdotool getactivewindow 2>/dev/null)" = "$w" ] && [ -f "$work/client.txt" ]
}
# A new window is not always made active by the window manager on a loaded machine: the user would
# click it, the test asks the window manager to activate it.
bring_client_to_front() {
  local w
  w=$(client_window)
  [ -n "$w" ] && ! client_in_front && xdotool windowactivate "$w" 2>/dev/null
  client_in_front
}
"$client" "$work/client.txt" "$work/paste.log" "tessary paste test" >"$work/client.log" 2>&1 &
client_pid=$!
wait_for 20 bring_client_to_front || fail "the Qt test client did not come to the front (active: $(xdotool getactivewindow 2>&1), client: $(client_window))"
xprop -id "$(client_window)" WM_CLASS | grep -q '"tes_qt_testclient", "TesQtClient"' ||
  fail "the client's class is $(xprop -id "$(client_window)" WM_CLASS)"

text() { cat "$work/client.txt" 2>/dev/null; }
text_is() { [ "$(text)" = "$1" ]; }
# The client's escapes: backslash, tab, CR and LF.
escaped() {
  local s=${1//\\/\\\\}
  s=${s//$'\t'/\\t}; s=${s//$'\r'/\\r}; s=${s//$'\n'/\\n}
  printf '%s' "$s"
}
has_format() { [[ ",$1," == *",$2,"* ]]; }

expected=""
for i in "${!shorts[@]}"; do
  short=${shorts[$i]} format=${formats[$i]}
  expected+=${gains[$i]}
  xdotool type --delay 20 "$short]"
  wait_for 10 text_is "$expected" || fail "$short] left '$(text)', expected '$expected'"
  # The client logs a paste before it inserts it: the text being there, the log line is too.
  pastes=$(wc -l <"$work/paste.log")
  [ "$pastes" -eq $((i + 1)) ] || fail "$short]: $pastes pastes logged, expected $((i + 1))"
  IFS=$'\t' read -r offered used content < <(tail -n1 "$work/paste.log")
  [ "$used" = "$format" ] || fail "$short]: the client took $used, expected $format (offered: $offered)"
  [ "$content" = "$(escaped "${contents[$i]}")" ] ||
    fail "$short]: pasted $format content '$content', expected '$(escaped "${contents[$i]}")'"
  has_format "$offered" text/plain || fail "$short]: no text/plain offered ($offered)"
  for other in ${not_offered[$i]}; do
    has_format "$offered" "$other" && fail "$short]: $other offered with a $format long form ($offered)"
  done
  echo "ok: $short] pastes $format ($offered)"
done

# The selection title-cased in place: copied from the client as HTML, transformed, pasted back as
# HTML with its bold run.
pastes=$(wc -l <"$work/paste.log")
xdotool type --delay 20 'qzjk]'
wait_for 10 text_is "the lord of the rings" || fail "qzjk] left '$(text)'"
xdotool type --delay 20 'qzkj]'
wait_for 10 text_is "The Lord of the Rings" || fail "the title case of the selection left '$(text)'"
wait_for 10 test "$(wc -l <"$work/paste.log")" -eq $((pastes + 2)) || fail "$(wc -l <"$work/paste.log") pastes logged, expected $((pastes + 2))"
IFS=$'\t' read -r offered used content < <(tail -n1 "$work/paste.log")
[ "$used" = text/html ] || fail "the title-cased selection came back as $used (offered: $offered)"
[[ "$content" == *'The <span style="font-weight:bold;">Lord of</span> the Rings'* ]] ||
  fail "the title-cased selection lost its bold run: $content"
echo "ok: a selection is title-cased in place with its bold run"

if [ -n "${TESSARY_SCREENSHOTS:-}" ] && command -v import >/dev/null 2>&1; then
  mkdir -p "$TESSARY_SCREENSHOTS"
  # Once the client has painted its last paste.
  shot="$TESSARY_SCREENSHOTS/tessary-paste.png"
  wait_for 10 steady_shot "$(client_window)" && import -window "$(client_window)" "$shot" && echo "ok: screenshot $shot"
fi

kill -0 "$tes_pid" 2>/dev/null || fail "tessary ended during the test"
kill -TERM "$tes_pid"
wait "$tes_pid"
status=$?
tes_pid=""
[ $status -eq 0 ] || fail "tessary ended with status $status after SIGTERM"
echo "ok: SIGTERM shuts tessary down in order"
exit 0

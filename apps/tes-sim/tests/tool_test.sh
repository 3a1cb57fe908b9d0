#!/usr/bin/env bash
# Runs tes-sim: the shipped data expands, an international layout gets accents, the euro sign and
# characters beyond code page 1252, key tokens are keys, long forms transform the selection and the
# clipboard, --show lists the suggestions, errors exit non-zero, the temporary user folder is removed,
# and long forms run: snippets, variables, Stop and Resume, DeletePreviousWord, a pick chosen by its
# number, dates at a fixed --now in two locales; commands: a launch that waits (and Escape ending
# the wait), a failed launch reported, window commands, a toggle, Unicode input, dialogs answered,
# forms answered field by field.
set -u
tool=$1
data=$2
export TMPDIR=$(mktemp -d)
trap 'rm -rf "$TMPDIR"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

out=$("$tool" 'thx]'); status=$?
[ $status -eq 0 ] || fail "thx] exits $status"
[ "$out" = "thanks " ] || fail "thx] printed: [$out]"
[ -z "$(ls -A "$TMPDIR")" ] || fail "the temporary user folder was left: $(ls -A "$TMPDIR")"

out=$("$tool" --layout us-intl --glossary "$data/Intl.xglo" 'intl;'); status=$?
[ $status -eq 0 ] || fail "intl; exits $status"
[ "$out" = "café € Ω " ] || fail "intl; printed: [$out]"

out=$("$tool" --layout us-intl 'é€Ω'); status=$?
[ $status -eq 0 ] || fail "typing é€Ω exits $status"
[ "$out" = "é€Ω" ] || fail "typing é€Ω printed: [$out]"

out=$("$tool" --glossary "$data/Intl.xglo" 'Dear Ann,{Enter}{Enter}sig;'); status=$?
expected=$(printf 'Dear Ann,\n\nBest regards,\nRené')
[ "$out" = "$expected " ] || fail "keys and a two-line expansion printed: [$out]"

# Long forms that transform the client's selection (select, copy, transform, paste) and the clipboard.
transform="$data/Transform.xglo"
out=$("$tool" --glossary "$transform" 'hello world shout;'); status=$?
[ $status -eq 0 ] || fail "shout; exits $status"
[ "$out" = "HELLO WORLD " ] || fail "the upper-cased selection printed: [$out]"
out=$("$tool" --glossary "$transform" "don't stop me now headline;")
[ "$out" = "Don't Stop Me Now " ] || fail "the title-cased selection printed: [$out]"
out=$("$tool" --glossary "$transform" 'HelloWorld snake;')
[ "$out" = "hello_world " ] || fail "the swiss knife printed: [$out]"
out=$("$tool" --glossary "$transform" 'BTTF translate;')
[ "$out" = "$(printf 'BACK TO THE \tFUTURE')" ] || fail "the translated selection (its keys played) printed: [$out]"
out=$("$tool" --glossary "$transform" 'hello{Shift Home}{Ctrl c}{End} upclip;')
[ "$out" = "hello HELLO" ] || fail "the upper-cased clipboard pasted: [$out]"

out=$("$tool" --show 'Hello, world{Enter}'); status=$?
[ $status -eq 0 ] || fail "--show exits $status"
grep -q '^after "H":$' <<<"$out" || fail "--show printed no list after H"
grep -q '^  words:' <<<"$out" || fail "--show printed no word list"
grep -q '^after "{Enter}":$' <<<"$out" || fail "--show printed no list after {Enter}"

out=$("$tool" --show 'th'); status=$?
grep -q '^  > 1  ' <<<"$out" || fail "--show marks no highlighted row: $out"

"$tool" --layout fr 'x' >/dev/null 2>&1; [ $? -eq 2 ] || fail "an unknown layout is not a usage error"
"$tool" >/dev/null 2>&1; [ $? -eq 2 ] || fail "no text is not a usage error"
"$tool" --glossary /nonexistent/x.xglo 'x' >/dev/null 2>&1; [ $? -eq 1 ] || fail "a missing glossary does not fail"
err=$("$tool" 'a{ActivateTessary}' 2>&1 >/dev/null); [ $? -eq 1 ] || fail "an untypable token does not fail"
grep -q 'cannot type' <<<"$err" || fail "no message for an untypable token: $err"

user=$(mktemp -d)
"$tool" --user "$user" 'x' >/dev/null 2>&1; [ $? -eq 1 ] || fail "an empty user folder does not fail"
rm -rf "$user"

# Long forms that run: a user folder whose snippet and variable glossaries the checks set up.
shipped=$(cd "$data/../../../../data" && pwd)
user=$(mktemp -d)
cp -r "$shipped/." "$user/" && mkdir -p "$user/Temp" && cp "$data/resolve/"'#'*.xglo "$user/Glossary/"
sim() { "$tool" --user "$user" --glossary "$data/resolve/Resolve.xglo" "$@"; }
check() {  # check EXPECTED ARGS...: the client's text after tes-sim ARGS
    local expected=$1; shift
    local out; out=$(sim "$@"); local status=$?
    [ $status -eq 0 ] || fail "$* exits $status"
    [ "$out" = "$expected" ] || fail "$* printed: [$out], expected [$expected]"
}
check "Hi Best regards, Ann Lee!  " 'zqsn;'               # a snippet holding a snippet
check "I live in Paris.  " 'zqsv;'                        # SetVariable, then the variable
check "typed: {Enter}<b> " 'zqky;'                        # a value with keys in it is text
check "A B " 'zqst; zqrs;'                                # Stop, then Resume
check "one " 'one two zqdw;'                              # DeletePreviousWord
out=$(sim --show 'zqpk;2;')
grep -q '^    2    Hello$' <<<"$out" || fail "the pick list was not shown: $out"
[ "$(tail -n 1 <<<"$out")" = "I say Hello to you " ] || fail "item 2 of the pick did not continue: $out"
err=$(sim 'zqnp;x' 2>&1 >/dev/null); out=$(sim 'zqnp;x' 2>/dev/null)
[ "$out" = "before x" ] || fail "a pick that cannot be built cut what came before it: [$out]"
grep -q 'Expansion Aborted: Cannot find pick name: nosuch' <<<"$err" || fail "no box for a missing pick: $err"
grep -q '^tes-sim: --now' <<<"$("$tool" --now 2021-13-01 x 2>&1)" || fail "a bad --now is not refused"

# Dates at a fixed moment, in two locales.
have_locale() { locale -a 2>/dev/null | grep -qix "$1"; }
if have_locale en_US.utf8; then
    export LC_ALL=en_US.UTF-8
    check "02/28/2021 " --now "2021-01-31 15:04:05" 'zqdm;'       # a month after 31 January
    check "02/29/2024 " --now "2024-01-31 09:05:00" 'zqdm;'       # leap day
    check "week 53 " --now "2021-01-01 00:00:00" 'zqwk;'          # ISO week
    check "3PM 15:04 " --now "2021-01-31 15:04:05" 'zqhr;'        # 12- and 24-hour forms
    check "12AM 00:30 " --now "2021-01-31 00:30:00" 'zqhr;'
    check "Sunday, January 31, 2021 " --now "2021-01-31 15:04:05" 'zqld;'
    unset LC_ALL
else
    echo "SKIP: the en_US.UTF-8 locale is missing (scripts/install-deps generates it)"
fi
if have_locale de_DE.utf8; then
    export LC_ALL=de_DE.UTF-8
    check "28.02.2021 " --now "2021-01-31 15:04:05" 'zqdm;'
    check "Sonntag, 31. Januar 2021 " --now "2021-01-31 15:04:05" 'zqld;'
    unset LC_ALL
else
    echo "SKIP: the de_DE.UTF-8 locale is missing (scripts/install-deps generates it)"
fi
rm -rf "$user"

# Commands of long forms.
cmds() { "$tool" --glossary "$data/commands/Commands.xglo" "$@"; }
out=$(cmds 'zqlw;'); [ "$out" = "ab " ] || fail "the production did not go on after the launched program ended: [$out]"
out=$(cmds 'zqlw;{Escape}x' 2>/dev/null); [ "$out" = "ax" ] || fail "Escape did not end the wait and the expansion: [$out]"
err=$(cmds 'zqlf;' 2>&1 >/dev/null); out=$(cmds 'zqlf;' 2>/dev/null)
# Only the command ends: the production goes on after the box.
[ "$out" = "ab " ] || fail "a failed launch was waited for, or the production did not go on: [$out]"
grep -q '^Expansion Aborted: Cannot launch: no-such-program-zq$' <<<"$err" || fail "a failed launch was not reported: $err"
out=$(cmds --window 'zqmx;')
[ "$out" = "$(printf 'max \nwindow: maximized 0,0 1920x1040')" ] || fail "MaximizeClient printed: [$out]"
out=$(cmds --window 'zqmn;'); grep -q '^window: minimized' <<<"$out" || fail "MinimizeClient printed: [$out]"
out=$(cmds 'zqhi;zqhi;'); [ "$out" = "hello hello " ] || fail "automatic spaces are not on: [$out]"
out=$(cmds 'zqts;zqhi;zqhi;'); [ "$out" = "hellohello" ] || fail "ToggleSpacing did not turn automatic spaces off: [$out]"
out=$(cmds 'zquc;'); [ "$out" = "☺Ωé " ] || fail "Unicode typed: [$out]"
err=$(cmds 'zqub;' 2>&1 >/dev/null); out=$(cmds 'zqub;' 2>/dev/null)
[ "$out" = "xy " ] || fail "Unicode with a number that is no character typed, or ended the production: [$out]"
grep -q 'Expansion Aborted: Unicode: not a character: U+110000' <<<"$err" || fail "no box for U+110000: $err"
out=$(cmds 'zqai;'); [ "$out" = "ok " ] || fail "ActivateGlossaryAtIndex 9 of 1 did something: [$out]"
err=$(cmds --answer ok 'zqae;' 2>&1 >/dev/null)
grep -q '^Add Glossary Entry: .*Commands.xglo -> OK$' <<<"$err" || fail "the add-entry dialog was not answered: $err"
err=$(cmds 'zqae;' 2>&1 >/dev/null); grep -q -- '-> Cancel$' <<<"$err" || fail "a dialog without an answer was not cancelled: $err"
# A command that fails ends only itself: the production goes on after the box.
for entry in zqga zqgl zqgv zqsm zqvm zqgi zqad; do
    err=$(cmds "$entry;" 2>&1 >/dev/null); out=$(cmds "$entry;" 2>/dev/null)
    [ "$out" = "ab " ] || fail "$entry: the production did not go on after the failed command: [$out]"
    grep -q '^Expansion Aborted: ' <<<"$err" || fail "$entry: no box: $err"
done
grep -q 'Cannot find file: zl-no-such-glossary.xglo' <<<"$(cmds 'zqga;' 2>&1 >/dev/null)" || fail "ActivateGlossary's box"
grep -q 'Cannot find snippet name: zl-none' <<<"$(cmds 'zqsm;' 2>&1 >/dev/null)" || fail "EditSnippet's box"
grep -q 'Cannot find variable name: zl-none' <<<"$(cmds 'zqvm;' 2>&1 >/dev/null)" || fail "EditVariable's box"
# AbortExpansion still ends the production there.
out=$(cmds 'zqab;' 2>/dev/null); [ "$out" = "a" ] || fail "AbortExpansion did not end the production: [$out]"
# PickExpansion with its filename= argument, and with a bare file name.
for entry in zqpx zqpb; do
    out=$(cmds --show "$entry;" 2>&1)
    grep -q 'Cannot find file' <<<"$out" && fail "$entry: the pick glossary was not found: $out"
    grep -Eq '^    2    Kind regards,$' <<<"$out" || fail "$entry: no pick items shown: $out"
done
"$tool" --answer maybe x >/dev/null 2>&1; [ $? -eq 2 ] || fail "a bad --answer is not a usage error"
"$tool" --field first=Ann x >/dev/null 2>&1; [ $? -eq 2 ] || fail "a --field before any --answer is not a usage error"

# Forms: answered with --answer and --field, their answers become variables that the rest of the
# long form refers to; a value is produced as text whatever it holds.
err=$(cmds --answer ok --field first=Ann --field last=lee 'zqfm;' 2>&1 >/dev/null)
out=$(cmds --answer ok --field first=Ann --field last=lee 'zqfm;' 2>/dev/null)
[ "$out" = "Dear Ann LEE, " ] || fail "the form's answers printed: [$out]"
grep -q '^Form Letter: first=Ann, last=LEE -> OK$' <<<"$err" || fail "the form was not answered: $err"
# A field left alone keeps its initial value as written.
out=$(cmds --answer ok --field 'first={Tab}<b>' 'zqfm;' 2>/dev/null)
[ "$out" = "Dear {Tab}<b> Doe, " ] || fail "a value holding keys was not produced as text: [$out]"
out=$(cmds --answer cancel --field first=Ann 'zqfm;' 2>/dev/null)
[ "$out" = "Dear " ] || fail "a cancelled form went on: [$out]"
err=$(cmds 'zqfb;' 2>&1 >/dev/null); out=$(cmds 'zqfb;' 2>/dev/null)
# The rest waits for a resume that never comes; the production itself ends normally.
[ "$out" = "a " ] || fail "a form that does not parse went on: [$out]"
grep -q '^Expansion Aborted: Invalid Input Type: Text$' <<<"$err" || fail "no box for a bad input type: $err"
# A password reaches the text but never the variable glossary on disk, nor the echo.
user=$(mktemp -d)
cp -r "$shipped/." "$user/" && mkdir -p "$user/Temp"
err=$("$tool" --user "$user" --glossary "$data/commands/Commands.xglo" --answer ok --field user=ann \
      --field pin=7391 'zqfp;' 2>&1 >"$TMPDIR/out.txt")
[ "$(cat "$TMPDIR/out.txt")" = "ann:7391 " ] || fail "the password form printed: [$(cat "$TMPDIR/out.txt")]"
grep -q '^Form Sign in: user=ann, pin=(hidden) -> OK$' <<<"$err" || fail "the password form's echo: $err"
grep -q 'short="user" long="ann"' "$user/Glossary/#Variables.xglo" || fail "the user name was not stored"
! grep -rq 7391 "$user" || fail "the password was written to the user folder"
out=$("$tool" --user "$user" --glossary "$data/commands/Commands.xglo" --answer ok --field pin=7391 'zqfp;zqpv;' 2>/dev/null)
[ "$out" = ':7391 pin $(pin) ' ] || fail "the password outlived its expansion: [$out]"
rm -rf "$user"

# Typing aids: the shipped hotkeys (Control+digit switches the current glossary, Shift+Space resets
# the typing context), a lone Left Shift hotkey of the user's, typos corrected with their case, a
# continuation row chosen by its digit, and the productivity counters the run leaves in the settings.
aids="$data/aids"
user=$(mktemp -d)
cp -r "$shipped/." "$user/" && mkdir -p "$user/Temp" && cp "$aids/#Hotkeys.xglo" "$user/Glossary/"
aid() { "$tool" --user "$user" --glossary "$aids/First.xglo" --glossary "$aids/Second.xglo" "$@"; }
# The active list: the shipped English glossary, then First (current) and Second.
out=$(aid 'zqa;{Ctrl 3}zqa;zqb;{Ctrl 2}zqa;zqb;')
[ "$out" = "first zqa; second first zqb; " ] || fail "Control+1 and Control+2 did not switch the glossary: [$out]"
out=$(aid 'th{Shift Space}x]')
[ "$out" = "th x]" ] || fail "Shift+Space did not reset the typing context: [$out]"
out=$(aid 'Hello{LeftShift}{Shift a}')
[ "$out" = "Hello[left shift] A" ] || fail "the lone Left Shift hotkey printed: [$out]"
out=$(aid 'teh Teh, adn')
[ "$out" = "the The, adn" ] || fail "the typos were corrected as: [$out]"
out=$("$tool" --glossary "$aids/Phrases.xglo" --show 'the quick ')
grep -q 'brown fox' <<<"$out" || fail "no continuation row after 'the quick ': $out"
out=$("$tool" --glossary "$aids/Phrases.xglo" 'the quick 2;')
[ "$out" = "the quick brown fox jumps " ] || fail "the continuation row chosen by its digit gave: [$out]"
# thx and the word marker: four keys typed; one backspace and "anks " make the three typed characters seven.
rm -f "$user/Settings/Tessary.ini.bak"
sed -i '/^\[Productivity\]/,/^\[/{/^History/d}' "$user/Settings/Tessary.ini"
[ "$("$tool" --user "$user" --glossary "$user/Glossary/English.xglo" 'thx]')" = "thanks " ] || fail "thx] did not expand"
productivity=$(tr -d '\r' <"$user/Settings/Tessary.ini" | sed -n '/^\[Productivity\]/,/^\[/p')
grep -qx 'History KeysTyped=4' <<<"$productivity" || fail "the keys typed were not stored: $productivity"
grep -qx 'History Characters=7' <<<"$productivity" || fail "the characters obtained were not stored: $productivity"
rm -rf "$user"

[ $failures -eq 0 ] && echo "all tes-sim checks passed"
exit $failures

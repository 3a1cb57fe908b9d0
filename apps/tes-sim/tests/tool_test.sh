#!/usr/bin/env bash
# Runs tes-sim: the shipped data expands, an international layout gets accents, the euro sign and
# characters beyond code page 1252, key tokens are keys, long forms transform the selection and the
# clipboard, --show lists the suggestions, errors exit non-zero, and the temporary user folder is
# removed.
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

[ $failures -eq 0 ] && echo "all tes-sim checks passed"
exit $failures

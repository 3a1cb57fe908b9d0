#!/usr/bin/env bash
# Runs tes-editor offscreen: a long form read from a file and from standard input comes back as the
# editor reads it out (rich content as RTF, characters beyond the code page kept), --prettify gives
# the canonical layout, and bad arguments are usage errors.
set -u
tool=$1
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

printf 'Dear Ann,{Tab}{Wait}100{/Wait}\nΚαλημέρα' >"$dir/in.txt"
out=$("$tool" --ok "$dir/in.txt"); status=$?
[ $status -eq 0 ] || fail "--ok FILE exits $status"
[ "$out" = "$(cat "$dir/in.txt")" ] || fail "the long form read back: [$out]"

out=$(printf 'Hi{Tab}{Tab}there' | "$tool" --ok --prettify)
[ "$out" = "$(printf 'Hi\n{Tab 2}\nthere')" ] || fail "--prettify from standard input: [$out]"

out=$(printf '{PasteRichText}{\\rtf1\\ansi {\\b bold} plain}{/PasteRichText}' | "$tool" --ok)
grep -q '^{PasteRichText}{\\rtf1' <<<"$out" || fail "rich content did not come back as RTF: [$out]"
grep -q '\\b' <<<"$out" || fail "the bold of the rich content was lost: [$out]"
grep -q 'bold' <<<"$out" || fail "the rich text was lost: [$out]"

"$tool" --nonsense >/dev/null 2>&1; [ $? -eq 2 ] || fail "an unknown option is not a usage error"
"$tool" --ok "$dir/missing.txt" >/dev/null 2>&1; [ $? -eq 2 ] || fail "a missing file is not an error"

[ $failures -eq 0 ] && echo "all tes-editor checks passed"
exit $failures

#!/usr/bin/env bash
# Runs tes-compile on a Windows-1252 text, a UTF-8 text and an RTF document made here: the words and
# phrases kept, their short forms in the glossary it writes, and the exit statuses.
set -u
tool=$1
glossary=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

printf 'The quarterly report is late. Send the quarterly report to caf\xe9 owners.\n' >"$work/a.txt"
printf 'Another quarterly report for caf\xc3\xa9 owners.\n' >"$work/b.txt"
printf '{\\rtf1\\ansi The {\\b quarterly report} again.}' >"$work/c.rtf"
out=$("$tool" --settings 3,6,60,1,2,2,3 "$work/a.txt" "$work/b.txt" "$work/c.rtf" "$work/out.xglo") ||
  fail "tes-compile exits non-zero: $out"
grep -q "^words kept: 2$" <<<"$out" || fail "words: $out"
expected=$(printf '%s\n' $'q\tquarterly' $'r\treport' $'co\tcaf\xc3\xa9 owners' $'qr\tquarterly report' $'tqr\tthe quarterly report')
[ "$("$glossary" dump "$work/out.xglo")" = "$expected" ] || fail "dump: $("$glossary" dump "$work/out.xglo")"

"$tool" "$work/a.txt" 2>/dev/null; [ $? -eq 2 ] || fail "usage error"
"$tool" --settings 1,2 "$work/a.txt" "$work/x.xglo" 2>/dev/null; [ $? -eq 2 ] || fail "bad settings"
"$tool" "$work/a.txt" "$work/none/x.xglo" >/dev/null 2>&1; [ $? -eq 1 ] || fail "unwritable output"
[ $failures -eq 0 ] && echo "tes-compile: all checks passed"
exit $failures

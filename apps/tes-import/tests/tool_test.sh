#!/usr/bin/env bash
# Runs tes-import: a CSV and a PRD+ file (built here) become glossaries that tes-glossary reads back;
# the report, a rejected file, an existing target kept as a backup, and the exit statuses.
set -u
tool=$1
glossary=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

printf 'btw,by the way\r\ncafe,caf\xe9\nlonely\nbtw,by the way\n' >"$work/list.csv"
out=$("$tool" csv "$work/list.csv" "$work/list.xglo") || fail "csv import exits non-zero"
grep -q "^Converting CSV File: $work/list.csv$" <<<"$out" || fail "no status line: $out"
grep -q "^entries added: 3$" <<<"$out" || fail "entries added: $out"
grep -q "^unreadable entries: 1$" <<<"$out" || fail "unreadable entries: $out"
grep -q "^written: $work/list.xglo$" <<<"$out" || fail "target: $out"
expected=$(printf '%s\n' $'btw\tby the way' $'btw\tby the way' $'cafe\tcaf\xc3\xa9')
[ "$("$glossary" dump "$work/list.xglo")" = "$expected" ] || fail "dump: $("$glossary" dump "$work/list.xglo")"

# PRD+: "PSI", three bytes, then a length byte and the short, a 16-bit length and the long.
printf 'PSI\0\0\0\3abc\5\0alpha' >"$work/list.pp2"
"$tool" prd "$work/list.pp2" "$work/list.xglo" >/dev/null || fail "prd import exits non-zero"
[ "$("$glossary" dump "$work/list.xglo")" = $'abc\talpha' ] || fail "prd dump"
[ -e "$work/list.bak" ] || fail "the replaced glossary has no backup"

printf 'XYZ' >"$work/bad.pp2"
err=$("$tool" prd "$work/bad.pp2" "$work/bad.xglo" 2>&1 >/dev/null); status=$?
[ $status -eq 1 ] || fail "rejected file exits $status"
grep -q "^Incorrect file format. Conversion failed.$" <<<"$err" || fail "no format warning: $err"
[ -e "$work/bad.xglo" ] && fail "a rejected file wrote a glossary"

"$tool" nosuch "$work/list.csv" "$work/x.xglo" 2>/dev/null; [ $? -eq 2 ] || fail "unknown format"
"$tool" csv 2>/dev/null; [ $? -eq 2 ] || fail "usage error"
[ $failures -eq 0 ] && echo "tes-import: all checks passed"
exit $failures

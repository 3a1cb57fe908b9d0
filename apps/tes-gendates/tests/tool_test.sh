#!/usr/bin/env bash
# Runs tes-gendates: a leap year's glossary has 366 entries from 1jan to 31dec, and 29feb expands to
# its weekday in tes-sim; a wrong command line and an unwritable target.
set -u
tool=$1
glossary=$2
sim=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
export LC_ALL=C

"$tool" --year 2028 "$work/dates.xglo" || fail "default format exits non-zero"
out=$("$glossary" check "$work/dates.xglo") || fail "check: $out"
[ "$out" = "366 entries, 0 words, 366 phrases" ] || fail "check printed: $out"
"$glossary" dump "$work/dates.xglo" | grep -qx $'29feb\tTuesday, February 29, 2028' || fail "29feb in the default format"

"$tool" --year 2027 --format '{DayLongName}' "$work/days.xglo" || fail "a format exits non-zero"
[ "$("$glossary" dump "$work/days.xglo" | wc -l)" -eq 365 ] || fail "a common year is not 365 days"
"$tool" --year 2028 --format '{DayLongName}' "$work/days.xglo" || fail "rewrite exits non-zero"
text=$("$sim" --glossary "$work/days.xglo" 'on 29feb;') || fail "tes-sim exits non-zero"
[ "$text" = "on Tuesday " ] || fail "29feb expanded to: '$text'"

"$tool" --year 20x8 "$work/x.xglo" 2>/dev/null; [ $? -eq 2 ] || fail "a bad year"
"$tool" --year 2028 2>/dev/null; [ $? -eq 2 ] || fail "no output file"
"$tool" --year 2028 "$work/none/x.xglo" 2>/dev/null; [ $? -eq 1 ] || fail "an unwritable target"
[ $failures -eq 0 ] && echo "tes-gendates: all checks passed"
exit $failures

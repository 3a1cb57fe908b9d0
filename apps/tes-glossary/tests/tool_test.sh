#!/usr/bin/env bash
# Runs tes-glossary on the files in the data folder: rewriting a file the program saved gives the
# same bytes; check, dump and the exit statuses.
set -u
tool=$1
data=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$data"/*.xglo "$work"/
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

"$tool" rewrite "$work/messy.xglo" "$work/a.xglo" || fail "rewrite of a foreign file"
"$tool" rewrite "$work/a.xglo" "$work/b.xglo" || fail "rewrite of a saved file"
cmp -s "$work/a.xglo" "$work/b.xglo" || fail "rewriting a saved file changed its bytes"
grep -q $'<include file="inc.xglo" color="#FCE3E7" />\r$' "$work/a.xglo" || fail "include line not kept"

out=$("$tool" check "$work/a.xglo"); status=$?
[ $status -eq 0 ] || fail "check of a good file exits $status"
[ "$out" = "7 entries, 3 words, 4 phrases" ] || fail "check printed: $out"

expected=$(printf '%s\n' \
  $'q\t"quoted" & more' $'t\tthe' $'t\tThe' $'addr\t12 Main St.&#xD;&#xA;Springfield' \
  $'brb\tbe right back' $'ca\t\xc3\xa7a va' $'inc\tincluded entry')
actual=$("$tool" dump "$work/a.xglo") || fail "dump exits non-zero"
[ "$actual" = "$expected" ] || fail "dump printed:
$actual"

out=$("$tool" check "$work/broken.xglo"); status=$?
[ $status -eq 1 ] || fail "check of a broken file exits $status"
grep -q "^Incorrect glossary line$" <<<"$out" || fail "no message for the bad line"
grep -q "^Missing short form$" <<<"$out" || fail "no message for the missing short form"
grep -q "^Line number 5:$" <<<"$out" || fail "no line number"
[ "$(tail -n 1 <<<"$out")" = "1 entries, 0 words, 1 phrases" ] || fail "counts after errors: $(tail -n 1 <<<"$out")"

"$tool" rewrite "$work/broken.xglo" "$work/c.xglo" 2>/dev/null && fail "rewrite of a broken file succeeded"
[ -e "$work/c.xglo" ] && fail "rewrite of a broken file wrote a copy"

"$tool" check "$work/none.xglo" >/dev/null; [ $? -eq 1 ] || fail "missing file"
"$tool" frobnicate 2>/dev/null; [ $? -eq 2 ] || fail "usage error"

[ $failures -eq 0 ] && echo "tes-glossary: all passed"
exit $((failures > 0))

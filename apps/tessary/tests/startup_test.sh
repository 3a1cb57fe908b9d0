#!/usr/bin/env bash
# tessary's command line and its failures before any window: --help and --version, and a private
# runtime folder that cannot be used, told in words (on standard error here: no display).
#   startup_test.sh TESSARY
set -u
tessary=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

"$tessary" --help >"$work/help" || fail "--help exited with $?"
grep -q '^Usage: tessary \[/user=FOLDER\] \[/settings=FOLDER\] \[/ini=FILE\] \[/admin\]' "$work/help" ||
  fail "--help printed: $(cat "$work/help")"
version=$("$tessary" --version) || fail "--version exited with $?"
[[ "$version" =~ ^tessary\ [0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "--version printed: $version"
echo "ok: --help and --version"

# The runtime folder's place is taken by a file.
mkdir -p "$work/run"
touch "$work/run/tessary"
env -u DISPLAY XDG_RUNTIME_DIR="$work/run" HOME="$work" "$tessary" >"$work/out" 2>"$work/err"
status=$?
[ $status -eq 1 ] || fail "tessary exited with $status, expected 1"
grep -q "the private runtime folder cannot be used" "$work/err" || fail "stderr: $(cat "$work/err")"
grep -q "$work/run/tessary" "$work/err" || fail "the message does not name the folder: $(cat "$work/err")"
grep -q "it is not a folder" "$work/err" || fail "the message does not say what is wrong: $(cat "$work/err")"
echo "ok: an unusable runtime folder is named, with what is wrong"

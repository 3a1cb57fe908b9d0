#!/usr/bin/env bash
# tessary's command line and its failures before any window: --help and --version, a private
# runtime folder that cannot be used and a display where no X server answers, told in words (on
# standard error here: no display to show a box on).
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
# The same with a DISPLAY where no X server answers: the box is not tried.
DISPLAY=:31999 XDG_RUNTIME_DIR="$work/run" HOME="$work" "$tessary" >"$work/out" 2>"$work/err"
status=$?
[ $status -eq 1 ] || fail "tessary exited with $status, expected 1: $(cat "$work/err")"
grep -q "the private runtime folder cannot be used" "$work/err" || fail "stderr: $(cat "$work/err")"
echo "ok: and so with a display that does not answer"

# A DISPLAY where no X server answers: a message in words and status 1, not Qt's abort.
mkdir -p "$work/run2"
DISPLAY=:31999 XDG_RUNTIME_DIR="$work/run2" HOME="$work" TESSARY_MESSAGE_BOXES=stderr "$tessary" >"$work/out" 2>"$work/err"
status=$?
[ $status -eq 1 ] || fail "with no X server tessary exited with $status, expected 1: $(cat "$work/err")"
grep -q "This version requires an X11 display (no X server answers at DISPLAY :31999)" "$work/err" ||
  fail "stderr: $(cat "$work/err")"
echo "ok: a DISPLAY without an X server is told in words, status 1"

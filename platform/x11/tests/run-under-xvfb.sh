#!/usr/bin/env bash
# Runs a command on a private X display: Xvfb on a free display number (1280x1024x24) with openbox,
# both ended when the command ends. Exits 77 (skipped) when Xvfb or openbox is missing.
#   run-under-xvfb.sh COMMAND [ARGS...]
set -u

for tool in Xvfb openbox xprop; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "SKIPPED: $tool is not installed (scripts/install-deps installs it)" >&2
    exit 77
  fi
done

work=$(mktemp -d)
xvfb_pid=""
wm_pid=""
cleanup() {
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null && wait "$wm_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

source "$(dirname "$0")/xvfb-lib.sh"
if ! start_xvfb "$work"; then
  echo "Xvfb did not start:" >&2
  cat "$work/xvfb.log" >&2
  exit 1
fi

openbox --sm-disable >"$work/openbox.log" 2>&1 &
wm_pid=$!
# The window manager is up once it has announced itself and what it supports on the root window
# (slow on a loaded machine; tests of focus and activation need it).
wm_ready() {
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" &&
    xprop -root _NET_SUPPORTED 2>/dev/null | grep -q _NET_ACTIVE_WINDOW
}
for _ in $(seq 1 1500); do
  wm_ready && break
  kill -0 "$wm_pid" 2>/dev/null || break
  sleep 0.02
done
if ! wm_ready; then
  echo "openbox did not start on $DISPLAY (Xvfb $(kill -0 "$xvfb_pid" 2>/dev/null && echo runs || echo ended)):" >&2
  cat "$work/openbox.log" "$work/xvfb.log" >&2
  exit 1
fi

export LC_ALL=C.UTF-8
export QT_QPA_PLATFORM=xcb
"$@"
status=$?
exit $status

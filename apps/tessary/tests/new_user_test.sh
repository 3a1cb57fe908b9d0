#!/usr/bin/env bash
# The program as a new user meets it on a real X display (run under run-under-xvfb.sh, 1280x1024
# with openbox): the user folder, the station's place and the keyboard focus.
#   new_user_test.sh TESSARY TEST_CLIENT DATA_FOLDER MODE
# first-use: "/user=" names an empty folder, then "/settings=" a new one: each is filled with the
# shipped data and the shipped glossaries expand at once.
# garbage: a main settings file of garbage: the user is told which file and that the shipped settings
# took its place (the garbage kept beside it), and the shipped glossaries expand.
# edge: a narrow client at the screen's right edge above a bottom panel (a strut): with each of the
# 14 alignments the station lies inside the screen and the work area; then the client moved down
# to the panel by a program: the station is followed, still inside the work area.
# maximized: the client maximised by a long form: the station is seen (no window above it overlaps
# it), also after typing in the client.
# moved: a client moved by a program (xdotool windowmove) is followed by the docked station.
# focus: after each dialog closes by OK or Cancel (the client configurator also by Escape), the client
# has the keyboard focus and the next key reaches it; a row count chosen from the rows menu of Ctrl+R
# is shown; the caption bar's tooltips show. escape-options, escape-reorganize, escape-new-glossary,
# escape-about, escape-menu-options, escape-menu-glossary, escape-menu-help, escape-menu-rows: the
# same after that window or menu is closed by Escape.
# Screenshots of each case under TESSARY_SCREENSHOTS.
set -u
tessary=$1 client=$2 data=$3 mode=$4

source "$(dirname "$0")/desktop_lib.sh"
require_tools xdotool xprop

user="$work/user"
shot() {  # shot NAME: the whole screen once the station has painted
  [ -n "${TESSARY_SCREENSHOTS:-}" ] && command -v import >/dev/null 2>&1 || return 0
  mkdir -p "$TESSARY_SCREENSHOTS"
  rm -f "$work/last.ppm"
  wait_for 10 steady_shot root || true
  import -window root "$TESSARY_SCREENSHOTS/tessary-$1.png" && echo "ok: screenshot $TESSARY_SCREENSHOTS/tessary-$1.png"
}
start_tessary() {  # start_tessary SWITCHES...
  "$tessary" "$@" >"$work/tessary.log" 2>&1 &
  tes_pid=$!
  has_main_window() { kill -0 "$tes_pid" 2>/dev/null || return 0; main_window_shown; }
  wait_for 20 has_main_window || fail "tessary did not show its main window"
  kill -0 "$tes_pid" 2>/dev/null || fail "tessary ended"
}
stop_tessary() {
  kill -TERM "$tes_pid"; wait "$tes_pid"; local status=$?; tes_pid=""
  [ $status -eq 0 ] || fail "tessary ended with status $status"
}
station() { xdotool search --onlyvisible --name '^Tessary$' 2>/dev/null | head -n1; }
client_window() { xdotool search --name "^$1\$" 2>/dev/null | head -n1; }
# start_client NAME: a test client titled NAME that types into $work/NAME.txt, in front.
start_client() {
  "$client" "$work/$1.txt" "$1" >"$work/$1.log" 2>&1 &
  client_pid=$!
  wait_for 20 in_front "$1" || fail "the client $1 did not come to the front"
}
in_front() {  # in_front NAME: the client is active (asked to be when it is not) and has its file
  local w; w=$(client_window "$1")
  [ -n "$w" ] || return 1
  [ "$(xdotool getactivewindow 2>/dev/null)" = "$w" ] || { xdotool windowactivate "$w" 2>/dev/null; return 1; }
  [ -f "$work/$1.txt" ]
}
text_of() { cat "$work/$1.txt" 2>/dev/null; }
text_is() { [ "$(text_of "$1")" = "$2" ]; }
# geometry WINDOW: X Y WIDTH HEIGHT of what the user sees of it, the window manager's frame included
# (_NET_FRAME_EXTENTS: left, right, top, bottom).
geometry() {
  local line extents
  line=$(xwininfo -id "$1" 2>/dev/null | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
    /Width:/ {w=$NF} /Height:/ {h=$NF} END {print x, y, w, h}')
  [ -n "$line" ] || return 1
  extents=$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= //p' | tr -d ,)
  [ -n "$extents" ] || extents="0 0 0 0"
  set -- $line $extents
  echo $(($1 - $5)) $(($2 - $7)) $(($3 + $5 + $6)) $(($4 + $7 + $8))
}
work_area() { xprop -root _NET_WORKAREA | sed 's/.*= //; s/,//g' | awk '{print $1, $2, $3, $4}'; }
# inside X Y W H AX AY AW AH: the first rectangle lies inside the second
inside() { [ "$1" -ge "$5" ] && [ "$2" -ge "$6" ] && [ $(($1 + $3)) -le $(($5 + $7)) ] && [ $(($2 + $4)) -le $(($6 + $8)) ]; }
station_in_work_area() {
  local s; s=$(geometry "$(station)") || return 1
  # shellcheck disable=SC2046
  inside $s $(work_area) && inside $s 0 0 1280 1024
}
# docked_at NAME: the station touches one side of the client or lies over it.
docked_at() {
  local c s; c=$(geometry "$(client_window "$1")") && s=$(geometry "$(station)") || return 1
  set -- $c $s
  local cx=$1 cy=$2 cw=$3 ch=$4 sx=$5 sy=$6 sw=$7 sh=$8
  local gapx=$(( sx > cx + cw ? sx - cx - cw : (cx > sx + sw ? cx - sx - sw : 0) ))
  local gapy=$(( sy > cy + ch ? sy - cy - ch : (cy > sy + sh ? cy - sy - sh : 0) ))
  [ $gapx -le 1 ] && [ $gapy -le 1 ]
}
# settled CHECK...: the check holds in two looks a moment apart (the window manager has placed it).
settled() { "$@" && sleep 0.2 && "$@"; }
stack_index() {  # stack_index WINDOW: its place in the stacking order (bottom first), -1 when absent
  local i=0 w
  for w in $(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/,//g'); do
    [ $((w)) -eq $(($1)) ] && { echo $i; return; }
    i=$((i + 1))
  done
  echo -1
}
# station_seen: no window above the station in the stacking order overlaps it.
station_seen() {
  local s w i mine; s=$(station); mine=$(stack_index "$s")
  [ "$mine" -ge 0 ] || return 1
  i=0
  for w in $(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/,//g'); do
    if [ $i -gt "$mine" ]; then
      local g; g=$(geometry "$w") || { i=$((i + 1)); continue; }
      # shellcheck disable=SC2046
      set -- $(geometry "$s") $g
      [ $(($1 + $3)) -le "$5" ] || [ $(($5 + $7)) -le "$1" ] || [ $(($2 + $4)) -le "$6" ] || [ $(($6 + $8)) -le "$2" ] ||
        return 1
    fi
    i=$((i + 1))
  done
}
# ini_set FILE SECTION KEY VALUE: the key written in place (CR LF lines), section added when missing.
ini_set() {
  python3 - "$@" <<'PY'
import sys
path, section, key, value = sys.argv[1:5]
lines = open(path, encoding="latin-1", newline="").read().replace("\r\n", "\n").split("\n")
out, inside, done = [], False, False
for line in lines:
    if line.startswith("["):
        if inside and not done:
            out.append("%s=%s" % (key, value)); done = True
        inside = line.strip().lower() == "[%s]" % section.lower()
    elif inside and line.split("=", 1)[0].strip().lower() == key.lower():
        if not done:
            out.append("%s=%s" % (key, value)); done = True
        continue
    out.append(line)
if not done:
    if not inside:
        out.append("[%s]" % section)
    out.append("%s=%s" % (key, value))
tmp = path + ".tmp"
open(tmp, "w", encoding="latin-1", newline="").write("\r\n".join(out))
import os; os.replace(tmp, path)
PY
}

case "$mode" in
first-use)
  # 1. An empty folder named by /user=.
  mkdir -p "$user"
  start_tessary "/user=$user"
  for file in TechPref.ini Settings/Tessary.ini Settings/UserPref.ini Glossary/English.xglo Configs Temp; do
    [ -e "$user/$file" ] || fail "the empty user folder did not get $file"
  done
  start_client editor
  xdotool type --delay 20 'thx]'
  wait_for 10 text_is editor 'thanks ' || fail "thx] gave '$(text_of editor)' in a new user folder"
  wait_for 10 settled docked_at editor || fail "the station $(geometry "$(station)") is not docked at the client $(geometry "$(client_window editor)")"
  shot first-use
  echo "ok: /user= on an empty folder starts with the shipped settings and glossaries"
  stop_tessary
  # 2. A new settings folder named by /settings=: its parent is the user folder.
  start_tessary "/settings=$work/other/Settings"
  [ -f "$work/other/Settings/Tessary.ini" ] && [ -f "$work/other/Glossary/English.xglo" ] ||
    fail "the new folder of /settings= was not filled: $(find "$work/other" | head)"
  in_front editor || wait_for 10 in_front editor || fail "the client did not come back to the front"
  xdotool type --delay 20 'thx]'
  wait_for 10 text_is editor 'thanks thanks ' || fail "thx] gave '$(text_of editor)' with a new /settings= folder"
  echo "ok: /settings= on a new folder starts with the shipped settings and glossaries"
  ;;

garbage)
  cp -r "$data" "$user"
  head -c 3000 "$tessary" >"$user/Settings/Tessary.ini"
  cp "$user/Settings/Tessary.ini" "$work/garbage"
  start_tessary "/user=$user"
  told() { grep -q "Settings File Not Usable" "$work/tessary.log"; }
  wait_for 10 told || fail "nothing told of the garbage settings file: $(cat "$work/tessary.log")"
  grep -q "$user/Settings/Tessary.ini" "$work/tessary.log" || fail "the message does not name the file"
  grep -q "shipped settings" "$work/tessary.log" || fail "the message does not say what was used instead"
  cmp -s "$user/Settings/Tessary.ini.bad" "$work/garbage" || fail "the garbage was not kept as Tessary.ini.bad"
  start_client editor
  xdotool type --delay 20 'thx]'
  wait_for 10 text_is editor 'thanks ' || fail "thx] gave '$(text_of editor)' after the garbage settings"
  echo "ok: a settings file of garbage is told, kept aside, and the shipped settings are used"
  ;;

edge|moved|maximized)
  cp -r "$data" "$user"
  prefs="$user/Settings/UserPref.ini"
  # Docked however narrow the client is made (narrow windows are not docked by default).
  printf '\n[tes_x11_testclient]\nCopyPasteLevel=100000\n[tes_x11_testclient::TesTestClient]\nEnableDocking=Y\n' >>"$prefs"
  printf '<data short="zqmax" long="{MaximizeClient}" />\n' >"$work/entry"
  sed -i "s|</entries>|$(cat "$work/entry")\n</entries>|" "$user/Glossary/English.xglo"
  if [ "$mode" = edge ]; then
    # A panel along the bottom that keeps 40 pixels for itself.
    "$client" "$work/panel.txt" "tes panel" DOCK >"$work/panel.log" 2>&1 &
    panel_shown() { [ -n "$(client_window 'tes panel')" ]; }
    wait_for 20 panel_shown || fail "the panel did not appear"
    panel=$(client_window 'tes panel')
    xdotool windowsize "$panel" 1280 40 windowmove "$panel" 0 984
    xprop -id "$panel" -f _NET_WM_STRUT_PARTIAL 32c -set _NET_WM_STRUT_PARTIAL "0,0,0,40,0,0,0,0,0,0,0,1279"
    xprop -id "$panel" -f _NET_WM_STRUT 32c -set _NET_WM_STRUT "0,0,0,40"
    reserved() { [ "$(work_area)" = "0 0 1280 984" ]; }
    wait_for 10 reserved || fail "the panel's strut did not make the work area: $(work_area)"
  fi
  start_tessary "/user=$user"
  start_client editor
  editor=$(client_window editor)
  ;;

focus|escape-*)
  cp -r "$data" "$user"
  printf '\n[tes_x11_testclient]\nCopyPasteLevel=100000\n' >>"$user/Settings/UserPref.ini"
  start_tessary "/user=$user"
  start_client editor
  editor=$(client_window editor)
  ;;
*) fail "unknown mode $mode" ;;
esac

if [ "$mode" = edge ]; then
  # A narrow client against the right edge, and a second one to switch to.
  xdotool windowsize "$editor" 300 400 windowmove "$editor" 970 300
  "$client" "$work/other.txt" "other" >"$work/other.log" 2>&1 &
  wait_for 20 in_front other || fail "the second client did not come to the front"
  xdotool windowsize "$(client_window other)" 400 300 windowmove "$(client_window other)" 0 0
  for alignment in 1 2 3 4 5 6 7 8 9 10 11 12 13 14; do
    wait_for 10 settled docked_at other || fail "the station did not dock at the other client"
    ini_set "$prefs" tes_x11_testclient StationAlignment "$alignment"
    wait_for 10 in_front editor || fail "the client at the edge did not come to the front"
    wait_for 10 settled docked_at editor || fail "alignment $alignment: the station is not at the client: station $(geometry "$(station)"), client $(geometry "$editor")"
    station_in_work_area || fail "alignment $alignment: the station $(geometry "$(station)") leaves the work area $(work_area) beside the client $(geometry "$editor")"
    case $alignment in 2|4|12) shot "edge-alignment-$alignment" ;; esac
    echo "ok: alignment $alignment: the station $(geometry "$(station)") is inside the screen and the work area"
    wait_for 10 in_front other || fail "the other client did not come to the front"
  done
  # Below the client with its bottom at the panel: no room there, the station goes above it.
  ini_set "$prefs" tes_x11_testclient StationAlignment 2
  wait_for 10 in_front editor || fail "the client at the edge did not come to the front"
  xdotool windowmove "$editor" 970 570
  followed() { docked_at editor && station_in_work_area && [ "$(geometry "$(station)" | cut -d' ' -f2)" -lt 570 ]; }
  wait_for 10 settled followed || fail "the station $(geometry "$(station)") did not go above the client $(geometry "$editor") moved to the panel"
  shot edge-panel
  echo "ok: a client moved down to the panel has the station above it, inside the work area"
fi

if [ "$mode" = moved ]; then
  wait_for 10 settled docked_at editor || fail "the station $(geometry "$(station)") is not docked at the client $(geometry "$(client_window editor)")"
  before=$(geometry "$(station)")
  xdotool windowmove "$editor" 300 150
  moved_with() { [ "$(geometry "$(station)")" != "$before" ] && docked_at editor; }
  wait_for 10 settled moved_with || fail "the station $(geometry "$(station)") did not follow the client $(geometry "$editor") (it was at $before)"
  shot moved
  echo "ok: a client moved by a program is followed: the station went from $before to $(geometry "$(station)")"
  xdotool windowsize "$editor" 500 300
  resized() { docked_at editor; }
  wait_for 10 settled resized || fail "the station $(geometry "$(station)") did not follow the client resized to $(geometry "$editor")"
  echo "ok: a client resized by a program is followed"
fi

if [ "$mode" = maximized ]; then
  wait_for 10 settled docked_at editor || fail "the station $(geometry "$(station)") is not docked at the client $(geometry "$(client_window editor)")"
  xdotool type --delay 20 'zqmax]'
  maximized() { xprop -id "$editor" _NET_WM_STATE | grep -q MAXIMIZED_VERT; }
  wait_for 10 maximized || fail "zqmax] did not maximise the client: $(xprop -id "$editor" _NET_WM_STATE)"
  wait_for 10 settled station_seen || fail "the station $(geometry "$(station)") is covered beside the maximised client $(geometry "$editor"): $(xprop -root _NET_CLIENT_LIST_STACKING)"
  station_in_work_area || fail "the station $(geometry "$(station)") is not inside the work area $(work_area)"
  shot maximized
  xdotool type --delay 20 'thx]'
  wait_for 10 text_is editor 'thanks ' || fail "thx] gave '$(text_of editor)' in the maximised client"
  settled station_seen || fail "the station is covered after typing in the maximised client"
  shot maximized-typed
  echo "ok: beside a maximised client the station is seen, also while typing"
fi

if [ "$mode" = focus ] || [ "${mode#escape-}" != "$mode" ]; then
  main=$(station)
  typed=""
  # back_to_client WHAT: the client has the keyboard focus and the next key reaches it.
  back_to_client() {
    focused() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$editor" ]; }
    wait_for 10 focused || fail "after $1 the focus is on $(xdotool getwindowfocus 2>&1) ($(xdotool getwindowfocus getwindowname 2>&1)), not the client $editor"
    # (a hyphen: a letter may be capitalized at the start of the text)
    xdotool type --delay 20 '-'
    typed="${typed}-"
    wait_for 10 text_is editor "$typed" || fail "after $1 the next key did not reach the client: '$(text_of editor)'"
    echo "ok: after $1 the client has the keyboard"
  }
  window_named() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n1; }
  active_named() { local w; w=$(window_named "$1"); [ -n "$w" ] && [ "$(xdotool getactivewindow 2>/dev/null)" = "$w" ]; }
  gone() { [ -z "$(window_named "$1")" ]; }
  shown() { [ -n "$(window_named "$1")" ]; }
  has_icon() { xprop -id "$(window_named "$1")" _NET_WM_ICON 2>/dev/null | grep -q 'Icon ('; }
  click_bar() {  # the user clicks the caption bar: the main window has the keyboard (its shortcuts work)
    local X Y WIDTH HEIGHT
    read -r X Y WIDTH HEIGHT <<<"$(geometry "$main")"
    xdotool mousemove $((X + WIDTH / 2 - 20)) $((Y + 6)) mousemove $((X + WIDTH / 2)) $((Y + 6)) click 1
    main_active() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$main" ]; }
    wait_for 10 main_active || fail "a click on the caption bar did not make the main window active"
  }
  # open_by_menu SHORTCUT MENU ITEM_KEY TITLE: a dialog opened from a menu of the main window.
  open_by_menu() {
    click_bar
    xdotool key "$1"
    wait_for 10 shown "Tessary $2 menu" || fail "$1 did not open the $2 menu"
    xdotool key "$3"
    wait_for 10 active_named "$4" || fail "the $2 menu's item did not open '$4' in front"
  }
  close_with() {  # close_with TITLE KEY: a key, or "cancel" (a click on the Cancel button, bottom right)
    local title=$1 X Y WIDTH HEIGHT
    if [ "$2" = cancel ]; then
      read -r X Y WIDTH HEIGHT <<<"$(geometry "$(window_named "$title")")"
      xdotool mousemove $((X + WIDTH - 51)) $((Y + HEIGHT - 27)) click 1
    else
      xdotool key "$2"
    fi
    wait_for 10 gone "$title" || fail "$2 did not close '$title' at $(geometry "$(window_named "$title")")"
  }
  wait_for 10 settled docked_at editor || fail "the station $(geometry "$(station)") is not docked at the client $(geometry "$(client_window editor)")"
  # A close by Escape is the last thing its run does: a click on the caption bar soon after a window
  # of the program was closed by Escape is at times lost under openbox (not understood yet), so no
  # click follows one.
  case "$mode" in
  escape-options)
    open_by_menu ctrl+o options e Options
    close_with Options Escape
    back_to_client "the options dialog closed by Escape" ;;
  escape-reorganize)
    open_by_menu ctrl+g glossary l "Reorganize Glossary List"
    close_with "Reorganize Glossary List" Escape
    back_to_client "the reorganize dialog closed by Escape" ;;
  escape-new-glossary)
    open_by_menu ctrl+g glossary n "Create a New Empty Glossary"
    close_with "Create a New Empty Glossary" Escape
    back_to_client "the new glossary dialog cancelled by Escape" ;;
  escape-about)
    open_by_menu ctrl+h help a "About Tessary"
    close_with "About Tessary" Escape
    back_to_client "the about box closed by Escape" ;;
  escape-menu-*)
    name=${mode#escape-menu-}
    click_bar
    case $name in options) keys=ctrl+o ;; glossary) keys=ctrl+g ;; help) keys=ctrl+h ;; *) keys=ctrl+r ;; esac
    xdotool key "$keys"
    wait_for 10 shown "Tessary $name menu" || fail "$keys did not open the $name menu"
    close_with "Tessary $name menu" Escape
    back_to_client "the $name menu closed by Escape" ;;
  esac
  if [ "$mode" = focus ]; then
    for close in Return cancel; do
      open_by_menu ctrl+o options e Options
      if [ "$close" = Return ]; then
        shot focus-options
        has_icon Options || fail "the options dialog has no icon"
      fi
      close_with Options "$close"
      back_to_client "the options dialog closed by $close"
    done
    open_by_menu ctrl+g glossary l "Reorganize Glossary List"
    close_with "Reorganize Glossary List" cancel
    back_to_client "the reorganize dialog closed by cancel"
    open_by_menu ctrl+h help a "About Tessary"
    shot focus-about
    close_with "About Tessary" Return
    back_to_client "the about box closed by Return"
    # The client configurator from the station's rows menu (right button on a number column).
    for close in Return Escape cancel; do
      read -r X Y WIDTH HEIGHT <<<"$(geometry "$main")"
      xdotool mousemove $((X + 8)) $((Y + HEIGHT - 12)) click 3
      wait_for 10 shown "Tessary rows menu" || fail "the rows menu did not open"
      read -r X Y WIDTH HEIGHT <<<"$(geometry "$(window_named "Tessary rows menu")")"
      xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT - 12)) click 1
      wait_for 10 active_named "Client Configurator" || fail "the rows menu did not open the client configurator"
      if [ "$close" = Return ]; then
        shot focus-configurator
        has_icon "Client Configurator" || fail "the client configurator has no icon"
      fi
      close_with "Client Configurator" "$close"
      back_to_client "the client configurator closed by $close"
    done
    # A row count chosen from the rows menu of Ctrl+R: the station shows it at once.
    height_before=$(geometry "$main" | cut -d' ' -f4)
    click_bar
    xdotool key ctrl+r
    wait_for 10 shown "Tessary rows menu" || fail "ctrl+r did not open the rows menu"
    close_with "Tessary rows menu" 9
    taller() { [ "$(geometry "$main" | cut -d' ' -f4)" -gt "$height_before" ]; }
    wait_for 10 taller || fail "9 Rows from Ctrl+R left the station $(geometry "$main"), it was $height_before high"
    grep -q '^NbStationLines=9' "$user/Settings/UserPref.ini" || fail "9 Rows was not stored for the client"
    shot focus-rows-9
    back_to_client "9 Rows chosen from the rows menu of Ctrl+R"
    # The caption bar's buttons tell what they are while the client has the keyboard.
    read -r X Y WIDTH HEIGHT <<<"$(geometry "$main")"
    xdotool mousemove $((X + WIDTH - 20)) $((Y + 6)) mousemove $((X + WIDTH - 8)) $((Y + 6))
    tooltip_shown() {
      local w
      for w in $(xdotool search --onlyvisible --class '^Tessary$' 2>/dev/null); do
        xprop -id "$w" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q TOOLTIP && return 0
      done
      return 1
    }
    wait_for 10 tooltip_shown || fail "no tooltip over the caption bar's close button"
    shot focus-tooltip
    echo "ok: the caption bar's buttons show their tooltips while the client has the keyboard"
  fi
fi
stop_tessary
exit 0

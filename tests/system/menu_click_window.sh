#!/usr/bin/env bash
# In a real window under Xvfb: the pointer shows in the menu once the mouse
# moves and hides at the next key; a click on an entry's box starts it, a
# click on the exit question answers nothing; and on a French (AZERTY)
# layout the unshifted digit row chooses entries as the digits printed on it.
# Usage: menu_click_window.sh BINARY SOURCE_DIR BUILD_DIR
set -euo pipefail
bin=$1

source "$(dirname "$0")/lib/xserver.sh"
require_tools Xvfb xdotool import convert compare setxkbmap
start_xserver 1024x768

start_app --window
wait_trace 'voice welcome.voc'
wid=$(window_id)
sleep 0.5
locate_picture "$wid"
xdotool windowfocus "$wid" 2>/dev/null || true

# The screen around a pixel of the mode, as a small picture.
grab() {   # grab NAME X Y
    import -window root "$work/screen.png"
    local w=$((40 * pw / 640)) h=$((40 * ph / 350))
    convert "$work/screen.png" -crop "${w}x${h}+$(sx "$2")+$(sy "$3")" +repage "$work/$1.png"
}
differs() {
    local err
    err=$(compare -metric AE "$work/$1.png" "$work/$2.png" null: 2>&1 || true)
    [ "${err%% *}" != "0" ]
}
count() { grep -c "$1" "$work/trace" || true; }

# On the grey below the title, away from the boxes and panels.
grab before 480 150
differs before before && fail "compare does not work"
xdotool mousemove "$(sx 490)" "$(sy 160)"
sleep 0.6
grab moved 480 150
differs before moved || fail "no pointer after the mouse moved"
xdotool key --window "$wid" x
wait_trace 'key 120'
sleep 0.6
grab typed 480 150
differs before typed && fail "the pointer stayed after a key"

# Entry 4 by a click on its box: find the number, left with Esc.
ey=$(menu_entry_middle "$3" 52 | cut -d" " -f2) || fail "no entry 4 from menu_boxes"
xdotool mousemove "$(sx 200)" "$(sy "$ey")"
sleep 0.3
xdotool click 1
wait_trace 'click '
wait_trace 'voice find.voc'
sleep 0.5
xdotool key --window "$wid" Escape
wait_trace 'key 27'
sleep 0.5

# French layout: the key printed 4 types an apostrophe and chooses entry 4.
setxkbmap fr
sleep 0.3
xdotool key --window "$wid" apostrophe
for _ in $(seq 50); do [ "$(count 'voice find.voc')" -ge 2 ] && break; sleep 0.1; done
[ "$(count 'voice find.voc')" -ge 2 ] || fail "the key printed 4 did not choose entry 4 on AZERTY"
grep -q 'key 52' "$work/trace" || fail "the key printed 4 did not read as 4"
sleep 0.5
xdotool key --window "$wid" Escape
sleep 0.5

# The Esc box asks the exit question; a click on the question is no answer.
ey=$(menu_entry_middle "$3" 27 | cut -d" " -f2) || fail "no Esc entry from menu_boxes"
xdotool mousemove "$(sx 200)" "$(sy "$ey")"
sleep 0.3
xdotool click 1
for _ in $(seq 50); do [ "$(count 'click ')" -ge 2 ] && break; sleep 0.1; done
[ "$(count 'click ')" -ge 2 ] || fail "the click on the Esc box was not taken"
sleep 0.5
xdotool mousemove "$(sx 320)" "$(sy 175)"
xdotool click 1
sleep 0.8
kill -0 "$app_pid" 2>/dev/null || fail "a click on the exit question ended the program"
[ "$(count 'click ')" -eq 2 ] || fail "the exit question took a click"
xdotool key --window "$wid" y
wait_end
[ "$status" -eq 0 ] || fail "Y on the exit question ended with $status"
grep -q 'voice seeya.voc' "$work/trace" || fail "no farewell"
echo "PASS"

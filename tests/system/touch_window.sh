#!/usr/bin/env bash
# A touch screen on the desktop: the real window full screen under Xvfb at
# 1280x800, fingers put into SDL's event queue by a preloaded hook (with the
# mouse events SDL makes of the first finger, which the program must leave
# alone). The controls show only after the first touch; a tap on a menu
# entry's box starts it, once; the digit pad answers find the number; a short
# tap on the home button does nothing and holding it leaves; the exit
# question's NO stays and YES ends; on the drawing board a quick tap leaves a
# dot and a second finger draws nothing.
# Usage: touch_window.sh BINARY SOURCE_DIR BUILD_DIR
set -euo pipefail
bin=$1
hook=$3/tests/libfinger_hook.so
layout=$3/tests/touch_layout

source "$(dirname "$0")/lib/xserver.sh"
require_tools Xvfb xdotool import convert
[ -f "$hook" ] && [ -x "$layout" ] || { echo "skipped: the finger hook is not built"; exit 77; }
start_xserver 1280x800

mkfifo "$work/fingers"
# The hook is no part of a sanitizer build's program: let it load first.
LD_PRELOAD=$hook VOX_FINGER_FIFO=$work/fingers \
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0" start_app --seed 3
wid=$(window_id)
exec 4<>"$work/fingers"   # kept open: the hook reads on as lines come
wait_trace 'voice welcome.voc'
sleep 1
locate_picture "$wid"
[ "${WIDTH}x${HEIGHT}" = 1280x800 ] || fail "the full-screen window is ${WIDTH}x${HEIGHT}"

count() { grep -c "$1" "$work/trace" || true; }
# Waits until the trace has more than $2 lines matching $1.
wait_more() {
    for _ in $(seq 300); do
        [ "$(count "$1")" -gt "$2" ] && return 0
        kill -0 "$app_pid" 2>/dev/null || break
        sleep 0.1
    done
    fail "no new trace line '$1'"
}

# A finger event at a screen pixel (the window covers the screen).
finger() {   # finger down|move|up ID X Y
    awk -v p="$1" -v id="$2" -v x="$3" -v y="$4" -v w="$WIDTH" -v h="$HEIGHT" \
        'BEGIN { printf "%s %s %.6f %.6f\n", p, id, (x + 0.5) / w, (y + 0.5) / h }' >&4
}
pause() { echo "wait $1" >&4; }
tap() {   # tap X Y [HOLD_MS]
    finger down 1 "$1" "$2"
    pause "${3:-60}"
    finger up 1 "$1" "$2"
}
# The middle of the control that sends key code $2 while the screen waits for $1.
control() {
    "$layout" "$1" "$WIDTH" "$HEIGHT" | awk -v k="$2" '$1 == k { print $2 + int($4 / 2), $3 + int($5 / 2); f = 1 }
        END { exit !f }' || fail "no control for key $2 while waiting for $1"
}
press() {   # press WAIT KEY [HOLD_MS]
    local at
    at=$(control "$1" "$2")
    # shellcheck disable=SC2086
    tap $at "${3:-60}"
}

# The screen's colour at a screen pixel, as "R G B".
colour_at() {
    import -window root "$work/shot.png"
    convert "$work/shot.png" -crop "1x1+$1+$2" -depth 8 txt:- |
        sed -n 's/.*(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1 \2 \3/p' | head -n1
}
# A control's face (0000AA) just inside its top left corner, clear of its label.
face_shown() {   # face_shown WAIT KEY
    local x y w h
    read -r _ x y w h <<<"$("$layout" "$1" "$WIDTH" "$HEIGHT" | awk -v k="$2" '$1 == k')"
    [ "$(colour_at $((x + w / 8)) $((y + h / 8)))" = "0 0 170" ]
}

# No controls before a touch: the pad's place beside the picture is black.
face_shown menu 52 && fail "the touch controls show before any touch"

# Entry 4 by a tap on its box: find the number, chosen once (the mouse SDL
# makes of the finger is no second click).
ey=$(menu_entry_middle "$3" 52 | cut -d" " -f2) || fail "no entry 4 from menu_boxes"
tap "$(sx 200)" "$(sy "$ey")"
wait_trace 'voice find.voc'
sleep 1
[ "$(count 'click ')" -eq 1 ] || fail "the tap on the menu was taken $(count 'click ') times"
face_shown digit 52 || fail "no digit pad after the first touch: $(colour_at 1180 330)"

# The number asked is said after "find": its key on the pad is praised.
# The first voice after a trace line matching $1.
voice_after() {
    awk -v m="$1" 'f && / voice / { print $3; exit } $0 ~ m { f = 1 }' "$work/trace"
}
asked=$(voice_after 'voice find.voc' | sed -n 's/^\([0-9]*\)\.voc$/\1/p')
[ -n "$asked" ] || fail "no number asked"
finds=$(count 'voice find.voc')
press digit $((48 + asked))
wait_trace "key $((48 + asked))"
wait_more 'voice find.voc' "$finds"
voice_after "key $((48 + asked))" | grep -qx '\(alright\|waytogo\|great\|thatit\|super\|excell\|correct\|perfect\)\.voc' ||
    fail "the pad's $asked was not praised"

# The home button: a short tap is nothing, two seconds' hold is Esc.
sleep 1
press digit 27 300
sleep 2.5
[ "$(count 'key 27')" -eq 0 ] || fail "a short tap on the home button sent Esc"
press digit 27 2400
wait_trace 'key 27'
sleep 2

# In the menu, home asks the exit question: NO stays, then YES ends.
menu_escs=$(count 'key 27')
press menu 27 2400
wait_more 'key 27' "$menu_escs"
sleep 1
press exit_question 78
wait_trace 'key 78'
sleep 1
kill -0 "$app_pid" 2>/dev/null || fail "NO on the exit question ended the program"

# The menu's Esc box and entry 9 on the picture, and the pad's 9: a tap is
# nothing (no key, no click), a finger held two seconds on the Esc box asks.
sleep 2
escs=$(count 'key 27') nines=$(count 'key 57') clicks=$(count 'click ')
tap "$(sx 200)" "$(sy $((48 + 9 * 28 + 13)))" 300
tap "$(sx 200)" "$(sy $((48 + 8 * 28 + 13)))" 300
press menu 57 300
sleep 2.5
[ "$(count 'key 27')" -eq "$escs" ] && [ "$(count 'key 57')" -eq "$nines" ] && [ "$(count 'click ')" -eq "$clicks" ] ||
    fail "a tap on the menu's Esc box, entry 9 or the pad's 9 was taken"
tap "$(sx 200)" "$(sy $((48 + 9 * 28 + 13)))" 2400
wait_more 'key 27' "$escs"
sleep 1
press exit_question 78
wait_more 'key 78' 1
sleep 1
kill -0 "$app_pid" 2>/dev/null || fail "NO on the exit question ended the program"

# The drawing board: a 20 ms tap leaves a dot; a second finger, down while
# the first draws a line, draws nothing where it goes.
press menu 56
wait_trace 'key 56'
# Nor are the held home button and the pad, beside the picture, clicks on it.
[ "$(count 'click ')" -eq 1 ] || fail "a control in the menu was taken as a click: $(grep 'click ' "$work/trace" | tr '\n' ' ')"
sleep 4   # the hints stand for 2.5 s before the board takes the pen
tap "$(sx 150)" "$(sy 100)" 20
sleep 0.5
finger down 1 "$(sx 100)" "$(sy 200)"
pause 30
finger down 2 "$(sx 450)" "$(sy 120)"
for step in $(seq 1 20); do
    pause 20
    finger move 1 "$(sx $((100 + step * 10)))" "$(sy 200)"
    finger move 2 "$(sx 450)" "$(sy $((120 + step * 8)))"
done
finger up 2 "$(sx 450)" "$(sy 280)"
pause 30
finger up 1 "$(sx 300)" "$(sy 200)"
sleep 1
import -window root "$work/shot.png"
pixel() {
    convert "$work/shot.png" -crop "1x1+$(sx "$1")+$(sy "$2")" -depth 8 txt:- |
        sed -n 's/.*(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1 \2 \3/p' | head -n1
}
is_black() {
    local r g b
    read -r r g b <<<"$(pixel "$1" "$2")"
    [ "$r" -lt 40 ] && [ "$g" -lt 40 ] && [ "$b" -lt 40 ]
}
is_black 150 100 && fail "a 20 ms tap left no dot: $(pixel 150 100)"
for x in 130 200 270; do
    is_black "$x" 200 && fail "the first finger drew no line at ($x, 200): $(pixel "$x" 200)"
done
for y in 150 200 250; do
    is_black 450 "$y" || fail "the second finger drew at (450, $y): $(pixel 450 "$y")"
done

# Home leaves the board, home and YES leave the program.
escs=$(count 'key 27')
press board 27 2400
wait_more 'key 27' "$escs"
sleep 2
escs=$(count 'key 27')
press menu 27 2400
wait_more 'key 27' "$escs"
sleep 1
press exit_question 89
wait_end 100
[ "$status" -eq 0 ] || fail "YES on the exit question ended with $status"
grep -q 'voice seeya.voc' "$work/trace" || fail "no farewell"
echo "PASS"

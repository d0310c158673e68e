#!/usr/bin/env bash
# In a real window under Xvfb, a stroke dragged with the mouse on the drawing
# board shows on the screen, where the pointer went.
# Usage: draw_window.sh BINARY SOURCE_DIR BUILD_DIR
set -euo pipefail
bin=$1

source "$(dirname "$0")/lib/xserver.sh"
require_tools Xvfb xdotool import convert
start_xserver 1024x768

start_app --window
wid=$(window_id)
sleep 1

locate_picture "$wid"

xdotool mousemove "$(sx 320)" "$(sy 175)"
xdotool windowfocus "$wid" 2>/dev/null || true
xdotool key --window "$wid" 8
sleep 4   # the hints stand for 2.5 s before the board takes the mouse

# A stroke: right along row 150, then down column 400.
xdotool mousemove "$(sx 100)" "$(sy 150)"
sleep 0.2
xdotool mousedown 1
for x in $(seq 110 10 400); do xdotool mousemove "$(sx "$x")" "$(sy 150)"; sleep 0.02; done
for y in $(seq 160 10 260); do xdotool mousemove "$(sx 400)" "$(sy "$y")"; sleep 0.02; done
xdotool mouseup 1
xdotool mousemove "$(sx 500)" "$(sy 300)"   # the pointer away from the stroke
sleep 0.5

import -window root "$work/shot.png"

# Colour of the screen at a pixel of the mode, as "R G B" (0-255).
colour_at() {
    convert "$work/shot.png" -crop "1x1+$(sx "$1")+$(sy "$2")" -depth 8 txt:- |
        sed -n 's/.*(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1 \2 \3/p' | head -n1
}
is_yellow() {   # the pen's yellow, FFFF55, allowing for the smoothing of the scale
    read -r r g b <<<"$(colour_at "$1" "$2")"
    [ "$r" -gt 150 ] && [ "$g" -gt 150 ] && [ "$b" -lt 160 ] && [ "$b" -lt "$r" ]
}
is_black() {
    read -r r g b <<<"$(colour_at "$1" "$2")"
    [ "$r" -lt 40 ] && [ "$g" -lt 40 ] && [ "$b" -lt 40 ]
}

for point in "150 150" "250 150" "350 150" "400 200" "400 250"; do
    # shellcheck disable=SC2086
    is_yellow $point || fail "no stroke at $point: $(colour_at $point)"
done
for point in "250 250" "150 200" "450 150"; do
    # shellcheck disable=SC2086
    is_black $point || fail "stray colour at $point: $(colour_at $point)"
done

# Esc leaves the board, Esc and Y leave the program.
xdotool key --window "$wid" Escape
sleep 0.5
xdotool key --window "$wid" Escape
sleep 0.5
xdotool key --window "$wid" y
for _ in $(seq 100); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$app_pid" 2>/dev/null; then fail "the program did not end"; fi
app_pid=""
echo "PASS"

#!/usr/bin/env bash
# The program in a real X server: full screen it shows the menu it draws,
# letterboxed at 4:3, and the keys Esc and Y end it with status 0; in a
# window, Alt+Enter switches to full screen and back without reaching the
# program, and a key script drives it as a demo.
# Usage: window.sh BINARY SOURCE_DIR BUILD_DIR
set -euo pipefail
bin=$1
source "$(dirname "$0")/lib/xserver.sh"
require_tools Xvfb xdotool import convert compare
start_xserver 1280x800
start() { start_app "$@"; }

# Width and height of a window.
size_of() { xdotool getwindowgeometry "$1" | sed -n 's/.*Geometry: \([0-9]*\)x\([0-9]*\).*/\1 \2/p'; }

# No display to open: the graphics message with SDL's reason, and status 1,
# also when SDL would fall back to drawing nowhere.
for driver in x11 ""; do
    status=0
    if [ -n "$driver" ]; then choice=("SDL_VIDEODRIVER=$driver"); else choice=(-u SDL_VIDEODRIVER); fi
    env -u DISPLAY -u WAYLAND_DISPLAY "${choice[@]}" \
        timeout 10 "$bin" --no-sound --data-dir "$work/data" >"$work/stdout" 2>"$work/stderr" || status=$?
    [ "$status" -eq 1 ] || fail "without a display (driver '$driver') the program ended with $status"
    # Once, on standard error: there is no screen to write it over.
    grep -q '^ NO GRAPHIC DETECTED - Graphics System Error: ..*' "$work/stderr" && [ ! -s "$work/stdout" ] ||
        fail "no graphics message: $(cat "$work/stderr") / $(cat "$work/stdout")"
done

# What the menu looks like, drawn headless by the same binary.
"$bin" --headless --no-sound --data-dir "$work/data" --keys '' --shots "$work/ref" >/dev/null || true
[ -f "$work/ref/0001.png" ] || fail "no headless picture of the menu"

# Full screen (the default) on a 16:10 screen: bars left and right.
start
wait_trace 'voice welcome.voc'
wid=$(window_id)   # looked up late: the renderer may have replaced the first window
sleep 0.7
import -window root "$work/screen.png"
read -r sw sh <<<"$(convert "$work/screen.png" -format '%w %h' info:)"
ph=$sh; pw=$((sh * 4 / 3)); ox=$(((sw - pw) / 2)); oy=0
[ "$ox" -gt 20 ] || fail "expected bars on a ${sw}x${sh} screen"
for crop in "$((ox - 4))x${sh}+0+0" "$((ox - 4))x${sh}+$((ox + pw + 4))+0"; do
    max=$(convert "$work/screen.png" -crop "$crop" +repage -format '%[fx:maxima]' info:)
    [ "$max" = "0" ] || fail "the bar $crop is not black ($max)"
done
convert "$work/screen.png" -crop "${pw}x${ph}+${ox}+${oy}" +repage -resize '640x350!' "$work/picture.png"
err=$(compare -metric RMSE "$work/picture.png" "$work/ref/0001.png" null: 2>&1 | sed -n 's/.*(\([0-9.e-]*\)).*/\1/p' || true)
awk -v e="$err" 'BEGIN { exit !(e < 0.08) }' || fail "the picture is not the menu (RMSE $err)"
black=$(compare -metric RMSE "$work/picture.png" -size 640x350 xc:black null: 2>&1 | sed -n 's/.*(\([0-9.e-]*\)).*/\1/p' || true)
awk -v e="$black" 'BEGIN { exit !(e > 0.2) }' || fail "the picture is blank"

xdotool windowfocus "$wid" 2>/dev/null || true
xdotool key --window "$wid" Escape
wait_trace 'key 27'
xdotool key --window "$wid" y
wait_end
[ "$status" -eq 0 ] || fail "Esc and Y ended with $status"
tail -n1 "$work/trace" | grep 'exit 0' >/dev/null || fail "the trace does not end with exit 0"
grep -q 'voice seeya.voc' "$work/trace" || fail "no farewell"

# In a window: 4:3, and Alt+Enter goes full screen and back.
start --window
wait_trace 'voice welcome.voc'
wid=$(window_id)
read -r w h <<<"$(size_of "$wid")"
d=$((w * 3 - h * 4)); d=${d#-}
[ "$d" -lt 4 ] || fail "the window is ${w}x${h}, not 4:3"
[ "$w" -lt "$sw" ] || fail "the window fills the screen"
xdotool windowfocus "$wid" 2>/dev/null || true
xdotool key --window "$wid" alt+Return
sleep 0.7
read -r fw fh <<<"$(size_of "$wid")"
[ "$fw" -eq "$sw" ] && [ "$fh" -eq "$sh" ] || fail "Alt+Enter gave ${fw}x${fh}, not full screen"
xdotool key --window "$wid" alt+Return
sleep 0.7
read -r bw bh <<<"$(size_of "$wid")"
[ "$bw" -lt "$sw" ] || fail "the second Alt+Enter did not leave full screen"
# Resized by hand, the window goes back to 4:3 once the resizing stops.
xdotool windowsize "$wid" 900 450
sleep 1.2
read -r rw rh <<<"$(size_of "$wid")"
d=$((rw * 3 - rh * 4)); d=${d#-}
[ "$d" -lt 4 ] || fail "a window resized to 900x450 stayed ${rw}x${rh}"
xdotool key --window "$wid" Escape
wait_trace 'key 27'
xdotool key --window "$wid" y
wait_end
[ "$status" -eq 0 ] || fail "the windowed run ended with $status"
grep -q 'key 13' "$work/trace" && fail "Alt+Enter reached the program as Enter"

# A key script drives the window and ends it.
start --window --keys '<after 1500><Esc><after 300>y'
wait_end 100
[ "$status" -eq 0 ] || fail "the scripted window ended with $status"
grep -q 'key 121' "$work/trace" || fail "the script's keys did not arrive"

echo "PASS"

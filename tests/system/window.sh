#!/usr/bin/env bash
# The program in a real X server: full screen it shows the menu it draws,
# letterboxed at 4:3, and the keys Esc and Y end it with status 0; in a
# window, Alt+Enter switches to full screen and back without reaching the
# program, and a key script drives it as a demo.
# Usage: window.sh BINARY SOURCE_DIR BUILD_DIR
set -euo pipefail
bin=$1
for tool in Xvfb xdotool import convert compare; do
    command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done

work=$(mktemp -d)
xvfb_pid=""
app_pid=""
cleanup() {
    [ -n "$app_pid" ] && kill -9 "$app_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; [ -f "$work/trace" ] && sed 's/^/  trace: /' "$work/trace" >&2; exit 1; }

exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "Xvfb did not start"
export DISPLAY=":$(head -n1 "$work/display")"
export SDL_AUDIODRIVER=dummy
# In a sanitizer build: the window system's libraries (D-Bus, and the X11
# libraries SDL loads and unloads at run time) keep allocations to the end,
# which is not ours to free; the headless tests check the program's own.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
mkdir "$work/data"

# The program, started in the background with its trace; sets app_pid.
start() {
    rm -f "$work/trace"
    "$bin" --no-sound --data-dir "$work/data" --trace "$work/trace" "$@" >"$work/stdout" 2>&1 &
    app_pid=$!
}
# Waits until the trace has a line matching the pattern.
wait_trace() {
    for _ in $(seq 150); do
        grep -q "$1" "$work/trace" 2>/dev/null && return 0
        kill -0 "$app_pid" 2>/dev/null || break
        sleep 0.1
    done
    fail "no trace line '$1'"
}
# Waits (in tenths of a second) for the program to end; sets status.
wait_end() {
    status=0
    for _ in $(seq "${1:-50}"); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$app_pid" 2>/dev/null && fail "the program did not end"
    wait "$app_pid" || status=$?
    app_pid=""
}
window_id() {
    local wid=""
    for _ in $(seq 100); do
        wid=$(xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null | tail -n1 || true)
        [ -n "$wid" ] && break
        sleep 0.1
    done
    [ -n "$wid" ] || fail "no window appeared"
    echo "$wid"
}
# Width and height of a window.
size_of() { xdotool getwindowgeometry "$1" | sed -n 's/.*Geometry: \([0-9]*\)x\([0-9]*\).*/\1 \2/p'; }

# No display to open: the graphics message with SDL's reason, and status 1,
# also when SDL would fall back to drawing nowhere.
for driver in x11 ""; do
    status=0
    if [ -n "$driver" ]; then choice=("SDL_VIDEODRIVER=$driver"); else choice=(-u SDL_VIDEODRIVER); fi
    env -u DISPLAY -u WAYLAND_DISPLAY "${choice[@]}" \
        timeout 10 "$bin" --no-sound --data-dir "$work/data" >"$work/stdout" 2>/dev/null || status=$?
    [ "$status" -eq 1 ] || fail "without a display (driver '$driver') the program ended with $status"
    grep -q '^ NO GRAPHIC DETECTED - Graphics System Error: ..*' "$work/stdout" ||
        fail "no graphics message: $(cat "$work/stdout")"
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
tail -n1 "$work/trace" | grep -q 'exit 0' || fail "the trace does not end with exit 0"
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

#!/usr/bin/env bash
# Full screen under Xvfb at 1280x1024 and at 1366x768: at every screen that
# waits for a key (the menu, the phone screen, the emergency screen whose red
# rays reach the picture's right edge, the song chart, find the number, the
# counting game, the sum game), the X server's picture equals the program's
# own (its --shots PNG) scaled the full screen's way, pixel for pixel: no
# stray column at an edge, nothing left of the screen before.
# Usage: full_screen_pictures.sh BINARY SOURCE_DIR BUILD_DIR
set -euo pipefail
bin=$1
scale_shot=$3/tests/scale_shot

source "$(dirname "$0")/lib/xserver.sh"
require_tools Xvfb xdotool import compare convert
[ -x "$scale_shot" ] || { echo "skipped: $scale_shot is not built"; exit 77; }

shots() { find "$work/shots" -name '*.png' 2>/dev/null | wc -l; }

# Waits until the program has written more than $1 shots (it waits for a
# key), then a moment for the window to show the last changes.
wait_shot() {
    for _ in $(seq 600); do
        [ "$(shots)" -gt "$1" ] && { sleep 1; return 0; }
        kill -0 "$app_pid" 2>/dev/null || fail "the program ended while waiting for shot $(($1 + 1))"
        sleep 0.1
    done
    fail "no shot $(($1 + 1))"
}

# The whole screen against the newest shot scaled to it.
check_screen() {
    local shot diff
    shot=$(find "$work/shots" -name '*.png' | sort | tail -n1)
    import -window root "$work/root.png"
    "$scale_shot" "$shot" "$screen_w" "$screen_h" "$work/want.ppm"
    diff=$(compare -metric AE "$work/root.png" "$work/want.ppm" "$work/diff.png" 2>&1 || true)
    if [ "$diff" != "0" ]; then
        local where
        where=$(convert "$work/root.png" "$work/want.ppm" -compose difference -composite -threshold 0 \
            -format '%@' info: 2>/dev/null || true)
        fail "$size, $1: $diff pixels differ from $(basename "$shot") scaled (within $where)"
    fi
}

# Each step: the keys that lead to the next screen that waits, and its name.
steps=(
    "3|the phone screen"
    "x|the emergency screen"
    "Escape|the menu after the phone screens"
    "2|the song chart"
    "Escape|the menu after the song"
    "4|find the number"
    "Escape|the menu after find the number"
    "5|the counting game's start"
    "Escape|the menu after the counting game"
    "6|the addition game"
)

for size in 1280x1024 1366x768; do
    screen_w=${size%x*}
    screen_h=${size#*x}
    start_xserver "$size"
    rm -rf "$work/shots"
    start_app --seed 3 --shots "$work/shots"
    wid=$(window_id)
    wait_shot 0
    eval "$(xdotool getwindowgeometry --shell "$wid")"
    [ "${WIDTH}x${HEIGHT}" = "$size" ] || fail "$size: the full-screen window is ${WIDTH}x${HEIGHT}"
    check_screen "the menu"
    for step in "${steps[@]}"; do
        n=$(shots)
        xdotool key --window "$wid" "${step%%|*}"
        wait_shot "$n"
        check_screen "${step#*|}"
    done
    echo "$size: $(shots) screens as the program's own pictures"
    kill "$app_pid" 2>/dev/null || true
    wait "$app_pid" 2>/dev/null || true
    app_pid=""
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=""
done
echo "PASS"

#!/usr/bin/env bash
# In a real window under Xvfb, the screen shows exactly the program's own
# picture (its --shots PNG) scaled the window's way: nothing lost or shifted
# by sending only the changed parts, after an animation, after Alt+Enter to
# full screen and back, and after a resize.
# Usage: picture_window.sh BINARY SOURCE_DIR BUILD_DIR
set -euo pipefail
bin=$1
scale_shot=$3/tests/scale_shot

source "$(dirname "$0")/lib/xserver.sh"
require_tools Xvfb xdotool import compare
[ -x "$scale_shot" ] || { echo "skipped: $scale_shot is not built"; exit 77; }
start_xserver 1600x1200

start_app --window --shots "$work/shots"
wid=$(window_id)
wait_trace "voice welcome.voc"
sleep 1.5

# The window as the screen shows it against the newest shot scaled to the
# window's size, pixel for pixel.
check_window() {
    local shot diff
    shot=$(find "$work/shots" -name '*.png' | sort | tail -n1)
    [ -n "$shot" ] || fail "$1: no shot written"
    eval "$(xdotool getwindowgeometry --shell "$wid")"   # X Y WIDTH HEIGHT
    import -window root "$work/root.png"
    convert "$work/root.png" -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$work/screen.png"
    "$scale_shot" "$shot" "$WIDTH" "$HEIGHT" "$work/want.ppm"
    diff=$(compare -metric AE "$work/screen.png" "$work/want.ppm" null: 2>&1 || true)
    [ "$diff" = "0" ] || fail "$1: $diff of ${WIDTH}x${HEIGHT} pixels differ from $(basename "$shot") scaled"
}

# Presses a key every two seconds until the trace gains a line matching the
# pattern: keys that come during an animation are taken by it, however slow
# the machine (so a press may also be taken twice).
press_until() {
    local before
    before=$(grep -c "$2" "$work/trace" || true)
    for _ in $(seq 15); do
        xdotool key --window "$wid" "$1"
        for _ in $(seq 20); do
            [ "$(grep -c "$2" "$work/trace" || true)" -gt "$before" ] && return 0
            sleep 0.1
        done
    done
    fail "key $1 brought no new trace line '$2'"
}

xdotool windowfocus "$wid" 2>/dev/null || true
check_window "the menu"

press_until 1 "voice trysay.voc"
sleep 1.5
press_until a "voice [0-9]*\.\(voc\|esp\) "
sleep 2
xdotool key --window "$wid" Escape   # the question waits for a key: a shot
wait_trace "shot 0002"
sleep 0.5
check_window "after the banger's animation"

xdotool key --window "$wid" alt+Return
sleep 1.5
eval "$(xdotool getwindowgeometry --shell "$wid")"
[ "$WIDTH" = 1600 ] || fail "Alt+Enter did not cover the screen: ${WIDTH}x${HEIGHT}"
check_window "full screen after Alt+Enter"

xdotool key --window "$wid" alt+Return
sleep 1.5
xdotool windowsize "$wid" 700 600
sleep 1.5   # snapped back to 4:3 once the resizing stops
eval "$(xdotool getwindowgeometry --shell "$wid")"
[ "${WIDTH}x${HEIGHT}" = 700x525 ] || fail "the resized window is ${WIDTH}x${HEIGHT}, not 700x525"
check_window "after a resize"

xdotool key --window "$wid" n   # staying in the banger
sleep 1
press_until b "voice [0-9]*\.\(voc\|esp\) "
sleep 2
xdotool key --window "$wid" Escape
wait_trace "shot 0003"
sleep 0.5
check_window "after an animation in the resized window"

xdotool key --window "$wid" y
sleep 1
xdotool key --window "$wid" Escape
sleep 0.5
xdotool key --window "$wid" y
wait_end 100
echo "PASS"

#!/usr/bin/env bash
# In a real window under Xvfb the menu shows at 4:3: its title, every entry
# (where the build's menu_boxes says the table puts them) and both panels,
# where the 640 x 350 picture puts them.
# Usage: menu_window.sh BINARY SOURCE_DIR BUILD_DIR
set -euo pipefail
bin=$1
build=${3:-/tmp}
boxes=$("$build/tests/menu_boxes") || { echo "FAIL: no $build/tests/menu_boxes to say where the entries are"; exit 1; }
[ "$(wc -l <<<"$boxes")" -ge 2 ] || { echo "FAIL: menu_boxes gave no entries"; exit 1; }
source "$(dirname "$0")/lib/xserver.sh"
require_tools Xvfb xdotool import convert
start_xserver 1280x1024

start_app --window
wid=$(window_id)

# How many pixels in the rectangle (l, t)-(r, b) of the mode are near the colour R G B.
count() {
    awk -F'[,:() ]+' -v l="$1" -v t="$2" -v r="$3" -v b="$4" -v R="$5" -v G="$6" -v B="$7" '
        NR > 1 && $1 >= l && $1 <= r && $2 >= t && $2 <= b {
            d = ($3 - R) ^ 2 + ($4 - G) ^ 2 + ($5 - B) ^ 2
            if (d < 60 * 60) n++
        }
        END { print n + 0 }' "$work/menu.txt"
}
problem=""
need() {   # need WHAT MINIMUM l t r b R G B
    local what=$1 min=$2; shift 2
    local n; n=$(count "$@")
    [ "$n" -ge "$min" ] || { problem="$what: $n pixels, wanted at least $min"; return 1; }
}

# Takes a screenshot and checks it; sets problem and fails when something is off.
check_screen() {
    import -window root "$work/shot.png"
    eval "$(xdotool getwindowgeometry --shell "$wid")"   # X Y WIDTH HEIGHT
    # The picture is everything in the window that is not letterbox black: the
    # menu's grey reaches every edge of the screen. A black border of one pixel
    # makes the trim take black away even where the picture fills the window.
    read -r pw ph px py <<<"$(convert "$work/shot.png" -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage \
        -bordercolor black -border 1 -fuzz 10% -trim -format '%w %h %X %Y' info: 2>/dev/null | tr -d '+')"
    px=$((px - 1)); py=$((py - 1))
    [ "$pw" -ge 320 ] || { problem="picture only ${pw}x${ph}"; return 1; }
    # 4:3 within a pixel's rounding.
    local diff=$((pw * 3 - ph * 4))
    [ "${diff#-}" -le 4 ] || { problem="picture ${pw}x${ph} is not 4:3"; return 1; }

    # Back to the mode's 640 x 350 pixels, one text line a pixel: "x,y: (r,g,b) ...".
    convert "$work/shot.png" -crop "${pw}x${ph}+$((X + px))+$((Y + py))" +repage \
        -filter box -resize '640x350!' -depth 8 "$work/menu.txt"

    need "grey screen" 20000 0 0 639 349 170 170 170 || return 1
    need "blue title" 300 100 12 540 19 0 0 170 || return 1
    local key x top right bottom
    while read -r key x top right bottom; do
        need "red label of the entry of key $key" 500 30 $((top + 6)) 300 $((top + 21)) 170 0 0 || return 1
    done <<<"$boxes"
    need "black first panel" 8000 432 43 616 117 0 0 0 || return 1
    need "green text in the first panel" 1000 432 43 616 117 85 255 85 || return 1
    need "blue second panel" 8000 432 238 613 332 0 0 170 || return 1
    need "yellow text in the second panel" 1000 432 238 613 332 255 255 85 || return 1
}

# The menu is drawn soon after the window opens; a loaded machine may take a while.
ok=""
for _ in $(seq 40); do
    if check_screen; then ok=1; break; fi
    sleep 0.5
done
[ -n "$ok" ] || fail "$problem"
first="${pw}x${ph}"

# Pulled out of shape, the window shows the picture at 4:3 all the same.
xdotool windowsize "$wid" 1200 600
ok=""
for _ in $(seq 40); do
    sleep 0.5
    if check_screen; then ok=1; break; fi
done
[ -n "$ok" ] || fail "after resizing: $problem"

kill -0 "$app_pid" 2>/dev/null || fail "the program ended on its own"
cp "$work/shot.png" "$build/menu_window.png" 2>/dev/null || true
echo "PASS: menu at $first, then ${pw}x${ph} in a 1200 x 600 window (screenshot in $build/menu_window.png)"

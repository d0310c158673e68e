#!/usr/bin/env bash
# A new machine's first start, as a new account has it: no home folder
# settings, no XDG_RUNTIME_DIR, no sound server. Without a display the
# program says so in its own line, with one its line for the missing sound;
# nothing the libraries it loads say on their own (the Wayland client's
# "XDG_RUNTIME_DIR is invalid", ALSA's or a sound server client's chatter)
# reaches the terminal.
# Usage: library_noise.sh BINARY SOURCE_DIR BUILD_DIR
set -euo pipefail
bin=$1
source "$(dirname "$0")/lib/xserver.sh"
require_tools Xvfb

mkdir -p "$work/home" "$work/data"
printf 'autospawn = no\n' >"$work/pulse-client.conf"
# run NAME [-u VARIABLE...]: a start with keys to leave at once, in the fresh
# account's environment; its output in NAME.out.
run() {
    local name=$1; shift
    status=0
    env -u XDG_RUNTIME_DIR -u WAYLAND_DISPLAY -u WAYLAND_SOCKET -u PULSE_SERVER -u SDL_AUDIODRIVER -u SDL_VIDEODRIVER \
        "$@" HOME="$work/home" PULSE_CLIENTCONFIG="$work/pulse-client.conf" \
        ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" timeout 30 "$bin" --window --data-dir "$work/data" --keys '<Esc>y' >"$work/$name.out" 2>&1 || status=$?
}
# Every line of NAME.out is one the pattern allows.
only_lines() {
    local others
    others=$(grep -Ev "$2" "$work/$1.out" || true)
    [ -z "$others" ] || fail "$1: lines not the program's own:"$'\n'"$others"
}

run no-display -u DISPLAY
[ "$status" -eq 1 ] || fail "without a display the start ended with $status: $(cat "$work/no-display.out")"
grep -x ' NO GRAPHIC DETECTED - Graphics System Error: no display to show a window on' "$work/no-display.out" >/dev/null ||
    fail "no line saying there is no display: $(cat "$work/no-display.out")"
only_lines no-display '^ NO GRAPHIC DETECTED - '

start_xserver 800x600
run display
[ "$status" -eq 0 ] || fail "with a display the start ended with $status: $(cat "$work/display.out")"
only_lines display '^No sound board detected$'
echo "PASS"

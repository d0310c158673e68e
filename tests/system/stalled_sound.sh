#!/usr/bin/env bash
# A sound server that takes the connection and then never answers (a hung
# PulseAudio): the program waits for it only a moment, then goes on silent
# with its usual "No sound board detected", and SIGTERM or closing the window
# ends it within half a second at any moment of its start.
# Usage: stalled_sound.sh BINARY SOURCE_DIR BUILD_DIR
set -euo pipefail
bin=$1
source "$(dirname "$0")/lib/xserver.sh"
require_tools Xvfb xdotool python3 cc
# Not grep -q: it stops reading at the first match, and under pipefail
# ldconfig's broken pipe would skip the test now and then.
ldconfig -p | grep 'libpulse\.so\.0' >/dev/null || { echo "skipped: libpulse is not installed"; exit 77; }

cat >"$work/close.c" <<'C'
#include <X11/Xlib.h>
#include <stdlib.h>
int main(int argc, char** argv) {
    Display* d = XOpenDisplay(NULL);
    if (!d || argc < 2) return 1;
    XEvent e = {0};
    e.xclient.type = ClientMessage;
    e.xclient.window = (Window)strtoul(argv[1], NULL, 0);
    e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = (long)XInternAtom(d, "WM_DELETE_WINDOW", False);
    XSendEvent(d, e.xclient.window, False, NoEventMask, &e);
    XCloseDisplay(d);
    return 0;
}
C
cc -o "$work/close" "$work/close.c" -lX11 2>/dev/null || { echo "skipped: cannot build against Xlib"; exit 77; }

# The server: every connection accepted and held, nothing ever said.
python3 - "$work/pulse" <<'PY' &
import socket, sys
s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
s.bind(sys.argv[1])
s.listen(64)
held = []
while True:
    held.append(s.accept()[0])
PY
server_pid=$!
trap 'kill $server_pid 2>/dev/null || true; cleanup' EXIT
for _ in $(seq 50); do [ -S "$work/pulse" ] && break; sleep 0.1; done

start_xserver 800x600
export SDL_AUDIODRIVER=pulseaudio PULSE_SERVER="unix:$work/pulse"
start() {
    rm -f "$work/trace"
    "$bin" --window --data-dir "$work/data" --trace "$work/trace" >"$work/stdout" 2>&1 &
    app_pid=$!
    started=$(date +%s%N)
}
ms_since() { echo $(( ($(date +%s%N) - $1) / 1000000 )); }
# Ends the program one way and checks it went within half a second, in order.
ended_within_half_a_second() {
    local sent
    sent=$(date +%s%N)
    "$@"
    wait_end 50
    local took
    took=$(ms_since "$sent")
    [ "$status" -eq 0 ] || fail "$*: status $status"
    [ "$took" -le 500 ] || fail "$*: the program took $took ms to end"
}

# Left alone: a moment's wait, then silent, and the keys answered.
start
wait_trace 'voice welcome.voc silent'
waited=$(ms_since "$started")
[ "$waited" -le 8000 ] || fail "the greeting came $waited ms after the start"
grep -q 'No sound board detected' "$work/stdout" || fail "no \"No sound board detected\""
xdotool key --window "$(window_id)" 9
wait_trace 'key 57'
ended_within_half_a_second kill -TERM "$app_pid"

# SIGTERM while the server holds the start: just after the program starts,
# and once its window shows.
for at in early window; do
    start
    if [ "$at" = early ]; then sleep 0.2; else window_id >/dev/null; fi
    grep -q 'voice welcome.voc' "$work/trace" 2>/dev/null && fail "the start was not held: the test shows nothing"
    ended_within_half_a_second kill -TERM "$app_pid"
done

# The window closed while the server holds the start.
start
wid=$(window_id)
grep -q 'voice welcome.voc' "$work/trace" 2>/dev/null && fail "the start was not held: the test shows nothing"
ended_within_half_a_second "$work/close" "$wid"
echo "PASS"

#!/usr/bin/env bash
# The ways a real window run ends besides Esc and Y: closing the window (as a
# window manager's close button asks), SIGTERM and SIGHUP (the terminal it
# was started from closed) end it in order with status 0 from wherever it
# is, within a fraction of a second; Ctrl-C (SIGINT) does not stop it.
# Usage: window_close.sh BINARY SOURCE_DIR BUILD_DIR
set -euo pipefail
bin=$1
source "$(dirname "$0")/lib/xserver.sh"
require_tools Xvfb xdotool cc

# What a window manager sends when its close button is pressed.
cat >"$work/close.c" <<'C'
#include <X11/Xlib.h>
#include <stdlib.h>
int main(int argc, char** argv) {
    Display* d = XOpenDisplay(NULL);
    if (!d || argc < 2) return 1;
    Window w = (Window)strtoul(argv[1], NULL, 0);
    XEvent e = {0};
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = (long)XInternAtom(d, "WM_DELETE_WINDOW", False);
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(d, w, False, NoEventMask, &e);
    XCloseDisplay(d);
    return 0;
}
C
cc -o "$work/close" "$work/close.c" -lX11 2>/dev/null || { echo "skipped: cannot build against Xlib"; exit 77; }

start_xserver 1024x768
start() { start_app --window "$@"; }
ended_in_order() {
    [ "$status" -eq 0 ] || fail "$1 ended with status $status"
    tail -n1 "$work/trace" | grep '^[0-9]* exit 0$' >/dev/null || fail "$1: the trace does not end with exit 0"
}

# The close button while the menu waits for a key.
start
wait_trace 'voice welcome.voc'
wid=$(window_id)
"$work/close" "$wid"
wait_end 10
ended_in_order "closing the window"

# Ctrl-C changes nothing; SIGTERM in the middle of the keyboard banger's show
# (drawing, speaking and pausing) ends it.
start --keys '<after 1500>1'
wait_trace 'key 49'
sleep 0.5
kill -INT "$app_pid"
sleep 0.5
kill -0 "$app_pid" 2>/dev/null || fail "SIGINT stopped the program"
kill -TERM "$app_pid"
wait_end 10
ended_in_order "SIGTERM"

start --keys '<after 1500>1'
wait_trace 'key 49'
sleep 0.5
kill -HUP "$app_pid"
wait_end 10
ended_in_order "SIGHUP"
echo "PASS"

#!/usr/bin/env bash
# The ways a real window run ends besides Esc and Y: closing the window (as a
# window manager's close button asks) and SIGTERM end it in order with status
# 0 from wherever it is, within a fraction of a second; Ctrl-C (SIGINT) does
# not stop it.
# Usage: window_close.sh BINARY SOURCE_DIR BUILD_DIR
set -euo pipefail
bin=$1
for tool in Xvfb xdotool cc; do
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

exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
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

start() {
    rm -f "$work/trace"
    "$bin" --window --no-sound --data-dir "$work/data" --trace "$work/trace" "$@" >"$work/stdout" 2>&1 &
    app_pid=$!
}
wait_trace() {
    for _ in $(seq 150); do
        grep -q "$1" "$work/trace" 2>/dev/null && return 0
        kill -0 "$app_pid" 2>/dev/null || break
        sleep 0.1
    done
    fail "no trace line '$1'"
}
# Waits up to $1 tenths of a second for the end; sets status.
wait_end() {
    status=0
    for _ in $(seq "$1"); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$app_pid" 2>/dev/null && fail "the program did not end within $(($1 / 10)).$(($1 % 10)) s"
    wait "$app_pid" || status=$?
    app_pid=""
}
ended_in_order() {
    [ "$status" -eq 0 ] || fail "$1 ended with status $status"
    tail -n1 "$work/trace" | grep -q '^[0-9]* exit 0$' || fail "$1: the trace does not end with exit 0"
}

# The close button while the menu waits for a key.
start
wait_trace 'voice welcome.voc'
wid=$(xdotool search --onlyvisible --pid "$app_pid" | tail -n1)
[ -n "$wid" ] || fail "no window"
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
echo "PASS"

#!/usr/bin/env bash
# Storms of resizes with no window manager to soften them (each request
# carried out at once): once one is over the program is idle again, and
# SIGTERM ends it within half a second.
# Usage: resize_storm.sh BINARY SOURCE_DIR BUILD_DIR
set -euo pipefail
bin=$1
source "$(dirname "$0")/lib/xserver.sh"
require_tools Xvfb xdotool cc

# 12,000 resizes as fast as the server takes them.
cat >"$work/storm.c" <<'C'
#include <X11/Xlib.h>
#include <stdlib.h>
int main(int argc, char** argv) {
    Display* d = XOpenDisplay(NULL);
    if (!d || argc < 2) return 1;
    Window w = (Window)strtoul(argv[1], NULL, 0);
    for (int i = 0; i < 12000; ++i) XResizeWindow(d, w, 400 + i % 397, 300 + i % 251);
    XSync(d, False);
    XCloseDisplay(d);
    return 0;
}
C
cc -o "$work/storm" "$work/storm.c" -lX11 2>/dev/null || { echo "skipped: cannot build against Xlib"; exit 77; }

# The CPU time the program used so far, in clock ticks.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$app_pid/stat"; }
ticks=$(getconf CLK_TCK)

start_xserver 1024x768
start_app --window
wait_trace 'voice welcome.voc'
wid=$(window_id)
# Five storms one after the other; half a second after the last, the
# program rests.
for _ in 1 2 3 4 5; do "$work/storm" "$wid"; done
sleep 0.5
before=$(cpu_ticks)
sleep 1
used=$(( ($(cpu_ticks) - before) * 1000 / ticks ))
[ "$used" -le 250 ] || fail "after the storms the program used $used ms of CPU in a second"
# And straight after one more, SIGTERM ends it.
"$work/storm" "$wid"
sent=$(date +%s%N)
kill -TERM "$app_pid"
wait_end 300
took=$(( ($(date +%s%N) - sent) / 1000000 ))
[ "$status" -eq 0 ] || fail "SIGTERM after a storm: status $status"
[ "$took" -le 500 ] || fail "SIGTERM after a storm took $took ms"
echo "PASS"

#!/usr/bin/env bash
# One program per data directory where flock cannot lock (as on a network
# file system without a lock manager): a lock file with the holder's process
# id keeps a second program out, a stale one is taken over, and where neither
# works the program says so in one line and goes on. The "already running"
# line shows a folder's control characters escaped.
# Usage: lock_fallback.sh BINARY SOURCE_DIR BUILD_DIR
set -euo pipefail
bin=$(realpath "$1")
source "$(dirname "$0")/lib/xserver.sh"
require_tools Xvfb xdotool cc setpriv flock

# flock answers ENOLCK whatever it is asked.
cat >"$work/no_flock.c" <<'C'
#include <errno.h>
int flock(int fd, int operation) { (void)fd; (void)operation; errno = ENOLCK; return -1; }
C
cc -shared -fPIC -o "$work/no_flock.so" "$work/no_flock.c" || fail "cannot build the flock stand-in"
chmod 755 "$work" "$work/no_flock.so"
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0"

# A headless run on an empty script; sets status and leaves stderr in run.err.
run() {
    status=0
    "$@" --headless --no-sound --keys '' >/dev/null 2>"$work/run.err" || status=$?
}
lock="$work/data/.voxamelo.lock"

start_xserver 800x600
LD_PRELOAD="$work/no_flock.so" start_app --window
wait_trace 'voice welcome.voc'
[ "$(cat "$lock" 2>/dev/null)" = "$app_pid" ] || fail "no lock file with the holder's process id: $(cat "$lock" 2>&1)"
LD_PRELOAD="$work/no_flock.so" run "$bin" --data-dir "$work/data"
[ "$status" -eq 4 ] || fail "a second start on the same data directory ended with $status"
[ "$(wc -l <"$work/run.err")" -eq 1 ] && grep -q "already running" "$work/run.err" ||
    fail "the refusal is not one line: $(cat "$work/run.err")"

# The holder killed outright leaves its file behind; the next start takes
# it over and removes it as it ends.
kill -KILL "$app_pid"
wait "$app_pid" 2>/dev/null || true
app_pid=""
[ -f "$lock" ] || fail "the test shows nothing: the killed program's lock file is gone"
LD_PRELOAD="$work/no_flock.so" run "$bin" --data-dir "$work/data"
[ "$status" -eq 3 ] || fail "a start after a killed holder ended with $status: $(cat "$work/run.err")"
if grep -q -e lock -e running "$work/run.err"; then fail "the stale lock was reported: $(cat "$work/run.err")"; fi
[ ! -e "$lock" ] || fail "the lock file stayed after its holder ended"

# Neither way: a folder the program may not write into, where flock fails.
mkdir -p "$work/read-only"
chmod 555 "$work/read-only"
LD_PRELOAD="$work/no_flock.so" run setpriv --reuid=65534 --regid=65534 --clear-groups "$bin" --data-dir "$work/read-only"
[ "$status" -eq 3 ] || fail "an unlockable data directory ended the run with $status: $(cat "$work/run.err")"
grep -q "^voxamelo: cannot lock the data directory $work/read-only" "$work/run.err" ||
    fail "no line saying the data directory cannot be locked: $(cat "$work/run.err")"

# The line that names a folder held by another program shows its control
# characters escaped, not sent to the terminal.
odd="$work/odd"$'\033[2J\a'
mkdir -p "$odd"
flock "$odd" sleep 30 &
holder=$!
for _ in $(seq 50); do run "$bin" --data-dir "$odd"; [ "$status" -eq 4 ] && break; sleep 0.1; done
kill "$holder"
[ "$status" -eq 4 ] || fail "the folder held with flock was not seen as in use: status $status"
if grep -q $'[\033\a]' "$work/run.err"; then fail "control characters printed raw: $(od -c "$work/run.err" | head -3)"; fi
grep -qF 'odd\x1B[2J\x07' "$work/run.err" || fail "the folder is not named: $(cat "$work/run.err")"
echo "PASS"

#!/usr/bin/env bash
# The program started with its standard streams closed or leading nowhere: a
# message nobody reads costs nothing, and the console's text never goes into a
# file or a socket the program opened itself (its trace, the display's
# connection).
# Usage: standard_streams.sh BINARY SOURCE_DIR BUILD_DIR
set -euo pipefail
bin=$1
source "$(dirname "$0")/lib/xserver.sh"
require_tools Xvfb xdotool python3
mkdir -p "$work/data" "$work/no-voices"

# Runs the program with standard output and error on a pipe whose reader has
# gone, standard input closed; prints its status (negative: the signal).
dead_pipes() {
    python3 - "$@" <<'PY'
import os, subprocess, sys
r, w = os.pipe()
os.close(r)
print(subprocess.run(sys.argv[1:], stdin=subprocess.DEVNULL, stdout=w, stderr=w).returncode)
PY
}

# Headless, a message on each ("No sound board detected", "Can not open
# welcome.voc file."): the run ends as it would anyway, the script used up.
status=$(dead_pipes "$bin" --headless --no-sound --data-dir "$work/data" --voices-dir "$work/no-voices" \
         --trace "$work/trace" --keys '9<Esc>')
[ "$status" = 3 ] || fail "with no reader of its messages the headless run ended with $status"
tail -n1 "$work/trace" | grep -q '^[0-9]* exit 3$' || fail "the trace does not end with exit 3"

# Started with all three closed, the trace is opened first: it holds trace
# lines only.
status=0
"$bin" --headless --no-sound --data-dir "$work/data" --trace "$work/trace" --keys '9<Esc>' <&- >&- 2>&- || status=$?
[ "$status" -eq 3 ] || fail "with its standard streams closed the headless run ended with $status"
if grep -qv '^[0-9]* ' "$work/trace"; then fail "console text in the trace: $(grep -v '^[0-9]* ' "$work/trace")"; fi

start_xserver 800x600
# In a window, each way: the keys still reach it, and SIGTERM ends it in order.
for way in dead closed; do
    rm -f "$work/trace"
    args=(--window --no-sound --data-dir "$work/data" --voices-dir "$work/no-voices" --trace "$work/trace")
    if [ "$way" = dead ]; then
        python3 -c '
import os, sys
r, w = os.pipe()
os.close(r)
os.dup2(w, 1); os.dup2(w, 2)
os.execv(sys.argv[1], sys.argv[1:])' "$bin" "${args[@]}" </dev/null &
    else
        "$bin" "${args[@]}" <&- >&- 2>&- &
    fi
    app_pid=$!
    wait_trace 'voice welcome.voc missing'
    xdotool key --window "$(window_id)" 9
    wait_trace 'key 57'
    kill -TERM "$app_pid"
    wait_end 10
    [ "$status" -eq 0 ] || fail "$way standard streams: the window run ended with $status"
    tail -n1 "$work/trace" | grep -q '^[0-9]* exit 0$' || fail "$way standard streams: the trace does not end with exit 0"
done
echo "PASS"

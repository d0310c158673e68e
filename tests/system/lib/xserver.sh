# Shared by the real-window tests: a private X server, the program running in
# it with its trace, and ways to wait for what it does. Source it after
# setting bin (the program). Scripts here are sourced, never run as tests.

require_tools() {
    local tool
    for tool; do
        command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
    done
}

work=$(mktemp -d)
xvfb_pid=""
app_pid=""
cleanup() {
    if [ -n "$app_pid" ]; then
        kill "$app_pid" 2>/dev/null || true
        sleep 0.2
        kill -9 "$app_pid" 2>/dev/null || true
    fi
    if [ -n "$xvfb_pid" ]; then
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true   # gone before the next test's server starts
    fi
    rm -rf "$work"
}
trap cleanup EXIT

# Says what went wrong, with what the program traced and printed, and fails.
fail() {
    echo "FAIL: $*" >&2
    [ -f "$work/trace" ] && sed 's/^/  trace: /' "$work/trace" >&2
    [ -s "$work/stdout" ] && sed 's/^/  output: /' "$work/stdout" >&2
    exit 1
}

# An X server of our own on a free display, WIDTHxHEIGHT. -noreset: a server
# resets when its last client leaves and refuses connections while it does,
# so without it the program could meet a closed door just after a check or
# another program had been and gone.
start_xserver() {
    exec 3>"$work/display"
    Xvfb -displayfd 3 -noreset -screen 0 "${1}x24" -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    # The number is written with a line end once the server is up.
    for _ in $(seq 100); do [ "$(wc -l <"$work/display")" -ge 1 ] && break; sleep 0.1; done
    [ "$(wc -l <"$work/display")" -ge 1 ] || fail "Xvfb did not start"
    DISPLAY=":$(head -n1 "$work/display")"
    export DISPLAY
    # A server that has named its display may not answer yet: wait until a
    # client gets through.
    for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
    xdpyinfo >/dev/null 2>&1 || fail "Xvfb on $DISPLAY does not answer"
    export SDL_AUDIODRIVER=dummy
    # In a sanitizer build: the window system's libraries (D-Bus, and the X11
    # libraries SDL loads and unloads at run time) keep allocations to the
    # end, which is not ours to free; the headless tests check the program's.
    export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
    mkdir -p "$work/data"
}

# The program in the background with its trace; sets app_pid.
start_app() {
    rm -f "$work/trace"
    "$bin" --no-sound --data-dir "$work/data" --trace "$work/trace" "$@" >"$work/stdout" 2>&1 &
    app_pid=$!
}

# Waits until the trace has a line matching the pattern.
wait_trace() {
    for _ in $(seq 300); do
        grep -q "$1" "$work/trace" 2>/dev/null && return 0
        kill -0 "$app_pid" 2>/dev/null || break
        sleep 0.1
    done
    fail "no trace line '$1'"
}

# Waits up to $1 tenths of a second (default 5 s) for the program to end;
# sets status.
wait_end() {
    local tenths=${1:-50}
    status=0
    for _ in $(seq "$tenths"); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$app_pid" 2>/dev/null && fail "the program did not end within $((tenths / 10)).$((tenths % 10)) s"
    wait "$app_pid" || status=$?
    app_pid=""
}

# The id of the program's visible window, waiting for it to appear.
window_id() {
    local wid=""
    for _ in $(seq 300); do
        wid=$(xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null | tail -n1 || true)
        [ -n "$wid" ] && break
        kill -0 "$app_pid" 2>/dev/null || fail "the program ended before its window appeared"
        sleep 0.1
    done
    [ -n "$wid" ] || fail "no window appeared"
    echo "$wid"
}

# Where the 640 x 350 picture stands on the screen: the largest 4:3 frame
# centred in the window. Sets ox, oy, pw, ph.
locate_picture() {
    eval "$(xdotool getwindowgeometry --shell "$1")"   # X Y WIDTH HEIGHT
    if [ $((WIDTH * 3)) -le $((HEIGHT * 4)) ]; then
        pw=$WIDTH; ph=$((WIDTH * 3 / 4))
    else
        ph=$HEIGHT; pw=$((HEIGHT * 4 / 3))
    fi
    ox=$((X + (WIDTH - pw) / 2))
    oy=$((Y + (HEIGHT - ph) / 2))
}
# Screen position of the centre of a pixel of the 640 x 350 mode.
sx() { echo $((ox + ($1 * 2 + 1) * pw / 1280)); }
sy() { echo $((oy + ($1 * 2 + 1) * ph / 700)); }

# The middle of the menu entry for the key (a character code; 27 for Esc)
# in the mode's pixels, "X Y", as the build's menu_boxes says the EGA layout
# draws it: tests click where the table put the entry, however many rows.
menu_entry_middle() {   # menu_entry_middle BUILD_DIR KEY
    "$1/tests/menu_boxes" | awk -v k="$2" '$1 == k { print int(($2 + $4) / 2), $3 + 13; found = 1 }
        END { if (!found) exit 1 }'
}

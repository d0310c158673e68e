#!/usr/bin/env bash
# Where the program keeps its files, the one-program lock on them, and what
# it tells the person at the terminal on standard error.
# Usage: data_dir.sh BINARY SOURCE_DIR BUILD_DIR
set -euo pipefail
bin=$(realpath "$1") build=$3
source "$(dirname "$0")/lib/xserver.sh"
require_tools Xvfb xdpyinfo

# A run on an empty key script in folder $1 with the options that follow;
# sets status, and leaves the trace, stdout and stderr in $work/run.*.
run_in() {
    local cwd=$1; shift
    rm -f "$work/run.trace"
    status=0
    (cd "$cwd" && "$bin" --headless --trace "$work/run.trace" --keys '' "$@" \
        >"$work/run.out" 2>"$work/run.err") || status=$?
}
welcome() { grep -o 'voice welcome.voc [a-z]*' "$work/run.trace" | cut -d' ' -f3; }

# A welcome.voc the program rejects marks the folder it reads.
mkdir -p "$work/xdg/voxamelo" "$work/home" "$work/elsewhere" "$work/chosen"
echo "not a voice file" >"$work/xdg/voxamelo/welcome.voc"
cp "$work/xdg/voxamelo/welcome.voc" "$work/elsewhere/welcome.voc"

# The XDG data home, wherever the program is started; never the current folder.
export XDG_DATA_HOME="$work/xdg"
run_in "$work/elsewhere"
[ "$(welcome)" = rejected ] || fail "not read from \$XDG_DATA_HOME/voxamelo: welcome $(welcome)"
run_in "$work/home" --user-data
[ "$(welcome)" = rejected ] || fail "--user-data does not keep the XDG data home: welcome $(welcome)"
# --data-dir chooses another.
run_in "$work/elsewhere" --data-dir "$work/chosen"
[ "$status" -eq 3 ] && [ "$(welcome)" = played ] || fail "--data-dir not used: status $status, welcome $(welcome)"
# --voices-dir names the shipped pack: an empty one has no welcome.
mkdir -p "$work/no-voices"
run_in "$work/elsewhere" --data-dir "$work/chosen" --voices-dir "$work/no-voices"
[ "$(welcome)" = missing ] || fail "--voices-dir not used: welcome $(welcome)"
# Without XDG_DATA_HOME: ~/.local/share/voxamelo, made when missing.
HOME="$work/home" XDG_DATA_HOME="" run_in "$work/elsewhere"
[ "$(welcome)" = played ] && [ -d "$work/home/.local/share/voxamelo" ] ||
    fail "not in ~/.local/share/voxamelo: welcome $(welcome)"
[ -z "$(ls -A "$work/chosen")" ] || fail "the program wrote into its data directory: $(ls -A "$work/chosen")"

# Messages: each once, on standard error as a whole line (the screen is the
# program's standard output); nothing on the terminal's standard output.
run_in "$work/elsewhere" --data-dir "$work/chosen" --no-sound
[ "$(cat "$work/run.err")" = "No sound board detected" ] || fail "stderr: $(cat "$work/run.err")"
[ "$(tail -c 1 "$work/run.err" | od -An -c | tr -d ' ')" = '\n' ] || fail "no line end on stderr"
[ ! -s "$work/run.out" ] || fail "stdout: $(cat "$work/run.out")"
for wrong in "--bogus" "stray" "--speed fast" "--window --fullscreen"; do
    # shellcheck disable=SC2086
    run_in "$work/elsewhere" --data-dir "$work/chosen" $wrong
    [ "$status" -eq 2 ] || fail "'$wrong' ended with $status"
    [ "$(wc -l <"$work/run.err")" -eq 1 ] && [ ! -s "$work/run.out" ] ||
        fail "'$wrong' is not one line on stderr alone: $(cat "$work/run.err" "$work/run.out")"
done
"$bin" --help >"$work/help" 2>"$work/run.err"
grep -q -- '--data-dir' "$work/help" && ! grep -q 'Excludes' "$work/help" || fail "--help: $(cat "$work/help")"

# The voice tool answers --help and --version on standard output.
voc="$build/tools/voxamelo-voc"
"$voc" --help >"$work/run.out" 2>"$work/run.err" || fail "voxamelo-voc --help failed"
grep -q '^usage: voxamelo-voc info FILE' "$work/run.out" && [ ! -s "$work/run.err" ] || fail "voxamelo-voc --help"
[ "$("$voc" --version)" = "voxamelo-voc $(sed -n 's/^project(voxamelo VERSION \([0-9.]*\).*/\1/p' "$2/CMakeLists.txt")" ] ||
    fail "voxamelo-voc --version: $("$voc" --version)"
status=0; "$voc" >"$work/run.out" 2>"$work/run.err" || status=$?
[ "$status" -eq 2 ] && [ ! -s "$work/run.out" ] && [ -s "$work/run.err" ] || fail "voxamelo-voc without arguments"

# One program per data directory: a second start is refused in one line with
# status 4, and the lock goes with the first however it ends.
start_xserver 800x600
start_app --window
wait_trace 'voice welcome.voc'
run_in "$work/elsewhere" --data-dir "$work/data"
[ "$status" -eq 4 ] || fail "a second start on the same data directory ended with $status"
[ "$(wc -l <"$work/run.err")" -eq 1 ] && grep -q "already running" "$work/run.err" ||
    fail "the refusal is not one line: $(cat "$work/run.err")"
[ ! -s "$work/run.trace" ] || fail "the refused start traced: $(cat "$work/run.trace")"
run_in "$work/elsewhere" --data-dir "$work/chosen"
[ "$status" -eq 3 ] || fail "another data directory was refused too: $status"
kill -9 "$app_pid"
wait "$app_pid" 2>/dev/null || true
app_pid=""
run_in "$work/elsewhere" --data-dir "$work/data"
[ "$status" -eq 3 ] || fail "the lock outlived a killed program: status $status, $(cat "$work/run.err")"
[ -z "$(ls -A "$work/data")" ] || fail "the lock left something behind: $(ls -A "$work/data")"

# With no sound card, ALSA's own complaints stay off standard error.
if ! grep -q '^ *[0-9]' /proc/asound/cards 2>/dev/null; then
    status=0
    SDL_AUDIODRIVER=alsa timeout 20 "$bin" --window --data-dir "$work/data" --keys '<Esc>y' \
        >"$work/run.out" 2>"$work/run.err" || status=$?
    [ "$status" -eq 0 ] || fail "the run without a sound card ended with $status"
    [ "$(cat "$work/run.err")" = "No sound board detected" ] || fail "stderr without a sound card: $(cat "$work/run.err")"
fi
echo "data directory, lock and messages ok"

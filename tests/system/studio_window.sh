#!/usr/bin/env bash
# The voice studio in a real window under Xvfb, recording through SDL's audio
# capture: SDL's disk driver is the microphone, reading a raw file of a known
# tone. A click chooses a row and starts a take, the level meter moves while
# it records, keys stop and keep it, and the file kept passes the playback
# checks. With no audio driver at all there is no microphone: the studio says
# so, still plays (silently), and writes nothing.
# Usage: studio_window.sh BINARY SOURCE_DIR BUILD_DIR
set -euo pipefail
bin=$1
src=$2
build=$3
voc=$build/tools/voxamelo-voc

source "$(dirname "$0")/lib/xserver.sh"
require_tools Xvfb xdotool import convert sox desktop-file-validate

# The desktop entry that opens it.
desktop-file-validate "$src/desktop/voxamelo-studio.desktop" || fail "the studio's desktop entry is not valid"
grep -qx "Exec=voxamelo --voice-studio" "$src/desktop/voxamelo-studio.desktop" ||
    fail "the studio's desktop entry does not open the studio"

start_xserver 1024x768

# Half a second of silence, a second of 440 Hz at -12 dBFS, then silence.
sox -n -r 48000 -c 1 -b 16 -e signed -L "$work/microphone.raw" \
    synth 0.5 sine 440 vol 0 : synth 1.0 sine 440 vol 0.25 : synth 4 sine 440 vol 0

start_studio() {   # AUDIO_DRIVER DATA_DIR
    mkdir -p "$2"
    rm -f "$work/trace"
    SDL_AUDIODRIVER=$1 SDL_DISKAUDIOFILEIN="$work/microphone.raw" SDL_DISKAUDIOFILE=/dev/null \
        "$bin" --voice-studio --window --data-dir "$2" --trace "$work/trace" >"$work/stdout" 2>&1 &
    app_pid=$!
    wid=$(window_id)
    sleep 1
    locate_picture "$wid"
    xdotool windowfocus "$wid" 2>/dev/null || true
}

click() { xdotool mousemove "$(sx "$1")" "$(sy "$2")"; sleep 0.2; xdotool click 1; sleep 0.4; }
key() { xdotool key --window "$wid" "$@" || fail "key $* not sent"; sleep 0.4; }
# The key that closes the studio: its window may be gone before the key is let
# go, and a key left down is pressed again in the next window to open.
closing_key() {
    xdotool key --window "$wid" "$@" 2>/dev/null || true
    xdotool keyup "$@" 2>/dev/null || true
}

studio_ends() {
    wait_end
    [ "$status" -eq 0 ] || fail "the studio ended with status $status"
}

colour_at() {   # SHOT X Y (mode pixels) -> "R G B"
    convert "$1" -crop "1x1+$(sx "$2")+$(sy "$3")" -depth 8 txt:- |
        sed -n 's/.*(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1 \2 \3/p' | head -n1
}

# --- With a microphone -------------------------------------------------------
start_studio disk "$work/data"
wait_trace "studio microphone"
grep -q "studio microphone yes" "$work/trace" || fail "the disk driver's microphone was not found"
click 100 66     # the THANKYOU.voc row
click 100 291    # RECORD
sleep 1.0        # into the tone
import -window root "$work/recording.png"
key space        # stop
sleep 0.3
key Right        # LISTEN -> KEEP
key Return
closing_key Escape
studio_ends

# The meter stood at the tone's -12 dBFS: green near its start, dark near its end.
read -r r g b <<<"$(colour_at "$work/recording.png" 85 291)"
[ "$g" -gt 180 ] && [ "$r" -lt 150 ] && [ "$b" -lt 150 ] || fail "meter not lit: $r $g $b"
read -r r g b <<<"$(colour_at "$work/recording.png" 515 291)"
[ "$r" -lt 130 ] && [ "$g" -lt 130 ] && [ "$b" -lt 130 ] || fail "meter lit too far: $r $g $b"

[ "$(ls -A "$work/data")" = "THANKYOU.voc" ] || fail "the data directory holds: $(ls -A "$work/data")"
info=$("$voc" info "$work/data/THANKYOU.voc")
grep -q "accepted for playing" <<<"$info" || fail "the kept file is not played: $info"
grep -q "type 9, .* 16-bit PCM, mono, 22050 Hz" <<<"$info" || fail "not 16-bit mono at 22,050 Hz: $info"
length=$(sed -n 's/^sound: .* \([0-9.]*\) s$/\1/p' <<<"$info")
awk -v s="$length" 'BEGIN { exit !(s >= 0.95 && s <= 1.3) }' || fail "the take lasts $length s, not the tone's second"

# --- Without one -------------------------------------------------------------
start_studio no-such-driver "$work/none"
wait_trace "studio microphone"
grep -q "studio microphone no" "$work/trace" || fail "a microphone was found without an audio driver"
key Right        # RECORD, which cannot record
key Return
key space        # PLAY still plays, silently
sleep 1
import -window root "$work/none.png"
closing_key Escape
studio_ends
[ -z "$(ls -A "$work/none")" ] || fail "written without a microphone: $(ls -A "$work/none")"
grep -q "voice welcome.voc silent" "$work/trace" || fail "nothing played without a microphone"
grep -q "studio take" "$work/trace" && fail "a take was recorded without a microphone"
# The notice is on the screen, in red, where the message line is.
red=0
for x in $(seq 24 8 200); do
    read -r r g b <<<"$(colour_at "$work/none.png" "$x" 312)"
    [ "$r" -gt 200 ] && [ "$g" -lt 120 ] && red=$((red + 1))
done
[ "$red" -gt 0 ] || fail "no red notice on the message line"
echo "PASS"

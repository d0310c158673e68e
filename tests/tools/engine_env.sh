#!/usr/bin/env bash
# tools/engine-env.sh: an engine run through it makes the same bytes in a new
# home as in a used one, and whatever the caller's environment says about
# homes, data, options and sound servers; it leaves nothing behind, and
# passes standard input and the command's status through.
set -euo pipefail
source=$1
. "$source/tools/engine-env.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

engine_env_init "$work/engines"
engine_wrap espeak-ng sox

# The phrase and voice whose noise PulseAudio's first run in a home once
# reseeded.
speak() { espeak-ng -v en-us+f3 -s 109 -w "$1" "Two!"; }

# A new home, no runtime folder: a new machine's first run.
fresh="$work/fresh-home"
mkdir "$fresh"
(export HOME="$fresh"; unset XDG_RUNTIME_DIR; speak "$work/first.wav"; speak "$work/second.wav")
cmp -s "$work/first.wav" "$work/second.wav" || fail "espeak-ng's first run in a new home differs from its second"
left=$(cd "$fresh" && find . -mindepth 1)
[ -z "$left" ] || fail "a run wrote into the caller's home: $left"

# A caller whose environment would change every engine's output, or stop it.
hostile="$work/hostile-home"
mkdir -p "$hostile/espeak-ng-data" "$hostile/.config/pulse"
echo '(error "festival read the home folder")' >"$hostile/.festivalrc"
(
  export HOME="$hostile" XDG_RUNTIME_DIR="$work/nowhere" XDG_CONFIG_HOME="$work/nowhere"
  export ESPEAK_DATA_PATH="$work/nowhere" SOX_OPTS="--norm=-6" AUDIODRIVER=nosuch LANG=C.UTF-8 LC_ALL=C.UTF-8
  export PULSE_SERVER=tcp:127.0.0.1:1 ALSA_CONFIG_PATH="$work/nowhere"
  speak "$work/hostile.wav"
  sox -R "$work/first.wav" "$work/hostile-sox.wav" gain -3
  if type -P text2wave >/dev/null; then
    # festival reports an error in its start file and goes on.
    engine_run text2wave -o "$work/festival.wav" <<<"two" >/dev/null 2>"$work/festival.err"
    ! grep -q "read the home folder" "$work/festival.err" || fail "text2wave read the home folder"
  fi
)
cmp -s "$work/first.wav" "$work/hostile.wav" || fail "espeak-ng's output follows the caller's environment"
sox -R "$work/first.wav" "$work/plain-sox.wav" gain -3
cmp -s "$work/plain-sox.wav" "$work/hostile-sox.wav" || fail "sox's output follows SOX_OPTS"

# What a run sees: its own folders, no display, the C locale.
seen=$(HOME="$hostile" DISPLAY=:99 engine_run sh -c 'echo "$HOME|$LC_ALL|${DISPLAY-none}|${SOX_OPTS-none}"; ls -A "$HOME" | wc -l')
case "$seen" in
  "$work/engines/"*"|C|none|none"$'\n'0) ;;
  *) fail "a run saw: $seen" ;;
esac

# Nothing kept between runs; status and standard input passed through.
leftover=$(cd "$work/engines" && ls -A | grep -v -x -e pulse-client.conf -e alsa.conf || true)
[ -z "$leftover" ] || fail "runs left state behind: $leftover"
[ "$(printf 'in' | engine_run cat)" = in ] || fail "standard input did not reach the command"
status=0
engine_run sh -c 'exit 3' || status=$?
[ "$status" -eq 3 ] || fail "a command's status 3 came back as $status"
echo "ok"

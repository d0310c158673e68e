#!/usr/bin/env bash
# The shipped pack is what tools/make-voices makes from its recipe, byte for
# byte: a recipe or shaping changed without the pack made again, or a step
# that comes out differently on another run, in a new home or on one core,
# fails here. Where piper's packages or its model cannot be fetched the test
# says so and is skipped (77).
set -euo pipefail
voc_tool=$1 source=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A home as a new machine's: nothing an engine or the sound server left
# there on an earlier run.
export HOME="$work/home"
mkdir "$HOME"
unset XDG_RUNTIME_DIR XDG_CONFIG_HOME XDG_CACHE_HOME XDG_DATA_HOME XDG_STATE_HOME
mkdir "$work/pack"
cp "$source/voices/phrases.tsv" "$work/pack/"
status=0
nice taskset -c 0 "$source/tools/make-voices" -t "$voc_tool" "$work/pack" > /dev/null 2> "$work/errors" || status=$?
if [ "$status" -eq 3 ]; then
  echo "SKIP: make-voices cannot fetch what it speaks with here:"
  grep 'make-voices\|voice-piper' "$work/errors" >&2 || tail -n 5 "$work/errors" >&2
  exit 77
fi
[ "$status" -eq 0 ] || { cat "$work/errors" >&2; echo "FAIL: make-voices exited $status"; exit 1; }
differ=()
for made in "$work/pack"/*; do
  name=$(basename "$made")
  case "$name" in phrases.tsv|errors) continue ;; esac
  cmp -s "$made" "$source/voices/$name" || differ+=("$name")
done
[ ${#differ[@]} -eq 0 ] || { echo "FAIL: make-voices does not make the shipped ${differ[*]}"; exit 1; }
left=$(cd "$HOME" && find . -mindepth 1 | head -n 5)
[ -z "$left" ] || { echo "FAIL: make-voices wrote into the home folder: $left"; exit 1; }
echo "ok"

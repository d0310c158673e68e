#!/usr/bin/env bash
# The shipped pack is what tools/make-voices makes from its recipe, byte for
# byte: a recipe or shaping changed without the pack made again, or a step
# that comes out differently on another run, fails here.
set -euo pipefail
voc_tool=$1 source=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$source/voices/phrases.tsv" "$work/"
"$source/tools/make-voices" -t "$voc_tool" "$work" > /dev/null
differ=()
for made in "$work"/*; do
  name=$(basename "$made")
  [ "$name" = phrases.tsv ] && continue
  cmp -s "$made" "$source/voices/$name" || differ+=("$name")
done
[ ${#differ[@]} -eq 0 ] || { echo "FAIL: make-voices does not make the shipped ${differ[*]}"; exit 1; }
echo "ok"

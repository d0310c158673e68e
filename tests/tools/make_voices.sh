#!/usr/bin/env bash
# The shipped pack is what tools/make-voices makes from its recipe, byte for
# byte: a recipe or shaping changed without the pack made again, or a step
# that comes out differently on another run, fails here. Made with a home of
# its own and one core: neither may change a byte. Where piper's packages or
# its model cannot be fetched the test says so and is skipped (77).
set -euo pipefail
voc_tool=$1 source=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$source/voices/phrases.tsv" "$work/"
status=0
HOME="$work/elsewhere" nice taskset -c 0 "$source/tools/make-voices" -t "$voc_tool" "$work" \
  > /dev/null 2> "$work/errors" || status=$?
if [ "$status" -eq 3 ]; then
  echo "SKIP: make-voices cannot fetch what it speaks with here:"
  grep 'make-voices\|voice-piper' "$work/errors" >&2 || tail -n 5 "$work/errors" >&2
  exit 77
fi
[ "$status" -eq 0 ] || { cat "$work/errors" >&2; echo "FAIL: make-voices exited $status"; exit 1; }
differ=()
for made in "$work"/*; do
  name=$(basename "$made")
  case "$name" in phrases.tsv|errors) continue ;; esac
  cmp -s "$made" "$source/voices/$name" || differ+=("$name")
done
[ ${#differ[@]} -eq 0 ] || { echo "FAIL: make-voices does not make the shipped ${differ[*]}"; exit 1; }
echo "ok"

#!/usr/bin/env bash
# The README's pictures are what the program draws today: regenerate them and
# compare with the committed ones.
set -euo pipefail
binary=$1 source=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$source/tools/make-screenshots" "$binary" "$work" >/dev/null
status=0
for picture in "$source"/docs/screens/*.png; do
  name=$(basename "$picture")
  if [ ! -f "$work/$name" ]; then echo "not made any more: $name"; status=1; continue; fi
  cmp -s "$picture" "$work/$name" || { echo "differs from what the program draws: $name (run tools/make-screenshots)"; status=1; }
done
for made in "$work"/*.png; do
  [ -f "$source/docs/screens/$(basename "$made")" ] || { echo "not committed: $(basename "$made")"; status=1; }
done
exit $status

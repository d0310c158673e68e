#!/usr/bin/env bash
# The README's pictures are what the program draws today, shown at 4:3 as
# the window shows them: regenerate them and compare with the committed ones.
set -euo pipefail
binary=$1 source=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$source/tools/make-screenshots" "$binary" "$work" >/dev/null
status=0
for picture in "$source"/docs/screens/*.png; do
  name=$(basename "$picture")
  read -r w h <<<"$(file -b "$picture" | sed -n 's/^PNG image data, \([0-9]*\) x \([0-9]*\),.*/\1 \2/p')"
  [ -n "$w" ] && [ $((w * 3)) -eq $((h * 4)) ] || { echo "not 4:3: $name (${w}x${h})"; status=1; }
  if [ ! -f "$work/$name" ]; then echo "not made any more: $name"; status=1; continue; fi
  cmp -s "$picture" "$work/$name" || { echo "differs from what the program draws: $name (run tools/make-screenshots)"; status=1; }
done
for made in "$work"/*.png; do
  [ -f "$source/docs/screens/$(basename "$made")" ] || { echo "not committed: $(basename "$made")"; status=1; }
done
exit $status

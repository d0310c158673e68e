#!/usr/bin/env bash
# Rewrites each NAME.trace from a run of NAME.keys (and NAME.args) with the
# given binary, as the test runs it. Usage: tests/scripts/regenerate.sh BINARY
set -euo pipefail
binary=$(realpath "$1")
here="$(cd "$(dirname "$0")" && pwd)"
for keys in "$here"/*.keys; do
  name="${keys%.keys}"
  extra=()
  [ -f "$name.args" ] && mapfile -t extra < <(grep -v '^$' "$name.args")
  data=$(mktemp -d); work=$(mktemp -d)
  "$binary" --headless --data-dir "$data" --trace "$work/trace" --keys "$(cat "$keys")" \
      "${extra[@]}" >/dev/null || true
  cp "$work/trace" "$name.trace"
  rm -rf "$data" "$work"
  echo "wrote $(basename "$name").trace"
done

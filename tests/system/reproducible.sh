#!/usr/bin/env bash
# Two release builds in differently named folders give the same binaries
# (tools/check-reproducible). Two builds take a while: only in the plain
# build's run, and only where there are cores enough to finish in time.
set -euo pipefail
source=$2 build=$3
if grep -q '^VOX_SANITIZE:BOOL=ON' "$build/CMakeCache.txt"; then
  echo "skipped: checked in the plain build's run"; exit 77
fi
if [ "$(nproc)" -lt 4 ]; then
  echo "skipped: fewer than 4 cores; run tools/check-reproducible by hand"; exit 77
fi
command -v git >/dev/null && git -C "$source" rev-parse >/dev/null 2>&1 ||
  { echo "skipped: not a git checkout"; exit 77; }
"$source/tools/check-reproducible" "$(( $(nproc) < 8 ? $(nproc) : 8 ))"

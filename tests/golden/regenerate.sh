#!/bin/bash
# Rewrites the golden PNGs of the menu from the current build, e.g. after the
# font changes. Look at every picture before committing it.
#   bash tests/golden/regenerate.sh [BUILD_DIR]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../../build/menu}
cmake --build "$build" --target test_shell voxamelo
VOX_REGENERATE_GOLDEN=1 "$build/tests/test_shell" --gtest_filter='*Golden*'
git -C "$here" status --short -- .

#!/bin/bash
# Rewrites the golden PNGs (the test card, the menu, the studio, the progress
# picture) from the current build, e.g. after the font changes. Look at every
# picture before committing it.
#   bash tests/golden/regenerate.sh [BUILD_DIR]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../../build/dev}
programs=(test_platform test_spine test_studio test_settings)
cmake --build "$build" --target voxamelo "${programs[@]}"
for program in "${programs[@]}"; do
  VOX_REGENERATE_GOLDEN=1 "$build/tests/$program" --gtest_filter='*Golden*'
done
git -C "$here" status --short -- .

#!/usr/bin/env bash
# Every C and C++ file of the tree is as .clang-format lays it out: a file
# that drifted is named with the first lines clang-format would change.
# `clang-format -i FILE` mends it.
set -euo pipefail
source=$1
cd "$source"
command -v clang-format >/dev/null || { echo "clang-format is missing (scripts/deps --test installs it)"; exit 1; }
drifted=()
while IFS= read -r -d '' file; do
  if ! clang-format --dry-run --Werror "$file" >/dev/null 2>&1; then
    drifted+=("$file")
    clang-format --dry-run "$file" 2>&1 | head -n 6 | sed 's/^/  /'  || true
  fi
done < <(git ls-files -z -- '*.c' '*.cpp' '*.h' 2>/dev/null ||
         find src tests bench tools \( -name '*.c' -o -name '*.cpp' -o -name '*.h' \) -print0)
[ ${#drifted[@]} -eq 0 ] || { echo "FAIL: not as .clang-format lays them out: ${drifted[*]}"; exit 1; }
echo "ok"

#!/usr/bin/env bash
# The window benchmarks (pacing, CPU, memory, first pixels) for this tree and
# for an earlier revision, side by side, both Release builds measured by this
# tree's benchmark sources. Usage: bench/before_after.sh [REVISION] [BUILD_DIR]
# (default: main, build/bench).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
rev=${1:-main}
build=${2:-$here/build/bench}
base=$build/baseline
rm -rf "$base/src" "$base/build"   # a build of another revision would be stale
mkdir -p "$base/src"
git -C "$here" archive "$rev" | tar -x -C "$base/src"
# The benchmark programs of this tree, built by the earlier revision's own
# CMake file (its helpers may differ from this tree's).
find "$here/bench" -maxdepth 1 -type f ! -name CMakeLists.txt -exec cp {} "$base/src/bench/" \;
cmake -S "$base/src" -B "$base/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVOX_BENCH=ON >/dev/null
cmake --build "$base/build" -j 6 --target voxamelo bench_pacing >/dev/null
cmake -S "$here" -B "$build/now" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVOX_BENCH=ON >/dev/null
cmake --build "$build/now" -j 6 --target voxamelo bench_pacing bench_window bench_xwatch >/dev/null
echo "== pacing: $rev"
"$base/build/bench/bench_pacing" || true
echo "== pacing: this tree"
"$build/now/bench/bench_pacing" || true
echo "== window: $rev (baseline) and this tree (now)"
VOX_BENCH_BASELINE="$(ls "$base"/build/src/*/voxamelo | head -n 1)" "$build/now/bench/bench_window"

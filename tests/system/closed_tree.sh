#!/usr/bin/env bash
# The suites whose runs drop from root to user nobody (so that permissions
# bind) pass with the program where only root can reach it, as a tree under
# /root (0700) has it.
# Usage: closed_tree.sh BINARY SOURCE_DIR BUILD_DIR
set -euo pipefail
binary=$1 source=$2 build=$3
[ "$(id -u)" -eq 0 ] || { echo "skipped: only root's runs drop to nobody"; exit 77; }
command -v setpriv >/dev/null || { echo "skipped: setpriv is not installed"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

closed="$work/root-only"
mkdir -m 700 "$closed"
mkdir "$closed/build"
cp "$binary" "$closed/build/voxamelo"
cp -rL "$(dirname "$binary")/voices" "$closed/build/voices"
if setpriv --reuid=65534 --regid=65534 --clear-groups test -r "$closed/build/voxamelo"; then
  echo "FAIL: the test shows nothing: nobody reaches $closed"; exit 1
fi

# The areas whose tests ask for such runs.
suites=$(grep -l '\.unprivileged = ' "$source"/tests/*/*_test.cpp |
  sed 's|.*/tests/\([a-z_]*\)/.*|test_\1|' | sort -u)
[ -n "$suites" ] || { echo "FAIL: no tests run as nobody were found"; exit 1; }
for suite in $suites; do
  VOX_TEST_PROGRAM="$closed/build/voxamelo" "$build/tests/$suite" --gtest_brief=1 >"$work/$suite.log" 2>&1 ||
    { echo "FAIL: $suite with the program where only root reaches:"; cat "$work/$suite.log"; exit 1; }
done
echo "closed tree ok: $suites" | tr '\n' ' '; echo

#!/usr/bin/env bash
# A packager with a strict umask (077) and a tree with modes of its own (git
# archive gives 0775 and 0664) still installs, packages and ships the modes
# Debian's packages have: folders 0755, files 0644, programs and scripts
# 0755. The tree is built here under that umask, then installed by `cmake
# --install`, packaged as the .deb and as the release tarball.
# Usage: install_modes.sh BINARY SOURCE_DIR BUILD_DIR
set -euo pipefail
source=$2 build=$3
if grep -q '^VOX_SANITIZE:BOOL=ON' "$build/CMakeCache.txt"; then
  echo "skipped: the plain build checks the packages"; exit 77
fi
command -v dpkg-deb >/dev/null || { echo "skipped: dpkg-deb is not installed"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
umask 077

# The tree: the files git knows or would (or all but the build folders), with the
# modes a git archive unpacks to.
tree="$work/voxamelo"
mkdir "$tree"
if command -v git >/dev/null && git -C "$source" rev-parse >/dev/null 2>&1; then
  (cd "$source" && git ls-files -z --cached --others --exclude-standard | xargs -0 cp --parents -t "$tree")
else
  (cd "$source" && find . -path './build*' -prune -o -type f -print0 | xargs -0 cp --parents -t "$tree")
fi
find "$tree" -type d -exec chmod 0775 {} +
find "$tree" -type f -perm -u+x -exec chmod 0775 {} +
find "$tree" -type f ! -perm -u+x -exec chmod 0664 {} +

cmake -S "$tree" -B "$work/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVOX_TESTS=OFF -DVOX_BENCH=OFF \
  "-DVOX_PACKAGE_MAINTAINER=Test Packager <packager@example.org>" >"$work/log" 2>&1 &&
  cmake --build "$work/build" -j "$(nproc)" >>"$work/log" 2>&1 || { cat "$work/log"; fail "the build failed"; }
[ "$(stat -c %a "$work/build/src/spine/voxamelo")" = 700 ] || fail "the test shows nothing: the build was not made under umask 077"

# MODES LISTING: each line "mode path" (as ls -l writes modes); fails on one
# that is not a folder 0755, a file 0644 or 0755, or a link.
check_modes() {
  local what=$1 bad
  bad=$(grep -Ev '^(drwxr-xr-x|-rw-r--r--|-rwxr-xr-x|lrwxrwxrwx) ' "$2" || true)
  [ -z "$bad" ] || fail "$what has other modes:"$'\n'"$(head -n 20 <<<"$bad")"
}

cmake --install "$work/build" --prefix "$work/prefix" >"$work/log" 2>&1 || { cat "$work/log"; fail "the install failed"; }
(cd "$work/prefix" && find . -mindepth 1 -printf '%M %p\n') >"$work/installed"
check_modes "cmake --install" "$work/installed"
grep -E '^-rwxr-xr-x \./games/voxamelo$' "$work/installed" >/dev/null || fail "the program is not installed 0755"
grep -E '^drwxr-xr-x \./share/games/voxamelo/voices$' "$work/installed" >/dev/null || fail "no voice pack folder 0755"

(cd "$work" && cpack --config "$work/build/CPackConfig.cmake" -B "$work/deb" >"$work/log" 2>&1) ||
  { cat "$work/log"; fail "cpack failed"; }
deb=$(ls "$work"/deb/voxamelo_*.deb)
dpkg-deb --fsys-tarfile "$deb" | tar tv | awk '{print $1, $NF}' >"$work/deb-data"
dpkg-deb --ctrl-tarfile "$deb" | tar tv | awk '{print $1, $NF}' >"$work/deb-control"
check_modes "the .deb" "$work/deb-data"
check_modes "the .deb's control files" "$work/deb-control"
grep -E '^-rw-r--r-- \./usr/share/doc/voxamelo/changelog\.gz$' "$work/deb-data" >/dev/null || fail "no changelog.gz 0644 in the .deb"
grep -E '^drwxr-xr-x \./usr/share/games/voxamelo/$' "$work/deb-data" >/dev/null || fail "no data folder 0755 in the .deb"

(cd "$work" && cpack --config "$work/build/CPackSourceConfig.cmake" -B "$work/src" >"$work/log" 2>&1) ||
  { cat "$work/log"; fail "cpack of the source failed"; }
tar tvzf "$work"/src/voxamelo-*.tar.gz | awk '{print $1, $NF}' >"$work/tarball"
check_modes "the release tarball" "$work/tarball"
grep -E '^-rwxr-xr-x voxamelo-[0-9.]+/scripts/deps$' "$work/tarball" >/dev/null || fail "scripts/deps is not 0755 in the tarball"
grep -E '^-rw-r--r-- voxamelo-[0-9.]+/README\.md$' "$work/tarball" >/dev/null || fail "README.md is not 0644 in the tarball"
echo "modes ok"

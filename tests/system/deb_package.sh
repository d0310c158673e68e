#!/usr/bin/env bash
# Builds the .deb, checks it as Debian's lintian does, installs it, and runs
# the installed program on a key script with the installed voice pack; then
# checks the desktop files it installed.
set -euo pipefail
# Pipes end in "grep ... >/dev/null", not "grep -q": -q stops reading at the
# first match, and under pipefail the writer's broken pipe would fail the test.
binary=$1 source=$2 build=$3

if grep -q '^VOX_SANITIZE:BOOL=ON' "$build/CMakeCache.txt"; then
  echo "skipped: the package is built from the plain build"; exit 77
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Whoever builds the package names its maintainer; a build that has none
# gets a test packager at an address reserved for examples.
maintainer=()
grep -q '^VOX_PACKAGE_MAINTAINER:STRING=.' "$build/CMakeCache.txt" ||
  maintainer=(-D "CPACK_PACKAGE_CONTACT=Test Packager <packager@example.org>")
(cd "$work" && cpack --config "$build/CPackConfig.cmake" -B "$work/pkg" "${maintainer[@]}" >/dev/null)
deb=$(ls "$work"/pkg/voxamelo_*.deb)
dpkg-deb --info "$deb" | grep 'Package: voxamelo' >/dev/null

# Nothing for lintian to say, pedantic notes included.
if command -v lintian >/dev/null; then
  # Status 1 is tags found, read below; anything higher, lintian did not run.
  lint_status=0
  lintian --pedantic --display-info --display-experimental \
    "$deb" >"$work/lintian" 2>&1 || lint_status=$?
  if [ "$lint_status" -gt 1 ] || grep -E '^[EWIPXO]: ' "$work/lintian" >/dev/null; then
    echo "lintian:"; cat "$work/lintian"; exit 1
  fi
else
  echo "lintian is not installed (scripts/deps --test)"; exit 1
fi

# A real install by dpkg, into a root of our own: the machine's own packages
# are left alone, and runs of this test side by side do not meet.
root="$work/root"
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates" "$root/var/lib/dpkg/triggers"
touch "$root/var/lib/dpkg/status"
dpkg --root="$root" --force-depends --force-script-chrootless --force-not-root -i "$deb" >/dev/null
dpkg --root="$root" -s voxamelo | grep '^Status: install ok installed' >/dev/null
# Its dependencies are ones this machine can satisfy.
if command -v apt-get >/dev/null; then
  apt-get -s -qq install "$deb" >/dev/null 2>&1 || { echo "the package's dependencies cannot be met:"; dpkg-deb -f "$deb" Depends; exit 1; }
fi
prog="$root/usr/games/voxamelo"
share="$root/usr/share"
# The programs carry no folder of the machine that built them, not even in
# the build's own debug information; so builds in different folders give
# the same files.
for program in "$binary" "$build/tools/voxamelo-voc" "$prog" "$root/usr/games/voxamelo-voc"; do
  for folder in "$(realpath "$source")" "$(realpath "$build")"; do
    if strings -a "$program" | grep -F "$folder" >/dev/null; then
      echo "$program names the build machine's $folder"; exit 1
    fi
  done
done

# The installed program speaks with the installed voices: an empty data
# directory, so nothing can come from anywhere else.
data="$work/data"; mkdir "$data"
status=0
(cd "$work" && "$prog" --headless --data-dir "$data" --trace "$work/trace" --keys '<Esc>y') || status=$?
[ "$status" -eq 0 ] || { echo "installed program ended with $status"; cat "$work/trace"; exit 1; }
grep -q 'voice welcome.voc played' "$work/trace" || { echo "welcome not played"; cat "$work/trace"; exit 1; }
grep -q 'voice seeya.voc played' "$work/trace" || { echo "farewell not played"; cat "$work/trace"; exit 1; }
[ -z "$(ls -A "$data")" ] || { echo "the program wrote into its data directory"; ls -A "$data"; exit 1; }

"$root/usr/games/voxamelo-voc" info "$share/games/voxamelo/voices/welcome.voc" >/dev/null
"$prog" --version | grep -i voxamelo >/dev/null

desktop-file-validate "$share/applications/voxamelo.desktop"
desktop-file-validate "$share/applications/voxamelo-studio.desktop"
appstreamcli validate --pedantic --no-net "$share/metainfo/org.voxamelo.numbers.metainfo.xml" >"$work/appstream" ||
  { cat "$work/appstream"; exit 1; }
grep -E '^[EWIP]: ' "$work/appstream" && exit 1
# With screenshots too, once a web folder for the pictures is named; each
# is a README picture of the size it declares.
cmake -DVOX_METAINFO_IN="$source/desktop/org.voxamelo.numbers.metainfo.xml.in" \
  -DVOX_METAINFO_OUT="$work/shots.metainfo.xml" -DVOX_SCREENSHOTS_URL=https://example.org/voxamelo/screens/ \
  -P "$source/cmake/metainfo.cmake"
appstreamcli validate --pedantic --no-net "$work/shots.metainfo.xml" >"$work/appstream" ||
  { cat "$work/appstream"; exit 1; }
grep -E '^[EWIP]: ' "$work/appstream" && exit 1
shots=$(grep -c '<image type="source" width="960" height="720">https://example.org/voxamelo/screens/[a-z-]*\.png</image>' "$work/shots.metainfo.xml")
[ "$shots" -ge 1 ] || { echo "no screenshots in the description"; exit 1; }
for name in $(sed -n 's|.*/screens/\([a-z-]*\)\.png</image>.*|\1|p' "$work/shots.metainfo.xml"); do
  file -b "$source/docs/screens/$name.png" | grep '^PNG image data, 960 x 720,' >/dev/null ||
    { echo "the screenshot $name is not a 960 x 720 README picture"; exit 1; }
done
zcat "$share/doc/voxamelo/changelog.gz" | head -n1 | grep "^voxamelo ($(dpkg-deb -f "$deb" Version)) " >/dev/null
for size in 16 32 48 64 128 256; do
  [ -f "$share/icons/hicolor/${size}x${size}/apps/voxamelo.png" ]
done
zcat "$share/man/man6/voxamelo.6.gz" | grep "^.SH OPTIONS" >/dev/null
zcat "$share/man/man1/voxamelo-voc.1.gz" | grep "^.SH DESCRIPTION" >/dev/null
grep -q "Hershey" "$share/doc/voxamelo/copyright"
echo "package ok"

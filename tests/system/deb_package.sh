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
# Two runs, as two packagers would make it: the same bytes, with no
# SOURCE_DATE_EPOCH given (the dates are the release's), the second under
# a strict umask.
for run in 1 2; do
  [ "$run" = 1 ] && mask=022 || mask=077
  (cd "$work" && umask "$mask" && env -u SOURCE_DATE_EPOCH cpack --config "$build/CPackConfig.cmake" -B "$work/pkg$run" \
     "${maintainer[@]}" >/dev/null)
done
deb=$(ls "$work"/pkg1/voxamelo_*.deb)
cmp "$deb" "$work"/pkg2/voxamelo_*.deb || { echo "two cpack runs made different packages"; exit 1; }
dpkg-deb --info "$deb" | grep 'Package: voxamelo' >/dev/null
release_date=$(sed -n "s/^voxamelo $(dpkg-deb -f "$deb" Version) (\([0-9-]*\))$/\1/p" "$source/NEWS")
[ -n "$release_date" ] || { echo "NEWS has no heading for the package's version"; exit 1; }
if dpkg-deb --fsys-tarfile "$deb" | tar tv --full-time | grep -v " $release_date 00:00:00 " >&2; then
  echo "files above are not dated $release_date, the release's day"; exit 1
fi
# The fonts built into the programs are named with the source packages and
# versions they came from.
for font in /usr/share/consolefonts/Uni2-VGA8.psf.gz /usr/share/hershey-fonts/rowmant.jhf; do
  owner=$(dpkg-query -S "$font" | cut -d: -f1)
  used=$(dpkg-query -W -f='${source:Package} (= ${source:Version})' "$owner")
  dpkg-deb -f "$deb" Built-Using | grep -F "$used" >/dev/null ||
    { echo "Built-Using lacks $used:"; dpkg-deb -f "$deb" Built-Using; exit 1; }
done

# Nothing for lintian to say, pedantic notes included. Only release builds
# are hardened (CMakeLists.txt): a Debug build's package lacks the fortified
# functions (they need optimisation) and BIND_NOW, and lintian's notes on
# those two are expected there.
build_type=$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$build/CMakeCache.txt")
case "$build_type" in
  Release | RelWithDebInfo | MinSizeRel) expected='^$' ;;
  *) expected='^I: voxamelo: hardening-no-(fortify-functions|bindnow) ' ;;
esac
if command -v lintian >/dev/null; then
  # Status 1 is tags found, read below; anything higher, lintian did not run.
  lint_status=0
  lintian --pedantic --display-info --display-experimental \
    "$deb" >"$work/lintian" 2>&1 || lint_status=$?
  if [ "$lint_status" -gt 1 ] || grep -E '^[EWIPXO]: ' "$work/lintian" | grep -Ev "$expected" >/dev/null; then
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
for program in "$binary" "$build/tools/voxamelo-voc" "$prog" "$root/usr/bin/voxamelo-voc"; do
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

"$root/usr/bin/voxamelo-voc" info "$share/games/voxamelo/voices/welcome.voc" >/dev/null
# Each language's pack beside the English one, whole.
for pack in "$source"/voices/*/; do
  code=$(basename "$pack")
  for file in "$pack"*; do
    case "$(basename "$file")" in *.voc|*.esp|*.drv|phrases.tsv|sentences.tsv) ;; *) continue ;; esac
    cmp -s "$file" "$share/games/voxamelo/voices/$code/$(basename "$file")" ||
      { echo "voices/$code/$(basename "$file") is not installed as it is in the source"; exit 1; }
  done
done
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
# The manual pages are dated as the release, in the form man expects.
for page in man6/voxamelo.6 man1/voxamelo-voc.1; do
  zcat "$share/man/$page.gz" | grep "^\.TH [A-Z-]* [16] \"$release_date\" \"voxamelo $(dpkg-deb -f "$deb" Version)\"" >/dev/null ||
    { echo "$page is not dated $release_date:"; zcat "$share/man/$page.gz" | grep '^\.TH'; exit 1; }
done
grep -q "Hershey" "$share/doc/voxamelo/copyright"
grep -q "^Source: ." "$share/doc/voxamelo/copyright"
# The README the screens point to, whole.
zcat "$share/doc/voxamelo/README.md.gz" | cmp - "$source/README.md" ||
  { echo "the package's README is not the source's README.md"; exit 1; }

# The project's addresses, once given, reach the package, the software
# centres and the copyright file (a configure-only build of this source).
cmake -S "$source" -B "$work/urls" -G Ninja -DVOX_TESTS=OFF -DVOX_BENCH=OFF \
  -DVOX_HOMEPAGE=https://example.org/voxamelo -DVOX_VCS_URL=https://example.org/git/voxamelo >/dev/null
grep '^set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://example.org/voxamelo")' "$work/urls/CPackConfig.cmake" >/dev/null ||
  { echo "VOX_HOMEPAGE is not the package's Homepage"; exit 1; }
for url in '<url type="homepage">https://example.org/voxamelo</url>' \
           '<url type="vcs-browser">https://example.org/git/voxamelo</url>'; do
  grep -F "$url" "$work/urls/desktop/org.voxamelo.numbers.metainfo.xml" >/dev/null || { echo "no $url"; exit 1; }
done
appstreamcli validate --pedantic --no-net "$work/urls/desktop/org.voxamelo.numbers.metainfo.xml" >"$work/appstream" ||
  { cat "$work/appstream"; exit 1; }
grep -A1 '^Source: https://example.org/voxamelo$' "$work/urls/desktop/copyright" | grep '^ https://example.org/git/voxamelo$' >/dev/null ||
  { echo "the copyright's Source does not name both addresses:"; grep -A1 '^Source' "$work/urls/desktop/copyright"; exit 1; }

# The release tarball: the source tree, nothing built, the scripts runnable.
(cd "$work" && cpack --config "$build/CPackSourceConfig.cmake" -B "$work/src" >/dev/null)
tarball="$work/src/voxamelo-$(dpkg-deb -f "$deb" Version).tar.gz"
tar tvzf "$tarball" >"$work/tarball"
grep -E ' voxamelo-[0-9.]+/(build|\.git)(/|$)' "$work/tarball" && { echo "the tarball holds a build or .git"; exit 1; }
grep -E '^-rwxr-xr-x .* voxamelo-[0-9.]+/scripts/deps$' "$work/tarball" >/dev/null &&
  grep -E ' voxamelo-[0-9.]+/README.md$' "$work/tarball" >/dev/null && grep -E ' voxamelo-[0-9.]+/CMakeLists.txt$' "$work/tarball" >/dev/null ||
  { echo "the tarball lacks README.md, CMakeLists.txt or a runnable scripts/deps"; exit 1; }
echo "package ok"

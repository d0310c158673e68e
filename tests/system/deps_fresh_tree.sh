#!/usr/bin/env bash
# scripts/deps in a tree as fresh as a clone (no build folder), with apt-get,
# dpkg-query, id and sudo replaced by stand-ins: as root and as a user with
# sudo it installs what is missing with one line a step on the terminal and
# apt-get's chatter in the log; root in a tree that is someone else's leaves
# nothing there; a user without sudo is told a command for root that leaves
# the tree theirs; a failing step shows the end of the log, saying so when
# the package mirror cannot be reached (as the real apt-get says it) and
# when a package is not to be had; with everything present it is silent.
# And scripts/run in a tree whose build/ root left says whose it is.
set -euo pipefail
source=$2

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The tree a clone would give: the files git knows, as they stand, nothing built.
tree="$work/tree"
mkdir -p "$tree"
if command -v git >/dev/null && git -C "$source" rev-parse >/dev/null 2>&1; then
  (cd "$source" && git ls-files -z | xargs -0 cp --parents -p -t "$tree" 2>/dev/null) || true
else
  cp -rp "$source/scripts" "$tree/"
fi
[ -x "$tree/scripts/deps" ] || { echo "scripts/deps is not executable in a fresh tree"; exit 1; }

# Stand-ins. Only these and the few real tools linked below are on PATH, so
# a machine's own sudo stays out of reach.
bin="$work/bin"
mkdir -p "$bin"
for tool in bash env grep sed tail mkdir dirname cat head tr rm stat mktemp; do
  ln -s "$(command -v "$tool")" "$bin/$tool"
done
calls="$work/calls"
cat >"$bin/dpkg-query" <<'EOF'
#!/usr/bin/env bash
# Every package missing, unless STUB_ALL_PRESENT.
[ -n "${STUB_ALL_PRESENT:-}" ] && { printf 'install ok installed'; exit 0; }
echo "dpkg-query: no packages found matching ${*: -1}" >&2; exit 1
EOF
cat >"$bin/id" <<'EOF'
#!/usr/bin/env bash
[ "$1" = -u ] && echo "$STUB_UID"
[ "$1" = -un ] && echo "${STUB_USER:-}"
EOF
cat >"$bin/apt-get" <<'EOF'
#!/usr/bin/env bash
echo "apt-get uid=$STUB_UID frontend=${DEBIAN_FRONTEND:-} $*" >>"$STUB_CALLS"
for a in "$@"; do [ "$a" = update ] || [ "$a" = install ] && step=$a; done
if [ "$step" = update ] && [ -n "${STUB_MIRROR_DOWN:-}" ]; then
  # The real apt-get, with lists of its own, from a mirror on a closed port.
  if [ -x /usr/bin/apt-get ]; then
    PATH=/usr/sbin:/usr/bin:/sbin:/bin exec /usr/bin/apt-get -q -y -o Dir::State::Lists="$STUB_APT/lists" \
      -o Dir::Cache="$STUB_APT/cache" -o Dir::Etc::SourceList="$STUB_APT/sources.list" \
      -o Dir::Etc::SourceParts="$STUB_APT/parts" -o Debug::NoLocking=1 -o Acquire::Retries=0 \
      -o APT::Sandbox::User=root update
  fi
  echo "Err:1 http://127.0.0.1:9/debian bookworm InRelease"
  echo "  Could not connect to 127.0.0.1:9 (127.0.0.1). - connect (111: Connection refused)"
  echo "W: Failed to fetch http://127.0.0.1:9/debian/dists/bookworm/InRelease  Could not connect to 127.0.0.1:9 (127.0.0.1). - connect (111: Connection refused)" >&2
  echo "W: Some index files failed to download. They have been ignored, or old ones used instead." >&2
  exit 0
fi
if [ "$step" = update ] && [ -n "${STUB_NO_DNS:-}" ]; then
  echo "Err:1 http://deb.debian.org/debian bookworm InRelease"
  echo "  Temporary failure resolving 'deb.debian.org'"
  echo "E: Failed to fetch http://deb.debian.org/debian/dists/bookworm/InRelease  Temporary failure resolving 'deb.debian.org'" >&2
  exit 100
fi
if [ "$step" = install ] && [ -n "${STUB_UNKNOWN:-}" ]; then
  echo "Reading package lists..."
  echo "E: Unable to locate package $STUB_UNKNOWN" >&2
  exit 100
fi
# As chatty as the real one.
for i in $(seq 1 400); do
  echo "Selecting previously unselected package pkg$i."
  echo "Unpacking pkg$i (1.0) ..."
  echo "debconf: unable to initialize frontend: Dialog" >&2
done
[ "$step" = install ] && exit "${STUB_INSTALL_STATUS:-0}"
exit 0
EOF
ln -s "$(command -v seq)" "$bin/seq"
sudo_stub=$(cat <<'EOF'
#!/usr/bin/env bash
echo "sudo $*" >>"$STUB_CALLS"
[ "$1" = -v ] && exit "${STUB_SUDO_DENIED:-0}"
STUB_UID=0 exec "$@"
EOF
)
chmod +x "$bin"/*

fail() { echo "$scenario: $*"; echo "-- output:"; cat "$work/out"; echo "-- calls:"; cat "$calls" 2>/dev/null; exit 1; }

# run SCENARIO UID [ARGS...]: scripts/deps --test in the fresh tree; sets status.
run() {
  scenario=$1 uid=$2; shift 2
  : >"$calls"
  status=0
  (cd "$tree" && env -i PATH="$bin" HOME="$work" STUB_UID="$uid" STUB_CALLS="$calls" "$@" \
     scripts/deps --test) >"$work/out" 2>&1 || status=$?
}

# A quiet install: a few lines, none of apt-get's, and every missing
# package asked for without prompts or recommends.
check_quiet_install() {
  [ "$status" -eq 0 ] || fail "ended with $status"
  lines=$(wc -l <"$work/out")
  [ "$lines" -le 6 ] || fail "$lines lines on the terminal"
  ! grep -E 'Selecting|Unpacking|debconf' "$work/out" >/dev/null || fail "apt-get's output reached the terminal"
  grep 'apt-get uid=0 frontend=noninteractive -q -y update' "$calls" >/dev/null || fail "no package list update as root"
  grep 'apt-get uid=0 frontend=noninteractive -q -y install --no-install-recommends build-essential .* lintian .*' "$calls" >/dev/null ||
    fail "the install was not run as root, non-interactively, with every package"
  [ -s "$tree/build/deps.log" ] && grep 'Unpacking pkg400' "$tree/build/deps.log" >/dev/null ||
    fail "apt-get's output is not in build/deps.log"
}

run "as root" 0
check_quiet_install
! grep '^sudo' "$calls" >/dev/null || fail "used sudo as root"

rm -rf "$tree/build"
echo "$sudo_stub" >"$bin/sudo"; chmod +x "$bin/sudo"
run "as a user with sudo" 1000
check_quiet_install
grep '^sudo -v' "$calls" >/dev/null || fail "sudo's password was not asked for before the steps"

# The advice to one who cannot become root: apt-get for whoever has the
# root password, never this script as root in the tree (its build/ would be
# root's, and the user's own builds could not write there).
check_advice() {
  [ "$status" -eq 1 ] || fail "ended with $status (127 is a missing command)"
  ! grep -i 'command not found' "$work/out" >/dev/null || fail "a missing command reached the terminal"
  grep -F "  su -c 'apt-get update && apt-get install -y --no-install-recommends build-essential " "$work/out" |
    grep -F ' lintian ' >/dev/null || fail "does not give the command for root with every package"
  ! grep -E -i 'run (this|the) script as root|su -\)|as root.*scripts/deps' "$work/out" >/dev/null ||
    fail "sends the user to run scripts/deps as root"
  ! grep '^apt-get' "$calls" >/dev/null || fail "ran apt-get anyway"
  [ ! -e "$tree/build" ] || fail "made a build folder"
}
rm -rf "$tree/build"
run "as a user whom sudo refuses" 1000 STUB_SUDO_DENIED=1
check_advice

rm "$bin/sudo"
run "as a user without sudo" 1000
check_advice

# Root (su without -, or sudo scripts/deps) in a tree that is another
# user's: nothing of root's in the tree, the log in a folder of its own.
if [ "$(id -u)" -eq 0 ]; then
  chown -R 65534:65534 "$tree"
  mkdir -p "$work/tmp"
  run "as root in another user's tree" 0 TMPDIR="$work/tmp"
  [ "$status" -eq 0 ] || fail "ended with $status"
  [ ! -e "$tree/build" ] || fail "made a build folder in the user's tree: $(ls -ld "$tree/build")"
  log=$(sed -n "s|^scripts/deps: apt-get's messages go to \($work/tmp/voxamelo-deps\.[^/]*/deps\.log\)$|\1|p" "$work/out")
  [ -n "$log" ] && grep 'Unpacking pkg400' "$log" >/dev/null || fail "apt-get's output is not in a log of root's own"
  chown -R 0:0 "$tree"
fi

run "a failing install" 0 STUB_INSTALL_STATUS=100
[ "$status" -eq 100 ] || fail "ended with $status, not apt-get's 100"
grep 'failed (status 100)' "$work/out" >/dev/null && grep '  Unpacking pkg400' "$work/out" >/dev/null ||
  fail "the failure and the end of the log are not shown"
! grep -i 'mirror\|network' "$work/out" >/dev/null || fail "blamed the network"

# The mirror out of reach: the real apt-get's update goes on with the lists
# there are (a new machine has none), and the install cannot find the
# packages.
apt_dir="$work/apt"
mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/parts"
echo "deb http://127.0.0.1:9/debian bookworm main" >"$apt_dir/sources.list"
run "an unreachable mirror" 0 STUB_MIRROR_DOWN=1 STUB_APT="$apt_dir" STUB_UNKNOWN=libsdl2-dev
[ "$status" -eq 100 ] || fail "ended with $status, not apt-get's 100"
grep 'failed (status 100): the package mirror cannot be reached (Could not connect to 127.0.0.1:9' "$work/out" >/dev/null &&
  grep 'Is the network down?' "$work/out" >/dev/null || fail "does not say that the mirror cannot be reached"
grep 'apt-get uid=0 .* install ' "$calls" >/dev/null || fail "did not try the install with the lists there are"

run "no name server" 0 STUB_NO_DNS=1
[ "$status" -eq 100 ] || fail "ended with $status, not apt-get's 100"
grep "the package mirror cannot be reached (Temporary failure resolving 'deb.debian.org')" "$work/out" >/dev/null ||
  fail "does not say that the mirror cannot be reached"
! grep 'apt-get uid=0 .* install ' "$calls" >/dev/null || fail "tried the install after the update failed"

run "a package the lists do not have" 0 STUB_UNKNOWN=festvox-us-slt-hts
[ "$status" -eq 100 ] || fail "ended with $status, not apt-get's 100"
grep 'failed (status 100): this system.s package lists, just updated, have no festvox-us-slt-hts\.' "$work/out" >/dev/null ||
  fail "does not name the package the lists lack"
! grep -i 'mirror cannot\|network' "$work/out" >/dev/null || fail "blamed the network"

run "everything present" 0 STUB_ALL_PRESENT=1
[ "$status" -eq 0 ] && [ ! -s "$work/out" ] && [ ! -s "$calls" ] || fail "not silent, or installed anyway"

# A build/ that a run as root left in a user's tree: scripts/run says whose
# it is and how to have it back, instead of mkdir's "Permission denied".
if [ "$(id -u)" -eq 0 ] && command -v setpriv >/dev/null; then
  scenario="a build folder root left"
  chown -R 65534:65534 "$tree"
  mkdir -p "$tree/build"
  chown 0:0 "$tree/build"
  chmod 755 "$work" "$bin"
  status=0
  (cd "$tree" && setpriv --reuid=65534 --regid=65534 --clear-groups env -i PATH="$bin" HOME="$work" \
     STUB_UID=65534 STUB_USER=nobody STUB_ALL_PRESENT=1 STUB_CALLS=/dev/null scripts/run) >"$work/out" 2>&1 || status=$?
  [ "$status" -eq 1 ] || fail "ended with $status"
  grep -F "is root's, not yours" "$work/out" >/dev/null &&
    grep -F "su -c 'chown -R nobody: $tree/build'" "$work/out" >/dev/null || fail "does not say whose build/ is and what to do"
  ! grep 'Permission denied' "$work/out" >/dev/null || fail "mkdir's error reached the terminal"
fi
echo "deps ok"

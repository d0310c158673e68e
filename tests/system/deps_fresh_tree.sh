#!/usr/bin/env bash
# scripts/deps in a tree as fresh as a clone (no build folder), with apt-get,
# dpkg-query, id and sudo replaced by stand-ins: as root and as a user with
# sudo it installs what is missing with one line a step on the terminal and
# apt-get's chatter in the log; a user without sudo is told what to do; a
# failing step shows the end of the log; with everything present it is
# silent.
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
for tool in bash env grep sed tail mkdir dirname cat; do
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
EOF
cat >"$bin/apt-get" <<'EOF'
#!/usr/bin/env bash
echo "apt-get uid=$STUB_UID frontend=${DEBIAN_FRONTEND:-} $*" >>"$STUB_CALLS"
# As chatty as the real one.
for i in $(seq 1 400); do
  echo "Selecting previously unselected package pkg$i."
  echo "Unpacking pkg$i (1.0) ..."
  echo "debconf: unable to initialize frontend: Dialog" >&2
done
for a in "$@"; do [ "$a" = install ] && exit "${STUB_INSTALL_STATUS:-0}"; done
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

run "as a user whom sudo refuses" 1000 STUB_SUDO_DENIED=1
[ "$status" -eq 1 ] || fail "ended with $status"
grep 'apt-get install build-essential' "$work/out" >/dev/null && grep 'as root' "$work/out" >/dev/null ||
  fail "does not say what to run as root"
! grep '^apt-get' "$calls" >/dev/null || fail "ran apt-get anyway"

rm "$bin/sudo"
run "as a user without sudo" 1000
[ "$status" -eq 1 ] || fail "ended with $status (127 is a missing command)"
! grep -i 'command not found' "$work/out" >/dev/null || fail "a missing command reached the terminal"
grep 'apt-get install build-essential .*lintian' "$work/out" >/dev/null || fail "does not list the packages to install"
! grep '^apt-get' "$calls" >/dev/null || fail "ran apt-get anyway"

run "a failing install" 0 STUB_INSTALL_STATUS=100
[ "$status" -eq 100 ] || fail "ended with $status, not apt-get's 100"
grep 'failed (status 100)' "$work/out" >/dev/null && grep '  Unpacking pkg400' "$work/out" >/dev/null ||
  fail "the failure and the end of the log are not shown"

run "everything present" 0 STUB_ALL_PRESENT=1
[ "$status" -eq 0 ] && [ ! -s "$work/out" ] && [ ! -s "$calls" ] || fail "not silent, or installed anyway"
echo "deps ok"

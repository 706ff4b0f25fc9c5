#!/usr/bin/env bash
# The Debian package as a player on a fresh Debian machine meets it: installed by apt-get into a
# new root of the host's Debian release (mmdebstrap, from Debian's archive), where nothing of the
# build is, then played and removed there (in_fresh_root.sh). It shows that the dependencies
# cpack found are enough and that apt-get remove leaves nothing behind.
# Making a root needs root, as CI is; elsewhere the test is skipped (exit code 77) unless CI=true.
# Usage: fresh_root_test.sh BUILD_DIR
set -euo pipefail
build=$1
here=$(cd "$(dirname "$0")" && pwd)
source "$here/packaging_support.sh"

if [[ $(id -u) != 0 ]]; then
  [[ ${CI:-} == true ]] && fail "a fresh root can only be made as root"
  echo "skipped: a fresh root can only be made as root"
  exit 77
fi
release=$(. /etc/os-release && echo "$VERSION_CODENAME")
[[ -n $release ]] || fail "no VERSION_CODENAME in /etc/os-release"

make_package "$build"
cp "$deb" "$work/zirkopan.deb"
cp "$here/in_fresh_root.sh" "$work/in_fresh_root.sh"
# The root is made in a temporary folder and thrown away (the output /dev/null).
mmdebstrap --variant=apt --quiet \
  --customize-hook="copy-in $work/zirkopan.deb $work/in_fresh_root.sh /tmp" \
  --customize-hook='chroot "$1" bash /tmp/in_fresh_root.sh' \
  "$release" /dev/null >"$work/mmdebstrap.log" 2>&1 ||
  fail "in a fresh $release root: $(tail -n 30 "$work/mmdebstrap.log")"
grep -q '^fresh root: ok$' "$work/mmdebstrap.log" || fail "the fresh root's checks did not run"
echo "debian package in a fresh $release root: installed, played in both languages, removed: ok"

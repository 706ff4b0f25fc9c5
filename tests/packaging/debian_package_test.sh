#!/usr/bin/env bash
# The Debian package as cpack makes it: accepted by lintian, in section games with the
# dependencies found from the program's and the window module's libraries (SDL's only through the
# module), holding the installed files (the module in /usr/lib/games/zirkopan, the program in
# Debian's /usr/games with bin/zirkopan linked to it, the manual compressed, Debian's copyright
# and changelog added), made for /usr whatever prefix the build was configured with, and a game
# that starts from another folder once unpacked.
# Usage: debian_package_test.sh BUILD_DIR CONFIGURED_PREFIX
set -euo pipefail
build=$1
configured_prefix=$2
here=$(cd "$(dirname "$0")" && pwd)
source "$here/packaging_support.sh"

make_package "$build"

# /usr/bin/zirkopan is kept as a link so that the command is on root's PATH too, which lacks
# /usr/games, and LICENSE is shipped beside Debian's copyright as the game's own document; lintian
# speaks of these and of nothing else, the hardening of the program included.
lintian --display-info --fail-on error,warning,info \
  --suppress-tags package-section-games-but-has-usr-bin,extra-license-file "$deb" \
  >"$work/lintian" 2>&1 || fail "lintian: $(cat "$work/lintian")"

[[ $(dpkg-deb -f "$deb" Section) == games ]] || fail "section $(dpkg-deb -f "$deb" Section)"
depends=$(dpkg-deb -f "$deb" Depends)
for library in libc6 libsdl2-2.0-0 libpng16-16; do
  [[ $depends == *"$library "* ]] || fail "no $library in Depends: $depends"
done

dpkg-deb -x "$deb" "$work/root"
expected=$(sed -e 's|^bin/zirkopan$|games/zirkopan|' -e 's|^share/man/man6/zirkopan.6$|&.gz|' \
  -e 's|^lib/zirkopan/|lib/games/zirkopan/|' \
  "$here/installed_files.txt"; printf '%s\n' share/doc/zirkopan/changelog.gz share/doc/zirkopan/copyright)
diff <(cd "$work/root/usr" && find . -type f | sed 's|^\./||' | sort) <(sort <<<"$expected") ||
  fail "the packaged files differ from the installed ones"
[[ $(readlink "$work/root/usr/bin/zirkopan") == ../games/zirkopan ]] || fail "bin/zirkopan link"

# The package installs in /usr: its manual and its program name /usr's folder of the lexicons, and
# neither the configured prefix nor /usr/local, the default one. The program's bytes are read as
# they are, since a compiler may store a string in pieces that strings(1) shows run together.
manual=$(zcat "$work/root/usr/share/man/man6/zirkopan.6.gz")
grep -qF '/usr/share/zirkopan' <<<"$manual" || fail "the packaged manual does not name /usr/share/zirkopan"
for prefix in /usr/local "$configured_prefix"; do
  [[ $prefix == /usr ]] && continue
  ! grep -qF "$prefix/" <<<"$manual" || fail "the packaged manual names $prefix: $(grep -F "$prefix/" <<<"$manual")"
  ! grep -qaF "$prefix/" "$work/root/usr/games/zirkopan" || fail "the packaged program names $prefix"
done

! readelf -d "$work/root/usr/games/zirkopan" | grep -qiE 'NEEDED.*(SDL|X11)' ||
  fail "the packaged program links SDL or Xlib itself: $(readelf -d "$work/root/usr/games/zirkopan")"

mkdir "$work/elsewhere"
expect_board "$work/root/usr/bin/zirkopan" "$work/elsewhere" 2 "unpacked package"
echo "debian package: lintian, section, dependencies, files and a start: ok"

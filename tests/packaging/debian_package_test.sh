#!/usr/bin/env bash
# The Debian package as cpack makes it: accepted by lintian, in section games with the
# dependencies found from the program's libraries, holding the installed files (the program in
# Debian's /usr/games with bin/zirkopan linked to it, the manual compressed, Debian's copyright
# and changelog added), and a game that starts from another folder once unpacked.
# Usage: debian_package_test.sh BUILD_DIR
set -euo pipefail
build=$1
here=$(cd "$(dirname "$0")" && pwd)
source "$here/packaging_support.sh"

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/cpack" >"$work/cpack.log" 2>&1 ||
  fail "cpack: $(cat "$work/cpack.log")"
debs=("$work"/cpack/zirkopan_*.deb)
[[ ${#debs[@]} == 1 && -f ${debs[0]} ]] || fail "cpack made ${debs[*]}"
deb=${debs[0]}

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
  "$here/installed_files.txt"; printf '%s\n' share/doc/zirkopan/changelog.gz share/doc/zirkopan/copyright)
diff <(cd "$work/root/usr" && find . -type f | sed 's|^\./||' | sort) <(sort <<<"$expected") ||
  fail "the packaged files differ from the installed ones"
[[ $(readlink "$work/root/usr/bin/zirkopan") == ../games/zirkopan ]] || fail "bin/zirkopan link"

mkdir "$work/elsewhere"
expect_board "$work/root/usr/bin/zirkopan" "$work/elsewhere" 2 "unpacked package"
echo "debian package: lintian, section, dependencies, files and a start: ok"

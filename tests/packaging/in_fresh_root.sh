#!/usr/bin/env bash
# Run inside a fresh Debian root by fresh_root_test.sh, with the package in /tmp: installs it with
# apt-get, plays both languages headless from a home folder up to the board, opens the window's
# module with SDL under it (the display alone is missing there), and removes it.
set -euo pipefail
export DEBIAN_FRONTEND=noninteractive

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

apt-get install -y -q /tmp/zirkopan.deb >/tmp/apt.log 2>&1 || fail "apt-get install: $(cat /tmp/apt.log)"
[[ -x /usr/games/zirkopan && $(command -v zirkopan) == /usr/bin/zirkopan ]] ||
  fail "zirkopan is not on the PATH as /usr/bin/zirkopan"

mkdir -p /home/player
cd /home/player
for language in 1 2; do
  printf '@0 <SPACE>%sNN<SPACE>\n' "$language" >keys
  code=0
  zirkopan --headless --keys keys --text end:end.txt --max-time 15000 2>errors || code=$?
  [[ $code == 124 && $(cat end.txt) == "graphics mode" ]] ||
    fail "language $language: exit code $code, screen '$(head -c 40 end.txt)', $(cat errors)"
done

# Every library under the window's module came with the package's dependencies: the window gets as
# far as looking for a display.
code=0
env -u WAYLAND_DISPLAY DISPLAY=/nonexistent/zirkopan-test:0 zirkopan </dev/null 2>errors || code=$?
[[ $code == 2 && $(cat errors) == *"no display for the window"* && $(cat errors) != *module* ]] ||
  fail "the window in a fresh root: exit code $code, $(cat errors)"

apt-get remove -y -q zirkopan >/tmp/apt.log 2>&1 || fail "apt-get remove: $(cat /tmp/apt.log)"
left=$(find /usr /etc /var/lib/dpkg/info -name '*zirkopan*' -o -name '*Zirkopan*')
[[ -z $left ]] || fail "apt-get remove left $left"
echo "fresh root: ok"

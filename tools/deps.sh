#!/usr/bin/env bash
# Installs the Debian packages Zirkopan needs to build and play (with "web", to build the page;
# with "test", to test, the page in headless Chromium too; with "bench", the peers the start-up
# figures are measured against, which no test needs).
# Idempotent: packages already installed are not fetched again.
set -euo pipefail

packages=(build-essential cmake pkg-config libsdl2-dev libx11-dev libpng-dev zlib1g-dev console-data)
if [[ "${1:-}" == "test" ]]; then
  packages+=(libgtest-dev googletest libbenchmark-dev xvfb xauth xdotool clang-14 clang-format-14
             libclang-rt-14-dev python3 tmux libsixel-bin
             openbox  # a window manager, for the window tests that minimise it or move the focus
             libxfixes-dev  # the window tests read the mouse cursor's image
             libxdamage-dev  # the start-up bench, built with the tests, sees the first frame drawn
             speech-dispatcher  # the window's --speak is tested against a server of the test's own
             lintian desktop-file-utils appstream mandoc file mmdebstrap  # the packaging checks
             emscripten chromium chromium-driver python3-selenium)  # the page and its tests
  # npm installs axe-core for the page's tests; a Node.js from elsewhere may have brought its own.
  command -v npm >/dev/null || packages+=(npm)
fi
if [[ "${1:-}" == "web" ]]; then
  packages+=(emscripten)
fi
if [[ "${1:-}" == "bench" ]]; then
  packages+=(libbenchmark-dev xvfb libxext-dev libxdamage-dev time dosbox bsdgames)
fi

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
    missing+=("$package")
done
if ((${#missing[@]} == 0)); then
  exit 0
fi

sudo=()
if [[ $(id -u) -ne 0 ]]; then
  sudo=(sudo)
fi
echo "Installing: ${missing[*]}"
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"

#!/usr/bin/env bash
# Builds the game without the window host (-DZIRKOPAN_WINDOW=OFF) into BUILD_DIR and runs its tests,
# then shows that SDL played no part: pkg-config (SDL's only way in) sees no packages at all, the
# CMake cache names no SDL, no compile command has an SDL include path, and the program links none.
# Usage: tools/checks/check_without_window.sh BUILD_DIR [JOBS]
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:?usage: check_without_window.sh BUILD_DIR [JOBS]}
jobs=${2:-$(nproc)}

# Unoptimised and without debug information: this build only has to exist and pass, quickly.
empty_pkg_dir=$(mktemp -d)
trap 'rmdir "$empty_pkg_dir"' EXIT
PKG_CONFIG_LIBDIR=$empty_pkg_dir PKG_CONFIG_PATH='' \
  cmake -S . -B "$build" -DZIRKOPAN_WINDOW=OFF -DZIRKOPAN_WERROR=ON \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O0 -g0" \
  -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null
cmake --build "$build" -j"$jobs"

status=0
if grep -i '^[^/#]*sdl' "$build/CMakeCache.txt"; then
  echo "the build without the window found SDL (CMake cache entries above)" >&2
  status=1
fi
if grep -i 'sdl' "$build/compile_commands.json"; then
  echo "the build without the window compiles with SDL's headers (above)" >&2
  status=1
fi
if readelf -d "$build/src/app/zirkopan" | grep -i 'NEEDED.*sdl'; then
  echo "the program built without the window links SDL" >&2
  status=1
fi
if ((status != 0)); then
  exit $status
fi
ctest --test-dir "$build" --output-on-failure -j"$jobs"

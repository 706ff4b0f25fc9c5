#!/usr/bin/env bash
# From a fresh clone to playing: installs what the build needs, builds, and starts the game in a
# window with the shipped lexicons.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DZIRKOPAN_TESTS=OFF >/dev/null
cmake --build build -j"$(nproc)"
exec ./build/src/app/zirkopan --data-dir data "$@"

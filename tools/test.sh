#!/usr/bin/env bash
# From a fresh clone to passing tests: installs what the tests need, builds with warnings as
# errors, and runs every test through ctest (the window tests start their own Xvfb).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh test
jobs=$(nproc)
cmake -S . -B build-test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZIRKOPAN_WERROR=ON >/dev/null
cmake --build build-test -j"$jobs"
ctest --test-dir build-test --output-on-failure -j"$jobs"

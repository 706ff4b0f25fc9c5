#!/usr/bin/env bash
# From a fresh clone to the page: installs what the build needs, builds the page with Debian's
# emscripten into build-web/page (a folder any static web host can serve), and serves it on
# http://localhost:8000 until Ctrl-C. "--build-only" stops after the build.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh web
emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-web -j"$(nproc)"
if [[ "${1:-}" == "--build-only" ]]; then
  exit 0
fi
echo "Zirkopan: http://localhost:8000/"
exec python3 -m http.server 8000 --bind 127.0.0.1 --directory build-web/page

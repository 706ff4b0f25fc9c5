#!/usr/bin/env bash
# The start-up figures beside their peers, as docs/performance.md gives them: the window against
# DOSBox 0.74, --version against dosbox -version, the headless flight, the terminal against
# bsdgames' hangman; each pair of starts alternated, the measured programs on one core and the
# display (its own Xvfb at 1024x768, no window manager) and the probe on another. Needs the bench
# build and the peers (tools/deps.sh bench):
#   cmake -S . -B build-bench -DZIRKOPAN_BENCH=ON -DZIRKOPAN_TESTS=OFF -DCMAKE_BUILD_TYPE=Release
#   cmake --build build-bench -j4 --target zirkopan startup_peers
#   bench/startup_peers.sh [BINARY] [PAIRS] [PROGRAM_CORE] [DISPLAY_CORE] [--only KIND]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
binary=$(realpath "${1:-$here/build-bench/src/app/zirkopan}")
pairs=${2:-15}
program_core=${3:-2}
display_core=${4:-3}
shift $(($# > 4 ? 4 : $#)) || true
probe=${PROBE:-$here/build-bench/bench/startup_peers}
for peer in dosbox /usr/games/hangman; do
  command -v "$peer" >/dev/null || { echo "no $peer: run tools/deps.sh bench" >&2; exit 2; }
done

source "$here/bench/start_xvfb.sh"
trap 'kill "$xvfb" 2>/dev/null || true' EXIT
taskset -p -c "$display_core" "$xvfb" >/dev/null
DISPLAY=$display taskset -c "$display_core" "$probe" "$binary" "$here/data" --pairs "$pairs" \
  --cpu "$program_core" "$@"

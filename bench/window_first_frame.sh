#!/bin/bash
# Time from starting the window program to its first frame, with a sound device that opens at
# once (SDL's dummy and disk drivers) and with none (SDL looks for PulseAudio, PipeWire, ALSA... and
# finds nothing, as on a machine without sound). Starts its own Xvfb; needs the bench build:
#   cmake -S . -B build-bench -DZIRKOPAN_BENCH=ON -DZIRKOPAN_TESTS=OFF -DCMAKE_BUILD_TYPE=Release
#   cmake --build build-bench --target zirkopan window_first_frame
#   bench/window_first_frame.sh [BINARY] [RUNS] [extra zirkopan options...]
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
binary=$(realpath "${1:-build-bench/src/app/zirkopan}")
runs=${2:-25}
shift $(($# > 2 ? 2 : $#)) || true
probe=${PROBE:-$here/build-bench/bench/window_first_frame}
data_dir=${ZIRKOPAN_DATA:-$here/data}

source "$here/bench/start_xvfb.sh"
# A new empty folder for the window's settings: none a player kept changes what is measured.
config=$(mktemp -d)
trap 'kill "$xvfb" 2>/dev/null || true; rm -rf "$config"' EXIT

for driver in dummy disk none; do
  echo "== SDL_AUDIODRIVER=${driver/none/(unset), no sound device}"
  settings=(env -u SDL_AUDIODRIVER DISPLAY="$display" SDL_DISKAUDIOFILE=/dev/null
            XDG_CONFIG_HOME="$config")
  [[ $driver != none ]] && settings+=(SDL_AUDIODRIVER="$driver")
  "${settings[@]}" "$probe" "$binary" "$runs" --data-dir "$data_dir" "$@"
done

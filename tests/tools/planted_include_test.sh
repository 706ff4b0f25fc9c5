#!/usr/bin/env bash
# The layer check fails on every arrow that must never be, read from what the compiler really
# included: in a scratch copy of the tree, each row below plants one include in one file, the files
# that read it are compiled alone, and the check must name the file and the header it reached.
# (A game file that includes all of SDL does not even compile: SDL's own headers use names that
# game code may not; SDL's version header does, and the check still catches it.)
set -euo pipefail
cd "$(dirname "$0")/../.."
source tests/tools/scratch_build.sh
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
scratch_build "$scratch"

check() { python3 tools/checks/check_layers.py "$scratch/build" "$scratch/src" 2>&1; }
compile() {
  if ! scratch_compile "$scratch" "$1" >"$scratch/compile.log"; then
    echo "FAIL: $1 does not compile:" >&2
    cat "$scratch/compile.log" >&2
    exit 1
  fi
}

# One file of each layer, as they are: the check passes on them.
for file in src/game/tone.cpp src/pc/pc_keys.cpp src/hosts/headless/idle_watch.cpp \
  src/hosts/common/wall_pacer.cpp src/app/lexicon_folders.cpp; do
  compile "$file"
done
status=0
if ! output=$(check); then
  echo "FAIL: the check fails on files as they are:" >&2
  echo "$output" >&2
  status=1
fi

# planted in | the include | the file compiled | what the check must say
planted=(
  'src/game/english.cpp|#include "hosts/headless/headless.h"|src/game/english.cpp|src/game/english.cpp includes src/hosts/headless/headless.h'
  'src/sound/tunes.cpp|#include <SDL2/SDL_version.h>|src/sound/tunes.cpp|src/sound/tunes.cpp includes /usr/include/SDL2/SDL_version.h'
  'src/hosts/common/frame.cpp|#include <SDL2/SDL.h>|src/hosts/common/frame.cpp|src/hosts/common/frame.cpp includes /usr/include/SDL2/SDL.h'
  'src/textscreen/detect.cpp|#include "app/options.h"|src/textscreen/detect.cpp|src/textscreen/detect.cpp includes src/app/options.h'
  'src/pc/crt.cpp|#include "game/state.h"|src/pc/crt.cpp|src/pc/crt.cpp includes src/game/state.h'
  'src/pc/graph.h|#include "sound/tunes.h"|src/pc/graph.cpp|src/pc/graph.cpp includes src/sound/tunes.h'
  'src/pc/machine.cpp|#include "hosts/common/frame.h"|src/pc/machine.cpp|src/pc/machine.cpp includes src/hosts/common/frame.h'
  'src/hosts/common/key_script.cpp|#include "presentation/route_map.h"|src/hosts/common/key_script.cpp|src/hosts/common/key_script.cpp includes src/presentation/route_map.h'
  'src/hosts/terminal/terminal_keys.cpp|#include "hosts/headless/headless.h"|src/hosts/terminal/terminal_keys.cpp|src/hosts/terminal/terminal_keys.cpp includes src/hosts/headless/headless.h'
  'src/hosts/headless/idle_watch.cpp|#include <SDL2/SDL_version.h>|src/hosts/headless/idle_watch.cpp|src/hosts/headless/idle_watch.cpp includes /usr/include/SDL2/SDL_version.h'
  'src/hosts/common/wall_pacer.cpp|#include "hosts/headless/idle_watch.h"|src/hosts/common/wall_pacer.cpp|src/hosts/common/wall_pacer.cpp includes src/hosts/headless/idle_watch.h'
)
for row in "${planted[@]}"; do
  IFS='|' read -r file include compiled want <<<"$row"
  if [[ $include == *SDL2* && ! -e /usr/include/SDL2/SDL.h ]]; then
    echo "no SDL headers here: the row planting $include is left out"
    continue
  fi
  scratch_plant "$scratch" "$file" "$include"
  compile "$compiled"
  if output=$(check); then
    echo "FAIL: the check passes with $include planted in $file" >&2
    status=1
  elif ! grep -qF "$want" <<<"$output"; then
    echo "FAIL: with $include planted in $file the check does not say '$want' but:" >&2
    echo "$output" >&2
    status=1
  else
    echo "caught: $want"
  fi
  scratch_restore "$scratch" "$file"
  rm "$scratch/build/$(dirname "$compiled")/CMakeFiles/"*.dir/"$(basename "$compiled").o.d"
done
exit $status

#!/usr/bin/env bash
# Keeps the layers apart: the game's folders never include SDL or emscripten or reach past the
# platform for time, randomness, output or the exit, and the platform never knows the game.
set -uo pipefail
cd "$(dirname "$0")/.."
status=0

game_dirs=(src/game src/presentation src/sound src/picture src/textscreen)
if grep -rnE '#include *[<"](SDL|emscripten)' "${game_dirs[@]}"; then
  echo "game code includes SDL or emscripten: only src/platform/hosts may" >&2
  status=1
fi
if grep -rnE '\b(std::)?(time|rand|srand|printf|puts|exit|getenv|system)\s*\(' \
    --include='*.cpp' --include='*.h' "${game_dirs[@]}"; then
  echo "game code calls the C library for time, randomness, output or exit: use the platform" >&2
  status=1
fi
if grep -rnE '#include *"(game|presentation|sound|picture|textscreen)/' src/platform; then
  echo "the platform includes game code" >&2
  status=1
fi
exit $status

#!/usr/bin/env bash
# A host-only call planted in any of the game's folders does not compile: each row below is put at
# the end of a scratch copy of a game file, which is then compiled alone with the real build's
# flags and must fail on a forbidden name. The platform's routines still compile there.
set -euo pipefail
cd "$(dirname "$0")/../.."
source tests/tools/scratch_build.sh
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
scratch_build "$scratch"

# file | the code planted at its end
planted=(
  'src/game/tone.cpp|void PlantedCall() { std::printf("%d", 1); }'
  'src/sound/tunes.cpp|#include <iostream>
void PlantedCall() { std::cerr << "played"; }'
  'src/picture/pcx.cpp|bool PlantedCall() { return std::fopen("engl.lex", "r") != nullptr; }'
  'src/textscreen/text_window.cpp|#include <fstream>
bool PlantedCall() { std::ifstream lexicon("engl.lex"); return lexicon.good(); }'
  'src/textscreen/detect.cpp|auto PlantedCall() { return std::chrono::steady_clock::now(); }'
  'src/presentation/intro.cpp|#include <random>
unsigned PlantedCall() { std::mt19937 engine; return engine(); }'
  'src/presentation/sprite.cpp|#include <thread>
void PlantedCall() { std::this_thread::yield(); }'
  'src/game/timer.cpp|void PlantedCall() { std::abort(); }'
  'src/game/tone.cpp|void PlantedCall() { std::exit(1); }'
  'src/sound/music.cpp|const char* PlantedCall() { return std::getenv("HOME"); }'
  'src/game/tone.cpp|int PlantedCall() { return std::system("true"); }'
  'src/game/tone.cpp|long PlantedCall() { return static_cast<long>(time(nullptr)); }'
  'src/game/tone.cpp|int PlantedCall() { return rand(); }'
)

status=0
for row in "${planted[@]}"; do
  file=${row%%|*}
  code=${row#*|}
  scratch_plant "$scratch" "$file" "$code"
  if output=$(scratch_compile "$scratch" "$file"); then
    echo "FAIL: $file compiled with the planted call: $code" >&2
    status=1
  elif ! grep -q 'poisoned' <<<"$output"; then
    echo "FAIL: $file failed to compile with the planted call, but not on a forbidden name:" >&2
    echo "$output" >&2
    status=1
  else
    echo "refused in $file: $(grep -m1 -o 'poisoned.*' <<<"$output")"
  fi
  scratch_restore "$scratch" "$file"
done

# The way the game does reach the world compiles under the same flags.
scratch_plant "$scratch" src/game/tone.cpp \
  'void PlantedCall() { Randomize(); Delay(Random(10)); Write("ok"); }'
if ! output=$(scratch_compile "$scratch" src/game/tone.cpp); then
  echo "FAIL: the platform's routines do not compile in game code:" >&2
  echo "$output" >&2
  status=1
fi
exit $status

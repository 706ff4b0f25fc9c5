#!/usr/bin/env bash
# Peak memory (maximum resident set) of the headless program over a whole English flight with
# sound, and its wall time against the flight's virtual time, from /usr/bin/time -v, against the
# goal: 6 MB for a program built without the window (-DZIRKOPAN_WINDOW=OFF, no SDL linked), 8 MB
# for one with it. Exit code 1 when the peak is over the goal.
#   bench/headless_memory.sh [BINARY]
# The windowless program:
#   cmake -S . -B build-nowindow -DZIRKOPAN_WINDOW=OFF -DCMAKE_BUILD_TYPE=Release
#   cmake --build build-nowindow -j4 --target zirkopan
#   bench/headless_memory.sh build-nowindow/src/app/zirkopan
set -euo pipefail
binary=$(realpath "${1:-build/src/app/zirkopan}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf 'WHIZZ\r\n' >"$work/engl.lex"
{
  echo '@0 <SPACE>1NY<SPACE>'
  echo '+20000 WHIZ'
  for _ in $(seq 19); do echo '+30000 WHIZ'; done
} >"$work/keys.txt"
cd "$work"
/usr/bin/time -v "$binary" --headless --keys keys.txt --speaker-log speaker.log 2>time.txt
virtual_ms=$(tail -1 speaker.log | cut -d' ' -f1)
peak_kb=$(grep 'Maximum resident set size' time.txt | awk '{print $NF}')
wall=$(grep 'Elapsed (wall clock)' time.txt | awk '{print $NF}')
echo "peak resident memory: $((peak_kb / 1024)) MB ($peak_kb kB)"
echo "wall time: $wall (m:ss), virtual time: $((virtual_ms / 1000)) s"
if ldd "$binary" | grep -q libSDL2; then
  goal_kb=$((8 * 1024)) kind="with the window"
else
  goal_kb=$((6 * 1024)) kind="without the window"
fi
if ((peak_kb <= goal_kb)); then
  echo "goal for a program $kind: $((goal_kb / 1024)) MB, met"
else
  echo "goal for a program $kind: $((goal_kb / 1024)) MB, missed by $((peak_kb - goal_kb)) kB"
  exit 1
fi

#!/usr/bin/env bash
# Peak memory (maximum resident set) of the headless program over a whole English flight with
# sound, and its wall time against the flight's virtual time, from /usr/bin/time -v.
#   bench/headless_memory.sh [BINARY]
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

#!/usr/bin/env bash
# Peak memory (maximum resident set, /usr/bin/time -v) of the headless program after one game and
# after many: it must not grow with the length of a run. Each game is the one-letter word A
# solved at -70 points (four wrong vowels first), so the average stays below 0, the route map is
# skipped and the flight never ends; the loss after the last game ends the run.
#   bench/headless_memory_games.sh [BINARY] [GAMES] [OUTPUTS...]
# OUTPUTS are extra options, e.g. --wav run.wav (written in the bench's own folder).
set -euo pipefail
binary=$(realpath "${1:-build/src/app/zirkopan}")
games=${2:-3000}
shift $(($# < 2 ? $# : 2))
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
printf 'A\r\n' >engl.lex

peak_kb() {
  local count=$1
  shift
  {
    echo '@0 <SPACE>1NN<SPACE>'
    echo '+20000 EIOUA'
    for _ in $(seq $((count - 1))); do echo '+15000 EIOUA'; done
  } >keys.txt
  /usr/bin/time -v "$binary" --headless --keys keys.txt --speaker-log speaker.log \
    --text end:end.txt "$@" 2>time.txt
  grep -q "SCORE *-" end.txt  # the run reached its final screen
  grep 'Maximum resident set size' time.txt | awk '{print $NF}'
}

one=$(peak_kb 1 "$@")
many=$(peak_kb "$games" "$@")
echo "peak resident memory after 1 game: $one kB; after $games games: $many kB;" \
  "difference $((many - one)) kB; speaker log of $games games: $(wc -c <speaker.log) bytes"

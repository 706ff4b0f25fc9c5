#!/usr/bin/env bash
# Peak memory (maximum resident set, /usr/bin/time -v) of the headless program after one game and
# after many: it must not grow with the length of a run. Each game is the one-letter word A
# solved at -70 points (four wrong vowels first), so the average stays below 0, the route map is
# skipped and the flight never ends; the loss after the last game ends the run. The key script of
# many games is itself larger (a parsed event a line): one game with that script, ended by ESC,
# tells what the script costs apart from the run. The resident set moves by a few hundred kB from
# one start to the next; where valgrind is installed, the peak of the heap (massif) is given too,
# which is exact to the byte.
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

# peak_kb GAMES_PLAYED SCRIPT_LINES [OPTIONS...]
peak_kb() {
  local played=$1 lines=$2
  shift 2
  {
    echo '@0 <SPACE>1NN<SPACE>'
    echo '+20000 EIOUA'
    for _ in $(seq $((played - 1))); do echo '+15000 EIOUA'; done
    if ((played < lines)); then
      echo '+15000 <ESC>'
      for _ in $(seq $((lines - played - 1))); do echo '+15000 EIOUA'; done
    fi
  } >keys.txt
  local run=("$binary" --headless --keys keys.txt --speaker-log speaker.log --text end:end.txt "$@")
  /usr/bin/time -v "${run[@]}" 2>time.txt
  ((played < lines)) || grep -q "SCORE *-" end.txt  # the run reached its final screen
  local heap=""
  if command -v valgrind >/dev/null; then
    valgrind --tool=massif --massif-out-file=massif.out "${run[@]}" 2>/dev/null
    heap=" (heap $(sed -n 's/^mem_heap_B=//p' massif.out | sort -n | tail -1) B)"
  fi
  echo "$(grep 'Maximum resident set size' time.txt | awk '{print $NF}') kB$heap"
}

one=$(peak_kb 1 1 "$@")
one_long_script=$(peak_kb 1 "$games" "$@")
many=$(peak_kb "$games" "$games" "$@")
echo "peak resident memory after 1 game: $one"
echo "after 1 game with the key script of $games games: $one_long_script"
echo "after $games games: $many"
echo "speaker log of $games games: $(wc -c <speaker.log) bytes"

#!/bin/bash
# Idle cost of the window host: starts its own Xvfb, runs the game to its title screen (which
# waits for a key with blinking text) and measures the process's CPU time over a few seconds from
# /proc/PID/stat, per thread, with its memory and the time until the window shows.
#   bench/window_idle.sh [BINARY] [SECONDS] [extra zirkopan options...]
# SDL_AUDIODRIVER from the environment is passed on (unset: the default device, or silence;
# "dummy" runs an audio thread as a sound card would). IDLE_KEYS (xdotool key names) are typed
# first to measure another wait: "space" the language question, whose arrows blink.
set -euo pipefail

binary=${1:-build/src/app/zirkopan}
seconds=${2:-5}
shift $(( $# > 2 ? 2 : $# )) || true
here=$(cd "$(dirname "$0")/.." && pwd)
data_dir=${ZIRKOPAN_DATA:-$here/data}
ticks_per_s=$(getconf CLK_TCK)

source "$here/bench/start_xvfb.sh"
# A new empty folder for the window's settings: none a player kept changes what is measured.
config=$(mktemp -d)
game=""
cleanup() {
  [[ -n $game ]] && kill "$game" 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
  rm -rf "$config"
}
trap cleanup EXIT

cpu_ticks() { awk '{print $14 + $15}' "$1/stat"; }

start_ns=$(date +%s%N)
DISPLAY=$display XDG_CONFIG_HOME=$config "$binary" --data-dir "$data_dir" "$@" >/dev/null 2>/dev/null &
game=$!
until DISPLAY=$display xdotool search --onlyvisible --name Zirkopan >/dev/null 2>&1; do
  sleep 0.01
done
shown_ns=$(date +%s%N)
sleep 2  # the title's tone, then the wait for the first key
where="the title"
if [[ -n ${IDLE_KEYS:-} ]]; then
  DISPLAY=$display xdotool key ${IDLE_KEYS}
  sleep 2
  where="after $IDLE_KEYS"
fi

declare -A before
for task in /proc/$game/task/*; do before[$task]=$(cpu_ticks "$task"); done
total_before=$(cpu_ticks /proc/$game)
sleep "$seconds"
total_after=$(cpu_ticks /proc/$game)

echo "window shown after $(( (shown_ns - start_ns) / 1000000 )) ms"
echo "memory: $(awk '/VmRSS/ {print $2, $3}' /proc/$game/status) resident"
awk -v t=$((total_after - total_before)) -v s="$seconds" -v hz="$ticks_per_s" -v w="$where" \
  'BEGIN { printf "idle at %s: %.2f%% of a core over %d s\n", w, 100 * t / hz / s, s }'
for task in /proc/$game/task/*; do
  now=$(cpu_ticks "$task")
  awk -v name="$(cat "$task/comm")" -v t=$((now - ${before[$task]:-0})) -v s="$seconds" \
    -v hz="$ticks_per_s" 'BEGIN { printf "  thread %-12s %.2f%%\n", name, 100 * t / hz / s }'
done

#!/usr/bin/env bash
# Keeps one writer of the machine's clock and one way to put state back: the clock (now_ms) is
# written only in the console library's Delay and ReadKey, and the reset routines of the machine's
# libraries and of the game are called only from the power-on. A host that wrote the clock, or a
# test that reset a part by hand, would let runs drift apart from what the program does.
# Usage: check_one_clock.sh [ROOT] (the repository by default).
set -uo pipefail
root=${1:-"$(dirname "$0")/../.."}
cd "$root" || exit 2
status=0
folders=(src tests bench fuzz tools)

writes=$(grep -rnE '(\bnow_ms\s*([-+*/]?=[^=]|\+\+|--))|((\+\+|--)\s*[A-Za-z_.>()-]*\bnow_ms\b)' \
  --include='*.cpp' --include='*.h' "${folders[@]}" |
  grep -vE '^src/pc/crt\.cpp:' | grep -vE '^[^:]+:[0-9]+:\s*(//|double|uint64_t|int64_t|const)')
if [[ -n "$writes" ]]; then
  echo "$writes"
  echo "the machine's clock is written outside crt.cpp: hosts wait, Delay and ReadKey move it" >&2
  status=1
fi

resets=$(grep -rnE '\b(ResetConsole|ResetGraphics|ResetGameState|ResetFlightTrack)\s*\(\s*\)\s*;' \
  --include='*.cpp' "${folders[@]}" | grep -vE '^src/(pc|app)/power_on\.cpp:')
if [[ -n "$resets" ]]; then
  echo "$resets"
  echo "state is reset outside the power-on: call pc::PowerOn or app::PowerOnRun" >&2
  status=1
fi
exit $status

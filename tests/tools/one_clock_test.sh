#!/usr/bin/env bash
# The one-clock check passes on the repository and fails on a copy of its sources with one fault
# planted in each row: a host that moves the clock, a test that moves it, a fixture that resets
# the game by hand, a benchmark that resets the console library.
set -uo pipefail
repo="$(cd "$(dirname "$0")/../.." && pwd)"
status=0
if ! bash "$repo/tools/checks/check_one_clock.sh" "$repo" >/dev/null 2>&1; then
  echo "FAIL: the check refuses the repository as it is" >&2
  status=1
fi
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
while IFS='|' read -r file line; do
  rm -rf "$scratch/copy"
  mkdir -p "$scratch/copy"
  cp -r "$repo/src" "$repo/tests" "$repo/bench" "$repo/fuzz" "$repo/tools" "$scratch/copy/"
  printf '%s\n' "$line" >>"$scratch/copy/$file"
  if bash "$repo/tools/checks/check_one_clock.sh" "$scratch/copy" >/dev/null 2>&1; then
    echo "FAIL: planted '$line' in $file and the check passed" >&2
    status=1
  fi
done <<'ROWS'
src/hosts/headless/headless.cpp|void Jump(Machine& machine) { machine.now_ms = 5; }
tests/support/test_support.cpp|void Skip() { pc::TheMachine().now_ms += 10; }
tests/game/endings_test.cpp|void Fresh() { ResetGameState(); }
bench/headless_bench.cpp|void Fresh() { pc::ResetConsole(); }
ROWS
exit $status

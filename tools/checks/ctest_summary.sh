#!/usr/bin/env bash
# The closing line of CI from the logs of its ctest runs: "tests: N passed, N failed, N skipped".
# ctest counts a skipped test as passed; here it counts apart, from the list of tests that did not
# run. A log without ctest's result line (the run broke off) counts as one failure.
set -euo pipefail
awk '
  FNR == 1 { if (NR > 1 && !seen) { failed += 1; total += 1 }; seen = 0 }
  /tests passed, [0-9]+ tests failed out of [0-9]+/ {
    seen = 1
    for (i = 1; i <= NF; i++) {
      if ($i == "failed" && $(i + 1) == "out") { failed += $(i - 2); total += $(i + 3) }
    }
  }
  /^[ \t]*[0-9]+ - .* \((Skipped|Disabled)\)$/ { skipped += 1 }
  END {
    if (NR > 0 && !seen) { failed += 1; total += 1 }
    printf "tests: %d passed, %d failed, %d skipped\n", total - failed - skipped, failed, skipped
  }
' "$@"

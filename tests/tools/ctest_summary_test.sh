#!/usr/bin/env bash
# CI's closing line counts skipped tests apart from passed ones, adds up several ctest runs, and
# counts a run that broke off before its result line as a failure.
set -euo pipefail
cd "$(dirname "$0")/../.."
fixtures=tests/tools/fixtures
status=0
expect() {
  local want=$1
  shift
  local got
  got=$(bash tools/checks/ctest_summary.sh "${@/#/$fixtures/}")
  if [[ $got != "$want" ]]; then
    echo "FAIL: $* gives '$got', not '$want'" >&2
    status=1
  fi
}
expect "tests: 2 passed, 0 failed, 0 skipped" ctest_clean.log
expect "tests: 2 passed, 1 failed, 1 skipped" ctest_mixed.log
expect "tests: 4 passed, 1 failed, 1 skipped" ctest_mixed.log ctest_clean.log
expect "tests: 2 passed, 1 failed, 0 skipped" ctest_broken.log ctest_clean.log
exit $status

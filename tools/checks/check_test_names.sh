#!/usr/bin/env bash
# Fails when a test's name shows a raw byte dump (gtest's printer for a struct without PrintTo):
# such names change from build to build, so `ctest -R NAME` could not be repeated.
set -euo pipefail
build_dir=${1:?usage: check_test_names.sh BUILD_DIR}
names=$(ctest --test-dir "$build_dir" -N | sed -n 's/^ *Test *#[0-9]*: //p')
dumped=$(grep -E -- '-byte object <' <<<"$names" || true)
if [[ -n $dumped ]]; then
  echo "tests named from raw bytes; give their case struct a PrintTo:" >&2
  echo "$dumped" >&2
  exit 1
fi
twice=$(sort <<<"$names" | uniq -d)
if [[ -n $twice ]]; then
  echo "test names given twice:" >&2
  echo "$twice" >&2
  exit 1
fi

#!/usr/bin/env bash
# Runs every fuzz target for SECONDS from its seeds in fuzz/corpus: the written ones and, in found/,
# the long runs' corpus merged to one input per feature (copied, so the seeds stay as
# they are), two targets at a time. Fails when a target finds a crash, a leak or a hang; the
# input that did it is kept in BUILD/fuzz-artifacts.
# usage: fuzz/run.sh BUILD_DIR SECONDS [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."
build=$1
seconds=$2
shift 2
targets=("$@")
if ((${#targets[@]} == 0)); then
  targets=(lexicon picture music key_script terminal_input)
fi
artifacts="$build/fuzz-artifacts"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$artifacts"

run_one() {
  local target=$1
  mkdir -p "$scratch/$target"
  cp -r fuzz/corpus/"$target"/. "$scratch/$target/"
  if "$build/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=30 -print_final_stats=1 \
      -artifact_prefix="$artifacts/$target-" "$scratch/$target" >"$scratch/$target.log" 2>&1; then
    echo "fuzz_$target: $(grep -m1 -o 'Done [0-9]* runs in [0-9]* second(s)' "$scratch/$target.log")"
  else
    echo "fuzz_$target FAILED:"
    grep -A30 -m1 -E '^==[0-9]+==|zirkopan fuzz:|runtime error|ERROR: libFuzzer' \
      "$scratch/$target.log" || tail -40 "$scratch/$target.log"
    return 1
  fi
}

status=0
parallel=2
pids=()
for target in "${targets[@]}"; do
  run_one "$target" &
  pids+=($!)
  if ((${#pids[@]} >= parallel)); then
    wait "${pids[0]}" || status=1
    pids=("${pids[@]:1}")
  fi
done
for pid in "${pids[@]}"; do
  wait "$pid" || status=1
done
exit $status

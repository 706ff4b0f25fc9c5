#!/usr/bin/env bash
# The golden replays catch what changed and show it: in a scratch copy of two cases, each row
# plants one change in one golden file; the comparison must fail, name the file and show the
# difference (a picture for a screenshot). --regen then makes the copy equal to the real golden
# files again, byte for byte, and the comparison passes.
# Usage: tests/tools/golden_test.sh BUILD_DIR
set -euo pipefail
cd "$(dirname "$0")/../.."
build=$(cd "${1:?usage: golden_test.sh BUILD_DIR}" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
golden=$scratch/golden
out=$scratch/out

fresh_copy() {
  rm -rf "$golden"
  mkdir -p "$golden"
  cp -r tests/golden/english_esc tests/golden/indonesian_esc "$golden"
}
compare() { bash tools/golden.sh --golden "$golden" --out "$out" "$build" "$@" 2>&1; }

plant_picture() { cp "$golden/indonesian_esc/board.png" "$golden/english_esc/board.png"; }
plant_text() { sed -i '14s/^ /x/' "$golden/english_esc/end.txt"; }
plant_cells() { printf 'Z' | dd of="$golden/english_esc/end.cells" bs=1 seek=2000 conv=notrunc status=none; }
plant_speaker() {
  gunzip -c "$golden/english_esc/speaker.log.gz" | sed 100d | gzip -9n >"$scratch/log.gz"
  mv "$scratch/log.gz" "$golden/english_esc/speaker.log.gz"
}
plant_missing() { rm "$golden/english_esc/end.txt"; }

# the change | what the comparison must say | a file it must leave in the output
rows=(
  'plant_picture|board.png differs from its golden file|english_esc/board.diff.png'
  'plant_text|end.txt differs from its golden file|english_esc/end.txt'
  'plant_cells|end.cells differs from its golden file|english_esc/end.cells'
  'plant_speaker|speaker.log differs from its golden file|english_esc/speaker.log'
  'plant_missing|end.txt is new|english_esc/end.txt'
)

status=0
for row in "${rows[@]}"; do
  IFS='|' read -r plant want left <<<"$row"
  fresh_copy
  if ! output=$(compare); then
    echo "FAIL: the unchanged copy does not compare equal:" >&2
    echo "$output" >&2
    exit 1
  fi
  "$plant"
  if output=$(compare); then
    echo "FAIL: $plant: the comparison passes" >&2
    status=1
  elif ! grep -qF "english_esc: $want" <<<"$output" || [[ ! -s $out/$left ]]; then
    echo "FAIL: $plant: not '$want' with $left left, but:" >&2
    echo "$output" >&2
    status=1
  elif grep -q indonesian_esc <<<"$output"; then
    echo "FAIL: $plant: the untouched case is reported too:" >&2
    echo "$output" >&2
    status=1
  else
    echo "caught: $plant: $want"
  fi
  if ! output=$(bash tools/golden.sh --regen --golden "$golden" --out "$out" "$build" 2>&1) ||
    ! diff -r tests/golden/english_esc "$golden/english_esc" >/dev/null ||
    ! compare >/dev/null; then
    echo "FAIL: $plant: --regen does not make the golden files anew:" >&2
    echo "$output" >&2
    status=1
  fi
done

# The picture of a differing screenshot: expected, actual and the difference side by side, 4
# pixels apart.
fresh_copy
plant_picture
compare >/dev/null || true
if ! file "$out/english_esc/board.diff.png" | grep -q '968 x 200'; then
  echo "FAIL: the difference picture is not three screenshots side by side:" >&2
  file "$out/english_esc/board.diff.png" >&2
  status=1
fi
exit $status

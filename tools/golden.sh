#!/usr/bin/env bash
# The golden replays: each folder of tests/golden is one run of the headless game from its key
# script and lexicon, with the captures its "captures" file asks for (screenshots, text dumps and
# the speaker log at fixed moments). Each capture must equal its golden file byte for byte; the
# speaker log is kept gzipped. A screenshot that differs is shown as a picture: expected, actual
# and the differing pixels side by side, in OUT/<case>/<name>.diff.png.
#
# Usage: tools/golden.sh [--regen] [--golden DIR] [--out OUT] BUILD_DIR [CASE...]
#   compares (exit code 1 on any difference), or with --regen writes the captures as the new
#   golden files and shows what changed. DIR is tests/golden and OUT BUILD_DIR/golden unless
#   given; CASE names folders of DIR (all of them by default).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

usage="usage: tools/golden.sh [--regen] [--golden DIR] [--out OUT] BUILD_DIR [CASE...]"
regen=false
golden_root=$root/tests/golden
out_root=
while [[ ${1:-} == --* ]]; do
  case $1 in
    --regen) regen=true ;;
    --golden)
      golden_root=$(cd "${2:?$usage}" && pwd)
      shift
      ;;
    --out)
      out_root=$(mkdir -p "${2:?$usage}" && cd "$2" && pwd)
      shift
      ;;
    *)
      echo "$usage" >&2
      exit 2
      ;;
  esac
  shift
done
build=${1:?$usage}
shift
build=$(cd "$build" && pwd)
program=$build/src/app/zirkopan
png_diff=$build/tools/art/png_diff
for tool in "$program" "$png_diff"; do
  if [[ ! -x $tool ]]; then
    echo "golden: $tool is not built: build $build first" >&2
    exit 2
  fi
done
out_root=${out_root:-$build/golden}
cases=("$@")
if ((${#cases[@]} == 0)); then
  for dir in "$golden_root"/*/; do cases+=("$(basename "$dir")"); done
fi

status=0
changed=0

# Tells how FILE (a capture) differs from GOLDEN, as a picture or as lines.
show_difference() {
  local golden=$1 file=$2 case_out=$3
  case $file in
    *.png)
      local diff_png=$case_out/$(basename "$file" .png).diff.png
      "$png_diff" "$golden" "$file" "$diff_png" || true
      ;;
    *.cells)
      cmp "$golden" "$file" | sed 's/^/  /' || true
      ;;
    *)
      diff -u --label "golden $(basename "$file")" --label "now" "$golden" "$file" | head -40 || true
      ;;
  esac
}

for name in "${cases[@]}"; do
  dir=$golden_root/$name
  if [[ ! -f $dir/keys || ! -f $dir/captures ]]; then
    echo "golden: $dir has no keys or no captures file" >&2
    status=2
    continue
  fi
  case_out=$out_root/$name
  rm -rf "$case_out"
  mkdir -p "$case_out"

  options=()
  files=()
  while read -r option argument; do
    [[ -z $option || $option == \#* ]] && continue
    file=${argument#*:}
    files+=("$file")
    if [[ $argument == *:* ]]; then
      options+=("$option" "${argument%%:*}:$case_out/$file")
    else
      options+=("$option" "$case_out/$file")
    fi
  done <"$dir/captures"

  code=0
  (cd "$case_out" && "$program" --headless --data-dir "$dir" --keys "$dir/keys" \
    "${options[@]}" >"$case_out/console.txt" 2>&1) || code=$?
  if ((code != 0)); then
    echo "$name: the run ended with exit code $code:" >&2
    cat "$case_out/console.txt" >&2
    status=1
    continue
  fi

  for file in "${files[@]}"; do
    capture=$case_out/$file
    golden=$dir/$file
    if [[ ! -f $capture ]]; then
      echo "$name: $file was not captured: is its moment past the end of the run?" >&2
      status=1
      continue
    fi
    if [[ $file == *.log ]]; then
      golden=$dir/$file.gz
      gunzip -c "$golden" >"$capture.golden" 2>/dev/null || rm -f "$capture.golden"
      compared=$capture.golden
    else
      compared=$golden
    fi
    if [[ -f $compared ]] && cmp -s "$compared" "$capture"; then
      continue
    fi
    if [[ ! -f $compared ]]; then
      echo "$name: $file is new"
    else
      echo "$name: $file differs from its golden file:"
      show_difference "$compared" "$capture" "$case_out"
    fi
    if $regen; then
      if [[ $file == *.log ]]; then
        gzip -9nc "$capture" >"$golden"
      else
        cp "$capture" "$golden"
      fi
      changed=$((changed + 1))
    else
      status=1
    fi
  done
done

if $regen; then
  echo "golden: $changed file(s) written in $golden_root; look at them (and the .diff.png" \
    "pictures in $out_root) before committing"
elif ((status == 0)); then
  echo "golden: ${#cases[@]} replays equal their golden files"
else
  echo "golden: replays differ; captures and difference pictures are in $out_root;" \
    "tools/golden.sh --regen $build makes them the golden files" >&2
fi
exit $status

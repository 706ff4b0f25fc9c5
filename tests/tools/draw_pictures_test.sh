#!/usr/bin/env bash
# The picture drawing aid as its user meets it: it answers --help, writes into a folder it is
# given, and leaves the pictures' sources in art/ alone unless told --overwrite-art.
set -euo pipefail
cd "$(dirname "$0")/../.."
script=tools/art/draw_pictures.py
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

python3 "$script" --help | grep -q -- '--overwrite-art' || fail "--help does not name --overwrite-art"
before=$(cat art/map_picture.txt art/tree_picture.txt | md5sum)
for args in "" "art" "./art/" "$out/missing"; do
  rc=0
  python3 "$script" $args >/dev/null 2>"$out/err" || rc=$?
  [[ $rc == 2 ]] || fail "'$args' exits $rc, not 2"
  grep -q 'error:' "$out/err" || fail "'$args' says nothing of what went wrong"
done
[[ $(cat art/map_picture.txt art/tree_picture.txt | md5sum) == "$before" ]] || fail "art/ changed"

python3 "$script" "$out"
for name in map_picture tree_picture; do
  [[ $(grep -vc '^#' "$out/$name.txt") == 200 ]] || fail "$name.txt has not 200 rows"
  [[ $(grep -v '^#' "$out/$name.txt" | grep -vcE '^[.123]{320}$' || true) == 0 ]] ||
    fail "$name.txt has a row that is not 320 pixels"
done

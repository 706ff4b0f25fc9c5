#!/usr/bin/env bash
# The documented examples run as they are written: the headless example of README.md, the replay
# of HACKING.md and the manual's, each in a scratch folder as a reader would run it (the program on
# the PATH as zirkopan, and data/ and build/ where the commands name them; for the manual, which
# speaks of an installed game, the lexicons in the current folder), and the board each captures is
# the golden replay english_empty_board's.
# Usage: documented_examples_test.sh BUILD_DIR
set -euo pipefail
build=$(cd "${1:?usage: documented_examples_test.sh BUILD_DIR}" && pwd)
root=$(cd "$(dirname "$0")/../.." && pwd)
golden=$root/tests/golden/english_empty_board/board.png
work=$(mktemp -d "${TMPDIR:-/tmp}/zirkopan-examples-XXXXXX")
trap 'rm -rf "$work"' EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# The lines of the fenced block that follows the line <!-- documented example --> of a Markdown
# file.
markdown_example() {
  awk 'inside && /^```/ { exit } inside { print } found && /^```/ { inside = 1 }
       /^<!-- documented example -->$/ { found = 1 }' "$1"
}

# The lines between .EX and .EE of a manual page, with roff's escapes undone.
manual_example() {
  sed -n '/^\.EX$/,/^\.EE$/{/^\.E[XE]$/d;p}' "$1" |
    sed -e "s/\\\\(aq/'/g" -e 's/\\e/\\/g' -e 's/\\-/-/g'
}

# run_example NAME COMMANDS [installed]: runs the commands with bash in a folder of their own and
# compares the board.png they write with the golden one.
run_example() {
  local name=$1 commands=$2 folder=$work/$1
  [[ -n $commands ]] || fail "$name: no example found"
  mkdir -p "$folder/bin" "$folder/build/src/app"
  ln -s "$build/src/app/zirkopan" "$folder/bin/zirkopan"
  ln -s "$build/src/app/zirkopan" "$folder/build/src/app/zirkopan"
  ln -s "$root/data" "$folder/data"
  if [[ ${3:-} == installed ]]; then cp "$root/data/engl.lex" "$root/data/indo.lex" "$folder"; fi
  (cd "$folder" && PATH="$folder/bin:$PATH" bash -euo pipefail -c "$commands") \
    >"$folder/output" 2>&1 || fail "$name: the example failed: $(cat "$folder/output")"$'\n'"$commands"
  [[ -f $folder/board.png ]] || fail "$name: the example wrote no board.png"
  cmp -s "$folder/board.png" "$golden" ||
    fail "$name: its board.png is not the empty board of tests/golden/english_empty_board"
}

run_example README.md "$(markdown_example "$root/README.md")"
run_example HACKING.md "$(markdown_example "$root/HACKING.md")"
run_example zirkopan.6 "$(manual_example "$build/packaging/zirkopan.6")" installed
echo "documented examples: README.md, HACKING.md and the manual show the empty board: ok"

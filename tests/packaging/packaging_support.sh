# Shared by the packaging tests: a scratch folder removed at exit, failing with a message, the
# Debian package made from a build, and a headless start of an installed game from a folder of its
# own, up to the board.

work=$(mktemp -d "${TMPDIR:-/tmp}/zirkopan-packaging-XXXXXX")
trap 'rm -rf "$work"' EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# make_package BUILD_DIR: the Debian package made by cpack from the build, into $work/cpack; sets
# deb to its file.
make_package() {
  cpack --config "$1/CPackConfig.cmake" -G DEB -B "$work/cpack" >"$work/cpack.log" 2>&1 ||
    fail "cpack: $(cat "$work/cpack.log")"
  local debs=("$work"/cpack/zirkopan_*.deb)
  [[ ${#debs[@]} == 1 && -f ${debs[0]} ]] || fail "cpack made ${debs[*]}"
  deb=${debs[0]}
}

# start_game PROGRAM FOLDER LANGUAGE: runs the game headless in FOLDER, answering the start-up
# questions with LANGUAGE (1 English, 2 Indonesian), no colour, no sound; stops 15 s into the
# run. Sets exit_code, screen (the text screen at the end, or "graphics mode") and errors.
start_game() {
  local program=$1 folder=$2 language=$3
  printf '@0 <SPACE>%sNN<SPACE>\n' "$language" >"$work/keys"
  rm -f "$work/end.txt"
  exit_code=0
  (cd "$folder" && "$program" --headless --keys "$work/keys" --text "end:$work/end.txt" \
    --max-time 15000) 2>"$work/errors" || exit_code=$?
  screen=$(cat "$work/end.txt" 2>/dev/null || true)
  errors=$(cat "$work/errors")
}

# expect_board PROGRAM FOLDER LANGUAGE WHAT: the lexicon was found and the game went on into
# graphics, until the time limit, which is all it says.
expect_board() {
  start_game "$1" "$2" "$3"
  [[ $exit_code == 124 && $screen == "graphics mode" && $errors == *"time limit"* ]] ||
    fail "$4: exit code $exit_code, screen '${screen:0:40}', errors '$errors'"
}

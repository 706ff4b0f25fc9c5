# Shared by the packaging tests: a scratch folder removed at exit, failing with a message, the
# Debian package made from a build, a headless start of an installed game from a folder of its
# own, up to the board, and a window start that shows whether the window's module was found.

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

# start_window PROGRAM: starts the game for a window on a display that does not exist, so that it
# opens the window's module and SDL and ends there. Sets exit_code and errors.
start_window() {
  exit_code=0
  env -u WAYLAND_DISPLAY DISPLAY=/nonexistent/zirkopan-test:0 SDL_AUDIODRIVER=dummy "$1" \
    </dev/null >/dev/null 2>"$work/errors" || exit_code=$?
  errors=$(cat "$work/errors")
}

# expect_window_module PROGRAM WHAT: the module and SDL under it loaded, and only the display was
# missing.
expect_window_module() {
  start_window "$1"
  [[ $exit_code == 2 && $errors == *"no display for the window"* && $errors != *module* ]] ||
    fail "$2: exit code $exit_code, errors '$errors'"
}

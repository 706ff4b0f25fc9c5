#!/usr/bin/env bash
# The game installed with cmake --install as a player meets it: the layout under a prefix and
# DESTDIR, the desktop files accepted by their validators, and the installed game started from
# another folder, in both languages, before and after the whole tree was moved.
# The window's module is found beside the program, the moved tree's too; without it the window
# says what is missing and where it looked.
# Usage: installed_tree_test.sh BUILD_DIR CONFIGURED_DATA_DIR CONFIGURED_MODULE_DIR
set -euo pipefail
build=$1
configured_data_dir=$2
configured_module_dir=$3
here=$(cd "$(dirname "$0")" && pwd)
source "$here/packaging_support.sh"

DESTDIR="$work/stage" cmake --install "$build" --prefix /opt/zirkopan >/dev/null
prefix=$work/stage/opt/zirkopan
diff <(cd "$prefix" && find . -type f | sed 's|^\./||' | sort) "$here/installed_files.txt" ||
  fail "the installed files differ from installed_files.txt"

# The validators that a desktop and a software centre use.
app_id=org.zirkopan.Zirkopan
desktop-file-validate "$prefix/share/applications/$app_id.desktop" || fail "desktop entry"
appstreamcli validate --no-net "$prefix/share/metainfo/$app_id.metainfo.xml" >"$work/appstream" ||
  fail "metainfo: $(cat "$work/appstream")"
lint=$(mandoc -T lint "$prefix/share/man/man6/zirkopan.6" 2>&1) || fail "manual: $lint"
[[ -z $lint ]] || fail "manual: $lint"
grep -qx "Icon=$app_id" "$prefix/share/applications/$app_id.desktop" || fail "the entry's icon"
grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" \
  "$prefix/share/metainfo/$app_id.metainfo.xml" || fail "the metainfo's launchable"

# The manual installed is the one written from the option table when the program was built: each
# option that the installed program's --help lists has an entry of its own there, under OPTIONS.
# Every window key --help names is in the manual and in the README.
help=$("$prefix/bin/zirkopan" --help)
manual=$(sed 's/\\-/-/g' "$prefix/share/man/man6/zirkopan.6")
options=$(sed -n '/^\.SH OPTIONS$/,/^\.SH /p' <<<"$manual")
listed=$(grep -oE -- '^  --[a-z][a-z-]*' <<<"$help" | sort -u)
[[ $listed == *--fullscreen* ]] || fail "no option found in --help: $help"
for option in $listed; do
  grep -qE -- "^\.B[IR]? $option( |$)" <<<"$options" || fail "the manual has no entry for $option"
done
for key in $(grep -oE '(Alt|Ctrl)\+[A-Za-z0-9]+|Pause' <<<"$help" | sort -u); do
  grep -qF "$key" <<<"$manual" || fail "the manual lacks the key $key"
  grep -qF "$key" "$prefix/share/doc/zirkopan/README.md" || fail "README.md lacks the key $key"
done

# Started from another folder, the game finds each lexicon beside its own program.
elsewhere=$work/elsewhere
mkdir "$elsewhere"
expect_board "$prefix/bin/zirkopan" "$elsewhere" 1 "English, installed"
expect_board "$prefix/bin/zirkopan" "$elsewhere" 2 "Indonesian, installed"
expect_window_module "$prefix/bin/zirkopan" "the window, installed"

# An English lexicon in the current folder comes first but does not hide the installed
# Indonesian one.
printf 'CAT\r\n' >"$elsewhere/engl.lex"
expect_board "$prefix/bin/zirkopan" "$elsewhere" 2 "Indonesian beside a current engl.lex"
rm "$elsewhere/engl.lex"

# The whole tree moved elsewhere still works.
moved=$work/moved/games
mkdir -p "$work/moved"
mv "$prefix" "$moved"
expect_board "$moved/bin/zirkopan" "$elsewhere" 1 "English, moved"
expect_window_module "$moved/bin/zirkopan" "the window, moved"

# Without its module the window says which file is missing, where it was looked for and what to
# do, with exit code 2; the headless game does not need it.
rm "$moved/lib/zirkopan/zirkopan-window.so"
if [[ ! -e $configured_module_dir/zirkopan-window.so ]]; then
  start_window "$moved/bin/zirkopan"
  [[ $exit_code == 2 && $errors == *"$moved/lib/zirkopan/zirkopan-window.so"* &&
     $errors == *"$configured_module_dir/zirkopan-window.so"* && $errors == *reinstall* &&
     $errors == *--terminal* ]] || fail "missing module: exit code $exit_code, errors '$errors'"
fi
expect_board "$moved/bin/zirkopan" "$elsewhere" 1 "English, moved, without the window's module"

# Without its lexicons the game shows its own screen; standard error says where it looked.
rm -r "$moved/share/zirkopan"
start_game "$moved/bin/zirkopan" "$elsewhere" 1
if [[ -e $configured_data_dir/engl.lex ]]; then
  [[ $exit_code == 124 && $screen == "graphics mode" ]] ||
    fail "the configured folder $configured_data_dir holds engl.lex, yet it was not read"
else
  [[ $exit_code == 0 && $screen == 'FILE "engl.lex" cannot be found'* ]] ||
    fail "missing lexicon: exit code $exit_code, screen '${screen:0:40}'"
  [[ $errors == *"$moved/share/zirkopan/"*"$configured_data_dir"*"--data-dir DIR"* ]] ||
    fail "missing lexicon: standard error says '$errors'"
fi
echo "installed tree: layout, validators, the window's module and starts from another folder, moved too: ok"

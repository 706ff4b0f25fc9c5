# A scratch copy of the source tree and a build of it, for tests that plant a fault in a file and
# compile that file alone with the flags the real build uses. Sourced by those tests.
# scratch_build DIR: copies the tree into DIR/src and configures DIR/build (Makefiles, -Werror).
# scratch_compile DIR FILE: compiles FILE (a path in the tree) into its object; its output on
# standard output, its exit code as the function's.
# scratch_plant DIR FILE TEXT: adds the lines TEXT at the end of FILE's copy.
# scratch_restore DIR FILE: puts FILE back as it is in the tree.

scratch_build() {
  local dir=$1
  mkdir -p "$dir/src"
  tar -C . --exclude='./build*' --exclude=./.git --exclude=./fuzz --exclude=./tests \
    --exclude=./bench -cf - . | tar -C "$dir/src" -xf -
  cmake -S "$dir/src" -B "$dir/build" -G "Unix Makefiles" -DZIRKOPAN_TESTS=OFF \
    -DZIRKOPAN_WINDOW=OFF -DZIRKOPAN_WERROR=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
}

scratch_compile() {
  local dir=$1 file=$2
  make -C "$dir/build/$(dirname "$file")" "$(basename "$file").o" 2>&1
}

scratch_plant() {
  printf '\n%s\n' "$3" >>"$1/src/$2"
}

scratch_restore() {
  cp "$2" "$1/src/$2"
}

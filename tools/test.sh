#!/usr/bin/env bash
# From a fresh clone to passing tests: installs what the tests need, builds with warnings as
# errors, and runs every test through ctest (the window tests start their own Xvfb).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh test
jobs=$(nproc)
# The benchmarks are built with the tests (not run) so that they keep up with the code.
cmake -S . -B build-test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZIRKOPAN_WERROR=ON -DZIRKOPAN_BENCH=ON \
  >/dev/null
cmake --build build-test -j"$jobs"
# A failing ctest run does not stop the others: the closing line counts them all, and the exit
# code tells.
status=0
ctest --test-dir build-test --output-on-failure -j"$jobs" | tee build-test/ctest.log || status=1

# The page: built with emscripten, played in headless Chromium and compared with the native
# headless host (the one just built). Run once here, not again under the sanitizers.
emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release -DZIRKOPAN_WERROR=ON \
  -DZIRKOPAN_PAGE_TESTS=ON -DZIRKOPAN_NATIVE_ZIRKOPAN="$PWD/build-test/src/app/zirkopan" >/dev/null
cmake --build build-web -j"$jobs"
ctest --test-dir build-web --output-on-failure -j"$jobs" | tee build-web/ctest.log || status=1

# Without the window host: builds and passes its tests with no SDL found, compiled or linked.
mkdir -p build-nowindow
bash tools/checks/check_without_window.sh build-nowindow "$jobs" | tee build-nowindow/ctest.log || status=1

# Sanitizers: the whole suite again with AddressSanitizer and UndefinedBehaviorSanitizer; any
# finding fails its test. The proof area's whole runs start the sanitized binary itself. -O1 with
# line tables only builds in two thirds of the time and still names every line in a report.
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZIRKOPAN_WERROR=ON \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" -DZIRKOPAN_SANITIZE=address,undefined >/dev/null
cmake --build build-asan -j"$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  LSAN_OPTIONS="suppressions=$PWD/tests/proof/lsan.supp:print_suppressions=0" \
  ctest --test-dir build-asan --output-on-failure -j"$jobs" | tee build-asan/ctest.log || status=1

# Fuzzing: a short run of each libFuzzer target from its seeds (clang; about 25 s each).
cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DZIRKOPAN_FUZZ=ON -DZIRKOPAN_TESTS=OFF -DZIRKOPAN_WERROR=ON >/dev/null
cmake --build build-fuzz -j"$jobs" --target fuzz_targets
bash fuzz/run.sh build-fuzz 25

# One closing line for the ctest runs, in the form CI reads; skipped tests count apart.
bash tools/checks/ctest_summary.sh build-test/ctest.log build-web/ctest.log build-nowindow/ctest.log \
  build-asan/ctest.log
exit $status

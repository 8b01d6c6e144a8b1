#!/usr/bin/env bash
# Builds everything (the program, every test, the tools) with AddressSanitizer and
# UndefinedBehaviorSanitizer into build-asan/ and runs every test, unit, gui and e2e, under a
# private virtual display: a use of freed memory, an overflow, a leak or undefined behaviour fails
# its test with the sanitiser's report (for the real program started by an end-to-end test, in
# that run's output.txt). Not part of CI: the extra sanitised build of JUCE would double its time.
# Extra arguments go to ctest (for example: -L unit, -R Pattern).
set -euo pipefail
cd "$(dirname "$0")/.."

export CCACHE_SLOPPINESS=time_macros
build_dir=${MELODRIFT_ASAN_BUILD_DIR:-build-asan}
jobs=${MELODRIFT_ASAN_JOBS:-$(nproc)}
flags="-fsanitize=address,undefined -fno-omit-frame-pointer"

# Test processes, the programs they start, and the test listing at build time inherit these.
export ASAN_OPTIONS="halt_on_error=1 detect_leaks=1"
export LSAN_OPTIONS="suppressions=$PWD/scripts/asan.supp"
export UBSAN_OPTIONS="halt_on_error=1 print_stacktrace=1 suppressions=$PWD/scripts/ubsan.supp"

cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache \
    "-DCMAKE_C_FLAGS=$flags" "-DCMAKE_CXX_FLAGS=$flags" \
    "-DCMAKE_EXE_LINKER_FLAGS=-fsanitize=address,undefined" -DMELODRIFT_TEST_TIMEOUT=1200 > /dev/null
cmake --build "$build_dir" -j "$jobs"

cd "$build_dir"
xvfb-run -a -s "-screen 0 1600x1000x24" \
    ctest --output-on-failure -j "$jobs" "$@"

#!/usr/bin/env bash
# Builds the program and its end-to-end tests with AddressSanitizer and UndefinedBehaviorSanitizer
# into build-asan/ and runs those tests: every start, page change and quit of the real program,
# each ending with a clean exit, so a use of something already freed (a thread outliving what it
# uses) fails its test with the sanitiser's report in the run's output.txt. Not part of CI: the
# extra sanitised build of JUCE would double its time. Extra arguments go to ctest.
set -euo pipefail
cd "$(dirname "$0")/.."

export CCACHE_SLOPPINESS=time_macros
build_dir=${MELODRIFT_ASAN_BUILD_DIR:-build-asan}
jobs=${MELODRIFT_ASAN_JOBS:-$(nproc)}
flags="-fsanitize=address,undefined -fno-omit-frame-pointer"

cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache \
    "-DCMAKE_C_FLAGS=$flags" "-DCMAKE_CXX_FLAGS=$flags" \
    "-DCMAKE_EXE_LINKER_FLAGS=-fsanitize=address,undefined" > /dev/null
cmake --build "$build_dir" -j "$jobs" --target Melodrift app_e2e_tests

# The program's process inherits these from the test.
export ASAN_OPTIONS="halt_on_error=1 detect_leaks=1"
export LSAN_OPTIONS="suppressions=$PWD/scripts/asan.supp"
export UBSAN_OPTIONS="halt_on_error=1 print_stacktrace=1 suppressions=$PWD/scripts/ubsan.supp"
cd "$build_dir"
ctest --output-on-failure -L e2e -j "$jobs" "$@"

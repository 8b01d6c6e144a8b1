#!/usr/bin/env bash
# Builds the engine tests with ThreadSanitizer into build-tsan/ and runs the kernel tests, whose
# stress case renders on a device thread while the music is rebuilt. Not part of CI: the extra
# sanitised build of JUCE would double its time. Extra arguments go to the test binary.
set -euo pipefail
cd "$(dirname "$0")/.."

export CCACHE_SLOPPINESS=time_macros
build_dir=${MELODRIFT_TSAN_BUILD_DIR:-build-tsan}

cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache \
    -DCMAKE_C_FLAGS=-fsanitize=thread -DCMAKE_CXX_FLAGS=-fsanitize=thread \
    -DCMAKE_EXE_LINKER_FLAGS=-fsanitize=thread > /dev/null
cmake --build "$build_dir" -j "$(nproc)" --target engine_tests

TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" \
    "$build_dir/tests/engine/engine_tests" --gtest_filter='KernelTest.*' "$@"

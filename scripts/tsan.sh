#!/usr/bin/env bash
# Builds the engine, asset, service and application tests with ThreadSanitizer into build-tsan/
# and runs the kernel tests (whose stress case renders on a device thread while the music is
# rebuilt), the audio output's and the device watch's tests (the silent device's thread playing the
# editing page's music while the page renders it again, and while the watch replaces a lost output
# and its probe's thread looks for it, on a private virtual display), the single-instance tests
# (the listening thread serving launches from other threads and from a frozen process), the asset
# library's tests (download, loading and completion threads) and the service tests, each test in a
# process of its own as ctest runs them. Not part of CI: the extra sanitised build of JUCE would
# double its time. Extra arguments go to every test process.
set -euo pipefail
cd "$(dirname "$0")/.."

export CCACHE_SLOPPINESS=time_macros
build_dir=${MELODRIFT_TSAN_BUILD_DIR:-build-tsan}
jobs=${MELODRIFT_TSAN_JOBS:-$(nproc)}

cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache \
    -DCMAKE_C_FLAGS=-fsanitize=thread -DCMAKE_CXX_FLAGS=-fsanitize=thread \
    -DCMAKE_EXE_LINKER_FLAGS=-fsanitize=thread > /dev/null
cmake --build "$build_dir" -j "$jobs" --target engine_tests assets_tests services_tests app_tests app_gui_tests

export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$PWD/scripts/tsan.supp"
failed=()

# Some tests keep process-wide state (the log file, the deployment settings). Tests that need a
# display run under the launcher.
launcher=()
run_each ()
{
    local binary=$1 filter=$2 test
    shift 2

    while read -r test; do
        "${launcher[@]}" "$binary" --gtest_filter="$test" --gtest_brief=1 "$@" || failed+=("$test")
    done < <("$binary" --gtest_list_tests --gtest_filter="$filter" | awk '/^[^ ]/ { suite = $1 } /^  / { print suite $1 }')
}

run_each "$build_dir/tests/engine/engine_tests" 'KernelTest.*' "$@"
run_each "$build_dir/tests/app/app_tests" 'AudioOutput*:AudioDeviceWatch*:SingleInstance*' "$@"
launcher=(xvfb-run -a -s "-screen 0 1600x1000x24")
run_each "$build_dir/tests/app/app_gui_tests" 'AudioOutput*' "$@"
launcher=()
run_each "$build_dir/tests/assets/assets_tests" '*' "$@"
run_each "$build_dir/tests/services/services_tests" '*' "$@"

if (( ${#failed[@]} > 0 )); then
    printf 'Failed under ThreadSanitizer: %s\n' "${failed[@]}"
    exit 1
fi

echo "No fault found under ThreadSanitizer."

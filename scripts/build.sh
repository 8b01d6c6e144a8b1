#!/usr/bin/env bash
# Configures and builds everything (app, tests, tools, benchmarks) into ./build, or only the
# targets given as arguments.
set -euo pipefail
cd "$(dirname "$0")/.."

export CCACHE_SLOPPINESS=time_macros   # juce_core embeds __DATE__/__TIME__
export CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-5G}
build_dir=${MELODRIFT_BUILD_DIR:-build}

cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache > /dev/null
targets=()
for target in "$@"; do
    targets+=(--target "$target")
done
cmake --build "$build_dir" -j "$(nproc)" "${targets[@]}"

#!/usr/bin/env bash
# Builds the fuzz targets with clang and sanitizers in their own build folder and runs each for a
# fixed time (FUZZ_SECONDS, default 45). Finds land in build-fuzz/findings; a find fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."

# Precompiled headers are cached only when ccache may ignore their time stamps and defines.
export CCACHE_SLOPPINESS=time_macros,pch_defines,include_file_mtime,include_file_ctime
fuzz_dir=${MELODRIFT_FUZZ_BUILD_DIR:-build-fuzz}
seconds=${FUZZ_SECONDS:-45}

CC=clang CXX=clang++ cmake -S . -B "$fuzz_dir" -G Ninja -DMELODRIFT_FUZZING=ON \
    -DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache > /dev/null
cmake --build "$fuzz_dir" -j "$(nproc)"

export LSAN_OPTIONS="suppressions=$PWD/fuzz/lsan.supp"
for target in ProjectFile; do
    work="$fuzz_dir/corpus/$target"
    findings="$fuzz_dir/findings/$target"
    mkdir -p "$work" "$findings"
    log="$fuzz_dir/$target.log"
    echo "Fuzzing $target for ${seconds}s"
    if ! "$fuzz_dir/fuzz/${target}Fuzzer" "$work" "fuzz/corpus/$target" \
        -max_total_time="$seconds" -max_len=65536 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$findings/" > "$log" 2>&1; then
        cat "$log"
        echo "Fuzzing $target found a fault; the input that shows it is in $findings"
        exit 1
    fi
    grep -E "^Done|number_of_executed_units" "$log"
done

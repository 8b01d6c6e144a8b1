#!/usr/bin/env bash
# One command for a fresh Debian 12 machine: installs dependencies, builds, runs every test.
# Extra arguments go to ctest (for example: -L unit).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
bash scripts/build.sh
bash scripts/fuzz.sh                   # a short fixed-time fuzz run of the file readers
build_dir=${MELODRIFT_BUILD_DIR:-build}

# Interface tests need a display; every run gets a private virtual one.
cd "$build_dir"
xvfb-run -a -s "-screen 0 1600x1000x24" \
    ctest --output-on-failure -j "$(nproc)" --timeout 300 "$@"

#!/usr/bin/env bash
# One command for a fresh Debian 12 machine: installs dependencies, builds, runs every test.
# Extra arguments go to ctest (for example: -L unit).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh

# Both builds print no warning, so one that appears fails the run instead of scrolling past.
# A fresh clone compiles every file, and ccache replays the warnings of the objects it serves.
build_output=$(mktemp)
trap 'rm -f "$build_output"' EXIT
bash scripts/build.sh 2>&1 | tee "$build_output"
bash scripts/fuzz.sh 2>&1 | tee -a "$build_output"    # a short fixed-time fuzz run of the file readers
if grep -q "warning:" "$build_output"; then
    echo "The build printed warnings:"
    grep "warning:" "$build_output"
    exit 1
fi
build_dir=${MELODRIFT_BUILD_DIR:-build}

# Interface tests need a display; every run gets a private virtual one.
cd "$build_dir"
xvfb-run -a -s "-screen 0 1600x1000x24" \
    ctest --output-on-failure -j "$(nproc)" --timeout 300 "$@"

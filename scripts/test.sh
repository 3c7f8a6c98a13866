#!/usr/bin/env bash
# Installs what the game needs, builds everything with warnings as errors, and runs every test.
# Screenshot and windowed tests find their own Xvfb (see tests/support).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
# Every C++ file as the project's .clang-format lays it out.
./scripts/check-format.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSIDEWAYS_WERROR=ON
cmake --build build -j"$(nproc)"
ctest --test-dir build --output-on-failure -j"$(nproc)"
# Random play across every scene with its memory watched, briefly (longer by hand: --minutes, --seeds).
python3 scripts/monkey_soak.py --binary build/sideways --minutes 0.5 --seeds 1
# The same tests under the sanitizers, then the fuzz targets, the kill loop and the soak, briefly.
./scripts/sanitize.sh

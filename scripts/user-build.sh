#!/usr/bin/env bash
# Builds both programs as a user's build, in build-run/ (build-run/src/app/gunes-hesap,
# build-run/src/cli/gunes-hesap-cli): RelWithDebInfo, warnings shown but not
# stopping it, no tests, no benchmarks. scripts/run.sh starts the window from
# it; the test command runs the low-memory test against its tool.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-run -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGH_WERROR=OFF \
  -DGH_BUILD_TESTS=OFF -DGH_BUILD_BENCH=OFF >/dev/null
cmake --build build-run -j"$(nproc)" --target gunes-hesap gunes-hesap-cli

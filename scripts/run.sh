#!/usr/bin/env bash
# Installs what building and running need, when missing, builds both programs
# in build-run/ (build-run/src/app/gunes-hesap, build-run/src/cli/gunes-hesap-cli)
# and starts the window.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh run
# A user's build, in a folder of its own (the test command builds build/):
# warnings are shown but do not stop it; no tests, no benchmarks.
cmake -S . -B build-run -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGH_WERROR=OFF \
  -DGH_BUILD_TESTS=OFF -DGH_BUILD_BENCH=OFF >/dev/null
cmake --build build-run -j"$(nproc)" --target gunes-hesap gunes-hesap-cli
exec ./build-run/src/app/gunes-hesap

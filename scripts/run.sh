#!/usr/bin/env bash
# Installs what is missing, builds both programs (build/src/app/gunes-hesap,
# build/src/cli/gunes-hesap-cli) and starts the window.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
# A user's build: warnings are shown but do not stop it (the test command
# builds the same folder as Release with warnings as errors; switching
# between the two rebuilds it).
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGH_WERROR=OFF >/dev/null
cmake --build build -j"$(nproc)" --target gunes-hesap gunes-hesap-cli
exec ./build/src/app/gunes-hesap

#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test; then runs
# the engine suite again under AddressSanitizer and UndefinedBehaviorSanitizer
# and, where clang has libFuzzer, each fuzz target for a minute.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)"
ctest --test-dir build --output-on-failure -j"$(nproc)"

# The engine, the scripting tool and their tests with both sanitizers.
cmake --preset asan
cmake --build --preset asan -j"$(nproc)"
ctest --preset asan -j"$(nproc)"

bash scripts/fuzz.sh 60

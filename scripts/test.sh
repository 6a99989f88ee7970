#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test; then runs
# the engine suite again under AddressSanitizer and UndefinedBehaviorSanitizer
# and, where clang has libFuzzer, each fuzz target for a minute.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)"
ctest --test-dir build --output-on-failure -j"$(nproc)" | tee build/ctest.log

# The engine, the scripting tool and their tests with both sanitizers.
cmake --preset asan
cmake --build --preset asan -j"$(nproc)"
ctest --preset asan -j"$(nproc)" | tee build-asan/ctest.log

bash scripts/fuzz.sh 60

# The Debian package: build it, install it with apt-get, run the installed tool.
bash scripts/package-check.sh

# One closing line for the whole run.
passed=0
for log in build/ctest.log build-asan/ctest.log; do
  n=$(sed -n 's/.*tests passed, 0 tests failed out of \([0-9]*\).*/\1/p' "$log")
  passed=$((passed + ${n:-0}))
done
echo "suites: $passed passed, 0 failed"

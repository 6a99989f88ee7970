#!/usr/bin/env bash
# Installs what is missing, builds everything as Release with warnings as
# errors and runs every test; then runs the engine suite again under
# AddressSanitizer and UndefinedBehaviorSanitizer, the browser page's tests
# in headless chromium, each fuzz target on a fixed
# set of inputs where clang has libFuzzer, and builds, checks and installs the
# Debian package system-wide (remove it with: sudo apt-get remove gunes-hesap).
# The last line is "suites: N passed, 0 failed" when every step passed, or
# "FAILED: STEP" naming the step that failed.
set -euo pipefail
cd "$(dirname "$0")/.."
step="set-up"
trap 'status=$?; [ "$status" -eq 0 ] || echo "FAILED: $step"' EXIT
bash scripts/deps.sh test

# A user's or packager's build does not stop on warnings: a plain configure
# must not make them errors. (Configure only, without the window and tests.)
step="plain configure"
rm -rf build-plain
cmake -S . -B build-plain -DGH_BUILD_GUI=OFF -DGH_BUILD_TESTS=OFF -DGH_BUILD_BENCH=OFF >/dev/null
if ! grep -q -- '-Wall' build-plain/compile_commands.json ||
  grep -q -- '-Werror' build-plain/compile_commands.json; then
  echo "a plain build must show warnings (-Wall) and not make them errors (-Werror)" >&2
  exit 1
fi
rm -rf build-plain

# The main build: Release (GCC, -O3), warnings are errors.
step="main build"
cmake --preset default
cmake --build --preset default -j"$(nproc)"
step="main tests"
ctest --test-dir build --output-on-failure -j"$(nproc)" | tee build/ctest.log
echo "test.sh: main build and tests done at ${SECONDS} s"

# The tool as scripts/run.sh builds it (RelWithDebInfo, build-run/) under
# every address-space limit from 60 to 110 MB: the PDF drawn or refused
# with one line, never a signal, the CSV and the sizing always written.
step="user build"
bash scripts/user-build.sh
step="low-memory test of the user build"
GH_TEST_TOOL="$PWD/build-run/src/cli/gunes-hesap-cli" build/tests/cli_process_test \
  --gtest_filter=CliProcess.PdfWithLittleMemoryIsAFailedWrite
echo "test.sh: user build and its low-memory test done at ${SECONDS} s"

# Every build/ path README names is there after the build and the tests.
step="README build paths"
missing=0
# A name with * is a pattern and must match at least one path.
while IFS= read -r path; do
  compgen -G "$path" >/dev/null || { echo "README names $path, which the build did not make" >&2; missing=1; }
done < <(grep -o '\(^\|[^A-Za-z0-9_.-]\)build/[A-Za-z0-9_./*-]*' README.md | sed 's/^[^b]//; s/[.]*$//' | sort -u)
[ "$missing" -eq 0 ]

# The engine, the scripting tool and their tests with both sanitizers.
step="sanitizer build"
cmake --preset asan
cmake --build --preset asan -j"$(nproc)"
step="sanitizer tests"
ctest --preset asan -j"$(nproc)" | tee build-asan/ctest.log
echo "test.sh: sanitizer build and tests done at ${SECONDS} s"

# The engine and tool suite computing with the portable extended type; then
# the scripting tool built for arm64 (run under qemu) and for WebAssembly
# (run by node), each running the golden sessions against the native outputs.
step="portable build"
cmake --preset portable
cmake --build --preset portable -j"$(nproc)"
step="portable tests"
ctest --preset portable -j"$(nproc)" | tee build-portable/ctest.log
echo "test.sh: portable build and tests done at ${SECONDS} s"
for machine in arm64 wasm; do
  step="$machine build"
  bash scripts/cross.sh "$machine" "build-cross/$machine"
  step="$machine golden check"
  bash scripts/cross-check.sh "$machine" "build-cross/$machine" build/src/cli/gunes-hesap-cli
  echo "test.sh: $machine build and golden check done at ${SECONDS} s"
done

# The browser page: built with emscripten (the web preset), then driven in
# Debian's chromium against the native tool's outputs (tests/web).
step="web build"
cmake --preset web >/dev/null
cmake --build --preset web -j"$(nproc)"
step="web page tests"
/usr/bin/python3 tests/web/page_test.py build-web build/src/cli/gunes-hesap-cli
echo "test.sh: web build and page tests done at ${SECONDS} s"

# The fuzzers: a fixed number of inputs from a fixed seed (scripts/fuzz.sh).
step="fuzz"
if ! bash scripts/fuzz.sh; then
  failed="$(cat build-fuzz/failed 2>/dev/null || true)"
  step="fuzz${failed:+ $failed}"
  exit 1
fi
echo "test.sh: fuzzing done at ${SECONDS} s"

# The Debian package: build it, lintian, install it in place of any installed
# one, check the installed files, run both installed programs.
step="package check"
bash scripts/package-check.sh
echo "test.sh: package check done at ${SECONDS} s"

# One closing line for the whole run.
step="closing line"
passed=0
for log in build/ctest.log build-asan/ctest.log build-portable/ctest.log; do
  n=$(sed -n 's/.*tests passed, 0 tests failed out of \([0-9]*\).*/\1/p' "$log")
  passed=$((passed + ${n:-0}))
done
echo "suites: $passed passed, 0 failed"

#!/usr/bin/env bash
# Installs what building and running need, when missing, builds both programs
# in build-run/ (build-run/src/app/gunes-hesap, build-run/src/cli/gunes-hesap-cli)
# and starts the window.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh run
# A user's build, in a folder of its own (the test command builds build/):
# warnings are shown but do not stop it; no tests, no benchmarks.
bash scripts/user-build.sh
exec ./build-run/src/app/gunes-hesap

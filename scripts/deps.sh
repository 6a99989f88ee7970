#!/usr/bin/env bash
# Installs the Debian packages that are missing:
#   scripts/deps.sh run    what building and running the two programs need
#                          (scripts/run.sh)
#   scripts/deps.sh test   those and what the tests, the sanitizer build, the
#                          fuzzers and the package check need (scripts/test.sh)
set -euo pipefail
run=(
  g++ cmake make pkg-config
  qt6-base-dev libgl-dev libxcb1-dev qt6-translations-l10n
  fonts-liberation fonts-dejavu-core shared-mime-info
)
test=(
  dpkg-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-private-dev
  xvfb xauth xdotool
  dbus-daemon at-spi2-core python3-pyatspi
  poppler-utils locales
  clang libclang-rt-14-dev
  python3
  lintian man-db
)
case "${1:-}" in
  run) packages=("${run[@]}") ;;
  test) packages=("${run[@]}" "${test[@]}") ;;
  *)
    echo "usage: scripts/deps.sh run|test" >&2
    exit 2
    ;;
esac
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

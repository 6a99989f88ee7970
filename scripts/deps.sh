#!/usr/bin/env bash
# Installs the Debian packages that are missing:
#   scripts/deps.sh run    what building and running the two programs need
#                          (scripts/run.sh)
#   scripts/deps.sh web    what building and serving the browser page needs
#                          (scripts/web.sh)
#   scripts/deps.sh test   those and what the tests, the sanitizer build, the
#                          fuzzers, the package check and the browser tests
#                          need (scripts/test.sh)
set -euo pipefail
run=(
  g++ cmake make pkg-config
  qt6-base-dev libgl-dev libxcb1-dev qt6-translations-l10n
  fonts-liberation fonts-dejavu-core shared-mime-info
)
# The page: Debian's emscripten (with its node modules), the bundled font.
web=(
  emscripten nodejs cmake make python3 fonts-liberation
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
  chromium chromium-driver python3-selenium
)
case "${1:-}" in
  run) packages=("${run[@]}") ;;
  web) packages=("${web[@]}") ;;
  test) packages=("${run[@]}" "${web[@]}" "${test[@]}") ;;
  *)
    echo "usage: scripts/deps.sh run|web|test" >&2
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

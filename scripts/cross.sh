#!/usr/bin/env bash
# Builds the scripting tool (no window, no PDF module) for another machine:
#
#   scripts/cross.sh arm64 OUTDIR   OUTDIR/gunes-hesap-cli, arm64 Linux; run it
#                                   with qemu-aarch64 -L /usr/aarch64-linux-gnu
#   scripts/cross.sh wasm OUTDIR    OUTDIR/gunes-hesap-cli.js, WebAssembly in one
#                                   file; run it with node, it reads and writes
#                                   the machine's files like the native tool
#
# Installs the Debian packages it needs when they are missing. Both builds
# compute with the portable extended type and give the native digits.
set -euo pipefail
cd "$(dirname "$0")/.."
target=${1:-}
out=${2:-}
if [ -z "$target" ] || [ -z "$out" ]; then
  echo "usage: scripts/cross.sh arm64|wasm OUTDIR" >&2
  exit 2
fi

need() {
  local missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  if ((${#missing[@]})); then
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    echo "Installing: ${missing[*]}"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
  fi
}

# Only the tool: no window, tests or benchmarks.
common=(-DCMAKE_BUILD_TYPE=Release -DGH_WERROR=ON -DGH_BUILD_GUI=OFF -DGH_BUILD_TESTS=OFF -DGH_BUILD_BENCH=OFF)
mkdir -p "$out"
case "$target" in
  arm64)
    need g++-aarch64-linux-gnu qemu-user cmake make
    cmake -S . -B build-arm64 -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/aarch64-linux-gnu.cmake" "${common[@]}" >/dev/null
    cmake --build build-arm64 -j"$(nproc)" --target gunes-hesap-cli
    cp build-arm64/src/cli/gunes-hesap-cli "$out/gunes-hesap-cli"
    ;;
  wasm)
    need emscripten nodejs cmake make
    # Debian's emscripten finds its JavaScript modules (acorn) there.
    export NODE_PATH=/usr/share/nodejs
    # One file (node loads no separate .wasm here), the machine's own files
    # (NODERAWFS), C++ exceptions caught as natively, the exit status kept.
    # (-fno-semantic-interposition, set for the native build, means nothing here.)
    flags="-fexceptions -Wno-unused-command-line-argument"
    link="-fexceptions -sSINGLE_FILE=1 -sNODERAWFS=1 -sEXIT_RUNTIME=1 -sALLOW_MEMORY_GROWTH=1"
    emcmake cmake -S . -B build-wasm "${common[@]}" -DCMAKE_CXX_FLAGS="$flags" \
      -DCMAKE_EXE_LINKER_FLAGS="$link" >/dev/null
    cmake --build build-wasm -j"$(nproc)" --target gunes-hesap-cli
    cp build-wasm/src/cli/gunes-hesap-cli.js "$out/gunes-hesap-cli.js"
    ;;
  *)
    echo "scripts/cross.sh: unknown machine '$target' (arm64 or wasm)" >&2
    exit 2
    ;;
esac
echo "cross.sh: $target tool in $out"

#!/usr/bin/env bash
# Installs what is missing, builds the browser page (the web preset:
# build-web/site and the one-file page build-web/gunes-hesap.html) and
# serves build-web/site on 127.0.0.1:
#
#   scripts/web.sh [PORT]     (8000 when not given; Ctrl+C stops it)
#
# The folder is static: any web host serves it as it is (.wasm as
# application/wasm). The one-file page needs no server at all.
set -euo pipefail
cd "$(dirname "$0")/.."
port=${1:-8000}
bash scripts/deps.sh web
cmake --preset web >/dev/null
cmake --build --preset web -j"$(nproc)"
echo "web.sh: the page is at http://127.0.0.1:$port/ (one file: $PWD/build-web/gunes-hesap.html)"
exec /usr/bin/python3 -m http.server "$port" --bind 127.0.0.1 --directory build-web/site

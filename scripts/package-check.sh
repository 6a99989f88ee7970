#!/usr/bin/env bash
# Builds the Debian package from build/, installs it with apt-get and runs
# the installed scripting tool on a sample sizing.
set -euo pipefail
cd "$(dirname "$0")/.."
(cd build && cpack -G DEB >/dev/null)
deb=$(ls -t build/gunes-hesap_*.deb | head -n 1)
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "./$deb" >/dev/null
test -x /usr/bin/gunes-hesap
test -f /usr/share/applications/gunes-hesap.desktop
test -f /usr/share/icons/hicolor/scalable/apps/gunes-hesap.svg
/usr/bin/gunes-hesap-cli --version
/usr/bin/gunes-hesap-cli examples/sizing.txt
echo "package check: $deb installed and ran"

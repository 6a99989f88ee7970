#!/usr/bin/env bash
# Builds the Debian package from build/, checks it with lintian, installs it
# system-wide in place of any installed gunes-hesap (same version or not),
# checks that the installed files are the ones just packaged, and runs both
# installed programs: the scripting tool on the sample sizing, the window
# once on a virtual X server. Remove the package again with
#   sudo apt-get remove gunes-hesap
set -euo pipefail
cd "$(dirname "$0")/.."
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
fail() {
  echo "package check: $*" >&2
  exit 1
}
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

rm -f build/gunes-hesap_*.deb
(cd build && cpack -G DEB >/dev/null)
debs=(build/gunes-hesap_*.deb)
[ "${#debs[@]}" -eq 1 ] && [ -f "${debs[0]}" ] || fail "cpack made no single package: ${debs[*]}"
deb="${debs[0]}"
version="$(dpkg-deb -f "$deb" Version)"

# Debian's own checks: any error or warning fails (information tags do not).
lintian --fail-on error,warning "$deb"

# What lintian does not check: the Qt translations are a dependency, and the
# changelog's latest entry is this version.
depends="$(dpkg-deb -f "$deb" Depends)"
[[ ",$depends," =~ ,\ *qt6-translations-l10n\ *, ]] ||
  fail "qt6-translations-l10n is not among the dependencies: $depends"
dpkg-deb -x "$deb" "$work/deb"
latest="$(zcat "$work/deb/usr/share/doc/gunes-hesap/changelog.gz" | sed -n 1p)"
[[ "$latest" == "gunes-hesap ($version) "* ]] || fail "the changelog's latest entry is not version $version: $latest"

# Install this package whatever is installed: apt-get would keep an
# installed package of the same version and not unpack the file.
if dpkg-query -W gunes-hesap >/dev/null 2>&1; then
  $sudo dpkg --purge gunes-hesap >/dev/null
fi
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "./$deb" >/dev/null
[ "$(dpkg-query -W -f='${Version}' gunes-hesap)" = "$version" ] || fail "installed version is not $version"
files=0
while IFS= read -r -d '' f; do
  cmp -s "$work/deb/$f" "/$f" || fail "/$f is not the file in $deb"
  files=$((files + 1))
done < <(cd "$work/deb" && find . -type f -printf '%P\0')
[ "$files" -ge 8 ] || fail "only $files files in $deb"

# The installed scripting tool: its version, and the sample sizing as the
# tested build prints it.
[ "$(/usr/bin/gunes-hesap-cli --version)" = "gunes-hesap-cli $version" ] || fail "installed --version"
/usr/bin/gunes-hesap-cli examples/sizing.txt >"$work/installed.txt"
build/src/cli/gunes-hesap-cli examples/sizing.txt >"$work/built.txt"
cmp -s "$work/installed.txt" "$work/built.txt" || fail "the installed tool sizes examples/sizing.txt differently"
cat "$work/installed.txt"

# The installed tool finds its PDF module: the sample sizing as a one-page
# PDF whose text holds the totals row.
/usr/bin/gunes-hesap-cli --pdf "$work/sizing.pdf" examples/sizing.txt >/dev/null
[ "$(pdfinfo "$work/sizing.pdf" | sed -n 's/^Pages: *//p')" = 1 ] || fail "the installed tool's PDF is not one page"
pdftotext "$work/sizing.pdf" - | grep -q 'TOPLAM' || fail "the installed tool's PDF lacks the totals row"

# The manual pages are found by man, and the tool's page names every option
# its --help names.
man -w gunes-hesap gunes-hesap-cli >/dev/null
MANWIDTH=200 man gunes-hesap-cli 2>/dev/null >"$work/man.txt"
for option in $(/usr/bin/gunes-hesap-cli --help | grep -o -- '--[a-z][a-z-]*' | sort -u); do
  grep -q -- "$option" "$work/man.txt" || fail "the manual page of gunes-hesap-cli lacks $option"
done

# The installed window program, once, on a virtual X server: its window
# must be shown while it runs, and it must still be running when ended.
cat >"$work/window.sh" <<'EOF'
set -u
QT_QPA_PLATFORM=xcb /usr/bin/gunes-hesap 2>"$1" &
pid=$!
for ((i = 0; i < 300; i++)); do
  kill -0 "$pid" 2>/dev/null || { wait "$pid"; echo "the window program ended by itself (status $?)"; exit 1; }
  if xdotool search --onlyvisible --pid "$pid" >/dev/null 2>&1; then
    sleep 1  # a moment of running with the window shown
    kill -0 "$pid" 2>/dev/null || { wait "$pid"; echo "the window program ended (status $?) after showing its window"; exit 1; }
    kill -TERM "$pid"
    wait "$pid"
    status=$?
    [ "$status" -eq 143 ] || { echo "the window program ended with status $status on SIGTERM"; exit 1; }
    exit 0
  fi
  sleep 0.1
done
kill -KILL "$pid"
echo "the window program showed no window within 30 s"
exit 1
EOF
if ! timeout 90 xvfb-run -a -s "-screen 0 1920x1080x24" bash "$work/window.sh" "$work/window.err"; then
  cat "$work/window.err" >&2 || true
  fail "the installed window program did not run"
fi

echo "package check: $deb ($version) passes lintian, is installed ($files files as packaged) and both programs ran"

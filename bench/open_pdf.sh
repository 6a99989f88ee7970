#!/usr/bin/env bash
# Opening a sizing file and writing the PDF report with the scripting tool,
# each a process of its own, as a script or the desktop runs it:
#   bench/open_pdf.sh [tool, default build/src/cli/gunes-hesap-cli] [runs, default 20]
# Prints the median and the slowest wall-clock time of
#   gunes-hesap-cli --open FILE --pdf OUT.pdf
# and, for comparison, of --open FILE alone (no Qt started).
set -euo pipefail
cd "$(dirname "$0")/.."
tool="$(realpath "${1:-build/src/cli/gunes-hesap-cli}")"
runs="${2:-20}"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"$tool" --model "TORVANA S QT2" --city ankara --persons 4 --litres 50 --temp 45 \
  --occupancy "1/1/1/1/1/0,8/0,5/0,5/1/1/1/1" --month şubat --district "ANKARA/Gölbaşı" \
  --save "$work/sizing.gunes" >/dev/null

# Milliseconds of each run of the command, one a line.
time_runs() {
  for ((run = 0; run < runs; run++)); do
    local start=${EPOCHREALTIME/./}
    "$@" >/dev/null
    local end=${EPOCHREALTIME/./}
    echo $(((end - start) / 1000))
  done
}
median() { sort -g | awk '{a[NR] = $1} END {print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2}'; }
report() {  # label, times
  echo "$1 ($runs runs, ms): median $(printf '%s\n' $2 | median), max $(printf '%s\n' $2 | sort -g | tail -n 1)"
}

"$tool" --open "$work/sizing.gunes" --pdf "$work/warm.pdf" >/dev/null  # fonts and caches warm
pdf=$(time_runs "$tool" --open "$work/sizing.gunes" --pdf "$work/out.pdf")
open=$(time_runs "$tool" --open "$work/sizing.gunes")
report "open a sizing file and write the PDF" "$pdf"
report "open a sizing file, print the sheet" "$open"

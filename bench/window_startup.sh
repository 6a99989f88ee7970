#!/usr/bin/env bash
# Start-up and peak memory of the window program:
#   bench/window_startup.sh [program, default build/src/app/gunes-hesap] [runs, default 10]
#
# Start-up is the time from starting the program to its first full-size
# frame (at least 1920 x 1000, the maximised window on a 1920 x 1080 screen)
# reaching an X server (Xvfb), noted by a preloaded probe
# (first_frame_probe.c). It is measured twice: with a window manager
# (openbox, as on a desktop: the manager maximises the window before its
# first frame) and without one (the window first shows at its restored
# size and fills the screen itself once it is active). Beside it: the time
# to the very first frame, and the processor time the program used up to
# the full-size frame, which a busy machine stretches far less than the
# wall-clock time. Peak memory is the program's VmHWM one second after the
# full-size frame, on Xvfb and on the offscreen platform with the window
# maximised to 1920 x 1080.
set -euo pipefail
cd "$(dirname "$0")/.."
program="$(realpath "${1:-build/src/app/gunes-hesap}")"
runs="${2:-10}"

# shellcheck source=bench/x_server.sh
source bench/x_server.sh
start_x_server

median() { printf '%s\n' "$@" | sort -g | awk '{a[NR] = $1} END {print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2}'; }
maximum() { printf '%s\n' "$@" | sort -g | tail -n 1; }

# Runs the program `runs` times and reports; the label names the setting.
measure() {
  local label="$1" firsts=() fulls=() cpus=() peaks=()
  for ((run = 0; run < runs; run++)); do
    local frame="$work/frame$run"
    rm -f "$frame"
    env DISPLAY="$display" QT_QPA_PLATFORM=xcb LD_PRELOAD="$work/probe.so" GH_FIRST_FRAME="$frame" \
      GH_FULL_SIZE=1920x1000 GH_START_US="${EPOCHREALTIME/./}" "$program" >/dev/null 2>&1 &
    local pid=$!
    for ((t = 0; t < 1000; t++)); do
      [ -s "$frame" ] && break
      sleep 0.01
    done
    sleep 1
    peaks+=("$(awk '/^VmHWM/ {print $2}' "/proc/$pid/status")")
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    [ -s "$frame" ] || { echo "$label: no full-size frame reached the X server in run $run" >&2; exit 1; }
    read -r first full cpu <"$frame"
    firsts+=("$first")
    fulls+=("$full")
    cpus+=("$cpu")
  done
  echo "$label: start-up to the full-size frame (ms), $runs runs: median $(median "${fulls[@]}"), max $(maximum "${fulls[@]}"); each: ${fulls[*]}"
  echo "$label: to the very first frame (ms): median $(median "${firsts[@]}")"
  echo "$label: processor time up to the full-size frame (ms): median $(median "${cpus[@]}"), max $(maximum "${cpus[@]}")"
  echo "$label: peak memory (VmHWM, MB): median $(median "${peaks[@]}" | awk '{printf "%.1f", $1 / 1024}')"
}

if command -v openbox >/dev/null; then
  start_openbox
  measure "Xvfb with openbox"
  kill "$wm"
  wait "$wm" 2>/dev/null || true
  wm=""
else
  echo "openbox is not installed: no run with a window manager" >&2
fi
measure "Xvfb without a window manager"

# The offscreen platform, maximised to a 1920 x 1080 screen; only its memory.
cat >"$work/screen.json" <<'JSON'
{ "windowFrameMargins": false, "screens": [ { "name": "bench", "x": 0, "y": 0, "width": 1920, "height": 1080, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1 } ] }
JSON
env QT_QPA_PLATFORM="offscreen:configfile=$work/screen.json" "$program" >/dev/null 2>&1 &
pid=$!
sleep 2
offscreen_peak=$(awk '/^VmHWM/ {print $2}' "/proc/$pid/status")
kill "$pid"
wait "$pid" 2>/dev/null || true
echo "offscreen 1920x1080: peak memory (VmHWM, MB): $(awk -v k="$offscreen_peak" 'BEGIN {printf "%.1f", k / 1024}')"

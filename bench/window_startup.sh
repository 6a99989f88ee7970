#!/usr/bin/env bash
# Start-up and peak memory of the window program:
#   bench/window_startup.sh [program, default build/src/app/gunes-hesap] [runs, default 10]
# Start-up is the time from starting the program to its first full-size
# frame reaching an X server (Xvfb, 1920 x 1080, no window manager: the
# window fills the screen itself), noted by a preloaded probe
# (first_frame_probe.c); the time to its very first frame is shown beside
# it, and the processor time the program used up to the full-size frame
# (on a busy machine the wall-clock time stretches, this much less). Peak memory is the program's VmHWM one second after the full-size
# frame, on Xvfb and on the offscreen platform with the window maximised to
# 1920 x 1080.
set -euo pipefail
cd "$(dirname "$0")/.."
program="$(realpath "${1:-build/src/app/gunes-hesap}")"
runs="${2:-10}"

work="$(mktemp -d)"
xvfb=""
cleanup() {
  if [ -n "$xvfb" ]; then kill "$xvfb" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
gcc -shared -fPIC -O2 bench/first_frame_probe.c -o "$work/probe.so" -ldl

# One X server for every run, so that its own start-up is not counted.
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb=$!
for ((i = 0; i < 500; i++)); do
  [ -s "$work/display" ] && break
  sleep 0.01
done
display=":$(cat "$work/display")"

# Waits for the full-size frame (at most 10 s), then sets `peak` (kB) and
# ends the program.
peak_after_first_frame() {  # pid, frame file
  for ((t = 0; t < 1000; t++)); do
    [ -s "$2" ] && break
    sleep 0.01
  done
  sleep 1
  peak=$(awk '/^VmHWM/ {print $2}' "/proc/$1/status")
  kill "$1"
  wait "$1" 2>/dev/null || true
}

firsts=()
cpus=()
times=()
peaks=()
for ((run = 0; run < runs; run++)); do
  frame="$work/frame$run"
  env DISPLAY="$display" QT_QPA_PLATFORM=xcb LD_PRELOAD="$work/probe.so" GH_FIRST_FRAME="$frame" \
    GH_FULL_SIZE=1920x1080 GH_START_US="${EPOCHREALTIME/./}" "$program" >/dev/null 2>&1 &
  peak_after_first_frame $! "$frame"
  peaks+=("$peak")
  [ -s "$frame" ] || { echo "no full-size frame reached the X server in run $run" >&2; exit 1; }
  read -r first full cpu <"$frame"
  firsts+=("$first")
  cpus+=("$cpu")
  times+=("$full")
done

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

median() { printf '%s\n' "$@" | sort -g | awk '{a[NR] = $1} END {print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2}'; }
echo "start-up to the full-size frame of each run (ms): ${times[*]}"
echo "start-up to the full-size frame (ms), $runs runs: first ${times[0]}, median $(median "${times[@]}"), max $(printf '%s\n' "${times[@]}" | sort -g | tail -n 1)"
echo "start-up to the very first frame (ms): median $(median "${firsts[@]}")"
echo "processor time up to the full-size frame (ms): median $(median "${cpus[@]}"), max $(printf '%s\n' "${cpus[@]}" | sort -g | tail -n 1)"
echo "peak memory (VmHWM, MB): Xvfb median $(median "${peaks[@]}" | awk '{printf "%.1f", $1 / 1024}'), offscreen 1920x1080 $(awk -v k="$offscreen_peak" 'BEGIN {printf "%.1f", k / 1024}')"

#!/usr/bin/env bash
# Builds of the program side by side, measured in one run that alternates
# them, so that the machine's load falls on all of them alike:
#
#   bench/side_by_side.sh LABEL=BUILD_DIR [LABEL=BUILD_DIR ...]
#   e.g. bench/side_by_side.sh old=../old/build new=build
#
# Each BUILD_DIR is a Release build (preset `default`) with at least the
# targets engine_bench, ui_province_bench, gunes-hesap and gunes-hesap-cli.
# Needs valgrind, Xvfb and openbox. Measured, each program in turn within
# every round:
#   engine   engine_bench, medians of the actions (median_us), ROUNDS runs
#            of --benchmark_repetitions=3 each; and instructions per province
#            change each way (bench/callgrind_province.sh)
#   window   ui_province_bench (warm), medians, ROUNDS runs of
#            --benchmark_repetitions=3; and instructions per action, the mean
#            of both directions (callgrind, 10 iterations: 20 actions)
#   start-up the window program to its first full-size frame on one Xvfb
#            (1920 x 1080) with openbox (first_frame_probe.c, as
#            window_startup.sh), STARTUP_RUNS runs each, and its peak memory
#            (VmHWM) one second after that frame; and the instructions of
#            the whole process up to that frame (callgrind, STARTUP_INSTR_RUNS)
#   tool     gunes-hesap-cli without --pdf, TOOL_RUNS runs each (wall clock
#            and processor time), and the instructions of one whole run
# Counts by default: ROUNDS=7, STARTUP_RUNS=30, STARTUP_INSTR_RUNS=4,
# TOOL_RUNS=300. PARTS picks some of the parts (default all: timed startup
# tool instructions startup_instructions); timed are the engine's and the
# window's times.
# Prints every run's figures to OUT (default a new temporary directory) and a
# summary: median, with p10 and p90 (nearest rank; of the round medians for
# the timed part) as the run-to-run noise. Instruction counts are printed
# once (the start-up's for each run): the load does not move them.
set -euo pipefail
cd "$(dirname "$0")/.."
bench_dir="$PWD/bench"
rounds="${ROUNDS:-7}"
startup_runs="${STARTUP_RUNS:-30}"
tool_runs="${TOOL_RUNS:-300}"
startup_instr_runs="${STARTUP_INSTR_RUNS:-4}"
parts="${PARTS:-timed startup tool instructions startup_instructions}"
out="${OUT:-$(mktemp -d)}"
mkdir -p "$out"

labels=()
declare -A dir
for arg in "$@"; do
  label="${arg%%=*}"
  labels+=("$label")
  dir[$label]="$(realpath "${arg#*=}")"
done
((${#labels[@]})) || { echo "usage: bench/side_by_side.sh LABEL=BUILD_DIR ..." >&2; exit 2; }

# shellcheck source=bench/x_server.sh
source bench/x_server.sh

note() { echo "# $(date -u +%T) load $(cut -d' ' -f1-3 /proc/loadavg): $*" | tee -a "$out/load"; }

# Quantile q (0..1) of the numbers on standard input, by nearest rank.
quantile() { sort -g | awk -v q="$1" '{a[NR] = $1} END {i = int(q * (NR - 1) + 0.5) + 1; print a[i]}'; }
median() { sort -g | awk '{a[NR] = $1} END {print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2}'; }

want() { [[ " $parts " == *" $1 "* ]]; }

# One X server with openbox for the start-up parts.
start_x() {
  [ -n "$xvfb" ] && return
  start_x_server
  start_openbox
}

# start_window TENTHS LABEL [WRAPPER...]: starts LABEL's window program with
# the frame probe, under WRAPPER if one is given (valgrind), sets pid and
# waits up to TENTHS tenths of a second for the full-size frame.
start_window() {
  local tenths="$1" label="$2"
  shift 2
  rm -f "$work/frame"
  env DISPLAY="$display" QT_QPA_PLATFORM=xcb LD_PRELOAD="$work/probe.so" GH_FIRST_FRAME="$work/frame" \
    GH_FULL_SIZE=1920x1000 GH_START_US="${EPOCHREALTIME/./}" "$@" "${dir[$label]}/src/app/gunes-hesap" >/dev/null 2>&1 &
  pid=$!
  for ((t = 0; t < tenths * 10; t++)); do
    [ -s "$work/frame" ] && break
    sleep 0.01
  done
}

# --- engine and window, timed: rounds alternating the programs -------------
if want timed; then
  engine_filter='^(ProvinceChange|PersonsKeystroke|DesiredTempKeystroke)/'
  window_filter='^(ProvinceChange|PersonsKey|DesiredTempKey)/[^/]*/min_time'
  for ((r = 0; r < rounds; r++)); do
    note "engine and window, round $r"
    for label in "${labels[@]}"; do
      "${dir[$label]}/bench/engine_bench" --benchmark_filter="$engine_filter" --benchmark_repetitions=3 \
        --benchmark_report_aggregates_only=true 2>/dev/null |
        awk -v r="$r" '/_median / {split($1, n, "/"); for (i = 2; i <= NF; i++) if ($i ~ /^median_us=/) {sub("median_us=", "", $i); print r, n[1] "/" n[2], $i}}' \
          >>"$out/engine.$label"
      "${dir[$label]}/bench/ui_province_bench" --benchmark_filter="$window_filter" --benchmark_repetitions=3 \
        --benchmark_report_aggregates_only=true 2>/dev/null |
        awk -v r="$r" '/_median / {split($1, n, "/"); print r, n[1] "/" n[2], $2}' >>"$out/window.$label"
    done
  done
fi

# --- start-up and peak memory: one X server, the programs in turn ---------
if want startup; then
  start_x
  note "start-up, $startup_runs runs each"
  for ((run = 0; run < startup_runs; run++)); do
    for label in "${labels[@]}"; do
      start_window 100 "$label"
      sleep 1
      peak="$(awk '/^VmHWM/ {print $2}' "/proc/$pid/status")"
      kill "$pid"
      wait "$pid" 2>/dev/null || true
      [ -s "$work/frame" ] || { echo "$label: no full-size frame in start-up run $run" >&2; exit 1; }
      read -r first full cpu <"$work/frame"
      echo "$run $full $cpu $peak $first" >>"$out/startup.$label"
    done
  done
fi

# --- the tool without --pdf ------------------------------------------------
tool_args=(--city ANKARA --persons 4 --litres 50 --temp 45)
if want tool; then
  note "tool, $tool_runs runs each"
  TIMEFORMAT='%3R %3U %3S'
  for ((run = 0; run < tool_runs; run++)); do
    for label in "${labels[@]}"; do
      { time "${dir[$label]}/src/cli/gunes-hesap-cli" "${tool_args[@]}" >/dev/null 2>&1; } 2>>"$out/tool.$label"
    done
  done
fi

# --- instructions (callgrind): the load does not move them ----------------
if want instructions; then
  note "instructions"
  for label in "${labels[@]}"; do
    bash "$bench_dir/callgrind_province.sh" "${dir[$label]}/bench/engine_bench" >"$out/engine_instr.$label"
    for action in 'ProvinceChange/ANTALYA->ARDAHAN' 'PersonsKey/4->45' 'DesiredTempKey/45->4'; do
      GH_BENCH_ITERATIONS=10 valgrind --tool=callgrind --callgrind-out-file="$work/cg" --collect-atstart=no \
        --toggle-collect='*UserAction*' "${dir[$label]}/bench/ui_province_bench" \
        --benchmark_filter="^$action/iterations" >/dev/null 2>&1
      echo "${action%%/*} $(sed -n 's/^summary: *//p' "$work/cg")" >>"$out/window_instr.$label"
    done
    valgrind --tool=callgrind --callgrind-out-file="$work/cg" \
      "${dir[$label]}/src/cli/gunes-hesap-cli" "${tool_args[@]}" >/dev/null 2>&1
    echo "tool $(sed -n 's/^summary: *//p' "$work/cg")" >>"$out/tool_instr.$label"
  done
fi

# --- start-up instructions: the whole process, all threads, from its start
# to the full-size frame (ended as soon as the frame is seen, so a few idle
# turns of the event loop are counted too), alternating --------------------
if want startup_instructions; then
  start_x
  note "start-up instructions, $startup_instr_runs runs each"
  for ((run = 0; run < startup_instr_runs; run++)); do
    for label in "${labels[@]}"; do
      start_window 1200 "$label" valgrind --tool=callgrind --callgrind-out-file="$work/cg"
      kill "$pid"
      wait "$pid" 2>/dev/null || true
      [ -s "$work/frame" ] || { echo "$label: no full-size frame under callgrind in run $run" >&2; exit 1; }
      echo "$run $(sed -n 's/^summary: *//p' "$work/cg")" >>"$out/startup_instr.$label"
    done
  done
fi
note "done"

# --- summary ---------------------------------------------------------------
spread() {  # numbers on stdin -> "median (low–high)"
  local values
  values="$(cat)"
  printf '%s (%s–%s)' "$(median <<<"$values")" "$(quantile 0.1 <<<"$values")" "$(quantile 0.9 <<<"$values")"
}
# Prints a summary line only for the parts whose files exist.
has() { [ -s "$out/$1.$label" ]; }
echo "results in $out"
for label in "${labels[@]}"; do
  echo "== $label (${dir[$label]})"
  if has engine; then
    for name in $(awk '{print $2}' "$out/engine.$label" | sort -u); do
      echo "engine $name µs, median of $rounds runs (p10–p90): $(awk -v n="$name" '$2 == n {print $3}' "$out/engine.$label" | spread)"
    done
  fi
  if has engine_instr; then sed 's/^/engine instructions: /' "$out/engine_instr.$label"; fi
  if has window; then
    for name in $(awk '{print $2}' "$out/window.$label" | sort -u); do
      echo "window $name ms, median of $rounds runs (p10–p90): $(awk -v n="$name" '$2 == n {print $3}' "$out/window.$label" | spread)"
    done
  fi
  if has window_instr; then
    awk '{printf "window instructions per action (mean of both directions), %s: %.0f\n", $1, $2 / 20}' "$out/window_instr.$label"
  fi
  if has startup; then
    echo "start-up to the full-size frame, ms (p10–p90): $(awk '{print $2}' "$out/startup.$label" | spread)"
    echo "processor time to that frame, ms (p10–p90): $(awk '{print $3}' "$out/startup.$label" | spread)"
    echo "peak memory VmHWM, kB (p10–p90): $(awk '{print $4}' "$out/startup.$label" | spread)"
  fi
  if has startup_instr; then
    echo "start-up instructions to the full-size frame, each run: $(awk '{printf "%s ", $2}' "$out/startup_instr.$label")"
  fi
  if has tool; then
    echo "tool wall clock, ms (p10–p90): $(awk '{print $1 * 1000}' "$out/tool.$label" | spread)"
    echo "tool processor time, ms (p10–p90): $(awk '{print ($2 + $3) * 1000}' "$out/tool.$label" | spread)"
  fi
  if has tool_instr; then echo "tool instructions, whole run: $(awk '{print $2}' "$out/tool_instr.$label")"; fi
done

#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ (clang, AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs them all at once on their seeds:
#
#   scripts/fuzz.sh            the test command's run: each target for a fixed
#                              number of inputs with a fixed random seed, from
#                              its seeds alone, so that every run on every
#                              machine tries the same inputs and ends the same
#                              way, however fast the machine is
#   scripts/fuzz.sh SECONDS    by hand: each target for SECONDS, a new random
#                              seed each time, new inputs kept in
#                              build-fuzz/corpus/ for the next run
#
# Fails on any crash, failed check, sanitizer report or hang, and when a
# target leaves a file behind: each runs in an empty folder of its own, with
# TMPDIR another, both removed afterwards. The failing input is kept in
# build-fuzz/artifacts/, the log in build-fuzz/TARGET.log, and the names of
# the failed targets in build-fuzz/failed; the last line names them. Without
# clang's libFuzzer it says so and succeeds.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
seconds="${1:-}"

# A folder whose path has the same length on every machine (see below).
work="$(mktemp -d /tmp/gunes-hesap-fuzz.XXXXXXXXXX)"
trap 'rm -rf "$work"' EXIT
ln -s "$root" "$work/tree"
echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }' >"$work/probe.cpp"
if ! command -v clang++ >/dev/null || ! clang++ -fsanitize=fuzzer "$work/probe.cpp" -o "$work/probe" 2>/dev/null; then
  echo "fuzz: clang++ with libFuzzer is not available; fuzzing skipped"
  exit 0
fi

rm -f build-fuzz/failed
if ! { cmake --preset fuzz >/dev/null && cmake --build --preset fuzz -j"$(nproc)"; }; then
  mkdir -p build-fuzz
  echo build >build-fuzz/failed
  echo "fuzz: FAILED: the build"
  exit 1
fi

mkdir -p build-fuzz/artifacts
targets=(conversions actions script sizing_file)
# Inputs per target in the test command's run: one to three minutes
# on a 2-core machine, all four at once, by how busy it is.
declare -A runs=([conversions]=100000 [actions]=8000 [script]=10000 [sizing_file]=300000)
# The same inputs on every run need, besides the seed, no rereading of the
# corpus folder on a timer (-reload=0) and the same addresses on every run:
# the comparisons libFuzzer takes its mutations from include pointers. So
# address randomisation is turned off (setarch -R, when the system allows),
# and the stack starts at the same place: the same environment, and paths
# of the same length, through $work/tree, whatever the clone's path.
norandom=()
if setarch "$(uname -m)" -R true 2>/dev/null; then norandom=(setarch "$(uname -m)" -R); fi
# Action scripts grow to the longest input at once (-len_control=0): long
# sessions reach the states that short ones do not. The tool's seeds are
# long already, and it runs faster on shorter inputs.
declare -A grow=([actions]=-len_control=0)
pids=()
for target in "${targets[@]}"; do
  if [ -n "$seconds" ]; then
    # New inputs go to the build directory's corpus; the seeds stay as they are.
    corpus="$work/tree/build-fuzz/corpus/$target"
    bound=(-max_total_time="$seconds")
    launch=(env TMPDIR="$work/tmp-$target")
  else
    corpus="$work/corpus-$target"
    bound=(-runs="${runs[$target]}" -seed=20261215 -reload=0)
    launch=(env -i PATH=/usr/bin:/bin TMPDIR="$work/tmp-$target" "${norandom[@]}")
  fi
  mkdir -p "$corpus" "$work/run-$target" "$work/tmp-$target"
  # -timeout only catches a hang: every input takes milliseconds.
  tree="$work/tree"
  (cd "$work/run-$target" && exec "${launch[@]}" "$tree/build-fuzz/fuzz/${target}_fuzzer" "${bound[@]}" -timeout=60 -max_len=4096 \
    ${grow[$target]:-} -dict="$tree/fuzz/$target.dict" -artifact_prefix="$tree/build-fuzz/artifacts/$target-" -print_final_stats=1 \
    "$corpus" "$tree/fuzz/corpus/$target") >"build-fuzz/$target.log" 2>&1 &
  pids+=($!)
done

failed=()
for i in "${!targets[@]}"; do
  target="${targets[$i]}"
  if ! wait "${pids[$i]}"; then
    failed+=("$target")
    continue
  fi
  left="$(cd "$work" && find "run-$target" "tmp-$target" -mindepth 1 | head -n 5)"
  if [ -n "$left" ]; then
    echo "fuzz: $target left files behind:" $left >>"build-fuzz/$target.log"
    failed+=("$target")
    continue
  fi
  inputs="$(grep -m1 '^stat::number_of_executed_units' "build-fuzz/$target.log" | awk '{print $2}')"
  echo "fuzz: $target: $inputs inputs${seconds:+ in $seconds s}, no failure"
done
# The failures last, so that the last lines on screen are about them.
for target in "${failed[@]}"; do
  echo "fuzz: $target FAILED (build-fuzz/$target.log):"
  tail -n 40 "build-fuzz/$target.log"
done
if ((${#failed[@]})); then
  echo "${failed[*]}" >build-fuzz/failed
  echo "fuzz: FAILED: ${failed[*]}"
  exit 1
fi

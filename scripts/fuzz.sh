#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ (clang, AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs each on its seed corpus for a bounded
# time, both at once: scripts/fuzz.sh [seconds per target, default 60].
# Fails on any crash, failed check, sanitizer report or hang; the input that
# caused it is kept in build-fuzz/artifacts/. Without clang's libFuzzer it
# says so and succeeds.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"

probe="$(mktemp -d)"
trap 'rm -rf "$probe"' EXIT
echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }' >"$probe/probe.cpp"
if ! command -v clang++ >/dev/null || ! clang++ -fsanitize=fuzzer "$probe/probe.cpp" -o "$probe/probe" 2>/dev/null; then
  echo "fuzz: clang++ with libFuzzer is not available; fuzzing skipped"
  exit 0
fi

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j"$(nproc)"

mkdir -p build-fuzz/artifacts
targets=(conversions actions script sizing_file)
# Action scripts grow to the longest input at once (-len_control=0): long
# sessions reach the states that short ones do not. The tool's seeds are
# long already, and it runs faster on shorter inputs.
declare -A grow=([actions]=-len_control=0)
pids=()
for target in "${targets[@]}"; do
  # New inputs go to the build directory's corpus; the seeds stay as they are.
  mkdir -p "build-fuzz/corpus/$target"
  "build-fuzz/fuzz/${target}_fuzzer" -max_total_time="$seconds" -timeout=10 -max_len=4096 ${grow[$target]:-} \
    -dict="fuzz/$target.dict" -artifact_prefix="build-fuzz/artifacts/$target-" -print_final_stats=1 \
    "build-fuzz/corpus/$target" "fuzz/corpus/$target" >"build-fuzz/$target.log" 2>&1 &
  pids+=($!)
done
status=0
for i in "${!targets[@]}"; do
  target="${targets[$i]}"
  if wait "${pids[$i]}"; then
    echo "fuzz: $target: $(grep -m1 '^stat::number_of_executed_units' "build-fuzz/$target.log" | awk '{print $2}') inputs in ${seconds} s, no failure"
  else
    status=1
    echo "fuzz: $target FAILED (build-fuzz/$target.log):"
    tail -n 40 "build-fuzz/$target.log"
  fi
done
exit "$status"

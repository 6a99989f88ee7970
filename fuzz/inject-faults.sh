#!/usr/bin/env bash
# Shows that the fuzzers (or else the tests) see faults: puts each of four
# faults, one at a time, into a temporary copy of the tree (as it stands,
# uncommitted changes included), builds the fuzz targets and runs all four
# from their seeds for up to SECONDS (default 60) at once. A fault no
# fuzzer catches in that time is then looked for by the tests (the `default`
# preset's build and ctest). Run by hand, not by the test command:
#
#   bash fuzz/inject-faults.sh [SECONDS] [--tests] [--only N]
#
# --tests runs the tests for every fault, also those a fuzzer caught;
# --only N puts in only the Nth fault (1-4).
# Prints one line per fault saying what caught it; fails when one was not
# caught. Needs clang with libFuzzer (scripts/deps.sh test).
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
seconds=60
always_tests=0
only=0
while (($#)); do
  case "$1" in
    --tests) always_tests=1 ;;
    --only) only="${2:-}"; shift ;;
    *[!0-9]* | '') echo "usage: fuzz/inject-faults.sh [SECONDS] [--tests] [--only N]" >&2; exit 2 ;;
    *) seconds="$1" ;;
  esac
  shift
done

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
tree="$work/tree"
mkdir -p "$tree"
git ls-files -co --exclude-standard -z | tar --null -T - -cf - | tar -xf - -C "$tree"
# With ccache the copy's builds take objects from earlier builds of the tree.
if command -v ccache >/dev/null; then
  export CMAKE_CXX_COMPILER_LAUNCHER=ccache CMAKE_C_COMPILER_LAUNCHER=ccache CCACHE_BASEDIR="$tree"
fi

# name | file | text as it is | the fault put in its place
faults=(
  "a tie rounded the wrong way (FormatNumber rounds an exact half down)|src/sheet/value_text.cpp|halfOrMore = rem >= (static_cast<u128>(1) << (shift - 1));|halfOrMore = rem > (static_cast<u128>(1) << (shift - 1));"
  "a changed cell not told to the host (a rule's write to a list cell)|src/sheet/sheet.cpp|  Changed(c, Origin::Rule);
  // A program write to a list cell runs no rule and leaves its selected
  // position as it is.
  if (kind == Kind::List) return;|  if (kind == Kind::List) return;
  Changed(c, Origin::Rule);"
  "a month reading its neighbour's mains temperature (required energy)|src/calc/heating.cpp|  Real mains = s.Number(col::MainsTemp[m]);|  Real mains = s.Number(col::MainsTemp[m % kMonths + 1]);"
  "a second decimal comma accepted (it starts the fraction again)|src/sheet/value_text.cpp|    fracStart = i;
    while (i < n && IsDigit(s[i])) ++i;
    fracEnd = i;|    fracStart = i;
    while (i < n && IsDigit(s[i])) ++i;
    if (i < n && s[i] == ',') {
      fracStart = ++i;
      while (i < n && IsDigit(s[i])) ++i;
    }
    fracEnd = i;"
)

# Replaces the one occurrence of $2 in file $1 by $3.
patch_file() {
  python3 - "$1" "$2" "$3" <<'EOF'
import sys
path, old, new = sys.argv[1:]
text = open(path, encoding="utf-8").read()
if text.count(old) != 1:
    sys.exit(f"inject-faults: the text to change is not in {path} once; the script needs updating")
open(path, "w", encoding="utf-8").write(text.replace(old, new))
EOF
}

build_log="$work/build.log"
(cd "$tree" && cmake --preset fuzz >"$build_log" 2>&1) || { cat "$build_log"; exit 1; }
tests_configured=0
targets=(conversions actions script sizing_file)
declare -A grow=([actions]=-len_control=0)
summary=()
uncaught=0
number=0
for fault in "${faults[@]}"; do
  number=$((number + 1))
  [ "$only" -eq 0 ] || [ "$only" -eq "$number" ] || continue
  IFS='|' read -r -d '' name file old new < <(printf '%s\0' "$fault") || true
  cp "$tree/$file" "$work/original"
  patch_file "$tree/$file" "$old" "$new"
  echo "inject-faults: $name"
  (cd "$tree" && cmake --build --preset fuzz -j"$(nproc)" >"$build_log" 2>&1) || { tail -n 30 "$build_log"; exit 1; }

  pids=()
  for target in "${targets[@]}"; do
    dir="$work/$target"
    rm -rf "$dir"
    mkdir -p "$dir/corpus" "$dir/run" "$dir/tmp"
    (
      start=$SECONDS
      status=0
      cd "$dir/run" && TMPDIR="$dir/tmp" "$tree/build-fuzz/fuzz/${target}_fuzzer" -max_total_time="$seconds" \
        -timeout=60 -max_len=4096 ${grow[$target]:-} -dict="$tree/fuzz/$target.dict" \
        -artifact_prefix="$dir/" "$dir/corpus" "$tree/fuzz/corpus/$target" >"$dir/log" 2>&1 || status=$?
      echo "$status $((SECONDS - start))" >"$dir/result"
    ) &
    pids+=($!)
  done
  wait "${pids[@]}"
  caught=""
  for target in "${targets[@]}"; do
    read -r status took <"$work/$target/result"
    [ "$status" -eq 0 ] && continue
    what="$(grep -a -m1 -E 'check failed|ERROR: |runtime error' "$work/$target/log" || true)"
    caught+="${caught:+; }${target}_fuzzer after ${took} s: ${what}"
  done

  tests=""
  if [ -z "$caught" ] || [ "$always_tests" -eq 1 ]; then
    if [ "$tests_configured" -eq 0 ]; then
      (cd "$tree" && cmake --preset default >"$build_log" 2>&1) || { cat "$build_log"; exit 1; }
      tests_configured=1
    fi
    (cd "$tree" && cmake --build --preset default -j"$(nproc)" >"$build_log" 2>&1) || { tail -n 30 "$build_log"; exit 1; }
    if ctest --test-dir "$tree/build" -j"$(nproc)" --timeout 600 >"$work/ctest.log" 2>&1; then
      tests="no test failed"
    else
      # "The following tests FAILED:", then a line "<tab>N - NAME (Failed)" each.
      failed_tests="$(sed -n '/tests FAILED:/,$s/^[[:space:]]*[0-9][0-9]* - \(.*\) (.*/\1/p' "$work/ctest.log")"
      tests="$(echo "$failed_tests" | grep -c .) tests failed: $(echo "$failed_tests" | head -n 5 | paste -sd ' ')"
    fi
  fi
  cp "$work/original" "$tree/$file"

  if [ -n "$caught" ]; then
    line="caught by $caught"
  elif [[ "$tests" == *"tests failed"* ]]; then
    line="caught by the tests: $tests"
  else
    line="NOT CAUGHT"
    uncaught=1
  fi
  [ -n "$caught" ] && [ -n "$tests" ] && line+=" (tests: $tests)"
  summary+=("$name: $line")
  echo "  ${summary[-1]}"
done

echo
echo "inject-faults: what caught each fault"
printf '  %s\n' "${summary[@]}"
exit "$uncaught"

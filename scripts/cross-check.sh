#!/usr/bin/env bash
# Runs the golden sessions (tests/fixtures/golden: the README examples and
# the recorded random sessions) through a cross-built scripting tool and
# compares every output byte for byte with the recorded native outputs: the
# table and its messages, --json and --csv. Then a sizing file is written
# and read back by both the cross-built and the native tool, and compared.
#
#   scripts/cross-check.sh arm64|wasm OUTDIR NATIVE-TOOL
#
# OUTDIR is where scripts/cross.sh put the tool.
set -euo pipefail
cd "$(dirname "$0")/.."
target=${1:?usage: scripts/cross-check.sh arm64|wasm OUTDIR NATIVE-TOOL}
out=$(cd "${2:?OUTDIR}" && pwd)
native=$(realpath "${3:?NATIVE-TOOL}")
case "$target" in
  arm64) tool=(qemu-aarch64 -L /usr/aarch64-linux-gnu "$out/gunes-hesap-cli") ;;
  wasm) tool=(node "$out/gunes-hesap-cli.js") ;;
  *)
    echo "cross-check.sh: unknown machine '$target'" >&2
    exit 2
    ;;
esac
golden=tests/fixtures/golden
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The arguments of a session: the script, or the .args file's lines.
args_of() {
  case "$1" in
    *.txt) printf '%s\n' "$1" ;;
    *.args) cat "$1" ;;
  esac
}

# One session: every output against its record; prints the differences.
check_session() {
  local input=$1 base=${1%.*} name
  name=$(basename "$base")
  local -a args
  mapfile -t args < <(args_of "$input")
  local failed=0
  "${tool[@]}" "${args[@]}" >"$work/$name.out" 2>"$work/$name.err" || {
    echo "$name: exit status $?"
    failed=1
  }
  "${tool[@]}" --json "${args[@]}" >"$work/$name.json" 2>/dev/null || true
  "${tool[@]}" --csv "${args[@]}" >"$work/$name.csv" 2>/dev/null || true
  for ext in out err json csv; do
    cmp -s "$work/$name.$ext" "$base.$ext" || {
      echo "$name.$ext differs from the native output:"
      diff "$base.$ext" "$work/$name.$ext" | head -n 10
      failed=1
    }
  done
  return $failed
}
# The sessions run side by side, one per core; each leaves a .fail file
# with its differences when it has any.
sessions=("$golden"/*.txt "$golden"/*.args)
for input in "${sessions[@]}"; do
  while (($(jobs -rp | wc -l) >= $(nproc))); do wait -n || true; done
  (
    report=$work/$(basename "$input").fail
    check_session "$input" >"$report" 2>&1 && rm "$report"
  ) &
done
wait
failures=0
for report in "$work"/*.fail; do
  [ -e "$report" ] || continue
  cat "$report"
  failures=$((failures + 1))
done

# A sizing file written by the cross-built tool is the native tool's, and
# each reads the other's alike.
mapfile -t readme < <(args_of "$golden/readme-2.args")
"${tool[@]}" "${readme[@]}" --save "$work/cross.gunes" >/dev/null 2>&1
"$native" "${readme[@]}" --save "$work/native.gunes" >/dev/null 2>&1
cmp "$work/cross.gunes" "$work/native.gunes" || failures=$((failures + 1))
"${tool[@]}" --json --open "$work/native.gunes" >"$work/cross-open.json"
"$native" --json --open "$work/cross.gunes" >"$work/native-open.json"
cmp "$work/cross-open.json" "$work/native-open.json" || failures=$((failures + 1))

if ((failures)); then
  echo "cross-check.sh: $target: $failures of ${#sessions[@]} sessions or the sizing file differ" >&2
  exit 1
fi
echo "cross-check.sh: $target: ${#sessions[@]} sessions and a sizing file as the native tool gives them"

#!/usr/bin/env bash
# Instructions of one province change in a filled sheet, each direction on
# its own, counted by callgrind (Debian package valgrind):
#
#   bash bench/callgrind_province.sh [build/bench/engine_bench]
#
# `engine_bench --callgrind` fills the sheet, changes the province there and
# back once as a warm-up, then once more in the functions ProvinceThere and
# ProvinceBack; callgrind counts only inside the one of them named by
# --toggle-collect. Under valgrind long double arithmetic runs at double
# precision, so the script also checks that the cascade ended with the same
# texts and rule runs as the native run: otherwise the count would belong to
# another cascade.
set -euo pipefail
bench="${1:-build/bench/engine_bench}"
command -v valgrind >/dev/null || { echo "callgrind_province: valgrind is not installed" >&2; exit 1; }
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT

native="$("$bench" --callgrind)"
status=0
for fn in ProvinceThere ProvinceBack; do
  valgrind --tool=callgrind --callgrind-out-file="$out/$fn" --collect-atstart=no \
    --toggle-collect="*$fn*" "$bench" --callgrind >"$out/$fn.stdout" 2>"$out/$fn.stderr"
  if [ "$(cat "$out/$fn.stdout")" != "$native" ]; then
    echo "callgrind_province: under valgrind the cascade differs from the native run:" >&2
    diff <(echo "$native") "$out/$fn.stdout" >&2 || true
    status=1
  fi
  count="$(sed -n 's/^summary: *//p' "$out/$fn")"
  case "$fn" in
    ProvinceThere) line="$(echo "$native" | sed -n 1p)" ;;
    ProvinceBack) line="$(echo "$native" | sed -n 2p)" ;;
  esac
  printf '%-16s %9s instructions  (%s)\n' "${line%% *}" "$count" "${line#* }"
done
exit "$status"

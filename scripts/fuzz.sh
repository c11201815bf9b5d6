#!/usr/bin/env bash
# Brings the fuzz targets of fuzz/ up to date in the checked build (build-asan/,
# scripts/build-asan.sh), runs each over its committed corpus and then fuzzes
# it for the given seconds (default 600), two targets at a time. Exits
# non-zero when any target finds a fault.
#
# New inputs found go to build-asan/fuzz-runs/work/<target>/, never to the
# committed corpus. A failing input is kept as build-asan/fuzz-runs/<target>-crash-*:
# once the fault is mended, add it to fuzz/corpus/<target>/ so that it stays
# a regression case.
#
#   scripts/fuzz.sh [seconds] [target...]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
shift || true
out=build-asan/fuzz-runs
mkdir -p "$out"

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for dir in fuzz/corpus/*/; do targets+=("$(basename "$dir")"); done
fi

if [ -f build-asan/CMakeCache.txt ]; then
  [ -d /usr/lib/ccache ] && export PATH="/usr/lib/ccache:$PATH"
  cmake --build build-asan -j"$(nproc)" --target "${targets[@]}" >/dev/null
else
  scripts/build-asan.sh
fi

# A whole archive needs room for a few records.
max_len() {
  case "$1" in
    fuzz_archive|fuzz_import_workbook) echo 16384 ;;
    *) echo 8192 ;;
  esac
}

run() {
  local target=$1
  local binary=build-asan/fuzz/$target
  [ -x "$binary" ] || { echo "$target: not built (run scripts/build-asan.sh)" >"$out/$target.log"; return 1; }
  mkdir -p "$out/work/$target"
  "$binary" "$out/work/$target" "fuzz/corpus/$target" \
    -max_total_time="$seconds" -max_len="$(max_len "$target")" -timeout=30 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$out/$target-" >"$out/$target.log" 2>&1
}

# Two at a time at most: one per core of a two-core machine.
parallel=$(( $(nproc) < 2 ? 1 : 2 ))
pids=()
names=()
failed=0
for target in "${targets[@]}"; do
  if [ ${#pids[@]} -ge "$parallel" ]; then
    wait "${pids[0]}" || failed=1
    pids=("${pids[@]:1}")
  fi
  run "$target" &
  pids+=($!)
  names+=("$target")
done
for pid in "${pids[@]}"; do wait "$pid" || failed=1; done

for target in "${names[@]}"; do
  log=$out/$target.log
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  if grep -q '^Done [0-9]* runs' "$log" && ! grep -qE 'ERROR: |property does not hold|deadly signal' "$log"; then
    echo "$target: ${runs:-?} runs in ${seconds} s, corpus $(ls "$out/work/$target" | wc -l) + $(ls "fuzz/corpus/$target" | wc -l) inputs"
  else
    failed=1
    echo "$target: FAILED; the end of $log:"
    tail -40 "$log"
    ls "$out/$target"-* 2>/dev/null || true
  fi
done
exit $failed

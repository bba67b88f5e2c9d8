#!/usr/bin/env bash
# The fuzz targets and the long fault-injection campaign.
#
#   bench/fuzz.sh [SECONDS]   builds the libFuzzer targets of fuzz/ with clang in
#                             build/fuzz and runs each for SECONDS (default 60) on a copy
#                             of its seed corpus; then the fault campaign on the real
#                             zorv (bench/fault_campaign.cpp: FAULT_RUNS visits, default
#                             200; FAULT_RUNS=0 leaves it out).
#
# Per target it prints the executions, executions per second and the findings. A finding
# (crash, failed check, leak, timeout, out of memory) is kept in build/fuzz/findings/
# TARGET/ and makes the exit code 1: reproduce it with build/fuzz/fuzz/TARGET_fuzz FILE,
# and after the fix add the file to fuzz/corpus/TARGET/ beside a test of its own.
# FUZZ_JOBS targets run at once (default 2).
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS_EACH=${1:-60}
JOBS=${FUZZ_JOBS:-2}
FAULT_RUNS=${FAULT_RUNS:-200}
BUILD=build/fuzz

cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++-14 \
  -DZORV_FUZZ=ON -DZORV_TESTS=OFF >/dev/null
targets=()
for src in fuzz/*_fuzz.cpp; do targets+=("$(basename "$src" .cpp)"); done
cmake --build "$BUILD" -j 8 --target "${targets[@]}" >/dev/null

# One target: a fresh working corpus seeded from the committed one, findings kept apart.
run_target() {
  local t=$1 name=${1%_fuzz}
  local work="$BUILD/work/$name" found="$BUILD/findings/$name"
  rm -rf "$work" && mkdir -p "$work" "$found"
  cp fuzz/corpus/"$name"/* "$work"/
  # -close_fd_mask=1: the game's notes for the local console go nowhere.
  "$BUILD/fuzz/$t" -max_total_time="$SECONDS_EACH" -close_fd_mask=1 -timeout=10 \
    -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$found/" "$work" \
    >"$BUILD/work/$name.log" 2>&1 || true
  local runs rate findings
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$BUILD/work/$name.log" | grep -o '[0-9]*$' || echo 0)
  rate=$(( ${runs:-0} / (SECONDS_EACH > 0 ? SECONDS_EACH : 1) ))
  findings=$(find "$found" -type f | wc -l)
  printf '%-16s %10s executions %8s/s  %s finding(s)\n' "$name" "${runs:-0}" "$rate" "$findings"
  [ "$findings" = 0 ] || { find "$found" -type f | sed 's/^/    /'; grep -m3 -E 'FUZZ_CHECK|ERROR:|runtime error' "$BUILD/work/$name.log" | sed 's/^/    /'; }
}
export -f run_target
export BUILD SECONDS_EACH

echo "fuzzing each target for ${SECONDS_EACH} s, ${JOBS} at a time"
printf '%s\n' "${targets[@]}" | xargs -P "$JOBS" -I{} bash -c 'run_target {}'
status=0
[ -z "$(find "$BUILD/findings" -type f)" ] || status=1

if [ "$FAULT_RUNS" -gt 0 ]; then
  echo "fault injection on the real zorv: $FAULT_RUNS runs"
  cmake -S . -B build/debug -DCMAKE_BUILD_TYPE=Debug -DZORV_SANITIZE=ON -DZORV_TESTS=ON >/dev/null
  cmake --build build/debug -j 8 --target fault_campaign >/dev/null
  (cd build/debug/bench && ZORV_FAULT_RUNS="$FAULT_RUNS" ./fault_campaign \
     | grep -E 'fault campaign|OK|SKIPPED|FAILED') || status=1
fi
exit $status

#!/usr/bin/env bash
# Processor time of zorv while it waits, in an optimised build, in the three cases where
# a door can spin or stall:
#
#   bench/door_idle_measure.sh [SECONDS] [BUILD_DIR]
#
# a caller on pipes with the local screen headless, a LOCAL_CONSOLE terminal that hung
# up, and a caller who stopped reading in the middle of a 1 MB screen. Each figure is
# the user and system time of the process over SECONDS (default 30), from /proc/PID/stat.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-30}
build=${2:-$root/build/release}
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target line_bench zorv zorv_data -j8 >/dev/null
"$build/bench/line_bench" sysop "$seconds"

#!/usr/bin/env bash
# The long stress runs of nodes playing at once in one game directory, in an optimised
# build:
#
#   bench/stress_measure.sh [SECONDS [NODES...]] [-- BUILD_DIR]
#
# By default 60 s at 1, 8 and 32 nodes, one after another: scripted callers registering,
# fighting, shopping, banking, sending gold and mail, writing on the talk wall and
# attacking sleepers, some cut off by SIGKILL. Prints the game lock's hold time and a key's
# echo round trip (median, p99) at each count beside the 1-node figure of the same run,
# what the visits did, and the gold difference found in the player file (expected zero);
# exits non-zero when the world is not whole.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build/bench
args=()
while [ $# -gt 0 ]; do
  if [ "$1" = "--" ]; then build=$2; shift 2; else args+=("$1"); shift; fi
done
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZORV_TESTS=ON >/dev/null
cmake --build "$build" --target stress_measure zorv zorv_data -j4 >/dev/null
"$build/bench/stress_measure" "${args[@]}"

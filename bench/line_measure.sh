#!/usr/bin/env bash
# The measurements of zorv on a board's lines, in an optimised build:
#
#   bench/line_measure.sh [BUILD_DIR]
#
# idle processor time while waiting 30 s for a key on each line (standard I/O on pipes
# and on a pty, a telnet socket, a serial socat pty pair), a 1 MB ANSI screen through
# Display_ans to a pty against cat of the same file, the answer to a key typed just after
# that screen beside the same key when the door is idle, and the keystroke echo latency of
# TDGets over 1000 keys, and the echo round trip over TCP beside a raw socket echo. Needs
# socat for the serial line.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/release}
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target line_bench zorv -j"$(nproc)" >/dev/null
"$build/bench/line_bench" idle 30
"$build/bench/line_bench" throughput
"$build/bench/line_bench" screenkey 9
"$build/bench/line_bench" latency 1000
"$build/bench/line_bench" tcp 1000

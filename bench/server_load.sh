#!/usr/bin/env bash
# How many tables of one player and two bots the reference server carries over loopback, and how
# long each of the players' moves takes to come back: one 3-second run per table count.
# Usage: bench/server_load.sh [build folder]   (bounded: at most about 5 × 3 s plus log-in time)
set -euo pipefail
build=${1:-build}
cd "$(dirname "$0")/.."
cmake --build "$build" -j2 --target bench_server >/dev/null
"$build/bin/bench_server" --benchmark_filter='BM_LoopbackTables' 2>/dev/null
echo "A count holds when max_ms stays under 100 and tables equals the count."

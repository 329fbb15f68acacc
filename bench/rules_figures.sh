#!/usr/bin/env bash
# The rules engine and whole bot rounds before and after, measured side by side in one run: builds
# the benchmarks of REF (default d686e75, main with the engine and server before they were made fast) into
# build-ref/ and those of this tree into build/, then runs the two in turn, ROUNDS times each
# (default 3), every run with 10 repetitions, and prints the medians of CPU time per repetition set.
# Usage: bench/rules_figures.sh [REF] [ROUNDS]
set -euo pipefail
cd "$(dirname "$0")/.."
ref=${1:-d686e75}
rounds=${2:-3}
jobs=$(nproc)

rm -rf build-ref-src && mkdir -p build-ref-src
git archive "$ref" | tar -x -C build-ref-src
cmake -S build-ref-src -B build-ref -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZANDOREL_WITH_QT=OFF >/dev/null
cmake --build build-ref -j "$jobs" --target bench_rules bench_server >/dev/null
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$jobs" --target bench_rules bench_server >/dev/null

# One line per benchmark: the median of the repetitions' CPU times, and the rounds a second.
medians() {
  "$@" --benchmark_repetitions=10 --benchmark_report_aggregates_only=true 2>/dev/null |
    awk '/_median/ { rate = ""; for (i = 1; i <= NF; ++i) if ($i ~ /^rounds\/s=/) rate = $i;
                     printf "  %-30s %10s %-3s %s\n", $1, $4, $5, rate }'
}
for r in $(seq "$rounds"); do
  for side in ref now; do
    dir=build; [ "$side" = ref ] && dir=build-ref
    echo "== run $r, $side ($dir)"
    medians "$dir/bin/bench_rules"
    medians "$dir/bin/bench_server" --benchmark_filter=BotRounds
  done
done

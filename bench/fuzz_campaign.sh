#!/usr/bin/env bash
# A long fuzzing campaign: every target of build-fuzz/ (or those named) for SECONDS each, JOBS
# targets at a time, on a working copy of its corpus with its dictionary. Prints each target's
# executions, rate and findings, and keeps what it found in build-fuzz/campaign/.
#   bench/fuzz_campaign.sh [SECONDS] [JOBS] [TARGET...]     (defaults: 600 s, 2 jobs, all)
# RUNS=N stops each target after N executions as well (RUNS=10000000 bench/fuzz_campaign.sh 36000 for
# the 10-million figure the README reports).
# New inputs stay in build-fuzz/campaign/corpus/<target>/; fuzz/corpus/ is only read. To take some
# into the committed corpus, minimise first: fuzz_<t> -merge=1 NEW_DIR build-fuzz/campaign/corpus/<t>.
set -uo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
jobs=${2:-2}
shift $(( $# > 2 ? 2 : $# ))
bin=build-fuzz/bin
out=build-fuzz/campaign
mkdir -p "$out/corpus" "$out/findings"
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for exe in "$bin"/fuzz_*; do targets+=("${exe##*/fuzz_}"); done
fi

run_one() {
  local t=$1
  mkdir -p "$out/corpus/$t"
  local dict=()
  [ -f "fuzz/$t.dict" ] && dict=(-dict="fuzz/$t.dict")
  local cap=()
  [ -n "${RUNS:-}" ] && cap=(-runs="$RUNS")
  "$bin/fuzz_$t" -max_total_time="$seconds" "${cap[@]}" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$out/findings/$t-" "${dict[@]}" "$out/corpus/$t" "fuzz/corpus/$t" >"$out/$t.log" 2>&1
  echo $? >"$out/$t.rc"
}

running=0
for t in "${targets[@]}"; do
  run_one "$t" &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then
    wait -n
    running=$((running - 1))
  fi
done
wait

printf '%-24s %14s %10s %8s  %s\n' target executions "exec/s" corpus findings
for t in "${targets[@]}"; do
  execs=$(grep -o 'stat::number_of_executed_units: [0-9]*' "$out/$t.log" | tail -1 | awk '{print $2}')
  rate=$(grep -o 'stat::average_exec_per_sec: *[0-9]*' "$out/$t.log" | tail -1 | awk '{print $2}')
  units=$(ls "$out/corpus/$t" | wc -l)
  found=$(ls "$out/findings" | grep -c "^$t-" || true)
  rc=$(cat "$out/$t.rc")
  note="$found"
  [ "$rc" != 0 ] && note="$found (exit $rc; see $out/$t.log)"
  printf '%-24s %14s %10s %8s  %s\n' "$t" "${execs:-?}" "${rate:-?}" "$units" "$note"
done

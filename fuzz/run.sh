#!/usr/bin/env bash
# Runs every fuzz target of build-fuzz/ a fixed number of times on its committed corpus, with its
# dictionary: a short regression check (./test runs it). New inputs the fuzzer finds go to a
# temporary folder, not into the committed corpus. Any crash, sanitizer report or timeout fails.
#   fuzz/run.sh [RUNS]      (default 2000 runs a target)
set -uo pipefail
cd "$(dirname "$0")/.."
runs=${1:-2000}
bin=build-fuzz/bin
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
status=0
for exe in "$bin"/fuzz_*; do
  target=${exe##*/fuzz_}
  mkdir -p "$scratch/$target"
  dict=()
  [ -f "fuzz/$target.dict" ] && dict=(-dict="fuzz/$target.dict")
  if "$exe" -runs="$runs" -timeout=10 -rss_limit_mb=2048 -seed=1 -artifact_prefix="$scratch/" "${dict[@]}" \
      "$scratch/$target" "fuzz/corpus/$target" >"$scratch/$target.log" 2>&1; then
    echo "fuzz $target: $runs runs, no finding"
  else
    echo "fuzz $target: FAILED"
    grep -E "ERROR|SUMMARY|runtime error|Test unit written|timeout" "$scratch/$target.log" | head -20
    mkdir -p build-fuzz/findings && cp "$scratch"/crash-* "$scratch"/timeout-* "$scratch"/leak-* build-fuzz/findings/ 2>/dev/null
    status=1
  fi
done
exit $status

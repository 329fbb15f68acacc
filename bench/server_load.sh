#!/usr/bin/env bash
# How many tables of one player and two bots the reference server carries over loopback, and how
# long each of the players' moves takes to come back: one 3-second run per case (tables, quiet
# connections beside them, pace; see docs/server.md, Speed), then one line per case.
# Usage: bench/server_load.sh [build folder] [benchmark filter]
#   (bounded: eight cases of 3 s plus the logins, a few minutes on a busy machine)
set -euo pipefail
build=${1:-build}
filter=${2:-BM_LoopbackTables}
cd "$(dirname "$0")/.."
cmake --build "$build" -j2 --target bench_server >/dev/null
echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
"$build/bin/bench_server" --benchmark_filter="$filter" --benchmark_format=json 2>/dev/null | python3 -c '
import json, sys
for b in json.load(sys.stdin)["benchmarks"]:
    if "p99_ms" not in b:
        continue
    name = b["name"].split("/")
    args = dict(part.split(":") for part in name[1:] if ":" in part and not part.startswith(("iterations", "real_time")))
    tables = int(args.get("tables", 0))
    holds = int(b["tables"]) == tables and b["p99_ms"] < 10
    print("tables %4d  quiet %4s  pace %3s ms:  p50 %7.2f ms  p99 %7.2f ms  max %7.2f ms  turns %6d  server %5.1f us/turn  tables holding %4d  %s"
          % (tables, args.get("quiet", "0"), args.get("pace_ms", "0"), b["p50_ms"], b["p99_ms"], b["max_ms"], b["turns"],
             b["server_us_per_turn"], b["tables"], "holds (p99 under 10 ms)" if holds else "does not hold"))
'
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"

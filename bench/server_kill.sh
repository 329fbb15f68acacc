#!/usr/bin/env bash
# Kills the reference server with SIGKILL at random moments, most of them inside a settlement's
# transaction, and audits its database after every kill (tests/e2e/server_kill_test.cpp): whole
# settlements only, every balance following from the ledger, every result a player saw stored.
# Usage: bench/server_kill.sh [RUNS] [build folder]   (default 100 runs, a few tenths of a second each)
set -euo pipefail
runs=${1:-100}
build=${2:-build}
cd "$(dirname "$0")/.."
cmake --build "$build" -j2 --target test_e2e zandorel-server >/dev/null
status=0
out=$(ZANDOREL_KILL_RUNS=$runs QT_QPA_PLATFORM=offscreen "$build/bin/test_e2e" --gtest_filter='ServerKill.*' 2>&1) || status=$?
grep -E '^kills:|Failure|FAILED|^\[  PASSED' <<<"$out" || true
[ "$status" -eq 0 ] || printf '%s\n' "$out" | tail -40
exit "$status"

#!/usr/bin/env bash
# The reference server over a long run: `tables` tables of one scripted player and two bots, the
# players answering at once and the bots without delay, against a zandorel-server of its own process
# with its accounts on disk. Every `every` seconds it prints the server's resident memory and its open
# descriptors (/proc/PID/fd) beside the players' figures, then the growth from the first minute's
# sample to the last.
# Usage: bench/server_soak.sh [minutes=10] [tables=900] [every=10] [build folder=build]
set -euo pipefail
minutes=${1:-10}
tables=${2:-900}
every=${3:-10}
build=${4:-build}
cd "$(dirname "$0")/.."
cmake --build "$build" -j2 --target zandorel-server bench_server >/dev/null

work=$(mktemp -d /tmp/zandorel-soak.XXXXXX)
server_pid=
players_pid=
cleanup() {
  [ -n "$players_pid" ] && kill "$players_pid" 2>/dev/null || true
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

(umask 077; head -c 32 /dev/urandom | od -An -tx1 | tr -d ' \n' >"$work/secret"; echo >>"$work/secret")
"$build/bin/zandorel-server" --port 0 --http-port 0 --data "$work/data" --secret-file "$work/secret" \
  --bot-delay 0 --start-gold 1000000000000 </dev/null >"$work/listening" 2>"$work/server.log" &
server_pid=$!
for _ in $(seq 50); do
  [ -s "$work/listening" ] && break
  sleep 0.1
done
read -r _ port _ <"$work/listening"

seconds=$((minutes * 60))
"$build/bin/bench_server" --play "$port" "$work/secret" "$tables" "$seconds" "$every" >"$work/players" &
players_pid=$!
until grep -q '^seated' "$work/players" 2>/dev/null; do
  kill -0 "$players_pid" 2>/dev/null || { echo "the players could not all be seated" >&2; cat "$work/players" >&2; exit 1; }
  sleep 0.5
done
echo "$tables tables seated; sampling every $every s for $minutes min (load: $(cut -d' ' -f1-3 /proc/loadavg))"

rss() { awk '/^VmRSS/ {print $2}' "/proc/$server_pid/status"; }
fds() { ls "/proc/$server_pid/fd" | wc -l; }
first_rss= first_fds= rss_now= fds_now=
start=$(date +%s)
shown=0
while sleep "$every" && kill -0 "$players_pid" 2>/dev/null; do
  kill -0 "$server_pid" 2>/dev/null || { echo "the server has stopped" >&2; tail -5 "$work/server.log" >&2; exit 1; }
  elapsed=$(($(date +%s) - start))
  rss_now=$(rss)
  fds_now=$(fds)
  if [ -z "$first_rss" ] && [ "$elapsed" -ge 60 ]; then
    first_rss=$rss_now
    first_fds=$fds_now
  fi
  lines=$(wc -l <"$work/players")
  figures=$(sed -n "$((shown + 1)),${lines}p" "$work/players" | grep '^at' | tail -1 || true)
  shown=$lines
  echo "${elapsed} s: rss ${rss_now} KiB, fds ${fds_now}; ${figures:-(no figures yet)}"
done
wait "$players_pid" || true
players_pid=
: "${first_rss:=$rss_now}" "${first_fds:=$fds_now}"
echo "resident memory: ${first_rss} KiB after the first minute, ${rss_now} KiB at the end: growth $((rss_now - first_rss)) KiB"
echo "open descriptors: ${first_fds} after the first minute, ${fds_now} at the end: growth $((fds_now - first_fds))"
echo "rounds: $(awk '/^at/ {r += $5} END {print r}' "$work/players") in $minutes min; load at the end: $(cut -d' ' -f1-3 /proc/loadavg)"

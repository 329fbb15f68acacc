#!/usr/bin/env bash
# Measures the client as a player meets it, under Xvfb: time from process start to the table window
# shown and mapped, resident memory at a logged-in table, and CPU use over 10 s of an idle table.
# Usage: bench/client_figures.sh [runs]   (needs build/bin/zandorel; xvfb, xdotool, python3)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-5}
bin=build/bin/zandorel
work=$(mktemp -d /tmp/zb-XXXXXX)
chmod 700 "$work"
# A display number nobody uses yet.
n=50
while [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
display=:$n
Xvfb "$display" -screen 0 1280x1024x24 >/dev/null 2>&1 &
xvfb=$!
cleanup() { kill $(jobs -p) 2>/dev/null || true; wait 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT
export DISPLAY=$display ZANDOREL_WINDOWS=$work ZANDOREL_SITE=http://127.0.0.1:1
sleep 1

# A lobby window that answers every send, and a server that accepts every login.
python3 - "$work/Brannoch" <<'PY' &
import os, socket, struct, sys
path = sys.argv[1]
s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM); s.bind(path); s.listen(16)
while True:
    c, _ = s.accept()
    while True:
        f = c.recv(16)
        if len(f) < 16: break
        if struct.unpack('<I', f[:4])[0] == 2: c.sendall(b'\0\0\0\0')
    c.close()
PY
python3 - "$work/port" <<'PY' &
import socket, sys, threading
s = socket.socket(); s.bind(('127.0.0.1', 0)); s.listen(8)
open(sys.argv[1], 'w').write(str(s.getsockname()[1]))
def serve(c):
    data = b''
    while len(data) < 272:
        d = c.recv(272 - len(data))
        if not d: return
        data += d
    p = bytearray(272); p[3] = 18; p[11] = 20; p[15] = 1
    c.sendall(bytes(p))
    while c.recv(272): pass
while True:
    c, _ = s.accept(); threading.Thread(target=serve, args=(c,), daemon=True).start()
PY
for _ in $(seq 100); do [ -s "$work/port" ] && [ -S "$work/Brannoch" ] && break; sleep 0.1; done
port=$(cat "$work/port")
line="bench\$t\$127.0.0.1\$$port\$Bench\$0\$\$0\$\$\$"

echo "time to the table window shown and mapped (ms):"
times=()
for i in $(seq "$runs"); do
  start=$(date +%s%N)
  "$bin" "$line" >/dev/null 2>&1 &
  pid=$!
  # xdotool's own --sync polls twice a second; poll every few milliseconds instead.
  until xdotool search --onlyvisible --pid "$pid" --name '^Zandorel$' >/dev/null 2>&1; do
    kill -0 "$pid" 2>/dev/null || { echo "the client ended before showing its window" >&2; exit 1; }
    sleep 0.005
  done
  end=$(date +%s%N)
  times+=($(( (end - start) / 1000000 )))
  if [ "$i" -lt "$runs" ]; then kill "$pid"; wait "$pid" 2>/dev/null || true; fi
done
printf '  %s\n' "${times[*]}"
printf '  median: %s\n' "$(printf '%s\n' "${times[@]}" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}')"

sleep 3  # logged in, table idle
rss=$(awk '/VmRSS/ {print $2}' /proc/$pid/status)
echo "resident memory at a logged-in table: $((rss / 1024)) MiB"
# Time on the processor in nanoseconds, all threads, from the scheduler's own count.
cpu() { local sum=0; for t in /proc/$pid/task/*/schedstat; do sum=$((sum + $(cut -d' ' -f1 "$t"))); done; echo $sum; }
a=$(cpu); sleep 10; b=$(cpu)
awk -v a="$a" -v b="$b" 'BEGIN {printf "CPU over 10 s idle: %.3f %% of one core\n", (b - a) / 1e9 / 10 * 100}'
kill "$pid"

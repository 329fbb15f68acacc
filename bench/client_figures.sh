#!/usr/bin/env bash
# Measures the client as a player meets it, under Xvfb, beside its references measured in the same
# run: an empty Qt 6 window of the table's size, the same window with a 50 ms timer, and the same
# window painted with the table's picture and one line of Chinese text, the least any table shows
# (all three built here from bench/empty_window.cpp with one g++ line). For each: the time from
# process start to its window shown and mapped (runs interleaved, median), resident memory once
# settled (the client logged in at a table between rounds), and over the same idle window the CPU
# used and the wake-ups.
# Usage: bench/client_figures.sh [runs] [idle seconds]
#   (needs build/bin/zandorel; g++ and qt6-base-dev, xvfb, xdotool, python3)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-7}
idle=${2:-20}
bin=build/bin/zandorel
[ -x "$bin" ] || { echo "build the client first: cmake --build build --target zandorel" >&2; exit 1; }
work=$(mktemp -d /tmp/zb-XXXXXX)
chmod 700 "$work"
cleanup() { kill $(jobs -p) 2>/dev/null || true; wait 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT

g++ -O2 -std=c++17 -fPIC bench/empty_window.cpp -o "$work/empty_window" $(pkg-config --cflags --libs Qt6Widgets)

# A display the server picks itself among those free (other runs may be starting theirs), up before
# anything is timed, and kept as it is when its last window closes between runs.
Xvfb -displayfd 3 -noreset -screen 0 1280x1024x24 3>"$work/display" >/dev/null 2>&1 &
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=:$(cat "$work/display") ZANDOREL_WINDOWS=$work ZANDOREL_SITE=http://127.0.0.1:1
for _ in $(seq 100); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done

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

echo "machine load at start: $(cut -d' ' -f1-3 /proc/loadavg) (2 cores: $(nproc))"

names=(client empty timer text)
titles=('^Zandorel$' '^Empty$' '^Empty$' '^Empty$')
declare -A pid times
start() {  # name -> pid in pid[name]
  case $1 in
    client) "$bin" "$line" >/dev/null 2>>"$work/errors" & ;;
    empty) "$work/empty_window" >/dev/null 2>>"$work/errors" & ;;
    timer) "$work/empty_window" --timer >/dev/null 2>>"$work/errors" & ;;
    text) "$work/empty_window" --text assets/pictures/1.png >/dev/null 2>>"$work/errors" & ;;
  esac
  pid[$1]=$!
}
# Milliseconds from the process start to its window shown and mapped, added to times[name]. xdotool's
# own --sync polls twice a second; this polls every few milliseconds instead.
first_window() {
  local k=$1 title=$2 t0 t1
  t0=$(date +%s%N)
  start "$k"
  until xdotool search --onlyvisible --pid "${pid[$k]}" --name "$title" >/dev/null 2>&1; do
    kill -0 "${pid[$k]}" 2>/dev/null || { echo "$k ended before showing its window:" >&2; cat "$work/errors" >&2; exit 1; }
    sleep 0.005
  done
  t1=$(date +%s%N)
  times[$k]+="$(( (t1 - t0) / 1000000 )) "
}
# The four take turns, so that each run of each meets the same load on the machine.
for i in $(seq "$runs"); do
  for k in 0 1 2 3; do
    name=${names[$k]}
    first_window "$name" "${titles[$k]}"
    if [ "$i" -lt "$runs" ]; then kill "${pid[$name]}"; wait "${pid[$name]}" 2>/dev/null || true; fi
  done
done
median() { tr ' ' '\n' | grep . | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

sleep 3  # the client logged in at its table, every window settled
rss() { awk '/VmRSS/ {printf "%.1f", $2 / 1024}' "/proc/$1/status"; }
# Time on the processor in nanoseconds and the times a thread went to sleep, all threads.
cpu() { local sum=0 t; for t in /proc/$1/task/*/schedstat; do sum=$((sum + $(cut -d' ' -f1 "$t"))); done; echo $sum; }
sleeps() { cat /proc/$1/task/*/status | awk '/^voluntary_ctxt_switches/ {s += $2} END {print s}'; }
declare -A mem cpu0 cpu1 sw0 sw1
for k in "${names[@]}"; do mem[$k]=$(rss "${pid[$k]}"); done
for k in "${names[@]}"; do cpu0[$k]=$(cpu "${pid[$k]}"); sw0[$k]=$(sleeps "${pid[$k]}"); done
sleep "$idle"
for k in "${names[@]}"; do cpu1[$k]=$(cpu "${pid[$k]}"); sw1[$k]=$(sleeps "${pid[$k]}"); done

echo "start to the window shown and mapped, each run (ms):"
for k in "${names[@]}"; do printf '  %-6s %s\n' "$k" "${times[$k]}"; done
echo
printf '%-42s %16s %16s %22s %24s\n' "" "client" "empty Qt window" "empty + 50 ms timer" "picture + Chinese line"
row() { printf '%-42s %16s %16s %22s %24s\n' "$@"; }
row "start to window mapped (median of $runs)" "$(echo "${times[client]}" | median) ms" \
  "$(echo "${times[empty]}" | median) ms" "$(echo "${times[timer]}" | median) ms" "$(echo "${times[text]}" | median) ms"
row "resident memory (client at its table)" "${mem[client]} MiB" "${mem[empty]} MiB" "${mem[timer]} MiB" "${mem[text]} MiB"
pct() { awk -v a="${cpu0[$1]}" -v b="${cpu1[$1]}" -v s="$idle" 'BEGIN {printf "%.3f %%", (b - a) / 1e9 / s * 100}'; }
row "CPU over ${idle} s idle (of one core)" "$(pct client)" "$(pct empty)" "$(pct timer)" "$(pct text)"
wakes() { awk -v a="${sw0[$1]}" -v b="${sw1[$1]}" -v s="$idle" 'BEGIN {printf "%.1f", (b - a) / s}'; }
row "wake-ups a second, all threads" "$(wakes client)" "$(wakes empty)" "$(wakes timer)" "$(wakes text)"
echo
echo "machine load at the end: $(cut -d' ' -f1-3 /proc/loadavg)"

#!/usr/bin/env bash
# A long evening at the table: the real client, started by its lobby stand-in under Xvfb with no
# sound device and no automation port, sits with two bots on the reference server for many rounds.
# Its own turns are played by its turn clock, its bids left to its bid clock (the bots bid); it is
# made ready once through the server's operator console, as its start button would, and from then on
# its ready countdown takes it into every next round. At each round's end (the server counts the
# round at its settlement) the client's resident memory (VmRSS) and its open files and sockets
# (/proc/PID/fd) are sampled. Prints rounds played, memory and descriptors at round 50 and at the last
# round, and the growth in between; fails when the client ends or the rounds do not come in time.
#
# A round takes about 3 s on an idle machine and 4 to 5 s while other builds share the two cores:
# 500 rounds run for 25 to 40 minutes, and never longer than the limit below.
#
# Usage: bench/client_soak.sh [rounds]   (default 500; needs build/bin/{zandorel,zandorel-lobby,
#        zandorel-server}; python3; Xvfb when installed, else the client runs offscreen)
# Environment: SOAK_SCALE (the client's clocks this many times faster, default 20), SOAK_LIMIT (seconds
# before the run gives up, default rounds * 8 + 120), SOAK_CSV (also write every sample to this file),
# SOAK_BIN (the folder of the three programs, default build/bin), SOAK_WRAP (a command the client is
# started under, e.g. 'heaptrack -o /tmp/soak': memory then counts the profiler's too).
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-500}
scale=${SOAK_SCALE:-20}
limit=${SOAK_LIMIT:-$((rounds * 8 + 120))}
bin=${SOAK_BIN:-$(pwd)/build/bin}
for b in zandorel zandorel-lobby zandorel-server; do
  [ -x "$bin/$b" ] || { echo "$bin/$b is missing: cmake --build build --target $b" >&2; exit 1; }
done
work=$(mktemp -d /tmp/zsoak-XXXXXX)
chmod 700 "$work"
mkdir -m 700 "$work/windows"
pids=()
cleanup() {
  # The lobby ends the client it started; the server and the display go last.
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null || true; wait "${pids[i]}" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

if command -v Xvfb >/dev/null; then
  # A display number nobody uses yet.
  n=60
  while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
  Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  pids+=($!)
  export DISPLAY=":$n"
  unset QT_QPA_PLATFORM WAYLAND_DISPLAY
  for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
  screen="Xvfb $DISPLAY"
else
  export QT_QPA_PLATFORM=offscreen
  screen=offscreen
fi

mkfifo -m 600 "$work/console"
(umask 077 && head -c 32 /dev/urandom | od -An -tx1 | tr -d ' \n' > "$work/secret")
# One-second turns and bots that hardly wait; gold enough that nobody leaves the table for want of it.
"$bin/zandorel-server" --port 0 --http-port 0 --data "$work/data" --secret-file "$work/secret" \
  --turn-seconds 1 --bid-seconds 1 --bot-delay 0.05 --bot-chat off --seed 5 \
  --start-gold 1000000000000 --stake 1 <>"$work/console" >"$work/server.out" 2>"$work/server.log" &
pids+=($!)
server=${pids[-1]}
for _ in $(seq 100); do
  grep -q '^listening' "$work/server.out" 2>/dev/null && break
  kill -0 "$server" 2>/dev/null || { echo "the game server did not start:" >&2; cat "$work/server.log" >&2; exit 1; }
  sleep 0.1
done
read -r _ port http_port < <(grep -m1 '^listening' "$work/server.out")

client=()
if [ -n "${SOAK_WRAP:-}" ]; then
  # The lobby starts the client through this command, such as a heap profiler.
  printf '#!/bin/sh\nexec %s "%s" "$@"\n' "$SOAK_WRAP" "$bin/zandorel" >"$work/client"
  chmod 700 "$work/client"
  client=(--client "$work/client")
fi
# No sound server and no sound device: the client plays into nothing, as on a silent machine.
ZANDOREL_WINDOWS="$work/windows" ZANDOREL_TIMER_SCALE="$scale" \
  ZANDOREL_SITE="http://127.0.0.1:$http_port" PULSE_SERVER=unix:/nonexistent \
  "$bin/zandorel-lobby" --server "127.0.0.1:$port" --account soak --secret-file "$work/secret" \
  --validity 86400 --location soak "${client[@]}" --autostart >"$work/lobby.out" 2>&1 &
pids+=($!)
lobby=${pids[-1]}

echo "client soak: $rounds rounds, clocks x$scale, $screen, at most ${limit}s; load: $(uptime | sed 's/.*load/load/')"
python3 - "$work" "$lobby" "$rounds" "$limit" "${SOAK_CSV:-}" <<'PY'
import os, re, sys, time

work, lobby, rounds, limit, csv = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), float(sys.argv[4]), sys.argv[5]
start = time.monotonic()
console = open(os.path.join(work, "console"), "w")
log = open(os.path.join(work, "server.log"), errors="replace")

def fail(why):
    print("client soak: " + why, file=sys.stderr)
    for name in ("server.log", "lobby.out"):
        try:
            tail = open(os.path.join(work, name), errors="replace").read().splitlines()[-15:]
            print("--- " + name + "\n" + "\n".join(tail), file=sys.stderr)
        except OSError:
            pass
    sys.exit(1)

def client_pid(parent=lobby):
    # The client is the lobby's child (or a wrapper's, below the lobby).
    try:
        for task in os.listdir(f"/proc/{parent}/task"):
            for k in open(f"/proc/{parent}/task/{task}/children").read().split():
                if os.path.basename(os.readlink(f"/proc/{k}/exe")) == "zandorel":
                    return int(k)
                below = client_pid(int(k))
                if below:
                    return below
    except OSError:
        pass
    return None

def ask(command, answer):
    # An operator command on the server's console; its answer from the server's log.
    console.write(command + "\n")
    console.flush()
    until = time.monotonic() + 10
    while time.monotonic() < until:
        for line in log:
            m = re.search(r"operator: (" + answer + ".*)", line)
            if m:
                return m.group(1)
        time.sleep(0.02)
    fail(f"the server did not answer '{command}'")

def sample(pid):
    rss = 0
    for l in open(f"/proc/{pid}/status"):
        if l.startswith("VmRSS:"):
            rss = int(l.split()[1])
    fds = os.listdir(f"/proc/{pid}/fd")
    sockets = 0
    for fd in fds:
        try:
            sockets += os.readlink(f"/proc/{pid}/fd/{fd}").startswith("socket:")
        except OSError:
            pass
    return rss, len(fds), sockets

pid = None
while pid is None:
    if time.monotonic() - start > 30:
        fail("the lobby started no client")
    pid = client_pid()
    time.sleep(0.1)
# Seated with two bots, the player is made ready once, as its start button would; every later round
# is started by the client's own ready countdown.
while not re.search(r"table \d+: soak ~bot2 ~bot3", ask("tables", r"\d+ tables")):
    if time.monotonic() - start > 60:
        fail("the client did not sit down with two bots")
    time.sleep(0.1)
ask("ready soak", "ready")

samples = {}  # round -> (rss KiB, fds, sockets)
played = 0
out = open(csv, "w") if csv else None
if out:
    out.write("round,seconds,rss_kib,fds,sockets\n")
while played < rounds and time.monotonic() - start < limit:
    if not os.path.exists(f"/proc/{pid}"):
        fail("the client ended after %d rounds" % played)
    # The server counts a round at its settlement (a deal thrown in for want of a bid is none); the
    # client has its sheet then, and its ready countdown runs.
    now = int(re.search(r"(\d+) rounds", ask("tables", r"\d+ tables")).group(1))
    if now > played:
        played = now
        rss, fds, socks = samples[played] = sample(pid)
        t = time.monotonic() - start
        if out:
            out.write(f"{played},{t:.1f},{rss},{fds},{socks}\n")
            out.flush()
        if played % 50 == 0 or played in (1, 5):
            print(f"  round {played:4d} at {t:6.0f}s: RSS {rss / 1024:7.2f} MiB, {fds} fds ({socks} sockets)", flush=True)
    time.sleep(0.1)

elapsed = time.monotonic() - start
print(f"rounds played: {played} in {elapsed:.0f}s ({elapsed / max(played, 1):.1f}s a round); client alive: "
      f"{'yes' if os.path.exists(f'/proc/{pid}') else 'no'}")
first = 50 if played > 50 else min(samples) if samples else None
if first is None or played <= first:
    fail("too few rounds to compare")
a, b = samples[first], samples[played]
print(f"RSS at round {first}: {a[0] / 1024:.2f} MiB; at round {played}: {b[0] / 1024:.2f} MiB; "
      f"growth: {(b[0] - a[0]) / 1024:+.2f} MiB")
print(f"open files and sockets at round {first}: {a[1]} ({a[2]} sockets); at round {played}: {b[1]} ({b[2]} sockets)")
if played < rounds:
    fail(f"only {played} of {rounds} rounds within {limit:.0f}s")
PY
echo "load after: $(uptime | sed 's/.*load/load/')"

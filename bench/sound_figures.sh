#!/usr/bin/env bash
# The sound device's figures on a private PulseAudio server with a null sink: the time from the
# core asking for an effect to the device starting it (median of 100 plays of a decoded effect),
# and what opening the device with the whole sound set costs.
# Usage: bench/sound_figures.sh   (needs build/bin/bench_sound; pulseaudio)
set -euo pipefail
cd "$(dirname "$0")/.."
work=$(mktemp -d /tmp/zsound-XXXXXX)
mkdir -m 700 "$work/rt"
HOME=$work XDG_RUNTIME_DIR=$work/rt PULSE_RUNTIME_PATH=$work/rt/pulse \
  pulseaudio --daemonize=no --exit-idle-time=-1 --disallow-exit --disable-shm=yes --use-pid-file=no -n \
  --log-level=error --load="module-null-sink sink_name=bench" --load=module-native-protocol-unix &
server=$!
trap 'kill $server 2>/dev/null || true; wait $server 2>/dev/null || true; rm -rf "$work"' EXIT
for _ in $(seq 50); do [ -S "$work/rt/pulse/native" ] && break; sleep 0.1; done
PULSE_SERVER="unix:$work/rt/pulse/native" PULSE_COOKIE="$work/.config/pulse/cookie" build/bin/bench_sound "$@"

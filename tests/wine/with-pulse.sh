#!/usr/bin/env bash
# Runs a command with a private PulseAudio daemon whose default sink is a null sink, so that
# DirectSound and PlaySoundA under Wine play for real; optionally records the sink's monitor
# (signed 16-bit, 44100 Hz, raw; mono unless --channels 2 asks for both ears interleaved) for the
# command to inspect while it runs. The daemon and the recorder are stopped afterwards, and the
# command's exit code is returned.
# Usage: with-pulse.sh [--record FILE [--channels 1|2]] -- command [arguments...]
# The command sees PULSE_SERVER, and PLIMO_PULSE_RECORDING (the recording's path) when recording.
set -u

record=""
channels=1
while [ $# -gt 0 ]; do
  case "$1" in
    --record) record=$2; shift 2 ;;
    --channels) channels=$2; shift 2 ;;
    --) shift; break ;;
    *) break ;;
  esac
done
[ $# -gt 0 ] || { echo "usage: with-pulse.sh [--record FILE] -- command..." >&2; exit 2; }

dir=$(mktemp -d /tmp/plimo-pulse.XXXXXX)
daemon_pid=""
recorder_pid=""
cleanup() {
  [ -n "$recorder_pid" ] && kill "$recorder_pid" 2>/dev/null && wait "$recorder_pid" 2>/dev/null
  [ -n "$daemon_pid" ] && kill "$daemon_pid" 2>/dev/null && wait "$daemon_pid" 2>/dev/null
  rm -rf "$dir"
}
trap cleanup EXIT

# Everything of this daemon lives in its own folder, so it meets no other daemon on the machine,
# and only clients given its socket find it.
HOME=$dir XDG_RUNTIME_DIR=$dir PULSE_RUNTIME_PATH=$dir/runtime PULSE_STATE_PATH=$dir/state \
  pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no --log-target=stderr \
  --load="module-native-protocol-unix socket=$dir/native auth-anonymous=1" \
  --load="module-null-sink sink_name=plimo_sink rate=44100" \
  >"$dir/daemon.log" 2>&1 &
daemon_pid=$!
export PULSE_SERVER=unix:$dir/native

n=0
until pactl info >/dev/null 2>&1; do
  n=$((n + 1))
  if [ $n -ge 100 ] || ! kill -0 "$daemon_pid" 2>/dev/null; then
    echo "with-pulse.sh: the PulseAudio daemon did not start" >&2
    cat "$dir/daemon.log" >&2
    exit 1
  fi
  sleep 0.05
done
pactl set-default-sink plimo_sink

if [ -n "$record" ]; then
  : >"$record"
  parec -d plimo_sink.monitor --format=s16le --rate=44100 --channels="$channels" --latency-msec=10 \
    --raw >"$record" &
  recorder_pid=$!
  export PLIMO_PULSE_RECORDING=$record
fi

"$@"
exit $?

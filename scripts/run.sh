#!/usr/bin/env bash
# Sets up (missing packages, configure, build) and starts the player from the build tree.
# With no argument it plays its built-in demo; otherwise it opens the file, DVD folder or drive given.
#
# On a machine without a sound server (a bare console, a container under xvfb-run) the player
# would refuse to start; a private PulseAudio daemon with a null sink stands in for this run.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/setup.sh" >&2

if [[ -z "${XDG_RUNTIME_DIR:-}" ]]; then
  XDG_RUNTIME_DIR=$(mktemp -d /tmp/korvanedvd-run-XXXXXX)
  chmod 700 "$XDG_RUNTIME_DIR"
  export XDG_RUNTIME_DIR
fi
pulse_started=0
if command -v pulseaudio >/dev/null && ! pactl info >/dev/null 2>&1; then
  export PULSE_RUNTIME_PATH="$XDG_RUNTIME_DIR/korvanedvd-pulse"
  export PULSE_SERVER="unix:$PULSE_RUNTIME_PATH/native"
  mkdir -p "$PULSE_RUNTIME_PATH"
  if pulseaudio --daemonize=yes --exit-idle-time=-1 --system=false --disallow-exit \
      --use-pid-file=yes -n \
      --load="module-native-protocol-unix socket=$PULSE_RUNTIME_PATH/native auth-anonymous=1" \
      --load="module-null-sink sink_name=korvanedvd norewinds=1" \
      --load="module-always-sink" >"$PULSE_RUNTIME_PATH/log" 2>&1; then
    pulse_started=1
    echo "run: no sound server was running; playing into a private null sink" >&2
  fi
fi
status=0
"$here/build/stage/bin/korvanedvd" "$@" || status=$?
[[ $pulse_started -eq 1 ]] && pulseaudio --kill >/dev/null 2>&1 || true
exit $status

#!/usr/bin/env bash
# Sets up (missing packages, configure, build) and runs every test.
# Tests run offscreen under a private D-Bus session and against a PulseAudio daemon of their own
# with a null sink, so they need no display, no sound card and leave the user's session alone.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/setup.sh"
cd "$here/build"

runtime=$(mktemp -d /tmp/kv-ci-XXXXXX)
chmod 700 "$runtime"
export XDG_RUNTIME_DIR="$runtime"
export PULSE_RUNTIME_PATH="$runtime/pulse"
export PULSE_SERVER="unix:$runtime/pulse/native"
pulse_started=0
if command -v pulseaudio >/dev/null; then
  mkdir -p "$runtime/pulse"
  # As root a user-mode daemon needs explicit paths; norewinds=1 avoids a stall at every start.
  if pulseaudio --daemonize=yes --exit-idle-time=-1 --system=false --disallow-exit \
      --use-pid-file=yes -n \
      --load="module-native-protocol-unix socket=$runtime/pulse/native auth-anonymous=1" \
      --load="module-null-sink sink_name=kvtest norewinds=1" \
      --load="module-always-sink" >"$runtime/pulse.log" 2>&1; then
    pulse_started=1
  else
    echo "test: PulseAudio did not start; audio end-to-end tests will skip" >&2
  fi
fi
cleanup() {
  [[ $pulse_started -eq 1 ]] && pulseaudio --kill >/dev/null 2>&1 || true
  rm -rf "$runtime"
}
trap cleanup EXIT

jobs=$(nproc)
dbus-run-session -- ctest --output-on-failure --no-tests=error -j"$jobs" "$@"

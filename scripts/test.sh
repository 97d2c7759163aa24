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
# shellcheck source=private-pulse.sh
. "$here/scripts/private-pulse.sh"
pulse_started=0
if start_private_pulse "$runtime/pulse" kvtest; then
  pulse_started=1
else
  echo "test: PulseAudio did not start; audio end-to-end tests will skip" >&2
fi
cleanup() {
  [[ $pulse_started -eq 1 ]] && stop_private_pulse
  rm -rf "$runtime"
}
trap cleanup EXIT

jobs=$(nproc)
dbus-run-session -- ctest --output-on-failure --no-tests=error -j"$jobs" "$@"

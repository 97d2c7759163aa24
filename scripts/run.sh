#!/usr/bin/env bash
# Sets up (missing packages, configure, build) and starts the player from the build tree.
# With --demo it plays its built-in demo; with a file, folder, disc image or drive it opens that;
# with nothing it does what its start action says.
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
# shellcheck source=private-pulse.sh
. "$here/scripts/private-pulse.sh"
pulse_started=0
if ! pactl info >/dev/null 2>&1 && start_private_pulse "$XDG_RUNTIME_DIR/korvanedvd-pulse" korvanedvd; then
  pulse_started=1
  echo "run: no sound server was running; playing into a private null sink" >&2
fi
status=0
"$here/build/stage/bin/korvanedvd" "$@" || status=$?
[[ $pulse_started -eq 1 ]] && stop_private_pulse
exit $status

#!/usr/bin/env bash
# Sets up (missing packages, configure, build) and starts the player from the build tree.
# With no argument it plays its built-in demo; otherwise it opens the file, DVD folder or drive given.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/setup.sh" >&2
exec "$here/build/stage/bin/korvanedvd" "$@"

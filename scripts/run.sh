#!/usr/bin/env bash
# Builds the program and starts it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ARDVELS_BUILD_DIR:-$root/build}
bash "$root/scripts/build.sh" -DARDVELS_BUILD_TESTS=OFF
exec "$build/bin/Ardvels" "$@"

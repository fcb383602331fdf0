#!/usr/bin/env bash
# Builds everything and runs every test, headless; then the same under the sanitizers, with the fuzz
# targets (scripts/sanitize.sh). ARDVELS_SANITIZE=0 leaves that second part out.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ARDVELS_BUILD_DIR:-$root/build}
bash "$root/scripts/build.sh" -DARDVELS_BUILD_TESTS=ON
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)" --timeout 300
if [ "${ARDVELS_SANITIZE:-1}" != 0 ]; then
    bash "$root/scripts/sanitize.sh"
fi

#!/usr/bin/env bash
# Builds everything and runs every test, headless; then the same under the sanitizers, with the fuzz
# targets (scripts/sanitize.sh). ARDVELS_SANITIZE=0 leaves that second part out.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ARDVELS_BUILD_DIR:-$root/build}
bash "$root/scripts/build.sh" -DARDVELS_BUILD_TESTS=ON
export QT_QPA_PLATFORM=offscreen
# A failing test does not hide the stages after it: every stage runs, and the run fails at the end.
failed=()
ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)" --timeout 300 || failed+=("tests")
# The disk-full tests fill a disk of their own where one can be mounted, and everywhere stand in a
# file size limit for it: how many ran each way.
log=$build/Testing/Temporary/LastTest.log
if [ -f "$log" ]; then
    echo "disk-full tests run: $(grep -c '^disk full by a small file system' "$log" || true) on a small file system," \
        "$(grep -c '^disk full by a file size limit' "$log" || true) under a file size limit"
fi
# The print and window checks once more under each set of the system's CJK fonts: Droid Sans Fallback
# alone, Noto Sans CJK alone (both installed by deps.sh), and neither. They must pass whatever fonts a
# machine has beside the program's.
for fonts in without-noto-cjk without-droid without-cjk; do
    FONTCONFIG_FILE="$root/tests/fonts/$fonts.conf" ctest --test-dir "$build" --output-on-failure \
        --parallel "$(nproc)" --timeout 300 -LE journeys -R 'Print|Pdf|Glyph|Report|Windows/' ||
        failed+=("print and window checks with the fonts of tests/fonts/$fonts.conf")
done
if [ "${ARDVELS_SANITIZE:-1}" != 0 ]; then
    bash "$root/scripts/sanitize.sh" || failed+=("sanitizer run")
fi
if [ ${#failed[@]} -gt 0 ]; then
    echo "FAILED: ${failed[*]}" >&2
    exit 1
fi

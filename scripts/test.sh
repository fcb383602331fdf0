#!/usr/bin/env bash
# Builds everything and runs every test, headless; then the same under the sanitizers, with the fuzz
# targets (scripts/sanitize.sh). ARDVELS_SANITIZE=0 leaves those two stages out.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ARDVELS_BUILD_DIR:-$root/build}
bash "$root/scripts/build.sh" -DARDVELS_BUILD_TESTS=ON
export QT_QPA_PLATFORM=offscreen
# Each stage runs under a heading, so a red log tells which one failed; a failing stage does not hide
# the stages after it, and the run ends with one line for each and fails if any failed.
summary=()
failed=0
stage() {
    local name=$1 start=$SECONDS
    shift
    printf '\n==== %s ====\n' "$name"
    if "$@"; then
        summary+=("$(printf '  %-16s passed  (%d s)' "$name" $((SECONDS - start)))")
    else
        summary+=("$(printf '  %-16s FAILED  (%d s)' "$name" $((SECONDS - start)))")
        failed=1
    fi
}
skipped() {
    printf '\n==== %s ====\nskipped: %s\n' "$1" "$2"
    summary+=("$(printf '  %-16s skipped (%s)' "$1" "$2")")
}

unit_tests() {
    local status=0
    ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)" --timeout 300 -LE journeys || status=1
    # The disk-full tests fill a disk of their own where one can be mounted, and everywhere stand in a
    # file size limit for it: how many ran each way.
    local log=$build/Testing/Temporary/LastTest.log
    if [ -f "$log" ]; then
        echo "disk-full tests run: $(grep -c '^disk full by a small file system' "$log" || true) on a small file system," \
            "$(grep -c '^disk full by a file size limit' "$log" || true) under a file size limit"
    fi
    return $status
}

journeys() {
    ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)" --timeout 300 -L journeys
}

font_pass() {
    # The print and window checks once more under one set of the system's CJK fonts (tests/fonts/$1.conf):
    # they must pass whatever fonts a machine has beside the program's.
    FONTCONFIG_FILE="$root/tests/fonts/$1.conf" ctest --test-dir "$build" --output-on-failure \
        --parallel "$(nproc)" --timeout 300 -LE journeys -R 'Print|Pdf|Glyph|Report|Windows/'
}

stage "unit tests" unit_tests
stage "journeys" journeys
# Droid Sans Fallback alone, Noto Sans CJK alone (both installed by deps.sh), and neither.
stage "fonts: Droid" font_pass without-noto-cjk
stage "fonts: Noto" font_pass without-droid
stage "fonts: no CJK" font_pass without-cjk
if [ "${ARDVELS_SANITIZE:-1}" != 0 ]; then
    stage "sanitizer tree" bash "$root/scripts/sanitize.sh" --no-fuzz
    stage "fuzz" env ARDVELS_SANITIZE_BUILD_DIR="${ARDVELS_SANITIZE_BUILD_DIR:-$root/build-asan}" \
        bash "$root/fuzz/run.sh" --time "${ARDVELS_FUZZ_SECONDS:-60}"
else
    skipped "sanitizer tree" "ARDVELS_SANITIZE=0"
    skipped "fuzz" "ARDVELS_SANITIZE=0"
fi

printf '\n==== summary ====\n'
printf '%s\n' "${summary[@]}"
if [ $failed != 0 ]; then
    echo "FAILED" >&2
    exit 1
fi

#!/usr/bin/env bash
# The second build: everything, tests and fuzz targets, with clang under AddressSanitizer and
# UndefinedBehaviorSanitizer, into build-asan/ (or $ARDVELS_SANITIZE_BUILD_DIR). Runs the whole test
# suite there, then each fuzz target for ARDVELS_FUZZ_SECONDS (60) on its corpus. Any report fails.
# --build-only stops after the build; --no-fuzz after the test suite (scripts/test.sh fuzzes as a
# stage of its own).
set -euo pipefail
build_only=0
fuzz=1
case "${1:-}" in
--build-only) build_only=1; shift ;;
--no-fuzz) fuzz=0; shift ;;
esac
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ARDVELS_SANITIZE_BUILD_DIR:-$root/build-asan}
bash "$root/scripts/deps.sh"
# A compiler cache, when the machine has one, makes rebuilds of both trees cheap.
if [ -z "${CMAKE_CXX_COMPILER_LAUNCHER:-}" ] && command -v ccache >/dev/null; then
    export CMAKE_CXX_COMPILER_LAUNCHER=ccache CMAKE_C_COMPILER_LAUNCHER=ccache
fi
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DARDVELS_BUILD_TESTS=ON -DARDVELS_BUILD_BENCH=OFF -DARDVELS_BUILD_FUZZ=ON "$@"
if [ -n "${CMAKE_BUILD_PARALLEL_LEVEL:-}" ]; then
    cmake --build "$build" --parallel "$CMAKE_BUILD_PARALLEL_LEVEL"
else
    cmake --build "$build" --parallel
fi
[ $build_only = 1 ] && exit 0
source "$root/scripts/sanitize/env.sh"
export QT_QPA_PLATFORM=offscreen
# The fuzz stage runs even after a failed test, so one red run shows both; either fails the run.
failed=()
ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)" --timeout 600 || failed+=("sanitized tests")
log=$build/Testing/Temporary/LastTest.log
if [ -f "$log" ]; then
    echo "disk-full tests run: $(grep -c '^disk full by a small file system' "$log" || true) on a small file system," \
        "$(grep -c '^disk full by a file size limit' "$log" || true) under a file size limit"
fi
if [ $fuzz = 1 ]; then
    ARDVELS_SANITIZE_BUILD_DIR=$build bash "$root/fuzz/run.sh" --time "${ARDVELS_FUZZ_SECONDS:-60}" || failed+=("fuzzing")
fi
if [ ${#failed[@]} -gt 0 ]; then
    echo "FAILED under the sanitizers: ${failed[*]}" >&2
    exit 1
fi

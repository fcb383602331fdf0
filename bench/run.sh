#!/usr/bin/env bash
# Builds the benchmarks (optimized) and runs each of them.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ARDVELS_BENCH_BUILD_DIR:-$root/build-bench}
ARDVELS_BUILD_DIR=$build ARDVELS_BUILD_TYPE=Release bash "$root/scripts/build.sh" -DARDVELS_BUILD_TESTS=OFF -DARDVELS_BUILD_BENCH=ON
export QT_QPA_PLATFORM=offscreen
for b in "$build"/bench/*_bench; do
    [ -x "$b" ] || continue
    echo "== $(basename "$b")"
    "$b" "$@"
done

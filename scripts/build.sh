#!/usr/bin/env bash
# Configures and builds into build/ (or $ARDVELS_BUILD_DIR). Extra arguments go to cmake.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ARDVELS_BUILD_DIR:-$root/build}
bash "$root/scripts/deps.sh"
# A compiler cache, when the machine has one, makes rebuilds of both trees cheap.
if [ -z "${CMAKE_CXX_COMPILER_LAUNCHER:-}" ] && command -v ccache >/dev/null; then
    export CMAKE_CXX_COMPILER_LAUNCHER=ccache CMAKE_C_COMPILER_LAUNCHER=ccache
fi
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=${ARDVELS_BUILD_TYPE:-RelWithDebInfo} "$@"
# A bare --parallel starts one compiler per core whatever the caller asked for.
if [ -n "${CMAKE_BUILD_PARALLEL_LEVEL:-}" ]; then
    cmake --build "$build" --parallel "$CMAKE_BUILD_PARALLEL_LEVEL"
else
    cmake --build "$build" --parallel
fi

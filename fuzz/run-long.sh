#!/usr/bin/env bash
# A person's long fuzzing run: builds the sanitized tree, then runs every target (or those named)
# for SECONDS each (default 3600) with JOBS processes each (default 2), going on from the corpora
# earlier runs found, and reports executions, executions per second and coverage.
#   fuzz/run-long.sh [SECONDS [JOBS [target...]]]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-3600}
jobs=${2:-2}
shift $(($# < 2 ? $# : 2))
bash "$root/scripts/sanitize.sh" --build-only
exec bash "$root/fuzz/run.sh" --time "$seconds" --jobs "$jobs" "$@"

#!/usr/bin/env bash
# Builds the benchmarks (optimized), runs each of them, and ends with the summary lines of the
# whole-project commands, of opening the main window, visiting every task in it and renumbering its
# tree, and of the help layout. ARDVELS_BENCH_SIZES picks the project sizes of the whole-project
# commands (default "1000 5000"; add 20000 for the largest, which takes minutes). For scale_bench run by hand:
# ARDVELS_BENCH_REPORTS="Work Status" builds only the reports named, ARDVELS_BENCH_IN_TURN reads the Work
# Status report before it goes into the preview (as a small project has it), ARDVELS_BENCH_REFUSE_PREVIEW prints
# Task Details as the preview refuses it, ARDVELS_BENCH_MINIMIZED makes the replica with its window
# minimized (on a display with a window manager, QT_QPA_PLATFORM=xcb).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ARDVELS_BENCH_BUILD_DIR:-$root/build-bench}
ARDVELS_BUILD_DIR=$build ARDVELS_BUILD_TYPE=Release bash "$root/scripts/build.sh" -DARDVELS_BUILD_TESTS=OFF -DARDVELS_BUILD_BENCH=ON
export QT_QPA_PLATFORM=offscreen
log=$(mktemp)
trap 'rm -f "$log"' EXIT
# The benchmarks of single operations first; the summary comes from the scale and help layout ones.
for b in "$build"/bench/*_bench; do
    [ -x "$b" ] || continue
    case $(basename "$b") in scale_bench | mainwindow_scale_bench | help_layout_bench) continue ;; esac
    echo "== $(basename "$b")"
    "$b" "$@"
done
# Each command group runs in a process of its own, so its peak memory is its own.
for tasks in ${ARDVELS_BENCH_SIZES:-1000 5000}; do
    for group in reports print archive replica merge-tenth merge-all export; do
        echo "== scale_bench $tasks $group"
        "$build/bench/scale_bench" "$tasks" "$group" 2>>"$log.err" | tee -a "$log"
    done
    for group in open visit renumber; do
        echo "== mainwindow_scale_bench $tasks $group"
        "$build/bench/mainwindow_scale_bench" "$tasks" "$group" 2>>"$log.err" | tee -a "$log"
    done
done
# One paragraph at the work paper's limit beside a shorter one: the project's size plays no part.
echo "== scale_bench print-paragraph"
"$build/bench/scale_bench" 1000 print-paragraph 2>>"$log.err" | tee -a "$log"
echo "== help_layout_bench"
"$build/bench/help_layout_bench" | tee -a "$log"
echo
echo "== summary (load: $(uptime | sed 's/.*load average: //'))"
grep -E '^(scale|help-layout): ' "$log"

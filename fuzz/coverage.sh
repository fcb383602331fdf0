#!/usr/bin/env bash
# How much of the named functions a target's inputs reach: runs the target of the sanitized build
# once over its corpus (the shipped seeds and what earlier runs found) and prints, for each function,
# the edges covered of its edges, as libFuzzer's -print_coverage counts them.
#   fuzz/coverage.sh TARGET FUNCTION...   e.g. replica_merge ReplicaMerge::ThreeWay::Run
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ARDVELS_SANITIZE_BUILD_DIR:-$root/build-asan}
workroot=${ARDVELS_FUZZ_WORK:-$build/fuzz-work}
t=$1
shift
bin=$build/fuzz/fuzz_$t
[ -x "$bin" ] || { echo "no fuzz target $bin (build with scripts/sanitize.sh --build-only)" >&2; exit 1; }
ASAN_OPTIONS_EXTRA=${ASAN_OPTIONS_EXTRA:-malloc_context_size=8:quarantine_size_mb=64} \
    source "$root/scripts/sanitize/env.sh"
export QT_QPA_PLATFORM=offscreen
corpora=("$root/fuzz/corpus/$t")
[ -d "$workroot/$t/corpus" ] && corpora=("$workroot/$t/corpus" "${corpora[@]}")
log=$(mktemp)
trap 'rm -f "$log"' EXIT
"$bin" "${corpora[@]}" -runs=0 -print_coverage=1 -timeout=25 -rss_limit_mb=2560 >"$log" 2>&1 || true
inputs=$(sed -n 's/.*INFO: seed corpus: files: \([0-9]*\).*/\1/p' "$log" | tail -1)
echo "coverage of $t over ${inputs:-?} inputs (edges covered/edges):"
for f in "$@"; do
    # "COVERED_FUNC: hits: 3 edges: 41/120 Name(args) file:line", UNCOVERED_FUNC for one never entered.
    awk -v f="$f" '
        /^(UN)?COVERED_FUNC: / {
            for (i = 1; i <= NF; ++i) if ($i == "edges:") { split($(i + 1), e, "/"); name = $(i + 2) }
            if (index(name, f "(") == 1) { covered += e[1]; total += e[2] }
        }
        END {
            if (total == 0) printf "  %-32s not in the target\n", f
            else printf "  %-32s %5d/%-5d %5.1f%%\n", f, covered, total, 100 * covered / total
        }' "$log"
done

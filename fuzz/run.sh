#!/usr/bin/env bash
# Runs the fuzz targets of the sanitized build side by side, each on its corpus under fuzz/corpus/
# (the help targets also on the shipped help folder) and its dictionary, and prints executions,
# executions per second and coverage per target.
#   fuzz/run.sh [--time SECONDS] [--jobs N] [target...]
# --time is per target (default 60); --jobs runs N processes of each target on one shared corpus.
# New inputs go to <build>/fuzz-work/<target>/corpus (or under $ARDVELS_FUZZ_WORK), which later runs
# go on from. An input that crashes, leaks, hangs or runs out of memory is copied into
# fuzz/corpus/<target>/ as a regression case, and the run fails.
# ARDVELS_FUZZ_FLAGS adds libFuzzer flags to every process (say "-max_len=4096" for shorter inputs).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ARDVELS_SANITIZE_BUILD_DIR:-$root/build-asan}
workroot=${ARDVELS_FUZZ_WORK:-$build/fuzz-work}
seconds=60
jobs=1
targets=()
while [ $# -gt 0 ]; do
    case "$1" in
    --time) seconds=$2; shift 2 ;;
    --jobs) jobs=$2; shift 2 ;;
    *) targets+=("$1"); shift ;;
    esac
done
if [ ${#targets[@]} -eq 0 ]; then
    for dir in "$root"/fuzz/corpus/*/; do targets+=("$(basename "$dir")"); done
fi
# Shorter allocation stacks: most of a target's time goes into recording them. A smaller quarantine
# of freed blocks: the default 256 MB, held in the help renderer's many small strings with their
# redzones, made a help page process grow past 1 GB while its live heap was 35 MB.
ASAN_OPTIONS_EXTRA=${ASAN_OPTIONS_EXTRA:-malloc_context_size=8:quarantine_size_mb=64} \
    source "$root/scripts/sanitize/env.sh"
export QT_QPA_PLATFORM=offscreen

dictionary() {
    case "$1" in
    export_file | replica_merge) echo "$root/fuzz/dict/database.dict" ;;
    *) [ -f "$root/fuzz/dict/$1.dict" ] && echo "$root/fuzz/dict/$1.dict" ;;
    esac
    return 0
}

pids=()
for t in "${targets[@]}"; do
    bin=$build/fuzz/fuzz_$t
    [ -x "$bin" ] || { echo "no fuzz target $bin (build with scripts/sanitize.sh)" >&2; exit 1; }
    work=$workroot/$t
    mkdir -p "$work/corpus" "$work/artifacts"
    rm -f "$work"/job-*.log
    dict=$(dictionary "$t")
    # The shipped help folder seeds both help readers besides their own corpora.
    extra=()
    case "$t" in help_*) extra=("$root/help/content") ;; esac
    for ((j = 1; j <= jobs; j++)); do
        # -timeout: one input running longer counts as a hang; -rss_limit_mb bounds what it may take.
        "$bin" "$work/corpus" "$root/fuzz/corpus/$t" "${extra[@]}" ${dict:+-dict="$dict"} -max_total_time="$seconds" \
            -timeout=25 -rss_limit_mb=2560 -print_final_stats=1 -artifact_prefix="$work/artifacts/" ${ARDVELS_FUZZ_FLAGS:-} \
            >"$work/job-$j.log" 2>&1 &
        pids+=($!)
    done
done
status=0
for p in "${pids[@]}"; do wait "$p" || status=1; done

printf '%-16s %12s %9s %8s %8s %8s  %s\n' target executions exec/s cov ft corpus result
for t in "${targets[@]}"; do
    work=$workroot/$t
    execs=0 rate=0 cov=0 ft=0 result=ok
    for log in "$work"/job-*.log; do
        n=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
        r=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
        c=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | cut -d' ' -f2)
        f=$(grep -o 'ft: [0-9]*' "$log" | tail -1 | cut -d' ' -f2)
        execs=$((execs + ${n:-0})) rate=$((rate + ${r:-0}))
        [ "${c:-0}" -gt "$cov" ] && cov=$c
        [ "${f:-0}" -gt "$ft" ] && ft=$f
        [ -z "$n" ] && result=FINDING
    done
    for found in "$work"/artifacts/*; do
        [ -f "$found" ] || continue
        # A slow input (over ten seconds) is told, not failed: only -timeout makes a hang.
        case "$(basename "$found")" in
        slow-unit-*)
            echo "== $t: slow input $(basename "$found") ($(wc -c <"$found") bytes) left in $work/artifacts" >&2
            continue
            ;;
        esac
        result=FINDING
        cp "$found" "$root/fuzz/corpus/$t/"
        echo "== $t: $(basename "$found") kept in fuzz/corpus/$t/; its report:" >&2
        grep -h -B2 -A30 -E 'ERROR|FUZZ FINDING|runtime error|SUMMARY' "$work"/job-*.log | head -60 >&2
        rm -f "$found"
    done
    [ "$result" = ok ] || status=1
    printf '%-16s %12s %9s %8s %8s %8s  %s\n' "$t" "$execs" "$rate" "$cov" "$ft" \
        "$(find "$work/corpus" -type f | wc -l)" "$result"
done

# The three-way merge is reached only by seeds whose baseline the working database can name: the
# seeds as shipped (with no corpus of earlier runs) must reach it, or the fuzzing above tried only
# refusals and the merge by dates.
for t in "${targets[@]}"; do
    [ "$t" = replica_merge ] || continue
    shipped=$(mktemp -d)
    report=$(ARDVELS_FUZZ_WORK=$shipped ARDVELS_SANITIZE_BUILD_DIR=$build bash "$root/fuzz/coverage.sh" replica_merge \
        ReplicaMerge::ThreeWay::Run ReplicaBaseline::Deserialize) || status=1
    rm -rf "$shipped"
    echo "shipped seeds: $report"
    covered=$(awk '$1 == "ReplicaMerge::ThreeWay::Run" { split($2, e, "/"); print e[1] }' <<<"$report")
    if ! [[ "$covered" =~ ^[0-9]+$ ]] || [ "$covered" -eq 0 ]; then
        echo "== replica_merge: the shipped seeds reach no edge of ReplicaMerge::ThreeWay::Run;" \
            "write them again with fuzz/make-seeds.sh" >&2
        status=1
    fi
done
exit $status

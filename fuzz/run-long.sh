#!/usr/bin/env bash
# A person's long fuzzing run: builds the sanitized tree, then fuzzes the targets (all, or those
# named) one after another for SECONDS in all (default 7200), each with JOBS processes (default 8,
# one per core), going on from the corpora earlier runs found, and reports executions, executions per
# second and coverage per target, and the edges the replica merge's corpus reaches of the three-way
# merge and of the baseline's reader (fuzz/coverage.sh).
#   fuzz/run-long.sh [SECONDS [JOBS [target...]]]
# A target stops once it has run ARDVELS_FUZZ_RUNS inputs (default 1000000) and leaves the time it
# did not need to those after it; each may take at most an even share of the time left. The cheap
# targets go first, so the costly ones get most of the time.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-7200}
jobs=${2:-8}
shift $(($# < 2 ? $# : 2))
goal=${ARDVELS_FUZZ_RUNS:-1000000}
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    # Cheapest input first; a target not listed here goes before the help page.
    order=(field_cipher styled_text help_contents export_file replica_merge help_page)
    for t in "${order[@]}"; do [ -d "$root/fuzz/corpus/$t" ] && targets+=("$t"); done
    for dir in "$root"/fuzz/corpus/*/; do
        t=$(basename "$dir")
        case " ${order[*]} " in *" $t "*) ;; *) targets=("$t" "${targets[@]}") ;; esac
    done
fi
bash "$root/scripts/sanitize.sh" --build-only

end=$((SECONDS + seconds))
rows=()
status=0
for ((i = 0; i < ${#targets[@]}; i++)); do
    t=${targets[$i]}
    left=$((end - SECONDS))
    share=$((left / (${#targets[@]} - i)))
    [ $share -ge 1 ] || share=1
    out=$(ARDVELS_FUZZ_FLAGS="-runs=$(((goal + jobs - 1) / jobs)) ${ARDVELS_FUZZ_FLAGS:-}" \
        bash "$root/fuzz/run.sh" --time "$share" --jobs "$jobs" "$t") || status=1
    echo "$out"
    header=$(head -1 <<<"$out")
    rows+=("$(tail -1 <<<"$out")")
done
echo
echo "$header"
printf '%s\n' "${rows[@]}"
# How far the replica merge reaches into the three-way merge and the reader of its baseline.
case " ${targets[*]} " in
*" replica_merge "*)
    echo
    bash "$root/fuzz/coverage.sh" replica_merge ReplicaMerge::ThreeWay::Run ReplicaBaseline::Deserialize ||
        status=1
    ;;
esac
exit $status

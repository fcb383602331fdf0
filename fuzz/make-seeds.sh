#!/usr/bin/env bash
# Writes the seeds the fuzz targets' set-ups make with the program's own writers (a replica with its
# baseline and the field's changes to it, an export file, a styled text, a field cipher) into
# fuzz/corpus/<target>/, over the seeds of the same name. Uses the sanitized build's targets. Each
# replica seed is merged once more by a fresh start of its target, whose working database was made
# anew and names the seed's replica from the seed itself: a seed that is refused, or that is not
# merged three ways, fails the run and is not written.
#   fuzz/make-seeds.sh [target...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ARDVELS_SANITIZE_BUILD_DIR:-$root/build-asan}
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(field_cipher styled_text export_file replica_merge)
source "$root/scripts/sanitize/env.sh"
export QT_QPA_PLATFORM=offscreen
empty=$(mktemp -d)
trap 'rm -rf "$empty"' EXIT
for t in "${targets[@]}"; do
    bin=$build/fuzz/fuzz_$t
    [ -x "$bin" ] || { echo "no fuzz target $bin (build with scripts/sanitize.sh --build-only)" >&2; exit 1; }
    out=$(mktemp -d)
    # No input but the empty one: the set-up runs, offers its seeds and the target ends.
    ARDVELS_FUZZ_SEED_OUT=$out "$bin" -runs=0 "$empty" >"$out.log" 2>&1 || { cat "$out.log" >&2; exit 1; }
    rm -f "$out.log"
    for seed in "$out"/*; do
        [ -f "$seed" ] || continue
        if [ "$t" = replica_merge ]; then
            said=$(ARDVELS_FUZZ_VERBOSE=1 "$bin" -runs=1 "$seed" 2>&1) || { echo "$said" >&2; exit 1; }
            # "merge STATUS, N tasks, baseline 1": merged, stopped at a conflict or failed with its
            # message, three ways.
            if grep -q '^refused: ' <<<"$said" || ! grep -qE '^merge [0-2], [0-9]+ tasks, baseline 1:' <<<"$said"; then
                echo "$t: $(basename "$seed") does not reach the three-way merge:" >&2
                grep -E '^(open|refused|merge) ' <<<"$said" >&2
                exit 1
            fi
        fi
        cp "$seed" "$root/fuzz/corpus/$t/"
        echo "$t: $(basename "$seed") ($(wc -c <"$seed") bytes)"
    done
    rm -rf "$out"
done

#!/usr/bin/env bash
# Times quillet's analysis and resolution (class hierarchies, method tables,
# cross references; no pages) on the generated project of
# bench/quillet_gen.py at two sizes, best of three runs each, and prints
# both times and their ratio. Near-linear growth keeps the ratio below 2.3.
#
# usage: bench/quillet_resolve_bench.sh BUILD_DIR [SMALL [LARGE]]
# (sizes in documented declarations, default 10000 and 20000)
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
small=${2:-10000}
large=${3:-20000}
here=$(cd "$(dirname "$0")" && pwd)
bench="$build/bench/quillet_resolve_bench"
[ -x "$bench" ] || { echo "no quillet_resolve_bench in $build/bench" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# best of three; prints "seconds declarations"
best_of_three() {
    local dir=$1 best= line t
    for _ in 1 2 3; do
        line=$("$bench" "$dir" 2>&1 >/dev/null)
        t=$(echo "$line" | sed -n 's/.* total \([0-9.]*\) .*/\1/p')
        if [ -z "$best" ] || perl -e "exit !($t < $best)"; then best=$t; decls=${line##* }; fi
    done
    echo "$best $decls"
}

for n in "$small" "$large"; do
    python3 "$here/quillet_gen.py" "$work/p$n" "$n"
done
read -r t_small d_small < <(best_of_three "$work/p$small")
read -r t_large d_large < <(best_of_three "$work/p$large")
printf 'analysis + resolution, %s declarations generated (%s in the model): %.3f s\n' \
    "$small" "$d_small" "$t_small"
printf 'analysis + resolution, %s declarations generated (%s in the model): %.3f s\n' \
    "$large" "$d_large" "$t_large"
perl -e "printf(\"ratio: %.2f\n\", $t_large / $t_small)"

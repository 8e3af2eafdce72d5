#!/usr/bin/env bash
# Times a whole quillet run (analysis, resolution, every page and index) on
# the generated project of bench/quillet_gen.py at two sizes, prints both
# times and their ratio (near-linear growth keeps it below 2.3), quillet's
# peak memory against the size of the sources, and the time Doxygen needs
# for the same sources (HTML only, no graphs, no search engine,
# EXTRACT_ALL=NO) as a ratio to quillet's.
#
# usage: bench/quillet_full_bench.sh BUILD_DIR [SMALL [LARGE]]
# The Doxygen comparison runs only when BENCH_DOXYGEN=1 is set (it installs
# Doxygen if it is missing); by default that figure is skipped.
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
small=${2:-10000}
large=${3:-20000}
here=$(cd "$(dirname "$0")" && pwd)
quillet="$build/quillet/quillet"
[ -x "$quillet" ] || { echo "no quillet in $build" >&2; exit 1; }
[ -x /usr/bin/time ] || { echo "/usr/bin/time is needed for the memory figure" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The masks of the generated project: every C and C++ source at its top
# level; headers come in through their @@header tags.
masks() {
    local dir=$1 m
    for m in '*.c' '*.cpp'; do
        if compgen -G "$dir/$m" > /dev/null; then printf '%s\n' "$m"; fi
    done
}

now() { date +%s%N; }

# best of three runs of quillet in a fresh copy of the sources; sets
# best_ns and peak_kb (of the best run)
run_quillet() {
    local src=$1 run=$2 t0 t1 ns kb
    mapfile -t ms < <(masks "$src")
    best_ns=
    for _ in 1 2 3; do
        rm -rf "$run"; cp -r "$src" "$run"
        t0=$(now)
        (cd "$run" && /usr/bin/time -v -o "$work/time.txt" "$quillet" -v0 -i. "${ms[@]}" > /dev/null)
        t1=$(now)
        ns=$((t1 - t0))
        kb=$(sed -n 's/^[[:space:]]*Maximum resident set size (kbytes): //p' "$work/time.txt")
        if [ -z "$best_ns" ] || [ "$ns" -lt "$best_ns" ]; then best_ns=$ns; peak_kb=$kb; fi
    done
}

ms_of() { echo "$(( $1 / 1000000 ))"; }

for n in "$small" "$large"; do
    python3 "$here/quillet_gen.py" "$work/src$n" "$n" > /dev/null
done

run_quillet "$work/src$small" "$work/run$small"
t_small=$best_ns
run_quillet "$work/src$large" "$work/run$large"
t_large=$best_ns
pages=$(find "$work/run$large/HTML" -name '*.htm' | wc -l)
src_kb=$(find "$work/src$large" -type f -printf '%s\n' | awk '{ s += $1 } END { print int(s / 1024) }')
limit_kb=$(( 3 * src_kb + 64 * 1024 ))

echo "quillet, whole run (best of 3):"
echo "  $small declarations: $(ms_of "$t_small") ms"
echo "  $large declarations: $(ms_of "$t_large") ms ($pages pages)"
python3 -c "import sys; print('  ratio: %.2f (target below 2.3)' % (int(sys.argv[2]) / int(sys.argv[1])))" "$t_small" "$t_large"
echo "  peak memory at $large: $peak_kb KB; sources $src_kb KB; limit 3 x sources + 64 MB = $limit_kb KB"

if [ "${BENCH_DOXYGEN:-0}" != 1 ]; then
    echo "Doxygen comparison skipped (set BENCH_DOXYGEN=1 to run it)"
    exit 0
fi
if ! command -v doxygen > /dev/null; then
    apt-get install -y doxygen > /dev/null
fi
cat > "$work/Doxyfile" <<EOF
INPUT                  = $work/src$large
RECURSIVE              = YES
FILE_PATTERNS          = *.c *.cpp *.h
OUTPUT_DIRECTORY       = $work/doxygen
EXTRACT_ALL            = NO
GENERATE_HTML          = YES
GENERATE_LATEX         = NO
GENERATE_TREEVIEW      = NO
SEARCHENGINE           = NO
HAVE_DOT               = NO
CLASS_GRAPH            = NO
COLLABORATION_GRAPH    = NO
SOURCE_BROWSER         = NO
QUIET                  = YES
WARNINGS               = NO
EOF
t0=$(now)
doxygen "$work/Doxyfile" > /dev/null 2>&1
t1=$(now)
t_doxygen=$((t1 - t0))
echo "Doxygen on the $large-declaration sources: $(ms_of "$t_doxygen") ms"
python3 -c "import sys; print('  Doxygen / quillet: %.1f (target at least 10)' % (int(sys.argv[1]) / int(sys.argv[2])))" "$t_doxygen" "$t_large"

#!/usr/bin/env bash
# Compares quillet with a reference build of it on random projects: every
# option set, every file written, standard output and exit code must be
# the same, byte for byte. Guards changes that must not change any output
# (speed, memory, the output writer).
#
# usage: bench/quillet_compare.sh BUILD_DIR [ROUNDS [REF_QUILLET]]
#
# ROUNDS (default 40) random projects are made, alternately by
# bench/quillet_random.py (odd corners) and bench/quillet_gen.py (the
# benchmark project, small). Without REF_QUILLET the reference is built
# once from the revision in QUILLET_REF (default: main) into
# build-ref/quillet-<commit>. Stops at the first difference and leaves the
# two work folders for a look. With QUILLET_PLAIN=1 in the environment the
# generators leave out the forms that newer builds read differently (see
# bench/quillet_random.py), for a reference from before them.
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
rounds=${2:-40}
ref=${3:-}
[ -n "$ref" ] && ref=$(cd "$(dirname "$ref")" && pwd)/$(basename "$ref")
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/.." && pwd)
quillet="$build/quillet/quillet"
[ -x "$quillet" ] || { echo "no quillet in $build" >&2; exit 1; }

if [ -z "$ref" ]; then
    rev=$(git -C "$top" rev-parse --short "${QUILLET_REF:-main}")
    ref="$top/build-ref/quillet-$rev"
    if [ ! -x "$ref" ]; then
        src=$(mktemp -d)
        git -C "$top" archive "$rev" | tar -x -C "$src"
        cmake -S "$src" -B "$src/build" -DCMAKE_BUILD_TYPE=Release > /dev/null
        cmake --build "$src/build" --target quillet -j 8 > /dev/null
        mkdir -p "$top/build-ref"
        cp "$src/build/quillet/quillet" "$ref"
        rm -rf "$src"
    fi
fi
echo "reference: $ref"

work=$(mktemp -d)
export LC_ALL=C TZ=UTC SOURCE_DATE_EPOCH=1767225600
optsets=("" "-H" "-R" "-C" "-v0" "-v2" "-v3 -H" "-v5" "-RH -v0")

# run BINARY SRC DIR OPTS...: a fresh copy of SRC in DIR, quillet run there
run() {
    local bin=$1 src=$2 dir=$3
    shift 3
    rm -rf "$dir"
    cp -r "$src" "$dir"
    local masks=()
    compgen -G "$dir/*.c" > /dev/null && masks+=('*.c')
    compgen -G "$dir/*.cpp" > /dev/null && masks+=('*.cpp')
    set +e
    (cd "$dir" && "$bin" "$@" -i. "${masks[@]}" > ../"$(basename "$dir")".out 2>&1)
    echo "rc=$?" >> "$dir.out"
    set -e
}

compared=0
for ((r = 0; r < rounds; r++)); do
    seed=$((RANDOM * 32768 + RANDOM))
    rm -rf "$work/src"
    if ((r % 2 == 0)); then
        python3 "$here/quillet_random.py" "$work/src" "$seed"
    else
        python3 "$here/quillet_gen.py" "$work/src" $((50 + seed % 400)) "$seed" > /dev/null
    fi
    for opts in "${optsets[@]}"; do
        # shellcheck disable=SC2086
        run "$ref" "$work/src" "$work/a" $opts
        # shellcheck disable=SC2086
        run "$quillet" "$work/src" "$work/b" $opts
        if ! cmp -s "$work/a.out" "$work/b.out" || ! diff -r "$work/a" "$work/b" > /dev/null; then
            echo "DIFFERENT: round $r, seed $seed, options '$opts' (generator $((r % 2)))"
            diff "$work/a.out" "$work/b.out" | head -20 || true
            diff -r "$work/a" "$work/b" | head -20 || true
            echo "work folders kept in $work"
            exit 1
        fi
        compared=$((compared + 1))
    done
done
rm -rf "$work"
echo "same output in all $compared runs ($rounds projects x ${#optsets[@]} option sets)"

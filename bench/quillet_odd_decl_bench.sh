#!/usr/bin/env bash
# Times quillet -C on sources whose declarations never end: many tagged
# comments followed by a "case" word without any colon behind it, by
# structure bodies that never close, and by bodies that close with no
# semicolon behind them. Each kind runs at two sizes; the ratio of the
# times stays near 2 when such comments cost no more than their own text.
#
# usage: bench/quillet_odd_decl_bench.sh BUILD_DIR [SMALL [LARGE]]
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
small=${2:-20000}
large=${3:-40000}
quillet="$build/quillet/quillet"
[ -x "$quillet" ] || { echo "no quillet in $build" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# gen KIND N: writes the source of one kind with N tagged comments
gen() {
    python3 - "$1" "$2" <<'EOF'
import sys
kind, n = sys.argv[1], int(sys.argv[2])
out = []
if kind == "case":
    for i in range(n):
        out.append("/*\n *@@ c%d\n */\ncase_%d = 1;\n" % (i, i))
elif kind == "unclosed":
    for i in range(n):
        out.append("/*\n *@@ S%d:\n */\nstruct S%d\n{\n    int a%d;\n" % (i, i, i))
else:
    out.append("/*\n *@@ Outer:\n */\nstruct Outer\n{\n")
    for i in range(n):
        out.append("/*\n *@@ S%d:\n */\nstruct S%d\n{\n    int a%d,\n" % (i, i, i))
    out.append("}" * (n + 1) + "\n")
sys.stdout.write("".join(out))
EOF
}

now() { date +%s%N; }

# run KIND N: prints the time of the run in milliseconds
run() {
    local dir="$work/$1-$2" t0 t1
    mkdir -p "$dir"
    gen "$1" "$2" > "$dir/odd.c"
    t0=$(now)
    (cd "$dir" && "$quillet" -v0 -C odd.c > /dev/null)
    t1=$(now)
    echo $(( (t1 - t0) / 1000000 ))
}

for kind in case unclosed nosemi; do
    a=$(run "$kind" "$small")
    b=$(run "$kind" "$large")
    ratio=$(awk -v a="$a" -v b="$b" 'BEGIN { printf "%.2f", (a > 0 ? b / a : 0) }')
    printf '%-9s %6d comments: %5d ms   %6d comments: %5d ms   ratio %s\n' \
        "$kind" "$small" "$a" "$large" "$b" "$ratio"
done

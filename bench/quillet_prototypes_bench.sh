#!/usr/bin/env bash
# Times quillet -p -l on a header of tagged prototypes (free functions with
# macros around their return types, an interface and its implementation,
# enumerations, defines) whose comments name the functions in the short
# forms, half of them shared by two functions, and the same prototypes
# repeated as tagged definitions in a source file. Each runs at two sizes;
# the ratio of the times stays near 2 when reading the prototypes, merging
# them with their definitions and linking the short names cost no more
# than their text.
#
# usage: bench/quillet_prototypes_bench.sh BUILD_DIR [SMALL [LARGE]]
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
small=${2:-5000}
large=${3:-10000}
quillet="$build/quillet/quillet"
[ -x "$quillet" ] || { echo "no quillet in $build" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# gen DIR N: writes api.h and api.cpp with N functions each
gen() {
    python3 - "$1" "$2" <<'PY'
import os, sys
folder, n = sys.argv[1], int(sys.argv[2])
h, c = [], []
h.append("/*\n *@@sourcefile api.h:\n *      The interface.\n */\n")
for i in range(n):
    h.append("/*\n *@@ f%d:\n *      Calls f%d(), Api::m%d and m%d() first.\n */\n"
             "API_EXPORT(int) f%d(const char *psz,   // in: text\n"
             "                    int cb);            // in: its length\n\n"
             % (i, (i + 1) % n, i % 100, i % 50, i))
    c.append("/*\n *@@ f%d:\n *      The definition of f%d.\n */\n"
             "int f%d(const char *psz,\n        int cb)\n{\n    return 0;\n}\n\n" % (i, i, i))
h.append("/*\n *@@ Api:\n *      The interface.\n */\nclass Api\n{\npublic:\n")
for i in range(100):
    h.append("    /*\n     *@@ m%d:\n     *      m%d().\n     */\n"
             "    virtual int m%d(int a) const = 0;\n" % (i, i, i))
h.append("};\n\n/*\n *@@ Impl:\n *      The implementation.\n */\nclass Impl : public Api\n{\npublic:\n")
for i in range(100):
    h.append("    /*\n     *@@ m%d:\n     *      Api::m%d().\n     */\n"
             "    int m%d(int a) const override;\n" % (i, i, i))
h.append("};\n")
for i in range(n // 10):
    h.append("/*\n *@@ E%d:\n *      Values.\n */\nenum class E%d : int\n{\n"
             "    A%d = 1,    // first\n    B%d,        /* second */\n};\n\n"
             "/*\n *@@ D%d:\n *      A value.\n */\n#define D%d (%d * 2)  // twice\n\n"
             % (i, i, i, i, i, i, i))
open(os.path.join(folder, "api.h"), "w").write("".join(h))
open(os.path.join(folder, "api.cpp"), "w").write("".join(c))
PY
}

now() { date +%s%N; }

# run N: prints the time of the run in milliseconds
run() {
    local dir="$work/$1" t0 t1
    mkdir -p "$dir"
    gen "$dir" "$1"
    t0=$(now)
    (cd "$dir" && "$quillet" -v0 -p -l api.h api.cpp > /dev/null)
    t1=$(now)
    echo $(( (t1 - t0) / 1000000 ))
}

a=$(run "$small")
b=$(run "$large")
ratio=$(awk -v a="$a" -v b="$b" 'BEGIN { printf "%.2f", (a > 0 ? b / a : 0) }')
printf 'prototypes %6d functions: %5d ms   %6d functions: %5d ms   ratio %s\n' \
    "$small" "$a" "$large" "$b" "$ratio"

#!/usr/bin/env bash
# Times fettle against sed -i and perl -pi on a corpus of about 1,000 text
# files of 100 KB, each holding a literal search string a few hundred times,
# and checks that all three leave the same bytes behind. Also times a plain
# cp of the corpus and measures fettle's peak memory.
#
# usage: bench/fettle_bench.sh BUILD_DIR [FILES]
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
fettle="$build/fettle/fettle"
files=${2:-1000}
search=tideGauge
replace=seaLevelMeter
[ -x "$fettle" ] || { echo "no fettle in $build" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Lines of words from a small vocabulary; about one line in four holds the
# search string, which gives some 300 occurrences in 100 KB.
python3 - "$work/corpus" "$files" "$search" <<'EOF'
import os, random, sys
out, count, search = sys.argv[1], int(sys.argv[2]), sys.argv[3]
words = ("harbour tide level water chart buoy mooring pier ebb flood neap "
         "spring gauge reading hourly station north south quay").split()
rng = random.Random(1)
os.makedirs(out)
for n in range(count):
    lines, size = [], 0
    while size < 100 * 1024:
        line = " ".join(rng.choice(words) for _ in range(rng.randint(8, 14)))
        if rng.random() < 0.25:
            line += " " + search + "." + rng.choice(words)
        lines.append(line + "\n")
        size += len(lines[-1])
    with open(os.path.join(out, "f%04d.txt" % n), "w") as f:
        f.write("".join(lines)[:100 * 1024])
EOF

now() { date +%s%N; }
# best of three runs; each run gets a fresh copy of the corpus (not timed)
best=
timed() {   # name, command run inside the copy
    local name=$1 cmd=$2 t0 t1 ns
    best=
    for _ in 1 2 3; do
        rm -rf "$work/$name"; cp -r "$work/corpus" "$work/$name"
        t0=$(now); (cd "$work/$name" && eval "$cmd"); t1=$(now)
        ns=$((t1 - t0))
        if [ -z "$best" ] || [ "$ns" -lt "$best" ]; then best=$ns; fi
    done
}
secs() { awk -v ns="$1" 'BEGIN { printf "%.3f", ns / 1e9 }'; }

timed fettle "\"$fettle\" '*.txt' $search $replace > ../fettle.out"
t_fettle=$best
timed sed "sed -i 's/$search/$replace/g' *.txt"
t_sed=$best
timed perl "perl -pi -e 's/$search/$replace/g' *.txt"
t_perl=$best
# cp into an empty folder only creates files; cp over a copy replaces the
# content of existing files, as every rewrite must
best=
for _ in 1 2 3; do
    rm -rf "$work/cp"
    t0=$(now); cp -r "$work/corpus" "$work/cp"; t1=$(now)
    ns=$((t1 - t0))
    if [ -z "$best" ] || [ "$ns" -lt "$best" ]; then best=$ns; fi
done
t_cp=$best
timed cpover "cp \"$work\"/corpus/*.txt ."
t_cpover=$best

diff -rq "$work/fettle" "$work/sed" >/dev/null && diff -rq "$work/sed" "$work/perl" >/dev/null || {
    echo "FAIL: fettle, sed and perl leave different files"; exit 1; }
replaced=$(sed -n 's/^Total strings replaced: \(.*\)\.$/\1/p' "$work/fettle.out")

rm -rf "$work/mem"; cp -r "$work/corpus" "$work/mem"
peak_kb=$(cd "$work/mem" && /usr/bin/time -v "$fettle" -q '*.txt' $search $replace 2>&1 >/dev/null |
          sed -n 's/^[[:space:]]*Maximum resident set size (kbytes): //p')
largest=$(find "$work/corpus" -type f -printf '%s\n' | sort -n | tail -n 1)
limit_kb=$(( (3 * largest + 8 * 1024 * 1024) / 1024 ))

faster=$t_sed; [ "$t_perl" -lt "$faster" ] && faster=$t_perl
echo "corpus: $files files, largest $largest bytes, $replaced replacements"
echo "fettle  $(secs "$t_fettle") s"
echo "sed -i  $(secs "$t_sed") s"
echo "perl -pi $(secs "$t_perl") s"
echo "cp      $(secs "$t_cp") s (into an empty folder)"
echo "cp      $(secs "$t_cpover") s (over existing files)"
awk -v f="$t_fettle" -v s="$faster" -v c="$t_cp" -v o="$t_cpover" 'BEGIN {
    printf "faster of sed/perl / fettle: %.2f (target >= 2)\n", s / f
    printf "fettle / cp:                 %.2f (target <= 2), over existing files %.2f\n", f / c, f / o }'
echo "fettle peak memory: $peak_kb KB (target <= $limit_kb KB)"

#!/usr/bin/env bash
# Times fettle on three corpora against the floor of a safe rewrite
# (bench/fettle_floor.cpp: read, replace, write a temporary file beside the
# original, rename it over) and against the tools a user might pick instead:
#
#   many    1,000 files of 100 KB, a few hundred occurrences each:
#           fettle, the floor, sed -i, perl -pi (and FETTLE_BEFORE, if set)
#   large   one file of 1 GB with a million occurrences:
#           fettle, sed -i, cp of the file over an existing copy; peak memory
#   small   100,000 files of 1 KB: every file changes (fettle, the floor) and
#           none does (fettle, cat of every file to /dev/null)
#
# Every timed run starts from a fresh copy of the corpus that has been
# written to disk (sync), and the rounds are interleaved (each round runs
# every command once), so that all commands of a ratio meet the same
# conditions. The figure of a command is its median over the rounds, a ratio
# the median of the ratios of the rounds. All rewriting commands must leave
# the same bytes behind.
#
# usage: bench/fettle_bench.sh BUILD_DIR [many|large|small ...]
#   ROUNDS=n          rounds per corpus (default 5, 3 for large and small)
#   FETTLE_BEFORE=x   a second fettle binary timed on "many" beside this one
#   BENCH_DIR=dir     where the corpora go (default: a new folder in /tmp)
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
shift || true
fettle="$build/fettle/fettle"
floor="$build/bench/fettle_floor"
[ -x "$fettle" ] && [ -x "$floor" ] || { echo "no fettle or fettle_floor in $build" >&2; exit 1; }
corpora=("$@")
[ ${#corpora[@]} -gt 0 ] || corpora=(many large small)
before=${FETTLE_BEFORE:-}

work=$(mktemp -d "${BENCH_DIR:-/tmp}/fettle-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
export LC_ALL=C
search=tideGauge
replace=seaLevelMeter

# make_corpus KIND FOLDER: the files of one corpus.
make_corpus() {
    python3 - "$1" "$2" "$search" <<'EOF'
import os, random, sys
kind, out, search = sys.argv[1], sys.argv[2], sys.argv[3]
words = ("harbour tide level water chart buoy mooring pier ebb flood neap "
         "spring gauge reading hourly station north south quay").split()
rng = random.Random(1)
os.makedirs(out)

def text(size, share):
    """Lines of words; about `share` of the lines hold the search string."""
    lines, total = [], 0
    while total < size:
        line = " ".join(rng.choice(words) for _ in range(rng.randint(8, 14)))
        if rng.random() < share:
            line += " " + search + "." + rng.choice(words)
        lines.append(line + "\n")
        total += len(lines[-1])
    return "".join(lines)[:size]

if kind == "many":       # ~300 occurrences in 100 KB
    for n in range(1000):
        with open(os.path.join(out, "f%04d.txt" % n), "w") as f:
            f.write(text(100 * 1024, 0.25))
elif kind == "large":    # 1 MB blocks of ~1,000 occurrences, 1024 times
    block = text(1 << 20, 0.08)
    block = block[:block.rindex("\n") + 1]
    with open(os.path.join(out, "big.txt"), "w") as f:
        written = 0
        while written < (1 << 30):
            f.write(block)
            written += len(block)
else:                    # 100,000 files of 1 KB, each with an occurrence
    for n in range(100000):
        body = text(1000, 0.1)
        with open(os.path.join(out, "s%06d.txt" % n), "w") as f:
            f.write(body[:900] + " " + search + " " + body[900:1024 - len(search) - 2])
EOF
}

now() { date +%s%N; }
declare -A times    # "corpus/command" -> times in ns, one per round
declare -A results  # "corpus/command" -> folder the command rewrote last

# run_round CORPUS NAME COMMAND: one timed run on a fresh, synced copy.
run_round() {
    local corpus=$1 name=$2 cmd=$3 dir="$work/run-$2" t0 t1
    rm -rf "$dir"
    cp -r "$work/$corpus" "$dir"
    sync
    t0=$(now)
    (cd "$dir" && eval "$cmd") >/dev/null
    t1=$(now)
    times[$corpus/$name]+="$((t1 - t0)) "
    rm -rf "$work/last-$2"
    mv "$dir" "$work/last-$2"
    results[$corpus/$name]="$work/last-$2"
}

median() { tr ' ' '\n' <<<"$1" | sed '/^$/d' | sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }
secs() { awk -v ns="$1" 'BEGIN { printf "%.3f s", ns / 1e9 }'; }
fig() { median "${times[$1]}"; }
# ratio A B: the median over the rounds of A's time / B's time in the same
# round, so that a slow round of the disk weighs on both sides of the ratio.
ratio() {
    local a=(${times[$1]}) b=(${times[$2]}) i
    for ((i = 0; i < ${#a[@]}; i++)); do
        awk -v a="${a[$i]}" -v b="${b[$i]}" 'BEGIN { printf "%.4f\n", a / b }'
    done | sort -n | awk '{ r[NR] = $1 } END { printf "%.2f", r[int((NR + 1) / 2)] }'
}

# bench CORPUS ROUNDS NAME=COMMAND...: interleaved rounds of the commands.
bench() {
    local corpus=$1 rounds=$2 entry r
    shift 2
    for ((r = 1; r <= rounds; r++)); do
        for entry in "$@"; do
            run_round "$corpus" "${entry%%=*}" "${entry#*=}"
        done
    done
    for entry in "$@"; do
        printf '  %-14s %s\n' "${entry%%=*}" "$(secs "$(fig "$corpus/${entry%%=*}")")"
    done
}

same_bytes() {  # corpus, reference command, other commands
    local corpus=$1 ref=$2 name
    shift 2
    for name in "$@"; do
        diff -rq "${results[$corpus/$ref]}" "${results[$corpus/$name]}" >/dev/null || {
            echo "FAIL: $ref and $name leave different files on $corpus"; exit 1; }
    done
}

peak_kb() {  # peak resident memory of fettle on a fresh copy of a corpus
    rm -rf "$work/mem"
    cp -r "$work/$1" "$work/mem"
    (cd "$work/mem" && /usr/bin/time -v "$fettle" -q '*.txt' "$search" "$replace" 2>&1 >/dev/null |
        sed -n 's/^[[:space:]]*Maximum resident set size (kbytes): //p')
    rm -rf "$work/mem"
}

for corpus in "${corpora[@]}"; do
    echo "== $corpus: building the corpus"
    rm -rf "${work:?}/$corpus"
    make_corpus "$corpus" "$work/$corpus"
    case $corpus in
    many)
        cmds=("fettle=\"$fettle\" '*.txt' $search $replace"
              "floor=\"$floor\" . $search $replace"
              "sed=sed -i 's/$search/$replace/g' *.txt"
              "perl=perl -pi -e 's/$search/$replace/g' *.txt")
        [ -n "$before" ] && cmds+=("before=\"$before\" '*.txt' $search $replace")
        bench many "${ROUNDS:-5}" "${cmds[@]}"
        same_bytes many fettle floor sed perl
        faster=many/sed
        [ "$(fig many/perl)" -lt "$(fig many/sed)" ] && faster=many/perl
        echo "  ${faster#many/} / fettle:  $(ratio $faster many/fettle) (target >= 2, the faster of sed and perl)"
        echo "  fettle / floor:  $(ratio many/fettle many/floor) (target <= 1.15)"
        [ -n "$before" ] && echo "  fettle / before: $(ratio many/fettle many/before) (target <= 1.10)"
        ;;
    large)
        bench large "${ROUNDS:-3}" \
            "fettle=\"$fettle\" '*.txt' $search $replace" \
            "sed=sed -i 's/$search/$replace/g' big.txt" \
            "cp=cp \"$work/large/big.txt\" big.txt"
        same_bytes large fettle sed
        echo "  sed / fettle:  $(ratio large/sed large/fettle) (target >= 3)"
        echo "  fettle / cp:   $(ratio large/fettle large/cp) (target <= 2)"
        echo "  fettle peak memory: $(peak_kb large) KB (target < 16384 KB)"
        ;;
    small)
        bench small "${ROUNDS:-3}" \
            "fettle=\"$fettle\" '*.txt' $search $replace" \
            "floor=\"$floor\" . $search $replace" \
            "fettle-none=\"$fettle\" '*.txt' absentWord $replace" \
            "cat=cat -- *.txt"
        same_bytes small fettle floor
        echo "  fettle / floor (every file changes): $(ratio small/fettle small/floor) (target <= 1.1)"
        echo "  fettle / cat (no file changes):      $(ratio small/fettle-none small/cat) (target <= 1.2)"
        ;;
    *) echo "unknown corpus $corpus" >&2; exit 1 ;;
    esac
    rm -rf "${work:?}/$corpus" "$work"/last-*
done

#!/usr/bin/env bash
# Times marlin converting the pages quillet writes for the generated project
# of bench/quillet_gen.py, at 10,000, 20,000 and 50,000 declarations by
# default, against cat writing all pages into one file.
#
# Each size runs ROUNDS rounds (default 3); a round runs marlin and cat one
# after the other, each after a sync, so that both meet the same state of
# the machine. Printed per size: the median times, the median of the
# per-round ratios marlin/cat (target: at most 3) and marlin's peak memory
# (the largest of the rounds, from /usr/bin/time -v) against the total size
# of the pages (target: at most 2 x pages + 64 MB).
#
# With MARLIN_REF set to another marlin (a build of an earlier version), its
# output is compared byte for byte with marlin's at every size.
#
# Without quillet or the generator, the pages are generated here in the same
# dialect: an index linking every page, each page with a title, the HTML
# attributes, paragraphs, a list, highlights and links to its neighbours.
#
# usage: bench/marlin_bench.sh BUILD_DIR [SIZE...]
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
shift || true
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(10000 20000 50000)
rounds=${ROUNDS:-3}
here=$(cd "$(dirname "$0")" && pwd)
marlin="$build/marlin/marlin"
quillet="$build/quillet/quillet"
[ -x "$marlin" ] || { echo "no marlin in $build" >&2; exit 1; }
[ -x /usr/bin/time ] || { echo "/usr/bin/time is needed for the memory figure" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export LC_ALL=C TZ=UTC SOURCE_DATE_EPOCH=1767225600

# Pages written in the dialect directly: N pages and an index.
generate_pages() {
    local dir=$1 n=$2
    mkdir -p "$dir"
    python3 - "$dir" "$n" <<'EOF'
import os, sys
out, n = sys.argv[1], int(sys.argv[2])
with open(os.path.join(out, "index.htm"), "w") as f:
    f.write('<HTML SUBLINKS=xxx><HEAD><TITLE>Generated book</TITLE></HEAD>\n<BODY>\n<UL>\n')
    for i in range(n):
        f.write('<LI><A HREF="p%06d.htm">Page %d</A>\n' % (i, i))
    f.write('</UL>\n</BODY></HTML>\n')
for i in range(n):
    with open(os.path.join(out, "p%06d.htm" % i), "w") as f:
        f.write('<HTML GROUP=2 XPOS=30%% WIDTH=70%%>\n<HEAD><TITLE>Function func%d</TITLE></HEAD>\n<BODY>\n' % i)
        f.write('<P>The function <CODE>func%d</CODE> returns the value of its argument: '
                'it reads the buffer, checks the length and copies the data.\n' % i)
        f.write('<DL><DT><B>int</B> <I>arg</I><DD>the argument, in the range 0..255.</DL>\n')
        f.write('<P>See also <A HREF="p%06d.htm">the next page</A> and '
                '<A HREF="http://example.org/f%d">the web</A>.\n' % ((i + 1) % n, i % 50))
        f.write('<PRE>\n  x = func%d(1);\n</PRE>\n<HR>\n</BODY></HTML>\n' % i)
EOF
}

# The pages of one size in $dir/HTML: quillet's if it and the generator are
# there.
make_pages() {
    local n=$1 dir=$2
    if [ -x "$quillet" ] && [ -f "$here/quillet_gen.py" ]; then
        python3 "$here/quillet_gen.py" "$dir" "$n" > /dev/null
        local masks=() m
        for m in '*.c' '*.cpp'; do
            if compgen -G "$dir/$m" > /dev/null; then masks+=("$m"); fi
        done
        (cd "$dir" && "$quillet" -v0 -i. "${masks[@]}" > /dev/null)
    else
        generate_pages "$dir/HTML" "$n"
    fi
}

now() { date +%s%N; }

# One timed marlin run in $1; sets ns and kb.
time_marlin() {
    local dir=$1 t0 t1
    rm -f "$dir/index.ipf"
    sync
    t0=$(now)
    (cd "$dir" && /usr/bin/time -v -o "$work/time.txt" "$marlin" -v0 index.htm > /dev/null)
    t1=$(now)
    ns=$((t1 - t0))
    kb=$(sed -n 's/^[[:space:]]*Maximum resident set size (kbytes): //p' "$work/time.txt")
    [ -f "$dir/index.ipf" ] || { echo "marlin wrote no output in $dir" >&2; exit 1; }
}

# One timed cat of every page into one file; sets ns.
time_cat() {
    local dir=$1 t0 t1
    rm -f "$work/all.txt"
    sync
    t0=$(now)
    find "$dir" -maxdepth 1 -name '*.htm' -print0 | xargs -0 cat > "$work/all.txt"
    t1=$(now)
    ns=$((t1 - t0))
}

median() { printf '%s\n' "$@" | sort -g | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }
ms() { awk -v ns="$1" 'BEGIN {printf "%d", ns / 1000000}'; }

for n in "${sizes[@]}"; do
    make_pages "$n" "$work/p$n"
    pages="$work/p$n/HTML"
    bytes=$(find "$pages" -maxdepth 1 -name '*.htm' -print0 | xargs -0 cat | wc -c)
    count=$(find "$pages" -maxdepth 1 -name '*.htm' | wc -l)
    t_marlin=() t_cat=() ratios=() peak_kb=0
    for ((r = 0; r < rounds; r++)); do
        time_marlin "$pages"; tm=$ns
        [ "$kb" -gt "$peak_kb" ] && peak_kb=$kb
        time_cat "$pages"; tc=$ns
        t_marlin+=("$tm") t_cat+=("$tc")
        ratios+=("$(awk -v a="$tm" -v b="$tc" 'BEGIN {printf "%.2f", a / b}')")
    done
    limit_kb=$(( 2 * bytes / 1024 + 65536 ))
    printf 'marlin, %d declarations: %d pages, %d bytes\n' "$n" "$count" "$bytes"
    printf '  time: marlin %d ms, cat %d ms (medians of %d rounds); marlin/cat per round: %s; median %s (target <= 3)\n' \
        "$(ms "$(median "${t_marlin[@]}")")" "$(ms "$(median "${t_cat[@]}")")" "$rounds" \
        "${ratios[*]}" "$(median "${ratios[@]}")"
    printf '  peak memory: %d KB = %s x pages (limit 2 x pages + 64 MB = %d KB)\n' \
        "$peak_kb" "$(awk -v k="$peak_kb" -v b="$bytes" 'BEGIN {printf "%.2f", k * 1024 / b}')" "$limit_kb"
    if [ -n "${MARLIN_REF:-}" ]; then
        cp "$pages/index.ipf" "$work/new.ipf"
        (cd "$pages" && "$MARLIN_REF" -v0 index.htm > /dev/null)
        if cmp -s "$work/new.ipf" "$pages/index.ipf"; then
            echo "  output: the same bytes as $MARLIN_REF"
        else
            echo "  output: DIFFERS from $MARLIN_REF" >&2; exit 1
        fi
    fi
    rm -rf "$work/p$n"
done

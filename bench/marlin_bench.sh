#!/usr/bin/env bash
# Times marlin converting the pages quillet writes for the generated project
# of bench/quillet_gen.py at two sizes (10,000 and 20,000 declarations by
# default). Prints both times and their ratio (near-linear growth keeps it
# below 2.3), the ratio of marlin's time to reading all pages and writing the
# same bytes with cat (target at most 10), and marlin's peak memory against
# the total size of the pages (target at most 3 x size + 64 MB).
#
# Without quillet or the generator, the pages are generated here in the same
# dialect: an index linking every page, each page with a title, the HTML
# attributes, paragraphs, a list, highlights and links to its neighbours.
#
# usage: bench/marlin_bench.sh BUILD_DIR [SMALL [LARGE]]
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
small=${2:-10000}
large=${3:-20000}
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

# The pages of one size: quillet's if it and the generator are there.
make_pages() {
    local n=$1 dir=$2
    if [ -x "$quillet" ] && [ -f "$here/quillet_gen.py" ]; then
        python3 "$here/quillet_gen.py" "$dir" "$n" > /dev/null
        local masks=() m
        for m in '*.c' '*.cpp'; do
            if compgen -G "$dir/$m" > /dev/null; then masks+=("$m"); fi
        done
        (cd "$dir" && "$quillet" -v0 -i. "${masks[@]}" > /dev/null)
        pages="$dir/HTML"
    else
        generate_pages "$dir/HTML" "$n"
        pages="$dir/HTML"
    fi
}

now() { date +%s%N; }

# best of three marlin runs on the pages in $1; sets best_ns and peak_kb
run_marlin() {
    local dir=$1 t0 t1 ns kb
    best_ns=
    for _ in 1 2 3; do
        rm -f "$dir/index.ipf"
        t0=$(now)
        (cd "$dir" && /usr/bin/time -v -o "$work/time.txt" "$marlin" -v0 index.htm > /dev/null)
        t1=$(now)
        ns=$((t1 - t0))
        kb=$(sed -n 's/^[[:space:]]*Maximum resident set size (kbytes): //p' "$work/time.txt")
        if [ -z "$best_ns" ] || [ "$ns" -lt "$best_ns" ]; then best_ns=$ns; peak_kb=$kb; fi
    done
    [ -f "$dir/index.ipf" ] || { echo "marlin wrote no output in $dir" >&2; exit 1; }
}

# best of three: cat of every page into one file
run_cat() {
    local dir=$1 t0 t1 ns
    cat_ns=
    for _ in 1 2 3; do
        t0=$(now)
        find "$dir" -maxdepth 1 -name '*.htm' -print0 | xargs -0 cat > "$work/all.txt"
        t1=$(now)
        ns=$((t1 - t0))
        if [ -z "$cat_ns" ] || [ "$ns" -lt "$cat_ns" ]; then cat_ns=$ns; fi
    done
}

ms_of() { echo "$(( $1 / 1000000 ))"; }
ratio() { python3 -c "print('%.2f' % ($1 / $2))"; }

declare -A t_marlin t_cat kb_peak bytes count
for n in "$small" "$large"; do
    make_pages "$n" "$work/p$n"
    bytes[$n]=$(find "$pages" -maxdepth 1 -name '*.htm' -print0 | xargs -0 cat | wc -c)
    count[$n]=$(find "$pages" -maxdepth 1 -name '*.htm' | wc -l)
    run_marlin "$pages"
    t_marlin[$n]=$best_ns
    kb_peak[$n]=$peak_kb
    run_cat "$pages"
    t_cat[$n]=$cat_ns
done

for n in "$small" "$large"; do
    limit_kb=$(( 3 * ${bytes[$n]} / 1024 + 65536 ))
    printf 'marlin, %d declarations: %d pages, %d bytes; %d ms (cat %d ms, ratio %s); peak %d KB (limit %d KB)\n' \
        "$n" "${count[$n]}" "${bytes[$n]}" "$(ms_of "${t_marlin[$n]}")" "$(ms_of "${t_cat[$n]}")" \
        "$(ratio "${t_marlin[$n]}" "${t_cat[$n]}")" "${kb_peak[$n]}" "$limit_kb"
done
printf 'time ratio %d/%d declarations: %s (target < 2.3)\n' "$large" "$small" \
    "$(ratio "${t_marlin[$large]}" "${t_marlin[$small]}")"

#!/usr/bin/env bash
# The pages of quillet -S against the pages without it: tidy may find nothing
# in a page with -S that it does not find in the same page without (the
# messages compared without their line and column), nothing at all in the
# search page, and the stylesheet must pass the CSS check (css-tree, from
# Debian's node-css-tree: syntax, known properties, values that fit them).
#
# usage: tests/web/pages_check.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
root=$(cd "$1" && pwd)
build=$(cd "$2" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export LC_ALL=C TZ=UTC SOURCE_DATE_EPOCH=1767225600
fail=0

for run in plain web; do
  cp -a "$root/examples/project" "$tmp/$run"
  opt=(); [ "$run" = web ] && opt=(-S)
  (cd "$tmp/$run" && "$build/quillet/quillet" -v0 "${opt[@]}" -H -iinclude "*.c" "*.cpp" > /dev/null)
done

# tidy's findings in one page, one a line, without their place
findings() {
  tidy -e -q "$1" 2>&1 | grep -E ' - (Warning|Error|Access): ' | sed 's/^line [0-9]* column [0-9]* - //' | sort || true
}

pages=0
for page in "$tmp/plain/HTML/"*.htm; do
  name=$(basename "$page")
  pages=$((pages + 1))
  new=$(comm -13 <(findings "$page") <(findings "$tmp/web/HTML/$name"))
  if [ -n "$new" ]; then
    echo "FAIL: $name: tidy finds with -S what it does not find without:"; echo "$new"; fail=1
  fi
done
[ "$pages" -gt 40 ] || { echo "FAIL: only $pages pages written"; fail=1; }
search=$(findings "$tmp/web/HTML/search.htm")
if [ -n "$search" ]; then
  echo "FAIL: search.htm:"; echo "$search"; fail=1
fi

NODE_PATH=/usr/share/nodejs node "$here/csscheck.js" "$tmp/web/HTML/quillet.css" || fail=1

[ "$fail" = 0 ] && echo "ok: $pages pages, the search page and the stylesheet"
exit "$fail"

#!/usr/bin/env bash
# Runs the whole tool chain on the bundled examples, in a scratch folder so
# that the examples themselves stay untouched.
#
# usage: examples/demo.sh BUILD_DIR
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
out="${DEMO_DIR:-$build/demo}"
rm -rf "$out"
mkdir -p "$out"

echo "=== fettle: replacing upper-case tags in a copy of examples/replace"
cp -a "$here/replace" "$out/replace"
(cd "$out/replace" && "$build/fettle/fettle" "*.html" "<B>" "<b>" &&
                      "$build/fettle/fettle" -q "*.html" "</B>" "</b>")

echo
echo "=== quillet: documenting a copy of examples/project"
cp -a "$here/project" "$out/project"
(cd "$out/project" && "$build/quillet/quillet" -H -iinclude "*.c" "*.cpp")
echo "The pages are in $out/project/HTML (start with index.htm)."

echo
echo "=== marlin: converting the pages into one IPF source file"
# marlin looks its link targets up from the current directory, and the
# pages link each other by bare names: it runs inside HTML.
(cd "$out/project/HTML" && "$build/marlin/marlin" -d "-i$here/marlin/entities.h" index.htm)
echo "The IPF source file is $out/project/HTML/index.ipf."

echo
echo "=== Where to look"
echo "Start page of the pages:  $out/project/HTML/index.htm"
echo "IPF source file:          $out/project/HTML/index.ipf"
echo "To view the pages, open the start page in a web browser, for example:"
echo "    xdg-open $out/project/HTML/index.htm"
echo "or, in a text-mode browser:"
echo "    lynx $out/project/HTML/index.htm"

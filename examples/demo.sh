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
echo "=== quillet -S: the same pages for web browsers (stylesheet, search page, navigation)"
cp -a "$here/project" "$out/project-web"
(cd "$out/project-web" && "$build/quillet/quillet" -v0 -H -S -iinclude "*.c" "*.cpp" > /dev/null)
(cd "$out/project-web/HTML" && "$build/marlin/marlin" -v0 -d "-i$here/marlin/entities.h" index.htm > /dev/null)
if cmp -s "$out/project/HTML/index.ipf" "$out/project-web/HTML/index.ipf"; then
  echo "marlin -d makes the same IPF file of these pages."
else
  echo "The IPF file of the -S pages differs from the one above." >&2
  exit 1
fi

echo
echo "=== Where to look"
echo "Start page of the pages:  $out/project/HTML/index.htm"
echo "IPF source file:          $out/project/HTML/index.ipf"
echo "Pages for web browsers:   $out/project-web/HTML/index.htm (search: search.htm)"
if [ -d "$build/screenshots" ]; then
  echo "Screenshots of them:      $build/screenshots (taken by make test in headless Chromium)"
else
  echo "Screenshots of them:      $build/screenshots (after make test, which takes them)"
fi
echo "To view the pages, open the start page in a web browser, for example:"
echo "    xdg-open $out/project/HTML/index.htm"
echo "or, in a text-mode browser:"
echo "    lynx $out/project/HTML/index.htm"

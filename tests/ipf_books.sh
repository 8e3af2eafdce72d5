#!/usr/bin/env bash
# The IPF of two whole books must pass the structure checker: that of the
# demo (examples/demo.sh: quillet on examples/project, then marlin -d on the
# pages) and that of a small project written by bench/quillet_gen.py. Neither
# run may print a warning about quillet's page markup.
#
# usage: tests/ipf_books.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export LC_ALL=C TZ=UTC SOURCE_DATE_EPOCH=1767225600
fail=0

DEMO_DIR="$tmp/demo" bash "$root/examples/demo.sh" "$build" > "$tmp/demo.log"
if grep -n "Unknown tag" "$tmp/demo.log"; then
  echo "FAIL: the demo warns about unknown tags"; fail=1
fi
python3 "$here/ipf_check.py" "$tmp/demo/project/HTML/index.ipf" || fail=1

mkdir "$tmp/gen"
python3 "$root/bench/quillet_gen.py" "$tmp/gen" 400 > /dev/null
(cd "$tmp/gen" && "$build/quillet/quillet" -v0 -i. "*.c" "*.cpp" > /dev/null)
(cd "$tmp/gen/HTML" && "$build/marlin/marlin" -v0 -d index.htm > "$tmp/gen.log")
# At -v0 marlin prints its warnings and one line feed after reading.
if [ "$(cat "$tmp/gen.log")" != "" ]; then
  echo "FAIL: marlin warns on the generated project:"; head -n 20 "$tmp/gen.log"; fail=1
fi
python3 "$here/ipf_check.py" "$tmp/gen/HTML/index.ipf" || fail=1

[ "$fail" = 0 ] && echo "ok: demo and generated project"
exit "$fail"

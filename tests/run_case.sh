#!/usr/bin/env bash
# Runs one end-to-end case and compares everything it produces.
#
# usage: run_case.sh CASE_DIR BUILD_DIR
#
# A case folder holds:
#   cmd       the command line, a bash snippet run in a fresh work folder with
#             the programs of BUILD_DIR first on PATH (required)
#   input/    files copied into the work folder before the run
#   setup     bash snippet run in the work folder before cmd
#   stdout    the exact expected standard output (absent: no output at all)
#   stderr    the exact expected standard error (absent: nothing)
#   rc        the expected exit code (absent: 0)
#   files/    files the run creates or changes: after the run the work folder
#             must equal input/ overlaid with files/, minus the paths in
#             "removed", byte for byte, with nothing else in it
#   removed   paths (one a line) that the run deletes from input/
#   filter    sed script applied to the actual standard output before the
#             comparison (to mask a number that is not the program's own)
#   check     bash snippet run in the work folder after the run; must exit 0
#   no-sanitize   marker: the case is left out of the sanitizer build
#   odd-input     marker: the case feeds odd input on purpose (the file says
#             how); without it every *.ipf file in files/ must also pass the
#             IPF structure checker tests/ipf_check.py
#
# The environment is fixed: LC_ALL=C, TZ=UTC and SOURCE_DATE_EPOCH for
# 2026-01-01 (a cmd may set its own).
set -u
case_dir=$(cd "$1" && pwd)
bin_dir=$(cd "$2" && pwd)
tests_dir=$(cd "$(dirname "$0")" && pwd)
path_dirs="$bin_dir/fettle:$bin_dir/quillet:$bin_dir/marlin"

tmp=$(mktemp -d)
cleanup() { chmod -R u+rwX "$tmp" 2>/dev/null; rm -rf "$tmp"; }
trap cleanup EXIT
work="$tmp/work"; expect="$tmp/expect"
mkdir -p "$work" "$expect"
chmod 777 "$work"

[ -d "$case_dir/input" ] && cp -a "$case_dir/input/." "$work/"
cp -a "$work/." "$expect/"
[ -d "$case_dir/files" ] && cp -a "$case_dir/files/." "$expect/"
if [ -f "$case_dir/removed" ]; then
  while IFS= read -r p; do
    [ -n "$p" ] && rm -rf "${expect:?}/$p"
  done < "$case_dir/removed"
fi

if [ -f "$case_dir/setup" ]; then
  (cd "$work" && bash "$case_dir/setup") || { echo "FAIL: setup failed"; exit 1; }
fi

(
  cd "$work" || exit 99
  export PATH="$path_dirs:$PATH" LC_ALL=C TZ=UTC SOURCE_DATE_EPOCH=1767225600
  exec bash "$case_dir/cmd" </dev/null >"$tmp/stdout" 2>"$tmp/stderr"
)
rc=$?

fail=0
want_rc=0
[ -f "$case_dir/rc" ] && want_rc=$(tr -d ' \n' < "$case_dir/rc")
if [ "$rc" != "$want_rc" ]; then
  echo "FAIL: exit code $rc, expected $want_rc"; fail=1
fi

actual_out="$tmp/stdout"
if [ -f "$case_dir/filter" ]; then
  sed -f "$case_dir/filter" "$tmp/stdout" > "$tmp/stdout.filtered"
  actual_out="$tmp/stdout.filtered"
fi
want_out=/dev/null
[ -f "$case_dir/stdout" ] && want_out="$case_dir/stdout"
if ! cmp -s "$want_out" "$actual_out"; then
  echo "FAIL: standard output differs (expected, actual):"
  diff -a "$want_out" "$actual_out" | head -n 60; fail=1
fi

want_err=/dev/null
[ -f "$case_dir/stderr" ] && want_err="$case_dir/stderr"
if ! cmp -s "$want_err" "$tmp/stderr"; then
  echo "FAIL: standard error differs (expected, actual):"
  diff -a "$want_err" "$tmp/stderr" | head -n 60; fail=1
fi

if [ -f "$case_dir/check" ]; then
  (cd "$work" && bash "$case_dir/check") || { echo "FAIL: check failed"; fail=1; }
fi

chmod -R u+rwX "$work" 2>/dev/null
if ! diff -r --no-dereference "$expect" "$work" > "$tmp/tree.diff" 2>&1; then
  echo "FAIL: files differ (expected, actual):"
  head -n 80 "$tmp/tree.diff"; fail=1
fi

if [ ! -f "$case_dir/odd-input" ] && [ -d "$case_dir/files" ]; then
  checker="$tests_dir/ipf_check.py"
  while IFS= read -r ipf; do
    if [ -f "$work/$ipf" ] && ! (cd "$work" && python3 "$checker" "$ipf"); then
      echo "FAIL: $ipf breaks the IPF structure rules"; fail=1
    fi
  done < <(cd "$case_dir/files" && find . -name '*.ipf' -type f | sort)
fi

[ "$fail" = 0 ] && echo "ok: ${case_dir##*/tests/}"
exit "$fail"

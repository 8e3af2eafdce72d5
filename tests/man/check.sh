#!/usr/bin/env bash
# The man pages: no warning from the linters, and every option that a
# program's --help lists is described in its page.
#
# usage: check.sh SOURCE_DIR BUILD_DIR
set -u
src=$(cd "$1" && pwd)
build=$(cd "$2" && pwd)
fail=0
for p in quillet marlin fettle; do
  page="$src/man/$p.1"
  if command -v mandoc >/dev/null 2>&1; then
    out=$(mandoc -T lint -W warning "$page" 2>&1) || [ -n "$out" ] || out="mandoc failed"
    [ -z "$out" ] || { echo "FAIL: mandoc on man/$p.1:"; echo "$out"; fail=1; }
  else
    echo "FAIL: mandoc is not installed (tools/install-deps.sh test)"; fail=1
  fi
  if command -v groff >/dev/null 2>&1; then
    out=$(groff -man -ww -z "$page" 2>&1)
    [ -z "$out" ] || { echo "FAIL: groff on man/$p.1:"; echo "$out"; fail=1; }
  fi
  # The options of the usage text and of the added list: an indented (or
  # "Options:") line that begins with a dash; "-v{...}" and "-i<...>" count
  # as -v and -i.
  options=$("$build/$p/$p" --help | sed -nE 's/^(Options:)? +(--?[A-Za-z?]+).*/\2/p')
  [ -n "$options" ] || { echo "FAIL: no options read from $p --help"; fail=1; }
  for o in $options; do
    man_form=$(printf '%s' "$o" | sed -e 's/-/\\\\-/g' -e 's/?/\\?/g')
    grep -Eq "^\.(B|BI|BR) $man_form( |\$)" "$page" ||
      { echo "FAIL: man/$p.1 does not describe $o"; fail=1; }
  done
done
[ "$fail" = 0 ] && echo "ok: man pages"
exit "$fail"

#!/usr/bin/env bash
# Writes tagged trees of real code with tag.py.
#
# usage: make-corpus.sh excerpt          the committed excerpt, written anew
#                                        into tests/realcode/corpus/ from the
#                                        files of Debian's -dev packages
#        make-corpus.sh large OUT_DIR    a larger tree of every header of the
#                                        libraries below that is installed
#                                        (not committed), one folder a library
#
# Then: python3 tests/realcode/check.py build/quillet/quillet DIR/*
set -eu
here=$(cd "$(dirname "$0")" && pwd)
tag="python3 $here/tag.py"
zex=/usr/share/doc/zlib1g-dev/examples

licence() {   # LIBRARY_DIR DEBIAN_PACKAGE ORIGIN
  { echo "These files are copies of files of the Debian package $2 ($3),"
    echo "with tagged comments added by tests/realcode/tag.py (the code is"
    echo "unchanged; manifest.json records every insertion). Their licence,"
    echo "as /usr/share/doc/$2/copyright states it:"
    echo
    cat "/usr/share/doc/$2/copyright"
  } > "$1/LICENSE"
}

case "${1:-}" in
excerpt)
  out=$here/corpus
  rm -rf "$out"; mkdir -p "$out"
  tmp=$(mktemp -d); trap 'rm -rf "$tmp"' EXIT
  # whole files, and excerpts of whole lines that keep the licence header
  mkdir -p "$tmp/zlib" "$tmp/bzip2"
  cp "$zex/zpipe.c" "$tmp/zlib/"
  sed -n '1,29p;86,130p;166,174p' /usr/include/zlib.h > "$tmp/zlib/zlib.h"
  $tag --header zpipe.c=zlib.h "$tmp/zlib" "$out/zlib" zpipe.c zlib.h
  licence "$out/zlib" zlib1g-dev "$zex/zpipe.c and /usr/include/zlib.h"
  echo "zlib.h holds lines 1-29, 86-130 and 166-174 of /usr/include/zlib.h." >> "$out/zlib/LICENSE"
  sed -n '1,24p;28,67p' /usr/include/bzlib.h > "$tmp/bzip2/bzlib.h"
  $tag "$tmp/bzip2" "$out/bzip2" bzlib.h
  licence "$out/bzip2" libbz2-dev /usr/include/bzlib.h
  echo "bzlib.h holds lines 1-24 and 28-67 of /usr/include/bzlib.h." >> "$out/bzip2/LICENSE"
  $tag --header yaml-cpp/mark.h=yaml-cpp/dll.h /usr/include "$out/yaml-cpp" yaml-cpp/dll.h yaml-cpp/mark.h \
      yaml-cpp/ostream_wrapper.h yaml-cpp/exceptions.h yaml-cpp/node/detail/iterator.h \
      yaml-cpp/node/detail/node_iterator.h
  licence "$out/yaml-cpp" libyaml-cpp-dev /usr/include/yaml-cpp
  $tag --leave-class StaticString /usr/include/jsoncpp "$out/jsoncpp" json/value.h
  licence "$out/jsoncpp" libjsoncpp-dev /usr/include/jsoncpp
  # two excerpts of whole lines: the licence header and one passage
  mkdir -p "$tmp/gtest/internal" "$tmp/gmock"
  sed -n '1,29p;1361,1367p;1371,1382p' /usr/include/gtest/internal/gtest-internal.h \
      > "$tmp/gtest/internal/gtest-internal.h"
  sed -n '1,29p;590,620p' /usr/include/gmock/gmock-more-actions.h > "$tmp/gmock/gmock-more-actions.h"
  cp /usr/include/gtest/gtest-assertion-result.h "$tmp/gtest/"
  $tag --prototypes "$tmp" "$out/gtest" gtest/gtest-assertion-result.h
  $tag "$tmp" "$out/gtest" gtest/internal/gtest-internal.h gmock/gmock-more-actions.h
  licence "$out/gtest" googletest /usr/include/gtest
  { echo
    echo "gtest/internal/gtest-internal.h holds lines 1-29, 1361-1367 and 1371-1382 of"
    echo "/usr/include/gtest/internal/gtest-internal.h, gmock/gmock-more-actions.h"
    echo "lines 1-29 and 590-620 of /usr/include/gmock/gmock-more-actions.h."
  } >> "$out/gtest/LICENSE"
  $tag "$here/../.." "$out/own" lib/hashindex.h
  ;;
large)
  out=${2:?usage: make-corpus.sh large OUT_DIR}
  mkdir -p "$out"
  lib() {   # NAME ROOT FILES...
    local name=$1 root=$2; shift 2
    local files=()
    for f in "$@"; do [ -f "$root/$f" ] && files+=("$f"); done
    [ ${#files[@]} -gt 0 ] && $tag "$root" "$out/$name" "${files[@]}"
    return 0
  }
  cd /usr/include
  lib yaml-cpp /usr/include $(ls yaml-cpp/*.h yaml-cpp/node/*.h yaml-cpp/node/detail/*.h 2>/dev/null)
  lib gtest /usr/include $(ls gtest/*.h 2>/dev/null)
  lib gmock /usr/include $(ls gmock/*.h 2>/dev/null)
  lib benchmark /usr/include $(ls benchmark/*.h 2>/dev/null)
  cd /usr/include/jsoncpp 2>/dev/null && lib jsoncpp /usr/include/jsoncpp $(ls json/*.h)
  cd /usr/include
  lib clib /usr/include sqlite3.h expat.h expat_external.h zlib.h zconf.h bzlib.h
  lib curl /usr/include/x86_64-linux-gnu $(cd /usr/include/x86_64-linux-gnu && ls curl/*.h 2>/dev/null)
  lib libxml2 /usr/include/libxml2 $(cd /usr/include/libxml2 && ls libxml/*.h 2>/dev/null)
  [ -d "$zex" ] && (cd "$zex" && lib zlib-examples "$zex" $(ls *.c *.h))
  cd "$here/../.."
  lib own "$PWD" $(ls lib/*.h lib/*.cpp quillet/*.h quillet/*.cpp marlin/*.h fettle/*.cpp | grep -v _test)
  ;;
*)
  sed -n '2,12p' "$0"; exit 2 ;;
esac

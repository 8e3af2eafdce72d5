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
  cp "$zex/zpipe.c" "$zex/zran.c" "$zex/zran.h" "$tmp/"
  $tag --header zran.c=zran.h "$tmp" "$out/zlib" zpipe.c zran.c zran.h
  licence "$out/zlib" zlib1g-dev "$zex"
  $tag /usr/include "$out/yaml-cpp" yaml-cpp/dll.h yaml-cpp/mark.h \
      yaml-cpp/ostream_wrapper.h yaml-cpp/exceptions.h
  licence "$out/yaml-cpp" libyaml-cpp-dev /usr/include/yaml-cpp
  $tag --leave-class Value::Comments /usr/include/jsoncpp "$out/jsoncpp" json/value.h
  licence "$out/jsoncpp" libjsoncpp-dev /usr/include/jsoncpp
  $tag --prototypes /usr/include "$out/gtest" gtest/gtest-assertion-result.h
  licence "$out/gtest" googletest /usr/include/gtest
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
  [ -d "$zex" ] && (cd "$zex" && lib zlib-examples "$zex" $(ls *.c *.h))
  cd "$here/../.."
  lib own "$PWD" $(ls lib/*.h lib/*.cpp quillet/*.h quillet/*.cpp marlin/*.h fettle/*.cpp)
  ;;
*)
  sed -n '2,12p' "$0"; exit 2 ;;
esac

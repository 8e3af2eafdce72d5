#!/usr/bin/env bash
# Installs the tool chain the three ways a user would and checks each tree:
# "make install" with PREFIX and DESTDIR from a build of the programs alone
# (no GoogleTest), "cmake --install" into a DESTDIR, and the Debian package.
# Every tree must hold exactly the files listed in "files" (relative to the
# prefix), the installed programs must answer --version, the man pages and
# documents must be the project's own, and the package must carry its name,
# version and computed dependencies.
#
# usage: check.sh SOURCE_DIR BUILD_DIR VERSION
set -u
src=$(cd "$1" && pwd)
build=$(cd "$2" && pwd)
version=$3
here=$(cd "$(dirname "$0")" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail=0
fail() { echo "FAIL: $*"; fail=1; }

# check_tree ROOT: the installed files under ROOT (the prefix itself).
check_tree() {
  local root=$1 what=$2
  if ! diff <(cd "$root" && find . -type f -o -type l | sed 's|^\./||' | LC_ALL=C sort) \
            "$here/files" >"$tmp/diff"; then
    fail "$what: installed files differ (actual <, expected >):"; cat "$tmp/diff"
  fi
  for p in quillet marlin fettle; do
    out=$("$root/bin/$p" --version 2>&1); rc=$?
    [ "$rc" = 0 ] && [ "$out" = "$p $version" ] ||
      fail "$what: bin/$p --version gave rc $rc and \"$out\""
    zcat "$root/share/man/man1/$p.1.gz" 2>/dev/null | cmp -s - "$src/man/$p.1" ||
      fail "$what: share/man/man1/$p.1.gz is not man/$p.1 compressed"
  done
  cmp -s "$root/share/doc/quillet-tools/README.md" "$src/README.md" ||
    fail "$what: README.md differs"
  cmp -s "$root/share/doc/quillet-tools/guide.md" "$src/docs/guide.md" ||
    fail "$what: guide.md differs"
  # The guide's examples beside it, each file as in the source tree; every
  # folder that the guide runs is there, and one of them runs with the
  # installed quillet as the guide tells.
  local ex="$root/share/doc/quillet-tools/examples/guide" f d
  while IFS= read -r f; do
    cmp -s "$src/examples/guide/$f" "$ex/$f" || fail "$what: examples/guide/$f differs"
  done < <(cd "$src/examples/guide" && find . -type f | sed 's|^\./||')
  for d in $(sed -n 's/^<!-- run: \([^: ]*\)[: ].*-->$/\1/p' "$src/docs/guide.md" | sort -u); do
    [ -d "$ex/$d" ] || fail "$what: the guide runs examples/guide/$d, which is not installed"
  done
  rm -rf "$tmp/run" && cp -r "$ex/functions" "$tmp/run" &&
    (cd "$tmp/run" && "$root/bin/quillet" -v0 "*.c" >/dev/null) &&
    [ -f "$tmp/run/HTML/index.htm" ] && [ -f "$tmp/run/HTML/xf000000.htm" ] ||
    fail "$what: the installed example functions did not give its pages"
}

# 1. make install from a build of the programs alone.
if env -u MAKEFLAGS -u MFLAGS -u MAKELEVEL make -C "$src" install BUILD="$tmp/b" PREFIX=/opt/quillet-tools DESTDIR="$tmp/a" \
     CMAKE_EXTRA="-DBUILD_TESTING=OFF -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON" \
     JOBS=4 >"$tmp/make.log" 2>&1; then
  check_tree "$tmp/a/opt/quillet-tools" "make install"
  [ ! -e "$tmp/b/quillet/quillet_analysis_test" ] ||
    fail "make install: BUILD_TESTING=OFF still built the unit tests"
else
  fail "make install failed:"; tail -n 30 "$tmp/make.log"
fi

# 2. cmake --install of this build.
if DESTDIR="$tmp/c" cmake --install "$build" --prefix /usr >"$tmp/cmake.log" 2>&1; then
  check_tree "$tmp/c/usr" "cmake --install"
else
  fail "cmake --install failed:"; cat "$tmp/cmake.log"
fi

# 3. The package: the same files under /usr, and its control fields.
if (cd "$build" && cpack -G DEB -B "$tmp/pkg") >"$tmp/cpack.log" 2>&1; then
  deb=$(ls "$tmp/pkg"/*.deb)
  dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | sed 's|^\./usr/||' |
    LC_ALL=C sort >"$tmp/deb-files"
  diff "$tmp/deb-files" "$here/files" >"$tmp/diff" ||
    { fail "package: files differ (actual <, expected >):"; cat "$tmp/diff"; }
  [ "$(dpkg-deb -f "$deb" Package)" = quillet-tools ] || fail "package: name"
  [ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "package: version"
  [ -n "$(dpkg-deb -f "$deb" Maintainer)" ] || fail "package: no maintainer"
  dpkg-deb -f "$deb" Depends | grep -q 'libc6 (>=' ||
    fail "package: dependencies not computed: $(dpkg-deb -f "$deb" Depends)"
  mkdir -p "$tmp/x" && dpkg-deb -x "$deb" "$tmp/x" && check_tree "$tmp/x/usr" "package"
else
  fail "cpack failed:"; tail -n 30 "$tmp/cpack.log"
fi

[ "$fail" = 0 ] && echo "ok: install trees and package"
exit "$fail"

#!/usr/bin/env bash
# Installs what the build needs when it is missing: a C++17 compiler, CMake
# and GoogleTest, from Debian's packages. With the argument "test" also what
# only the tests use: mandoc (the man-page linter) and dpkg-dev
# (dpkg-shlibdeps, which computes the package's dependencies).
set -e
missing=()
command -v g++ >/dev/null 2>&1 || missing+=(g++)
command -v cmake >/dev/null 2>&1 || missing+=(cmake)
command -v make >/dev/null 2>&1 || missing+=(make)
[ -f /usr/include/gtest/gtest.h ] || missing+=(libgtest-dev)
if [ "${1:-}" = test ]; then
  command -v mandoc >/dev/null 2>&1 || missing+=(mandoc)
  command -v dpkg-shlibdeps >/dev/null 2>&1 || missing+=(dpkg-dev)
fi
[ ${#missing[@]} -eq 0 ] && exit 0
if [ "$(id -u)" != 0 ] && ! command -v sudo >/dev/null 2>&1; then
  echo "Missing packages: ${missing[*]}; please install them." >&2
  exit 1
fi
run() { if [ "$(id -u)" = 0 ]; then "$@"; else sudo "$@"; fi; }
echo "Installing ${missing[*]}..."
run apt-get update -qq
DEBIAN_FRONTEND=noninteractive run apt-get install -y -qq "${missing[@]}"

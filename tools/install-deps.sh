#!/usr/bin/env bash
# Installs what the build needs when it is missing: a C++17 compiler, CMake
# and GoogleTest, from Debian's packages, and Python 3 for the tests' checkers.
# With the argument "package" also dpkg-dev (dpkg-shlibdeps computes the
# package's dependencies); with "test" that and mandoc, the man-page linter,
# and for the pages of quillet -S Chromium (the browser test), tidy (the
# HTML check) and node-css-tree (the CSS check).
# With "fuzz" also clang and its libFuzzer runtime, for "make fuzz".
set -e
missing=()
command -v g++ >/dev/null 2>&1 || missing+=(g++)
command -v cmake >/dev/null 2>&1 || missing+=(cmake)
command -v make >/dev/null 2>&1 || missing+=(make)
[ -f /usr/include/gtest/gtest.h ] || missing+=(libgtest-dev)
command -v python3 >/dev/null 2>&1 || missing+=(python3)
case "${1:-}" in
  test)
    command -v mandoc >/dev/null 2>&1 || missing+=(mandoc)
    command -v chromium >/dev/null 2>&1 || missing+=(chromium)
    command -v tidy >/dev/null 2>&1 || missing+=(tidy)
    [ -f /usr/share/nodejs/css-tree/package.json ] || missing+=(node-css-tree)
    ;;&
  test|package) command -v dpkg-shlibdeps >/dev/null 2>&1 || missing+=(dpkg-dev) ;;
  fuzz)
    command -v clang++ >/dev/null 2>&1 || missing+=(clang)
    # libFuzzer comes with the compiler runtime of clang's own version.
    if ! compgen -G "/usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a" >/dev/null; then
      version=$(clang++ --version 2>/dev/null | sed -n 's/.*clang version \([0-9]*\).*/\1/p' | head -1)
      missing+=("libclang-rt-${version:-14}-dev")
    fi
    ;;
esac
[ ${#missing[@]} -eq 0 ] && exit 0
if [ "$(id -u)" != 0 ] && ! command -v sudo >/dev/null 2>&1; then
  echo "Missing packages: ${missing[*]}; please install them." >&2
  exit 1
fi
run() { if [ "$(id -u)" = 0 ]; then "$@"; else sudo "$@"; fi; }
echo "Installing ${missing[*]}..."
run apt-get update -qq
DEBIAN_FRONTEND=noninteractive run apt-get install -y -qq "${missing[@]}"

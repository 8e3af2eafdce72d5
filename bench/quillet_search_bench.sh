#!/usr/bin/env bash
# The search page of quillet -S at 100,000 declarations in headless
# Chromium (bench/quillet_search_bench.py says what is measured).
#
# usage: bench/quillet_search_bench.sh BUILD_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
exec python3 "$here/quillet_search_bench.py" "$@"

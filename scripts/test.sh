#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test with CTest.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
"$here/scripts/deps.sh"
build="$("$here/scripts/build-dir.sh")"
mkdir -p "$(dirname "$build")"
JEX_BUILD_DIR="$build" "$here/scripts/build.sh" "$@"
ctest --test-dir "$build" -j "$(nproc)" --output-on-failure --timeout 600

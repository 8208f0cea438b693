#!/usr/bin/env bash
# Configures and builds the suite outside the source tree.
# Usage: build.sh [extra cmake options]; the build folder is $JEX_BUILD_DIR or ~/.cache/jex/build.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${JEX_BUILD_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/jex/build}"
mkdir -p "$build"
launcher=()
if command -v ccache > /dev/null; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
if ! cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" "$@" > "$build/configure.log" 2>&1; then
  cat "$build/configure.log"
  exit 1
fi
cmake --build "$build" -j "$(nproc)"

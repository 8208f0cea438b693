#!/usr/bin/env bash
# Builds every libFuzzer program of the suite with clang, in a build folder of its own beside the
# test build ($JEX_FUZZ_BUILD_DIR, or this checkout's build folder with "-fuzz"), and lists them.
# A fuzzing run then works on a copy of a corpus folder, for example:
#   cp -r lib/jexctrl/fuzz/corpus/ini /tmp/ini && BUILD/bin/fuzz_ini -max_total_time=300 /tmp/ini
# Usage: fuzz.sh [extra cmake options]
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
"$here/scripts/deps.sh"
build="${JEX_FUZZ_BUILD_DIR:-$("$here/scripts/build-dir.sh")-fuzz}"
mkdir -p "$build"
launcher=()
if command -v ccache > /dev/null; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
if ! CC=clang CXX=clang++ cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
     -DJEX_FUZZ=ON -DBUILD_TESTING=OFF -DJEX_BENCH=OFF "${launcher[@]}" "$@" > "$build/configure.log" 2>&1; then
  cat "$build/configure.log"
  exit 1
fi
cmake --build "$build" -j "$(nproc)" --target jex_fuzzers
echo "Fuzz programs in $build/bin:"
find "$build/bin" -maxdepth 1 -type f -executable \( -name 'fuzz_*' -o -name '*_fuzz' \) -printf '  %f\n' | sort

#!/usr/bin/env bash
# Configures and builds the suite outside the source tree.
# Usage: build.sh [extra cmake options]; the build folder is $JEX_BUILD_DIR or this checkout's own
# folder under ~/.cache/jex (scripts/build-dir.sh). $JEX_BUILD_TARGETS, when set, names the
# targets to build instead of all of them.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="$("$here/scripts/build-dir.sh")"
mkdir -p "$build"
# A folder configured from another checkout cannot be reused as it is (CMake refuses a second
# source folder): it is configured afresh for this one.
if [ -f "$build/CMakeCache.txt" ]; then
  source_dir="$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$build/CMakeCache.txt")"
  if [ -n "$source_dir" ] && [ "$(cd "$source_dir" 2> /dev/null && pwd || echo "$source_dir")" != "$here" ]; then
    echo "Build folder $build was configured from $source_dir; configuring it afresh for $here."
    rm -rf "$build/CMakeCache.txt" "$build/CMakeFiles"
  fi
fi
launcher=()
if command -v ccache > /dev/null; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
if ! cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" "$@" > "$build/configure.log" 2>&1; then
  cat "$build/configure.log"
  exit 1
fi
if [ -n "${JEX_BUILD_TARGETS:-}" ]; then
  # shellcheck disable=SC2086 # a list of target names
  cmake --build "$build" -j "$(nproc)" --target $JEX_BUILD_TARGETS
else
  cmake --build "$build" -j "$(nproc)"
fi

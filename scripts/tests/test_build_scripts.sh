#!/usr/bin/env bash
# The set-up scripts on small checkouts of their own (the real scripts, a tiny CMake project):
# each checkout gets its own build folder; a build folder configured from another checkout is
# configured afresh instead of stopping; run-demo.sh builds the programs only, in the same folder
# as the tests, shows the build's progress, and starts the suite's program.
# Usage: test_build_scripts.sh <scripts folder>
set -euo pipefail
scripts="$(cd "$1" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# A checkout: the scripts, a no-op deps.sh, a project whose test-only target cannot be built and
# whose "program" prints what it was started with.
make_checkout() {
  local dir="$1"
  mkdir -p "$dir/scripts" "$dir/demo"
  cp "$scripts/build.sh" "$scripts/build-dir.sh" "$scripts/run-demo.sh" "$dir/scripts/"
  printf '#!/usr/bin/env bash\nexit 0\n' > "$dir/scripts/deps.sh"
  chmod +x "$dir/scripts/"*.sh
  printf '[EXEC_ENV]\r\nROOT_PATH=.\\\\Data\r\n' > "$dir/demo/Base.ini"
  cat > "$dir/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.20)
project(tiny NONE)
include(CTest)
set(bin ${CMAKE_BINARY_DIR}/bin)
add_custom_command(OUTPUT ${bin}/Jex_Orlak
  COMMAND ${CMAKE_COMMAND} -E make_directory ${bin}
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/orlak.sh ${bin}/Jex_Orlak)
add_custom_target(program ALL DEPENDS ${bin}/Jex_Orlak)
add_custom_target(jex_programs DEPENDS program)
add_custom_target(tests_only ALL COMMAND ${CMAKE_COMMAND} -E false)
CMAKE
  printf '#!/bin/sh\necho "started in $(pwd) with $*"\n' > "$dir/orlak.sh"
  chmod +x "$dir/orlak.sh"
}

export XDG_CACHE_HOME="$work/cache" XDG_DATA_HOME="$work/data"
unset JEX_BUILD_DIR JEX_DEMO_DIR
make_checkout "$work/one"
make_checkout "$work/two"

# Each checkout has a folder of its own, always the same one.
a="$("$work/one/scripts/build-dir.sh")"
b="$("$work/two/scripts/build-dir.sh")"
[ "$a" != "$b" ] || fail "two checkouts share the build folder $a"
[ "$a" = "$("$work/one/scripts/build-dir.sh")" ] || fail "the build folder of a checkout changes"
case "$a" in "$work/cache/jex/"*) ;; *) fail "build folder $a is not under the cache folder" ;; esac
[ "$(JEX_BUILD_DIR=/x/y "$work/one/scripts/build-dir.sh")" = /x/y ] || fail "JEX_BUILD_DIR is not used"

# A folder configured from checkout two is taken over by checkout one.
shared="$work/shared-build"
JEX_BUILD_DIR="$shared" JEX_BUILD_TARGETS=program "$work/two/scripts/build.sh" > "$work/two.log" 2>&1 ||
  { cat "$work/two.log"; fail "building checkout two"; }
JEX_BUILD_DIR="$shared" JEX_BUILD_TARGETS=program "$work/one/scripts/build.sh" > "$work/one.log" 2>&1 ||
  { cat "$work/one.log"; fail "a folder configured from another checkout stops the build"; }
grep -q "configuring it afresh" "$work/one.log" || fail "the fresh configuration is not said"
grep -q "CMAKE_HOME_DIRECTORY:INTERNAL=$work/one\$" "$shared/CMakeCache.txt" || fail "the folder still names the other checkout"

# run-demo.sh: the programs only (the test-only target would fail), in the checkout's one build
# folder, with progress shown.
out="$("$work/one/scripts/run-demo.sh" --print 2>&1)" || { echo "$out"; fail "run-demo.sh failed"; }
echo "$out" | grep -q "^Building the suite in $a " || { echo "$out"; fail "no word of the build"; }
echo "$out" | grep -qE '^\[[0-9]+/[0-9]+\]' || { echo "$out"; fail "no build progress shown"; }
echo "$out" | grep -q "started in $work/data/jex/demo with --print" || { echo "$out"; fail "the program was not started on the demo"; }
echo "PASS"

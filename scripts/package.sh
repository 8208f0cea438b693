#!/usr/bin/env bash
# Builds the suite's Debian package: installs what is missing, builds, runs "cpack -G DEB" in the
# build folder, lists what the package holds and checks it with lintian (an error fails the run;
# warnings are listed). Prints the package's path last.
# Usage: package.sh [extra cmake options]; the build folder is $JEX_BUILD_DIR or this checkout's own
# (scripts/build-dir.sh).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
"$here/scripts/deps.sh"
build="$("$here/scripts/build-dir.sh")"
mkdir -p "$(dirname "$build")"
JEX_BUILD_DIR="$build" "$here/scripts/build.sh" "$@"

rm -rf "$build/package"
if ! (cd "$build" && cpack -G DEB > "$build/cpack.log" 2>&1); then
  cat "$build/cpack.log"
  exit 1
fi
deb="$(find "$build/package" -maxdepth 1 -name '*.deb' | head -n 1)"
[ -n "$deb" ] || { cat "$build/cpack.log"; echo "cpack made no package" >&2; exit 1; }

echo "== $(basename "$deb")"
dpkg-deb --info "$deb"
echo "== contents"
dpkg-deb --contents "$deb"
echo "== lintian"
lintian --fail-on error --tag-display-limit 0 "$deb"
echo "lintian: no error"
echo "$deb"

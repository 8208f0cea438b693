#!/usr/bin/env bash
# Takes PNG pictures of the suite's screens at 100 % and 200 % scale, on an X server of its own
# (Xvfb) over a fresh copy of the demo installation.
# Usage: tools/screenshots.sh [output folder [screen...]]    (default /tmp/jex-shots, every screen
# that `jex_screenshot --list` names)
# Uses the build in $JEX_BUILD_DIR (default: this checkout's, scripts/build-dir.sh), building it first when
# jex_screenshot is not there yet.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
out="${1:-/tmp/jex-shots}"
shift || true
build="$("$here/scripts/build-dir.sh")"
shot="$build/bin/jex_screenshot"
if [ ! -x "$shot" ]; then
  "$here/scripts/deps.sh"
  JEX_BUILD_DIR="$build" "$here/scripts/build.sh" > /dev/null
fi
command -v xvfb-run > /dev/null || { echo "xvfb-run is missing: run scripts/deps.sh" >&2; exit 1; }

mkdir -p "$out"
out="$(cd "$out" && pwd)"
demo="$(mktemp -d)"
trap 'rm -rf "$demo"' EXIT
cp -R "$here/demo/." "$demo/"

if [ "$#" -gt 0 ]; then
  screens=("$@")
else
  mapfile -t screens < <(QT_QPA_PLATFORM=offscreen "$shot" --list)
fi
cd "$demo"
# One X server for every picture; each picture is taken by a program of its own, from the same
# untouched installation.
xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
  set -e
  shot="$1"; out="$2"; shift 2
  for scale in 1 2; do
    for screen in "$@"; do
      QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=$scale "$shot" "$screen" "$out/$screen-${scale}00.png"
    done
  done
' screenshots "$shot" "$out" "${screens[@]}"
echo "Pictures in $out"

#!/usr/bin/env bash
# Installs what is missing, builds the suite and starts it on the demo installation. The demo is
# copied once into a folder of the user's own; the repository is never written to.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
"$here/scripts/deps.sh"
# The programs only (the target jex_programs: no tests, benchmarks or fuzz replays), in the
# test build's own folder, configured the same way: a later ./scripts/test.sh compiles nothing
# twice.
build="$("$here/scripts/build-dir.sh")"
mkdir -p "$build"
log="$build/run-demo-build.log"
echo "Building the suite in $build (the first build takes several minutes; the log is $log)"
if ! JEX_BUILD_DIR="$build" JEX_BUILD_TARGETS=jex_programs "$here/scripts/build.sh" 2>&1 |
     tee "$log" | { grep --line-buffered -E '^\[[0-9]+/[0-9]+\]|error|FAILED' || true; } | cut -c1-120; then
  echo "The build failed; see $log" >&2
  exit 1
fi

demo="${JEX_DEMO_DIR:-${XDG_DATA_HOME:-$HOME/.local/share}/jex/demo}"
if [ ! -f "$demo/Base.ini" ]; then
  mkdir -p "$demo"
  cp -R "$here/demo/." "$demo/"
  for b in "$demo"/Data/ECR_Def/*/; do /usr/bin/python3 "$here/demo/tools/make_plu_file.py" "$b"*.ini "$b"PROGRAM || echo "No large PLU file for $b" >&2; done
  # Eastgate's check windows, made from the demo's layouts by the designer's console convert.
  for t in 796 797 798 799; do (cd "$demo" && "$build/bin/Jex_FullChkWnd" --convert "Layouts/Eastgate_$t.pan" --type "$t" --branch Eastgate > /dev/null) || echo "No check window $t for Eastgate" >&2; done
  echo "Demo installation copied to $demo"
fi
cd "$demo"
exec "$build/bin/Jex_Orlak" "$@"

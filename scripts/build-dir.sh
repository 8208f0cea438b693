#!/usr/bin/env bash
# Prints the build folder of this checkout: $JEX_BUILD_DIR when set, otherwise a folder of this
# checkout's own under ~/.cache/jex, named after the checkout and a hash of its path, so that two
# checkouts never share (and never break) one build folder.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
if [ -n "${JEX_BUILD_DIR:-}" ]; then
  printf '%s\n' "$JEX_BUILD_DIR"
  exit 0
fi
hash="$(printf '%s' "$here" | sha1sum | cut -c1-8)"
printf '%s\n' "${XDG_CACHE_HOME:-$HOME/.cache}/jex/build-$(basename "$here")-$hash"

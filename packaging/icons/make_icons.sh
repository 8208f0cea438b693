#!/usr/bin/env bash
# Renders the desktop icons of the programs from their SVG pictures (scalable/) into PNG files
# at the sizes of the hicolor theme (<size>x<size>/). The PNG files are kept in the repository;
# run this again only after changing a picture.
# Usage: make_icons.sh   (needs rsvg-convert: apt-get install librsvg2-bin)
set -euo pipefail
command -v rsvg-convert > /dev/null || { echo "make_icons.sh needs rsvg-convert: apt-get install librsvg2-bin" >&2; exit 1; }
here="$(cd "$(dirname "$0")" && pwd)"
for svg in "$here"/scalable/*.svg; do
  name="$(basename "$svg" .svg)"
  for size in 16 22 24 32 48 64 128 256; do
    mkdir -p "$here/${size}x${size}"
    rsvg-convert -w "$size" -h "$size" "$svg" -o "$here/${size}x${size}/$name.png"
  done
done

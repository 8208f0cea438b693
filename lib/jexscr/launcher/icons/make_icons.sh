#!/usr/bin/env bash
# Draws the launcher's pictures with ImageMagick: one per suite function, 80 x 80 in 24-bit
# colour (and a 160 x 160 one for screens at twice the scale, which Qt picks by the "@2x" name),
# and the suite's icon. Each is drawn at 160 x 160 and scaled down, so both sizes look alike.
# The PNG files are kept in the repository; run this again only to change a picture.
# Usage: make_icons.sh [output folder]   (default: the folder of this script)
set -euo pipefail
command -v convert > /dev/null || { echo "make_icons.sh needs ImageMagick: apt-get install imagemagick" >&2; exit 1; }
out="${1:-$(cd "$(dirname "$0")" && pwd)}"
mkdir -p "$out"
font="DejaVu-Sans-Condensed-Bold"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# picture <name> <colour> <caption> <draw arguments...>
picture() {
  local name="$1" colour="$2" caption="$3"
  shift 3
  convert -size 160x160 xc:'#f2f2f2' \
    -fill "$colour" -stroke none -draw "roundrectangle 3,3 156,156 20,20" \
    "$@" \
    -stroke none -fill white -font "$font" -pointsize 24 -gravity south -annotate +0+8 "$caption" \
    -gravity northwest "$work/$name.png"
  convert "$work/$name.png" -alpha off -define png:color-type=2 "PNG24:$out/$name@2x.png"
  convert "$work/$name.png" -alpha off -filter Lanczos -resize 80x80 -define png:color-type=2 "PNG24:$out/$name.png"
}

# Branch management: a shop front with a striped awning.
picture brmn '#2f6db5' 'Branches' \
  -fill white -draw "polygon 30,28 130,28 140,56 20,56" \
  -fill '#9cc0ec' -draw "polygon 44,28 58,28 54,56 36,56" -draw "polygon 73,28 87,28 87,56 73,56" \
  -draw "polygon 102,28 116,28 124,56 106,56" \
  -fill white -draw "rectangle 34,62 126,114" \
  -fill '#2f6db5' -draw "rectangle 70,76 90,114" -draw "rectangle 42,72 62,94" -draw "rectangle 98,72 118,94"

# Auto program maintenance: a cash register with arrows to and from it.
picture pgmn '#2e8b57' 'Auto Pgm' \
  -fill white -draw "polygon 40,78 120,78 132,114 28,114" \
  -fill white -draw "rectangle 58,40 102,70" -fill '#1d5e3a' -draw "rectangle 63,45 97,63" \
  -fill '#2e8b57' -draw "rectangle 44,86 56,94" -draw "rectangle 62,86 74,94" -draw "rectangle 80,86 92,94" \
  -draw "rectangle 98,86 112,94" -draw "rectangle 42,100 118,106" \
  -stroke white -strokewidth 6 -draw "line 14,40 40,40" -stroke none -fill white -draw "polygon 40,30 52,40 40,50" \
  -stroke white -strokewidth 6 -draw "line 120,54 146,54" -stroke none -fill white -draw "polygon 120,44 108,54 120,64"

# Electronic journal: a receipt roll with printed lines and a Z.
picture ejmn '#d07a22' 'E-Journal' \
  -fill white -draw "polygon 48,14 112,14 112,106 104,114 96,106 88,114 80,106 72,114 64,106 56,114 48,106" \
  -fill '#d07a22' -draw "rectangle 58,26 102,31" -draw "rectangle 58,38 92,43" -draw "rectangle 58,50 98,55" \
  -font "$font" -pointsize 40 -fill '#8a4a0c' -gravity north -annotate +0+58 'Z' -gravity northwest

# Sound: a loudspeaker with sound waves.
picture sdmn '#7b4fa0' 'Sound' \
  -fill white -draw "polygon 20,54 40,54 64,30 64,106 40,82 20,82" \
  -fill none -stroke white -strokewidth 7 -draw "stroke-linecap round line 87,43 91,46 line 91,46 94,50 line 94,50 97,54 line 97,54 98,59 line 98,59 100,63 line 100,63 100,68 line 100,68 100,73 line 100,73 98,77 line 98,77 97,82 line 97,82 94,86 line 94,86 91,90 line 91,90 87,93" \
  -draw "stroke-linecap round line 100,25 106,31 line 106,31 112,37 line 112,37 116,44 line 116,44 119,52 line 119,52 121,60 line 121,60 122,68 line 122,68 121,76 line 121,76 119,84 line 119,84 116,92 line 116,92 112,99 line 112,99 106,105 line 106,105 100,111" \
  -stroke none

# Graphic logo: a receipt with a star-shaped logo at its head.
picture grmnl '#1e8c93' 'Logo' \
  -fill white -draw "rectangle 42,12 118,112" \
  -fill '#f4b400' -draw "polygon 80,20 88,40 110,40 92,53 99,74 80,61 61,74 68,53 50,40 72,40" \
  -fill '#1e8c93' -draw "rectangle 52,84 108,89" -draw "rectangle 52,96 96,101"

# Touch key: a keypad of keys, one of them being pressed.
picture grmnk '#c0392b' 'Touch Key' \
  -fill white -draw "roundrectangle 30,14 58,40 5,5" -draw "roundrectangle 66,14 94,40 5,5" \
  -draw "roundrectangle 102,14 130,40 5,5" -draw "roundrectangle 30,48 58,74 5,5" \
  -draw "roundrectangle 102,48 130,74 5,5" -draw "roundrectangle 30,82 58,108 5,5" \
  -draw "roundrectangle 66,82 94,108 5,5" -draw "roundrectangle 102,82 130,108 5,5" \
  -fill '#f4d03f' -draw "roundrectangle 66,48 94,74 5,5" \
  -fill '#7b241c' -draw "circle 80,61 80,69"

# Full check window: the floor plan of a restaurant with its tables.
picture pemn '#8e6c3a' 'Check Wnd' \
  -fill white -draw "rectangle 20,14 140,110" \
  -fill '#8e6c3a' -draw "circle 48,40 48,54" -draw "circle 112,40 112,54" \
  -draw "rectangle 34,72 62,100" -draw "rectangle 70,70 126,98" \
  -fill '#27ae60' -draw "circle 80,36 80,44"

# Version information: an "i" in a circle.
picture vrmn '#5d6d7e' 'Version' \
  -fill white -draw "circle 80,60 80,14" \
  -fill '#5d6d7e' -draw "circle 80,34 80,42" -draw "roundrectangle 73,50 87,92 4,4"

# The suite's icon: a cash register on a ring, with transparency.
convert -size 256x256 xc:none \
  -fill '#1f3a5f' -draw "roundrectangle 8,8 247,247 44,44" \
  -fill none -stroke '#f4b400' -strokewidth 18 -draw "circle 128,128 128,40" -stroke none \
  -fill white -draw "polygon 78,138 178,138 192,184 64,184" \
  -fill white -draw "rectangle 100,88 156,128" -fill '#1f3a5f' -draw "rectangle 107,95 149,120" \
  -fill '#1f3a5f' -draw "rectangle 86,148 100,158" -draw "rectangle 108,148 122,158" \
  -draw "rectangle 130,148 144,158" -draw "rectangle 152,148 170,158" -draw "rectangle 82,166 176,172" \
  "$work/orlak.png"
convert "$work/orlak.png" -filter Lanczos -resize 128x128 "PNG32:$out/orlak.png"
convert "$work/orlak.png" "PNG32:$out/orlak@2x.png"

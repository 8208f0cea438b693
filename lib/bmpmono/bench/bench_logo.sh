#!/usr/bin/env bash
# A graphic logo of 576 x 200 dots from a grey photograph-like bitmap, converted to monochrome as
# the operator does it (`Jex_Convert logo`, the logo library's Floyd-Steinberg dithering), against
# ImageMagick dithering the same bitmap with Floyd-Steinberg to black and white, in the same run:
# RUNS runs each (default 9; min / median / max printed, the medians make the ratio).
#  - speed: at most 0.6 times ImageMagick's time;
#  - picture quality: both results are blurred (as the eye blurs the dots of a receipt) and
#    compared with the source; our error may be at most 1.1 times ImageMagick's.
# Usage: bench_logo.sh [build folder]    (build the targets Jex_Convert and JexBmpMono first)
BENCH_NEEDS="Jex_Convert"
BENCH_PEERS="convert compare"
. "$(cd "$(dirname "$0")/../../.." && pwd)/scripts/bench/common.sh"
runs=${RUNS:-9}
# ImageMagick itself: the PATH may put a stand-in of the same name first.
magick=/usr/bin/convert
[ -x "$magick" ] || { echo "missing $magick: run scripts/deps.sh" >&2; exit 2; }

mkdir -p "$work/ours" "$work/back"
"$magick" -size 576x200 -seed 24 plasma:grey30-grey80 -blur 0x2 -colorspace Gray -type TrueColor \
  BMP3:"$work/logo.bmp"

# ImageMagick's own -monochrome quantizes before it dithers and loses the middle greys; the
# operator's choice for a dithered logo is Floyd-Steinberg onto a black and white palette.
"$magick" xc:black xc:white +append "$work/black-white.png"

ours_times=()
peer_times=()
for _ in $(seq "$runs"); do
  rm -f "$work/ours/FILE047P.DAT" "$work/peer.bmp"
  t=$(time_of "$bin/Jex_Convert" logo --model MZ4150 --out "$work/ours" "$work/logo.bmp")
  ours_times+=("$t")
  t=$(time_of "$magick" "$work/logo.bmp" -colorspace Gray -dither FloydSteinberg -remap "$work/black-white.png" \
         -type bilevel BMP3:"$work/peer.bmp")
  peer_times+=("$t")
done
"$bin/Jex_Convert" reverse --out "$work/back" "$work/ours/FILE047P.DAT" > /dev/null
[ -f "$work/back/BMP001.BMP" ] || { echo "the logo file did not turn back into a bitmap" >&2; exit 1; }

# The normalised root mean square error of a result, blurred, against the grey source.
"$magick" "$work/logo.bmp" -colorspace Gray "$work/source.png"
blurred_error() {
  "$magick" "$1" -colorspace Gray -blur 0x2 "$work/blurred.png"
  [ "$(identify -format %wx%h "$work/blurred.png")" = 576x200 ] || { echo "$1 is not 576 x 200" >&2; exit 1; }
  # compare exits 1 when the pictures differ, as they do: its figure is what counts.
  { compare -metric RMSE "$work/blurred.png" "$work/source.png" null: 2>&1 || true; } | sed -n 's/.*(\(.*\)).*/\1/p'
}
ours_error=$(blurred_error "$work/back/BMP001.BMP")
peer_error=$(blurred_error "$work/peer.bmp")
echo "logo 576 x 200, $runs runs (min / median / max s): ImageMagick $(stats "${peer_times[@]}"), Jex_Convert logo $(stats "${ours_times[@]}")"
echo "error of the blurred result against the source: ImageMagick $peer_error, ours $ours_error"
status=0
ratio_line "monochrome logo 576 x 200 (Jex_Convert)" "ImageMagick Floyd-Steinberg" \
  "$(median "${ours_times[@]}")" "$(median "${peer_times[@]}")" 0.6 || status=1
ratio_line "logo picture error, blurred (ours)" "ImageMagick's error" "$ours_error" "$peer_error" 1.1 "" || status=1
exit "$status"

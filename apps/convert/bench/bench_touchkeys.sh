#!/usr/bin/env bash
# Touch keys as the operator converts them: `Jex_Convert touchkeys` from the button bitmaps to the
# ECR's touch key file (the same checks, working copies and file as the touch key screen's
# Convert), against ImageMagick turning the same bitmaps into 15-bit colour bitmaps, in the same
# run, for both key files: 300 large keys (file 910, 192 x 162) and 700 small ones (file 909,
# 72 x 58). RUNS runs each (default 5; min / median / max printed, the medians make the ratio).
# Target: at most ImageMagick's time for both.
# Usage: bench_touchkeys.sh [build folder]    (build the target Jex_Convert first)
BENCH_NEEDS="Jex_Convert"
BENCH_PEERS="mogrify"
. "$(cd "$(dirname "$0")/../../.." && pwd)/scripts/bench/common.sh"
runs=${RUNS:-5}
mogrify=/usr/bin/mogrify
[ -x "$mogrify" ] || { echo "missing $mogrify: run scripts/deps.sh" >&2; exit 2; }

# COUNT 24-bit bitmaps of WIDTH x HEIGHT with every pixel different, in FOLDER.
make_keys() {
  /usr/bin/python3 - "$@" <<'PY'
import os, struct, sys
folder, count, width, height = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4])
os.makedirs(folder, exist_ok=True)
stride = (width * 3 + 3) // 4 * 4
for k in range(1, count + 1):
    pixels = os.urandom(stride * height)
    head = b"BM" + struct.pack("<IHHI", 54 + len(pixels), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    with open(os.path.join(folder, "key%03d.bmp" % k), "wb") as f:
        f.write(head + info + pixels)
PY
}

status=0
summary=()
lines=()
for kind in "910 300 192 162" "909 700 72 58"; do
  read -r file count width height <<< "$kind"
  keys="$work/keys$file"
  make_keys "$keys" "$count" "$width" "$height"
  mkdir -p "$work/out$file" "$work/magick$file"
  ours_times=()
  peer_times=()
  for _ in $(seq "$runs"); do
    rm -f "$work/out$file"/* "$work/magick$file"/*
    t=$(time_of "$bin/Jex_Convert" touchkeys --file "$file" --model MZ4150 --out "$work/out$file" "$keys"/key*.bmp)
    ours_times+=("$t")
    t=$(time_of "$mogrify" -path "$work/magick$file" -define bmp:subtype=RGB555 "$keys"/key*.bmp)
    peer_times+=("$t")
  done
  # Both sides did the whole work: every key in our file, and a 16-bit bitmap per key from ImageMagick.
  "$bin/Jex_Convert" reverse --out "$work/out$file" "$work/out$file/FILE${file}P.DAT" > "$work/back$file"
  [ "$(wc -l < "$work/back$file")" -eq "$count" ] || { echo "FILE${file}P.DAT does not hold $count keys" >&2; exit 1; }
  [ "$(ls "$work/magick$file" | wc -l)" -eq "$count" ] || { echo "ImageMagick did not write $count bitmaps" >&2; exit 1; }
  [ "$(od -An -tu2 -j28 -N2 "$work/magick$file/key001.bmp" | tr -d ' ')" = 16 ] || \
    { echo "ImageMagick did not write 16 bits per pixel" >&2; exit 1; }
  summary+=("file $file, $count keys of $width x $height, $runs runs (min / median / max s): ImageMagick $(stats "${peer_times[@]}"), Jex_Convert touchkeys $(stats "${ours_times[@]}")")
  line=$(ratio_line "touch keys $file: $count of ${width}x$height (Jex_Convert)" "ImageMagick to 15-bit colour" \
    "$(median "${ours_times[@]}")" "$(median "${peer_times[@]}")" 1.0) || status=1
  lines+=("$line")
done
printf '%s\n' "${summary[@]}" "${lines[@]}"
exit "$status"

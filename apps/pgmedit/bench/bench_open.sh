#!/usr/bin/env bash
# Opening a PLU file of 200 000 records (made by the demo's own tool) in the program editor, from
# the start of the program until its first screen of rows is drawn, against vim without any
# set-up (`vim -u NONE`, no swap file) reading the same file and ending, in the same run: RUNS
# runs each (default 5; min / median / max printed, the medians make the ratio). Target: at
# most 1.1 times vim's time.
# Usage: bench_open.sh [build folder]    (build the target pgmedit_open first)
BENCH_NEEDS="pgmedit_open"
BENCH_PEERS="vim"
source="$(cd "$(dirname "$0")/../../.." && pwd)"
. "$source/scripts/bench/common.sh"
runs=${RUNS:-5}

inst="$work/inst"
cp -r "$source/demo" "$inst"
program="$inst/Data/ECR_Def/Eastgate/PROGRAM"
/usr/bin/python3 "$source/demo/tools/make_plu_file.py" "$inst/Data/ECR_Def/Eastgate/MZ4150.ini" "$program" \
  --records 200000 > /dev/null
file="$program/FILE004P.TXT"
records=$(( $(wc -l < "$file") - 3 ))
[ "$records" -eq 200000 ] || { echo "the demo's tool wrote $records records" >&2; exit 1; }
sync

ours_times=()
peer_times=()
for _ in $(seq "$runs"); do
  t=$(cd "$inst" && time_of "$bin/pgmedit_open" "$file") || { echo "the editor did not open $file" >&2; exit 1; }
  ours_times+=("$t")
  t=$(time_of vim -u NONE -i NONE -n -es -c 'qa!' "$file" < /dev/null)
  peer_times+=("$t")
done
printf '%d records, %.1f MB, %d runs (min / median / max s): vim -u NONE %s, program editor %s\n' "$records" \
  "$(echo "$(stat -c %s "$file") / 1048576" | bc -l)" "$runs" "$(stats "${peer_times[@]}")" "$(stats "${ours_times[@]}")"
ratio_line "open 200 000 records (Jex_Pgmedit)" "vim -u NONE" "$(median "${ours_times[@]}")" "$(median "${peer_times[@]}")" 1.1

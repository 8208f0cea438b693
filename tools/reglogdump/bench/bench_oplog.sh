#!/usr/bin/env bash
# Operation log report of a 100 MB log against a plain copy of a file as large as the report, in
# the same run: the analyzer reads the log and writes its report (about twice the log's size), so
# reading and writing that many bytes is the work it cannot avoid. RUNS runs each (default 7;
# min / median / max printed, the medians make the ratio). Target: at most 2.5 times the copy.
# Usage: bench_oplog.sh [build folder]    (build the target RegLogDump first)
BENCH_NEEDS="RegLogDump"
. "$(cd "$(dirname "$0")/../../.." && pwd)/scripts/bench/common.sh"
runs=${RUNS:-7}

# 100 MB of operation log records (33 bytes each with CR LF): operation codes, error codes
# and function codes spread over the ECR's code lists, a few codes of none of them, and
# mostly no error, as in a working shop.
awk -v target=$((100 * 1024 * 1024)) 'BEGIN {
    srand(20240101)
    printf "\"C\",\"n:P0148:\"\r\n\"h\",\"36\",\"01\",\"0000\",\"240101\",\"1230\",\"0001\",\"01\",\"02\",\"9999\"\r\n\"f\",\"FILE148\",\"P\",\"P\",\"0001\"\r\n"
    n = int(target / 33)
    for (i = 1; i <= n; i++) {
        ope = int(rand() * 100)
        err = (rand() < 0.9) ? 0 : int(rand() * 260)
        fn = int(rand() * 100)
        printf "%06d,\"%04d%02d%02d%02d%02d%02d%04d%04d\"\r\n", i % 1000000, int(rand() * 10000), \
            1 + int(rand() * 12), 1 + int(rand() * 28), int(rand() * 24), int(rand() * 60), ope, err, fn
    }
}' > "$work/OPLOG.TXT"
size=$(stat -c %s "$work/OPLOG.TXT")

# One run first: the report's size makes the baseline's file, and the report must be whole.
"$bin/RegLogDump" "$work/OPLOG.TXT" > /dev/null
records=$(( $(wc -l < "$work/OPLOG.TXT") - 3 ))
rows=$(( $(wc -l < "$work/OPLOG.csv") - 4 ))
[ "$rows" -eq "$records" ] || { echo "the report has $rows rows for $records records" >&2; exit 1; }
out_size=$(stat -c %s "$work/OPLOG.csv")
head -c "$out_size" /dev/urandom > "$work/plain.src"
sync

copy_times=()
ours_times=()
for ((i = 0; i < runs; i++)); do
  rm -f "$work/plain.dst"
  t=$(time_of dd if="$work/plain.src" of="$work/plain.dst" bs=64K status=none)
  copy_times+=("$t")
  rm -f "$work/OPLOG.csv"
  t=$(time_of "$bin/RegLogDump" "$work/OPLOG.TXT")
  ours_times+=("$t")
done
printf 'input %.1f MB, report %.1f MB (%d rows), %d runs (min / median / max s): copy %s, RegLogDump %s\n' \
  "$(echo "$size / 1048576" | bc -l)" "$(echo "$out_size / 1048576" | bc -l)" "$rows" "$runs" \
  "$(stats "${copy_times[@]}")" "$(stats "${ours_times[@]}")"
ratio_line "operation log report, 100 MB (RegLogDump)" "copy of a report-sized file" \
  "$(median "${ours_times[@]}")" "$(median "${copy_times[@]}")" 2.5

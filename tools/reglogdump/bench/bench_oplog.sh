#!/usr/bin/env bash
# Operation log report of a 100 MB log against `wc -l` on the same file, in one run.
# Usage: bench_oplog.sh path/to/RegLogDump     (RUNS=n for the number of runs, default 9)
# Prints the best of several runs of each, and the ratio of their throughputs; the report
# is expected to reach at least a fifth (0.20) of the throughput of `wc -l`.
set -euo pipefail

prog=${1:-$(command -v RegLogDump || true)}
if [[ -z $prog || ! -x $prog ]]; then
    echo "usage: $0 path/to/RegLogDump" >&2
    exit 2
fi
prog=$(cd "$(dirname "$prog")" && pwd)/$(basename "$prog")
runs=${RUNS:-9}

work=$(mktemp -d "${TMPDIR:-/tmp}/bench_oplog.XXXXXX")
trap 'rm -rf "$work"' EXIT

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

now() { date +%s%N; }
best_wc=0
best_prog=0
for ((i = 0; i < runs; i++)); do
    t0=$(now)
    wc -l "$work/OPLOG.TXT" > /dev/null
    t1=$(now)
    rm -f "$work/OPLOG.csv"
    t2=$(now)
    "$prog" "$work/OPLOG.TXT" > /dev/null
    t3=$(now)
    d_wc=$((t1 - t0))
    d_prog=$((t3 - t2))
    if ((best_wc == 0 || d_wc < best_wc)); then best_wc=$d_wc; fi
    if ((best_prog == 0 || d_prog < best_prog)); then best_prog=$d_prog; fi
done

rows=$(($(wc -l < "$work/OPLOG.csv") - 4))
awk -v size="$size" -v wc="$best_wc" -v prog="$best_prog" -v rows="$rows" 'BEGIN {
    mb = size / 1048576
    printf "input          %.1f MB, %d rows in the report\n", mb, rows
    printf "wc -l          %8.1f ms  %8.1f MB/s\n", wc / 1e6, mb / (wc / 1e9)
    printf "RegLogDump     %8.1f ms  %8.1f MB/s\n", prog / 1e6, mb / (prog / 1e9)
    ratio = wc / prog
    printf "ratio          %.3f (RegLogDump throughput / wc -l throughput; at least 0.200 expected) %s\n", \
        ratio, (ratio >= 0.2 ? "OK" : "TOO SLOW")
}'

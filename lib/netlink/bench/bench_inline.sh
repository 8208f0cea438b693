#!/usr/bin/env bash
# Moving one 50 MB file over the Inline line to the ECR simulator on loopback, against a plain
# TCP copy of the same file with socat measured in the same run. Best of NETBENCH_RUNS runs
# each. Target: the library's throughput is at least a third of the plain copy's.
# Usage: bench_inline.sh [build folder]
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/bench_common.sh"

mkdir -p "$work/pgm" "$work/ecr" "$work/copy"
file="$work/pgm/FILE020P.DAT"
head -c $((50 * 1000 * 1000)) /dev/urandom > "$file"
list="$work/_\$C1_bench"
printf 'S,0000,"%s"\r\n' "$file" > "$list"
printf '[TCP/IP]\r\nECR01=127.0.0.1\r\n' > "$work/MZ4150.ini"

coproc SIM { exec "$bin/Jex_EcrSim" --dir "$work/ecr" --tcp 0; }
pids+=($SIM_PID)
read -r -u "${SIM[0]}" ready
sim_port="${ready##* }"

best_copy=999999
best_ours=999999
for _ in $(seq "$runs"); do
  rm -f "$work/copy/out"
  port=$(free_port)
  socat -u "TCP-LISTEN:$port,bind=127.0.0.1,reuseaddr" "OPEN:$work/copy/out,creat,trunc" &
  receiver=$!
  pids+=($receiver)
  wait_listen "$port"
  start=$(now)
  socat -u "OPEN:$file" "TCP:127.0.0.1:$port"
  wait "$receiver"
  best_copy=$(min "$best_copy" "$(elapsed "$start" "$(now)")")
  cmp -s "$file" "$work/copy/out" || { echo "socat copy differs" >&2; exit 1; }

  rm -f "$work/ecr/FILE020P.DAT"
  start=$(now)
  JEX_NETLINK_INLINE_PORT="$sim_port" "$bin/netlink_call" "$lib" "\"$list\" -li -d\"$work/MZ4150.ini\" -t1 -i" > /dev/null
  best_ours=$(min "$best_ours" "$(elapsed "$start" "$(now)")")
  cmp -s "$file" "$work/ecr/FILE020P.DAT" || { echo "the simulator's copy differs" >&2; exit 1; }
done
mb=50
ratio=$(echo "$best_copy / $best_ours" | bc -l)
printf 'Inline, one 50 MB file: socat copy %.3f s (%.0f MB/s), InitNETLINK %.3f s (%.0f MB/s), throughput ratio %.2f (target >= 0.33)\n' \
  "$best_copy" "$(echo "$mb / $best_copy" | bc -l)" "$best_ours" "$(echo "$mb / $best_ours" | bc -l)" "$ratio"
(( $(echo "$ratio >= 1/3" | bc -l) ))

#!/usr/bin/env bash
# Moving one 50 MB file over the Inline line to the ECR simulator on loopback, against a plain
# TCP copy of the same file with socat measured in the same run, NETBENCH_RUNS runs each (min /
# median / max printed; the medians make the ratio). Target: the library takes at most 1.5 times
# socat's time (two thirds of its throughput; it moves the file faster than socat today).
# Usage: bench_inline.sh [build folder]
BENCH_PEERS="socat"
. "$(cd "$(dirname "$0")/../../.." && pwd)/scripts/bench/common.sh"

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

copy_times=()
ours_times=()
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
  copy_times+=("$(elapsed "$start" "$(now)")")
  cmp -s "$file" "$work/copy/out" || { echo "socat copy differs" >&2; exit 1; }

  rm -f "$work/ecr/FILE020P.DAT"
  t=$(time_of env JEX_NETLINK_INLINE_PORT="$sim_port" "$bin/netlink_call" "$lib" "\"$list\" -li -d\"$work/MZ4150.ini\" -t1 -i")
  ours_times+=("$t")
  cmp -s "$file" "$work/ecr/FILE020P.DAT" || { echo "the simulator's copy differs" >&2; exit 1; }
done
echo "Inline, one 50 MB file, $runs runs (min / median / max s): socat copy $(stats "${copy_times[@]}"), InitNETLINK $(stats "${ours_times[@]}")"
ratio_line "inline 50 MB (InitNETLINK)" "socat TCP copy" "$(median "${ours_times[@]}")" "$(median "${copy_times[@]}")" 1.5

#!/usr/bin/env bash
# Sending 200 files of 64 KiB over the FTP line to a local pyftpdlib server, against curl
# uploading the same files to the same server in one process (one connection), with the same
# FTP choices as the library (PASV, no folder changes). Best of NETBENCH_RUNS runs each: the
# curl program now and then waits a whole second before a data connection, and the best run
# is the one without such waits. Target: the library takes at most 1.5 times curl's time.
# Usage: bench_ftp.sh [build folder]
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/bench_common.sh"

mkdir -p "$work/pgm" "$work/ftp"
names=()
list="$work/_\$C1_bench"
: > "$list"
for n in $(seq 1 200); do
  name=$(printf 'FILE%03dP.DAT' "$n")
  head -c 65536 /dev/urandom > "$work/pgm/$name"
  names+=("$name")
  printf 'S,0000,"%s"\r\n' "$work/pgm/$name" >> "$list"
done
port=$(free_port)
/usr/bin/python3 -m pyftpdlib -i 127.0.0.1 -p "$port" -w -d "$work/ftp" -u user -P pass 2>/dev/null &
pids+=($!)
wait_port "$port"
printf '[TCP/IP]\r\nECR01=127.0.0.1\r\nFTPPORT01=%s\r\n[TCP_IP]\r\nECR01=ON,Till 1,user,pass\r\n' "$port" > "$work/MZ4150.ini"

glob=$(IFS=,; echo "${names[*]}")
best_curl=999999
best_ours=999999
for _ in $(seq "$runs"); do
  rm -f "$work/ftp"/*
  start=$(now)
  (cd "$work/pgm" && curl -sS --disable-epsv --ftp-method nocwd --user user:pass -T "{$glob}" "ftp://127.0.0.1:$port/")
  best_curl=$(min "$best_curl" "$(elapsed "$start" "$(now)")")
  [ "$(ls "$work/ftp" | wc -l)" -eq 200 ] || { echo "curl did not upload all files" >&2; exit 1; }

  rm -f "$work/ftp"/*
  start=$(now)
  "$bin/netlink_call" "$lib" "\"$list\" -lf -d\"$work/MZ4150.ini\" -t1 -nuser -ppass -i" > /dev/null
  best_ours=$(min "$best_ours" "$(elapsed "$start" "$(now)")")
  for name in "${names[@]}"; do
    cmp -s "$work/pgm/$name" "$work/ftp/$name" || { echo "$name differs on the server" >&2; exit 1; }
  done
done
ratio=$(echo "$best_ours / $best_curl" | bc -l)
printf 'FTP, 200 files of 64 KiB: curl %.3f s, InitNETLINK %.3f s, ratio %.2f (target <= 1.50)\n' \
  "$best_curl" "$best_ours" "$ratio"
(( $(echo "$ratio <= 1.5" | bc -l) ))

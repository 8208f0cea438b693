#!/usr/bin/env bash
# Sending 200 files of 64 KiB over the FTP line to a local pyftpdlib server, against Python's
# ftplib storing the same files on the same server in one session (passive mode, no folder
# changes, as the library does), NETBENCH_RUNS runs each (min / median / max printed; the medians
# make the ratio). Target: the library takes at most 1.2 times ftplib's time. A baseline whose
# slowest run takes more than twice its fastest fails the run: the machine, not the work, was
# measured.
# Usage: bench_ftp.sh [build folder]
. "$(cd "$(dirname "$0")/../../.." && pwd)/scripts/bench/common.sh"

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

cat > "$work/ftplib_send.py" <<'PY'
import ftplib, os, sys
port, folder = int(sys.argv[1]), sys.argv[2]
with ftplib.FTP() as ftp:
    ftp.connect("127.0.0.1", port, timeout=30)
    ftp.login("user", "pass")
    ftp.set_pasv(True)
    for name in sys.argv[3:]:
        with open(os.path.join(folder, name), "rb") as f:
            ftp.storbinary("STOR " + name, f)
PY

check() {
  for name in "${names[@]}"; do
    cmp -s "$work/pgm/$name" "$work/ftp/$name" || { echo "$1: $name differs on the server" >&2; exit 1; }
  done
}
peer_times=()
ours_times=()
for _ in $(seq "$runs"); do
  rm -f "$work/ftp"/*
  t=$(time_of /usr/bin/python3 "$work/ftplib_send.py" "$port" "$work/pgm" "${names[@]}")
  peer_times+=("$t")
  check ftplib

  rm -f "$work/ftp"/*
  t=$(time_of "$bin/netlink_call" "$lib" "\"$list\" -lf -d\"$work/MZ4150.ini\" -t1 -nuser -ppass -i")
  ours_times+=("$t")
  check InitNETLINK
done
echo "FTP, 200 files of 64 KiB, $runs runs (min / median / max s): ftplib $(stats "${peer_times[@]}"), InitNETLINK $(stats "${ours_times[@]}")"
if ! stable 2 "${peer_times[@]}"; then
  missing_line "FTP 200 x 64 KiB (InitNETLINK)" "python3 ftplib" 1.2 "ftplib's runs differ more than twofold: an unstable baseline"
  exit 1
fi
ratio_line "FTP 200 x 64 KiB (InitNETLINK)" "python3 ftplib" "$(median "${ours_times[@]}")" "$(median "${peer_times[@]}")" 1.2

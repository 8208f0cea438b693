# Shared by the benchmark scripts that talk to ECR simulators (the communication library's and
# Jex_Transfer's): the build folder (the first argument, else $JEX_BUILD_DIR, else this
# checkout's), the programs the script needs (BENCH_NEEDS, names under the build's bin folder),
# a work folder, a free loopback port, a clock, and stopping by process id every server a script
# started.
set -euo pipefail
common_source="$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)"
build="${1:-${JEX_BUILD_DIR:-$("$common_source/scripts/build-dir.sh")}}"
bin="$build/bin"
lib="$bin/libJexNetlink.so"
needs=(${BENCH_NEEDS:-libJexNetlink.so netlink_call Jex_EcrSim})
for need in "${needs[@]}"; do
  [ -e "$bin/$need" ] || { echo "missing $bin/$need: build the targets ${needs[*]} first" >&2; exit 2; }
done
work="$(mktemp -d "${TMPDIR:-/tmp}/jexbench.XXXXXX")"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do
    kill -TERM "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  rm -rf "$work"
}
trap cleanup EXIT

free_port() {
  /usr/bin/python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1]); s.close()'
}
now() { date +%s.%N; }
elapsed() { echo "$2 - $1" | bc -l; }
wait_port() {
  for _ in $(seq 100); do
    if /usr/bin/python3 -c "import socket,sys; socket.create_connection(('127.0.0.1', $1), 0.2)" 2>/dev/null; then return 0; fi
    sleep 0.1
  done
  echo "nothing answers on port $1" >&2
  return 1
}
# Waits until something listens on the port without connecting to it (a one-shot listener
# would take a probe connection for its only one).
wait_listen() {
  for _ in $(seq 100); do
    if /usr/bin/python3 - "$1" <<'PY'
import sys
port = "%04X" % int(sys.argv[1])
for line in open("/proc/net/tcp").read().splitlines()[1:]:
    fields = line.split()
    if fields[1].endswith(":" + port) and fields[3] == "0A":
        sys.exit(0)
sys.exit(1)
PY
    then return 0; fi
    sleep 0.05
  done
  echo "nothing listens on port $1" >&2
  return 1
}
# The smaller of two numbers.
min() { if (( $(echo "$1 < $2" | bc -l) )); then echo "$1"; else echo "$2"; fi; }
runs="${NETBENCH_RUNS:-5}"

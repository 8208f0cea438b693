# Shared by the benchmark scripts: the build folder (the first argument, else $JEX_BUILD_DIR,
# else this checkout's), the programs the script needs (BENCH_NEEDS, names under the build's bin
# folder), a work folder, a free loopback port, a clock, stopping by process id every server a
# script started, and the figures: min / median / max of repeated runs and the RATIO line that
# every benchmark of the suite prints and scripts/bench.sh gathers into its table.
set -euo pipefail
common_source="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${1:-${JEX_BUILD_DIR:-$("$common_source/scripts/build-dir.sh")}}"
[ -d "$build" ] || { echo "no build folder $build" >&2; exit 2; }
build="$(cd "$build" && pwd)"
bin="$build/bin"
lib="$bin/libJexNetlink.so"
needs=(${BENCH_NEEDS:-libJexNetlink.so netlink_call Jex_EcrSim})
for need in "${needs[@]}"; do
  [ -e "$bin/$need" ] || { echo "missing $bin/$need: build the targets ${needs[*]} first" >&2; exit 2; }
done
# The peers a script times beside the suite (BENCH_PEERS, commands on the PATH or paths): a
# missing one fails the run, since a ratio without its other side says nothing.
for peer in ${BENCH_PEERS:-}; do
  command -v "$peer" > /dev/null || { echo "missing $peer: run scripts/deps.sh" >&2; exit 2; }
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

# Runs a command (its output discarded) and prints the seconds it took; a failing command fails
# the caller.
time_of() {
  local start end
  start=$(now)
  "$@" > /dev/null || return 1
  end=$(now)
  elapsed "$start" "$end"
}
# "min median max" of the seconds given (one or more).
stats() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { printf "%.4f %.4f %.4f\n", v[1], v[int((NR + 1) / 2)], v[NR] }'; }
median() { stats "$@" | cut -d' ' -f2; }
# ratio_line WORK BASELINE OURS PEER LIMIT [UNIT]: prints the RATIO line of OURS / PEER (by
# default seconds, the medians of repeated runs) and fails when it is over the limit.
ratio_line() {
  local verdict ratio unit="${6-s}"
  ratio=$(echo "$3 / $4" | bc -l)
  verdict=ok
  (( $(echo "$ratio <= $5" | bc -l) )) || verdict=OVER
  printf 'RATIO %-40s / %-28s = %6.2f (limit %.2f) %s [%.4g%s / %.4g%s]\n' "$1" "$2" "$ratio" "$5" "$verdict" \
    "$3" "${unit:+ $unit}" "$4" "${unit:+ $unit}"
  [ "$verdict" = ok ]
}
# missing_line WORK BASELINE LIMIT WHY: a pair that has no figure fails the run, with its reason.
missing_line() {
  printf 'RATIO %-40s / %-28s = %6s (limit %.2f) MISSING [%s]\n' "$1" "$2" "-" "$3" "$4"
  return 1
}
# A baseline whose runs differ too much measures the machine, not the work: its slowest run may
# take at most this many times its fastest.
stable() {
  local s
  s=($(stats "${@:2}"))
  (( $(echo "${s[2]} <= $1 * ${s[0]}" | bc -l) ))
}

#!/usr/bin/env bash
# Jex_Transfer: 20 ECRs (5 branches of 4) x 10 files of 64 KiB sent over the Inline line to ECR
# simulators on loopback addresses, 4 ECRs at a time, measured three ways in one run (BENCH_RUNS
# runs of each, default 3; min / median / max printed, the medians make the ratios):
#
#  1. Against GNU parallel running the 20 single-ECR transfers 4 at a time, the way a user would
#     without --parallel: at most the same time (limit 1.0). The simulators take their time over
#     every answer as a till does (BENCH_ANSWER_DELAY ms, default 20).
#  2. With such answers, against the same ECRs one after another: 4 at a time costs at most 1.5
#     times a quarter of it. This is the limit that says the ECRs' waits overlap.
#  3. With answers at once, against one after another: the work is then the machine's own, and
#     4 workers on N cores can do no better than 4 / min(4, N) times a quarter of the serial time
#     (the floor: 2.0 on 2 cores). This figure may be at most 1.3 times its floor, which says the
#     workers cost little beyond the cores they share.
# Usage: bench_transfer.sh [build folder]    (build the targets Jex_Transfer and Jex_EcrSim first)
BENCH_NEEDS="Jex_Transfer Jex_EcrSim libJexNetlink.so"
BENCH_PEERS="parallel"
source="$(cd "$(dirname "$0")/../../.." && pwd)"
. "$source/scripts/bench/common.sh"
runs="${BENCH_RUNS:-3}"
delay="${BENCH_ANSWER_DELAY:-20}"

# The installation: the demo's base definition and model profiles, five branches made from
# Eastgate, each with its four ECRs in use at loopback addresses.
inst="$work/inst"
mkdir -p "$inst/Data/ECR_Def"
cp -r "$source/demo/Env" "$inst/Env"
cp "$source/demo/Base.ini" "$source/demo/Data/Orlak.ini" "$inst/"
mv "$inst/Orlak.ini" "$inst/Data/Orlak.ini"
branches=(Bench1 Bench2 Bench3 Bench4 Bench5)
files=(1 2 3 4 5 6 7 12 22 24)
{
  printf '[BRANCH_LIST]\r\n'
  for b in "${branches[@]}"; do printf '%s=MZ4150\r\n' "$b"; done
  for b in "${branches[@]}"; do printf '[%s]\r\nSTRING_DATETIME=2026,12,1,9,0,0\r\n' "$b"; done
} > "$inst/Data/DefList.ini"
sed -i "s/^ACTIVE_BRANCH=.*/ACTIVE_BRANCH=Bench1\r/" "$inst/Data/Orlak.ini"
port=$(free_port)
index=0
for b in "${branches[@]}"; do
  folder="$inst/Data/ECR_Def/$b"
  mkdir -p "$folder/PROGRAM"
  sed -e "s|^LOG=.*|LOG=$folder/ECR.LOG\r|" "$source/demo/Data/ECR_Def/Eastgate/MZ4150.ini" > "$folder/MZ4150.ini"
  for n in 1 2 3 4; do
    index=$((index + 1))
    sed -i -e "s|^ECR0$n=OFF,|ECR0$n=ON,|" \
        -e "s|^ECR0$n=192\.168\.[0-9.]*\r\$|ECR0$n=127.0.0.$((100 + index))\r|" "$folder/MZ4150.ini"
    mkdir -p "$work/ecr/$b/$n"
  done
  for f in "${files[@]}"; do
    head -c 49152 /dev/urandom | base64 -w 0 > "$folder/PROGRAM/$(printf 'FILE%03dP.TXT' "$f")"
  done
done
grep -q '^ECR0[1-4]=192' "$inst"/Data/ECR_Def/*/MZ4150.ini && { echo "an ECR is still on a shop network address" >&2; exit 1; }

# One simulator per ECR, each answering after the given delay; started afresh for each pacing.
sims=()
start_simulators() {
  local i=0 b n
  for b in "${branches[@]}"; do
    for n in 1 2 3 4; do
      i=$((i + 1))
      rm -f "$work/ready.$i"
      "$bin/Jex_EcrSim" --dir "$work/ecr/$b/$n" --tcp "$port" --bind "127.0.0.$((100 + i))" --answer-delay "$1" \
        > "$work/ready.$i" &
      sims+=($!)
      pids+=($!)
    done
  done
  for i in $(seq "$index"); do
    for _ in $(seq 100); do grep -q READY "$work/ready.$i" && break; sleep 0.05; done
    grep -q READY "$work/ready.$i" || { echo "simulator $i did not start" >&2; exit 1; }
  done
}
stop_simulators() {
  local pid
  for pid in "${sims[@]}"; do
    kill -TERM "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  sims=()
}

list=$(IFS=,; echo "${files[*]}")
export JEX_NETLINK_INLINE_PORT="$port"
check_arrived() {
  local b n f name
  for b in "${branches[@]}"; do
    for n in 1 2 3 4; do
      for f in "${files[@]}"; do
        name=$(printf 'FILE%03dP.TXT' "$f")
        cmp -s "$inst/Data/ECR_Def/$b/PROGRAM/$name" "$work/ecr/$b/$n/$name" || { echo "$1: $b ECR $n: $name differs" >&2; exit 1; }
      done
    done
  done
}
# ours N: Jex_Transfer with N ECRs at a time; prints its seconds.
ours() {
  rm -rf "$work"/ecr/*/*/FILE*
  local t
  t=$(cd "$inst" && time_of "$bin/Jex_Transfer" send --all-branches --line inline --files "$list" --parallel "$1") \
    || { echo "Jex_Transfer --parallel $1 failed" >&2; exit 1; }
  check_arrived "Jex_Transfer --parallel $1"
  echo "$t"
}
# GNU parallel running one Jex_Transfer per ECR, 4 at a time.
peer() {
  rm -rf "$work"/ecr/*/*/FILE*
  local t
  t=$(cd "$inst" && time_of parallel --will-cite -j4 --halt now,fail=1 \
        "$bin/Jex_Transfer" send --branch {1} --ecr {2} --line inline --files "$list" --parallel 1 \
        ::: "${branches[@]}" ::: 1 2 3 4) || { echo "GNU parallel's transfers failed" >&2; exit 1; }
  check_arrived "GNU parallel"
  echo "$t"
}

# quarter SECONDS...: a quarter of the median serial time, the ideal time of 4 at a time.
quarter() { echo "$(median "$@") / 4" | bc -l; }

start_simulators "$delay"
paced1=(); paced4=(); peer4=()
for _ in $(seq "$runs"); do
  paced1+=("$(ours 1)")
  paced4+=("$(ours 4)")
  peer4+=("$(peer)")
done
stop_simulators
start_simulators 0
unpaced1=(); unpaced4=()
for _ in $(seq "$runs"); do
  unpaced1+=("$(ours 1)")
  unpaced4+=("$(ours 4)")
done
stop_simulators

cores=$(nproc)
floor=1
if (( cores < 4 )); then floor=$(echo "4 / $cores" | bc -l); fi
echo "20 ECRs x 10 files of 64 KiB, $runs runs (min / median / max s), $cores cores"
echo "  answers paced $delay ms: one after another $(stats "${paced1[@]}"), 4 at a time $(stats "${paced4[@]}"), GNU parallel -j4 $(stats "${peer4[@]}")"
echo "  answers at once:        one after another $(stats "${unpaced1[@]}"), 4 at a time $(stats "${unpaced4[@]}")"
status=0
ratio_line "20 ECRs 4 at a time, paced (Jex_Transfer)" "GNU parallel -j4 Jex_Transfer" \
  "$(median "${paced4[@]}")" "$(median "${peer4[@]}")" 1.0 || status=1
ratio_line "20 ECRs 4 at a time, paced" "a quarter of one after another" "$(median "${paced4[@]}")" "$(quarter "${paced1[@]}")" 1.5 || status=1
ratio_line "20 ECRs 4 at a time, unpaced (floor $(printf %.1f "$floor"))" "a quarter of one after another" \
  "$(median "${unpaced4[@]}")" "$(quarter "${unpaced1[@]}")" "$(echo "1.3 * $floor" | bc -l)" || status=1
exit "$status"

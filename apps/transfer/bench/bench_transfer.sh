#!/usr/bin/env bash
# Jex_Transfer: 20 ECRs (5 branches of 4) x 10 files of 64 KiB sent over the Inline line to ECR
# simulators on loopback addresses, 4 ECRs at a time, against the same ECRs one after another
# measured in the same run. Target: the parallel run costs at most 1.5 times a quarter of the
# one-after-another run. Best of BENCH_RUNS runs of each (default 2).
#
# A till takes its time over every block it stores; the simulators play that with
# --answer-delay (BENCH_ANSWER_DELAY ms, default 20). With 0 they answer at once and the
# figure shows how far the machine's own cores let the workers overlap.
# Usage: bench_transfer.sh [build folder]    (build the targets Jex_Transfer and Jex_EcrSim first)
here="$(cd "$(dirname "$0")" && pwd)"
source="$(cd "$here/../../.." && pwd)"
BENCH_NEEDS="Jex_Transfer Jex_EcrSim libJexNetlink.so"
. "$source/lib/netlink/bench/bench_common.sh"
runs="${BENCH_RUNS:-2}"
delay="${BENCH_ANSWER_DELAY:-20}"
min() { if (( $(echo "$1 < $2" | bc -l) )); then echo "$1"; else echo "$2"; fi; }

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
    address="127.0.0.$((100 + index))"
    sed -i -e "s|^ECR0$n=OFF,|ECR0$n=ON,|" \
        -e "s|^ECR0$n=192\.168\.[0-9.]*\r\$|ECR0$n=$address\r|" "$folder/MZ4150.ini"
    mkdir -p "$work/ecr/$b/$n"
    "$bin/Jex_EcrSim" --dir "$work/ecr/$b/$n" --tcp "$port" --bind "$address" --answer-delay "$delay" > "$work/ready.$index" &
    pids+=($!)
  done
  for f in "${files[@]}"; do
    head -c 49152 /dev/urandom | base64 -w 0 > "$folder/PROGRAM/$(printf 'FILE%03dP.TXT' "$f")"
  done
done
grep -q '^ECR0[1-4]=192' "$inst"/Data/ECR_Def/*/MZ4150.ini && { echo "an ECR is still on a shop network address" >&2; exit 1; }
for i in $(seq "$index"); do
  for _ in $(seq 100); do grep -q READY "$work/ready.$i" && break; sleep 0.05; done
  grep -q READY "$work/ready.$i" || { echo "simulator $i did not start" >&2; exit 1; }
done

list=$(IFS=,; echo "${files[*]}")
run() {
  rm -rf "$work"/ecr/*/*/FILE*
  local start end
  start=$(now)
  (cd "$inst" && JEX_NETLINK_INLINE_PORT="$port" "$bin/Jex_Transfer" send --all-branches --line inline \
     --files "$list" --parallel "$1" > "$work/out.$1") || { cat "$work/out.$1" >&2; exit 1; }
  end=$(now)
  for b in "${branches[@]}"; do
    for n in 1 2 3 4; do
      for f in "${files[@]}"; do
        name=$(printf 'FILE%03dP.TXT' "$f")
        cmp -s "$inst/Data/ECR_Def/$b/PROGRAM/$name" "$work/ecr/$b/$n/$name" || { echo "$b ECR $n: $name differs" >&2; exit 1; }
      done
    done
  done
  elapsed "$start" "$end"
}

best1=999999
best4=999999
for _ in $(seq "$runs"); do
  t=$(run 1) || exit 1
  best1=$(min "$best1" "$t")
  t=$(run 4) || exit 1
  best4=$(min "$best4" "$t")
done
ratio=$(echo "$best4 / ($best1 / 4)" | bc -l)
verdict=ok
(( $(echo "$ratio <= 1.5" | bc -l) )) || verdict=FAILED
printf '20 ECRs x 10 files of 64 KiB, answers paced %d ms: one after another %.2f s, 4 at a time %.2f s\n' \
  "$delay" "$best1" "$best4"
printf 'RATIO 4-at-a-time / (one-after-another / 4) = %.2f (limit 1.50) %s\n' "$ratio" "$verdict"
[ "$verdict" = ok ]

#!/usr/bin/env bash
# Runs every benchmark of the suite, one after another, and prints one table of their figures:
# the work, our time, the peer's or baseline's time, their ratio, its limit and the verdict.
# The benchmark programs (bench_* of the build) time the suite's libraries against a baseline in
# the same run; the benchmark scripts (bench/bench_*.sh beside the code) time the programs against
# the tools a user could pick instead (ImageMagick, vim, GNU parallel, socat, Python's ftplib).
# Exits 1 when any figure misses its limit or has no figure, or when a benchmark fails.
#
# Usage: scripts/bench.sh [build folder] [NAME...]
#   The build folder is the first argument when it is a folder, else $JEX_BUILD_DIR, else this
#   checkout's (scripts/build-dir.sh); the targets the benchmarks need are built first. NAMEs
#   run only the benchmarks whose name contains one of them. Each benchmark's whole output is
#   kept in $BENCH_LOG (default: a new folder under /tmp, named at the end).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
if [ $# -gt 0 ] && [ -d "$1" ]; then
  export JEX_BUILD_DIR="$(cd "$1" && pwd)"
  shift
fi
build="$("$here/scripts/build-dir.sh")"
export JEX_BUILD_DIR="$build"
filters=("$@")

"$here/scripts/deps.sh"
programs=(bench_ini bench_ecrtextfile bench_verinfo bench_profile bench_definfo bench_comsettings bench_displaytext
          bench_brmn bench_keyconvert bench_chkimage bench_pgmedit bench_iconview)
helpers=(Jex_Convert JexBmpMono RegLogDump Jex_Transfer Jex_EcrSim JexNetlink netlink_call pgmedit_open)
JEX_BUILD_TARGETS="${programs[*]} ${helpers[*]}" "$here/scripts/build.sh" > /dev/null

scripts=()
while IFS= read -r script; do scripts+=("$script"); done < <(cd "$here" && find lib apps tools -path '*/bench/bench_*.sh' | sort)

wanted() {
  [ "${#filters[@]}" -eq 0 ] && return 0
  local f
  for f in "${filters[@]}"; do [[ "$1" == *"$f"* ]] && return 0; done
  return 1
}

log="${BENCH_LOG:-$(mktemp -d "${TMPDIR:-/tmp}/jex-bench.XXXXXX")}"
mkdir -p "$log"
echo "load before: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
failed=()
ran=()
run() {
  local name="$1" rc=0
  shift
  ran+=("$log/$name.log")
  echo "== $name" >&2
  nice -n 10 "$@" > "$log/$name.log" 2>&1 || rc=$?
  grep '^RATIO ' "$log/$name.log" >&2 || true
  if [ "$rc" -ne 0 ]; then
    failed+=("$name")
    # A benchmark that ended without any RATIO line still has a row, so that nothing passes unseen.
    grep -q '^RATIO ' "$log/$name.log" ||
      printf 'RATIO %s / - = - (limit -) FAILED [exit %d, see %s]\n' "$name" "$rc" "$log/$name.log" >> "$log/$name.log"
  fi
}
for program in "${programs[@]}"; do
  wanted "$program" && run "$program" "$build/bin/$program"
done
for script in "${scripts[@]}"; do
  name="$(basename "$script" .sh)"
  wanted "$name" && run "$name" "$here/$script" "$build"
done
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"

[ "${#ran[@]}" -gt 0 ] || { echo "no benchmark is named like ${filters[*]}"; exit 1; }
cat "${ran[@]}" | grep '^RATIO ' | /usr/bin/python3 -c '
import re, sys
rows = []
for line in sys.stdin:
    m = re.match(r"RATIO (.+?) +/ (.+?) += +(\S+) \(limit (\S+)\) (\S+)(?: \[(.*)\])?$", line.rstrip("\n"))
    if not m:
        rows.append((line.strip(), "", "", "", "", "UNREADABLE"))
        continue
    work, baseline, ratio, limit, verdict, sides = m.groups()
    ours, peer = (sides.split(" / ", 1) + [""])[:2] if sides and verdict in ("ok", "OVER") else ("", sides or "")
    rows.append((work, ours, baseline + (": " + peer if peer else ""), ratio, limit, verdict))
head = ("work", "ours", "peer or baseline", "ratio", "limit", "verdict")
print("| " + " | ".join(head) + " |")
print("|" + "|".join("---" for _ in head) + "|")
for row in rows:
    print("| " + " | ".join(row) + " |")
bad = [r for r in rows if r[5] != "ok"]
print("\n%d figures, %d missed or missing" % (len(rows), len(bad)))
sys.exit(1 if bad else 0)
' || failed+=("table")
echo "whole outputs: $log"
[ "${#failed[@]}" -eq 0 ] || { echo "failed: ${failed[*]}"; exit 1; }

#!/usr/bin/env bash
# Runs the ratio harness's probe in one mode and checks its verdict: "ok" must exit 0 with an ok
# line; any other verdict must exit non-zero and print that verdict on a RATIO line.
# Usage: check_probe.sh PROBE MODE VERDICT
set -uo pipefail
out=$("$1" "$2" --benchmark_min_time=0.005 --benchmark_repetitions=3 2>&1)
rc=$?
echo "$out" | grep '^RATIO '
echo "$out" | grep -q "^RATIO .* $3 " || { echo "no RATIO line with $3"; exit 1; }
if [ "$3" = ok ]; then
  [ "$rc" -eq 0 ] || { echo "exit $rc for a pair within its limit"; exit 1; }
else
  [ "$rc" -ne 0 ] || { echo "exit 0 for a pair that is $3"; exit 1; }
fi

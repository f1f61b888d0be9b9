#!/usr/bin/env bash
# Runs one fuzz target for a while from its committed seeds, in a scratch corpus, and
# prints how many inputs it ran. A finding fails the run and is kept in FINDINGS.
#
#   run_fuzzer.sh TARGET SEEDS SECONDS FINDINGS [libFuzzer options...]
set -euo pipefail
target=$1 seeds=$2 seconds=$3 findings=$4
shift 4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/corpus" "$findings"
name=$(basename "$target")

status=0
"$target" -max_total_time="$seconds" -print_final_stats=1 -close_fd_mask=3 \
  -artifact_prefix="$findings/$name-" "$@" "$work/corpus" "$seeds" >"$work/log" 2>&1 || status=$?

if [[ $status -ne 0 ]]; then
  tail -n 60 "$work/log"
  echo "$name: a finding, kept in $findings" >&2
  exit 1
fi
runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/log")
rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$work/log")
slowest=$(sed -n 's/^stat::slowest_unit_time_sec: *//p' "$work/log")
echo "$name: $runs inputs in $seconds s ($rate a second, slowest $slowest s), no finding"

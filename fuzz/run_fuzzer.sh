#!/usr/bin/env bash
# Runs one fuzz target for a while from its committed seeds, in a scratch corpus, and
# prints how many inputs it ran, its coverage from the seeds and at the end, and the corpus
# it ended with. A finding fails the run and is kept in FINDINGS.
#
#   run_fuzzer.sh TARGET SEEDS SECONDS FINDINGS [libFuzzer options...]
#
# For long runs: FUZZ_WORKERS=N runs N fuzzing processes side by side on one corpus, and
# FUZZ_CORPUS=DIR grows the corpus in DIR, which keeps it (and starts from what it holds).
# The options of each target are in fuzz/CMakeLists.txt, as in
#
#   FUZZ_WORKERS=4 fuzz/run_fuzzer.sh build-fuzz/fuzz/state_contents_fuzz \
#     fuzz/corpus/state_contents 600 build-fuzz/findings -max_len=200000 -timeout=30
set -euo pipefail
target=$(realpath "$1") seeds=$(realpath "$2") seconds=$3
mkdir -p "$4"
findings=$(realpath "$4")
shift 4
workers=${FUZZ_WORKERS:-1}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
corpus=$work/corpus
if [[ -n ${FUZZ_CORPUS:-} ]]; then
  mkdir -p "$FUZZ_CORPUS"
  corpus=$(realpath "$FUZZ_CORPUS")
fi
mkdir -p "$corpus"
name=$(basename "$target")

# Side by side, libFuzzer writes each process's log to fuzz-N.log in the working folder.
parallel=()
if [[ $workers -gt 1 ]]; then parallel=(-jobs="$workers" -workers="$workers"); fi
status=0
(cd "$work" && "$target" -max_total_time="$seconds" -print_final_stats=1 -close_fd_mask=3 \
  -artifact_prefix="$findings/$name-" "${parallel[@]}" "$@" "$corpus" "$seeds" >log 2>&1) ||
  status=$?
logs=("$work/log")
if [[ $workers -gt 1 ]]; then logs=("$work"/fuzz-*.log); fi

if [[ $status -ne 0 ]] || grep -q "^SUMMARY: " "${logs[@]}"; then
  for log in "${logs[@]}"; do tail -n 60 "$log"; done
  echo "$name: a finding, kept in $findings" >&2
  exit 1
fi

# The sums over the processes, and the coverage that the seeds and the corpus at the end
# reach, read without fuzzing.
stat() { sed -n "s/^stat::$1: *//p" "${logs[@]}"; }
runs=$(stat number_of_executed_units | awk '{ n += $1 } END { print n }')
rate=$(stat average_exec_per_sec | awk '{ n += $1 } END { print n }')
slowest=$(stat slowest_unit_time_sec | sort -n | tail -n 1)
coverage() { sed -n 's/.*INITED cov: \([0-9]*\) ft: \([0-9]*\) corp: \([0-9]*\).*/cov \1 ft \2 corp \3/p' | head -n 1; }
start=$(coverage <"${logs[0]}")
end=$("$target" -runs=0 "$@" "$corpus" "$seeds" 2>&1 | coverage)
echo "$name: $runs inputs in $seconds s ($rate a second, slowest $slowest s), no finding;" \
  "from the seeds $start, at the end $end"

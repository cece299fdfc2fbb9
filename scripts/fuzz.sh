#!/usr/bin/env bash
# Builds the libFuzzer targets (fuzz preset, clang) and runs each for SECONDS (default 60).
# Any crash, sanitizer report, leak, time-out or broken property fails the script; the input
# that caused it is kept in build/fuzz/findings/ and the target's log is printed.
#
#   bash scripts/fuzz.sh [SECONDS]
#
# FUZZ_JOBS=N runs N targets side by side (default 1). The corpus each target grows stays in
# build/fuzz/corpus/TARGET, so later runs start where earlier ones stopped.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
jobs=${FUZZ_JOBS:-1}
build=build/fuzz

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j2

# Seeds, copied at every run: the golden programs, the shared corpus of real programs where
# it is checked out, and the hand-written seeds under fuzz/seeds. Programs are cut to their
# first 16 KB: the fuzzers look at many short inputs rather than a few long ones.
programs=$build/seeds/programs
rm -rf "$programs"
mkdir -p "$programs" "$build/findings" "$build/logs"
for file in tests/data/run/*/input.nc ../shared/corpus/*; do
  [ -f "$file" ] || continue
  case "$file" in *.md) continue ;; esac
  name=$(basename "$(dirname "$file")")-$(basename "$file")
  head -c 16384 "$file" >"$programs/$name"
done

# target, maximum input length, seed folders
declare -A max_len=([fuzz_add_block]=16384 [fuzz_comment]=512 [fuzz_numbers]=256 [fuzz_run]=16384)
declare -A seeds=(
  [fuzz_add_block]="$programs fuzz/seeds/add_block"
  [fuzz_comment]="fuzz/seeds/comment"
  [fuzz_numbers]="fuzz/seeds/numbers"
  [fuzz_run]="$programs"
)
declare -A dictionary=([fuzz_add_block]=fuzz/nc.dict [fuzz_comment]=fuzz/nc.dict [fuzz_run]=fuzz/nc.dict)
targets=(fuzz_add_block fuzz_comment fuzz_numbers fuzz_run)

run_target() {
  local target=$1
  local corpus=$build/corpus/$target
  local options=(-max_total_time="$seconds" -max_len="${max_len[$target]}" -timeout=30 -rss_limit_mb=2560
                 -print_final_stats=1 -artifact_prefix="$build/findings/$target-")
  [ -n "${dictionary[$target]:-}" ] && options+=(-dict="${dictionary[$target]}")
  mkdir -p "$corpus"
  # shellcheck disable=SC2086 # the seed folders are a list
  "$build/fuzz/$target" "${options[@]}" "$corpus" ${seeds[$target]} >"$build/logs/$target.log" 2>&1
}

report() {
  local target=$1 status=$2
  local runs
  runs=$(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$build/logs/$target.log" | grep -o '[0-9]*$' || echo '?')
  if [ "$status" -eq 0 ]; then
    echo "fuzz: $target: $runs inputs in ${seconds} s, nothing found"
  else
    echo "fuzz: $target FAILED (status $status); log: $build/logs/$target.log" >&2
    tail -n 60 "$build/logs/$target.log" >&2
  fi
}

failed=0
declare -A pids=()
# Waits for one target to end and reports it.
wait_one() {
  local ended status=0 target
  wait -n -p ended || status=$?
  for target in "${!pids[@]}"; do
    [ "${pids[$target]}" = "$ended" ] || continue
    report "$target" "$status"
    [ "$status" -eq 0 ] || failed=1
    unset "pids[$target]"
  done
}
for target in "${targets[@]}"; do
  while [ "${#pids[@]}" -ge "$jobs" ]; do wait_one; done
  run_target "$target" &
  pids[$target]=$!
done
while [ "${#pids[@]}" -gt 0 ]; do wait_one; done
exit "$failed"

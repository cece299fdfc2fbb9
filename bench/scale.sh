#!/usr/bin/env bash
# Scale benchmark: pelorin-convert on generated CAM programs (pelorin_write_cam) of up to
# millions of lines, side by side with a plain copy of the same file and with a minimal awk
# converter, ../shared/tools/abs2inc.awk beside the project (skipped when absent).
#
#   bench/scale.sh [--build-dir DIR] [--no-build] [LINES...]   (default 100000 1000000 5000000)
#
# PELORIN_BUILD_DIR and PELORIN_NO_BUILD=1 do the same as the options (DIR is relative to the
# project root). Unless told not to, the script first builds the two programs: in build/release
# through the release preset, elsewhere in the given build folder. Prints a table and the goals
# with PASS or FAIL; a missed goal is a result, not an error (exit status 0); a command that
# fails stops the script with a non-zero status. pelorin-convert runs PELORIN_RUNS times a size
# (default 3) and its best time counts, as cp's does over five runs.
set -euo pipefail
shopt -s inherit_errexit

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${PELORIN_BUILD_DIR:-build/release}
no_build=${PELORIN_NO_BUILD:-0}
sizes=()
while (($#)); do
  case $1 in
    --build-dir) build=${2:?--build-dir needs a folder}; shift 2 ;;
    --no-build) no_build=1; shift ;;
    -h|--help) sed -n '2,13p' "${BASH_SOURCE[0]}" | cut -c3-; exit 0 ;;
    *[!0-9]*|'') echo "scale.sh: not a line count: $1" >&2; exit 2 ;;
    *) sizes+=("$1"); shift ;;
  esac
done
((${#sizes[@]})) || sizes=(100000 1000000 5000000)
cd "$root"
[[ $build = /* ]] || build=$root/$build

targets=(--target pelorin_write_cam pelorin-convert)
if [[ $no_build != 1 ]]; then
  if [[ $build = "$root/build/release" ]]; then
    [[ -f $build/CMakeCache.txt ]] || cmake --preset release
    cmake --build --preset release -j2 "${targets[@]}"
  else
    cmake --build "$build" -j2 "${targets[@]}"
  fi
fi
write_cam=$build/bench/pelorin_write_cam
convert=$build/cli/pelorin-convert
for program in "$write_cam" "$convert"; do
  [[ -x $program ]] || { echo "scale.sh: $program is missing (build with benchmarks on)" >&2; exit 1; }
done

awk_script=$root/../shared/tools/abs2inc.awk
awk_bin=$(command -v mawk || command -v awk)
if [[ ! -f $awk_script ]]; then
  echo "scale.sh: ../shared/tools/abs2inc.awk not found; the awk column is left empty"
  awk_script=
fi

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# Microseconds of wall time, from bash's own clock (no process started to read it).
now_us() { local t=${EPOCHREALTIME//[.,]/}; echo $((10#$t)); }

# best_of RUNS OUT COMMAND...: fewest seconds over RUNS runs; OUT is removed before each run.
best_of() {
  local runs=$1 out=$2 best=0 start elapsed status
  shift 2
  for ((run = 0; run < runs; run++)); do
    rm -f "$out"
    start=$(now_us)
    "$@" >&2 || { status=$?; echo "scale.sh: status $status from: $*" >&2; exit "$status"; }
    elapsed=$(($(now_us) - start))
    if ((best == 0 || elapsed < best)); then best=$elapsed; fi
  done
  printf '%d.%06d\n' $((best / 1000000)) $((best % 1000000))
}

declare -A bytes cp_s awk_s pel_s rss_kb
for lines in "${sizes[@]}"; do
  program=$tmp/cam-$lines.nc
  "$write_cam" "$lines" "$program"
  bytes[$lines]=$(stat -c %s "$program")
  cp_s[$lines]=$(best_of 5 "$tmp/copy.nc" cp "$program" "$tmp/copy.nc")
  awk_s[$lines]=-
  if [[ -n $awk_script ]]; then
    # shellcheck disable=SC2016  # the inner shell expands its own arguments
    awk_s[$lines]=$(best_of 1 "$tmp/awk.nc" sh -c '"$0" -f "$1" "$2" > "$3"' \
                    "$awk_bin" "$awk_script" "$program" "$tmp/awk.nc")
  fi
  pel_s[$lines]=$(best_of "${PELORIN_RUNS:-3}" "$tmp/pelorin.nc" /usr/bin/time -v -o "$tmp/time.txt" \
                  "$convert" --quiet "$program" -o "$tmp/pelorin.nc")
  rss_kb[$lines]=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$tmp/time.txt")
  rm -f "$program" "$tmp"/*.nc
done

# One row per size: lines bytes cp awk pelorin rss_kb, for the table and the goals.
rows=$(for lines in "${sizes[@]}"; do
  echo "$lines ${bytes[$lines]} ${cp_s[$lines]} ${awk_s[$lines]} ${pel_s[$lines]} ${rss_kb[$lines]}"
done)

echo
echo "pelorin-convert on generated CAM programs ($(basename "$awk_bin") for the awk column)"
awk '
  BEGIN { printf "%9s %11s %8s %8s %9s %11s %12s %9s %10s\n", "lines", "bytes", "cp s", "awk s",
          "pelorin s", "pelorin/cp", "pelorin/awk", "peak MB", "B/block" }
  { awk_s = $4 == "-" ? "-" : sprintf("%.3f", $4); awk_ratio = $4 == "-" ? "-" : sprintf("%.2f", $5 / $4)
    printf "%9d %11d %8.4f %8s %9.3f %11.1f %12s %9.1f %10.1f\n", $1, $2, $3, awk_s, $5, $5 / $3,
           awk_ratio, $6 / 1024, $6 * 1024 / $1 }' <<<"$rows"

echo
echo "goals"
awk '
  function goal(label, ok, detail) { printf "  %-48s %s  %s\n", label, ok ? "PASS" : "FAIL", detail }
  function absent(label, why) { printf "  %-48s not measured (%s)\n", label, why }
  { lines[$1] = 1; cp[$1] = $3; ak[$1] = $4; pel[$1] = $5; rss_kb[$1] = $6; order[NR] = $1 }
  END {
    m = 1000000
    if (m in lines) {
      goal("1M lines: pelorin <= 15 x cp", pel[m] <= 15 * cp[m], sprintf("%.1f x", pel[m] / cp[m]))
      if (ak[m] == "-") absent("1M lines: pelorin faster than awk", "no awk converter")
      else goal("1M lines: pelorin faster than awk", pel[m] < ak[m], sprintf("%.3f s against %.3f s", pel[m], ak[m]))
    } else absent("1M lines: pelorin against cp and awk", "no 1000000-line run")
    if ((10 * m) in lines)
      goal("10M lines: peak RSS < 64 MB", rss_kb[10 * m] < 64 * 1024, sprintf("%.1f MB", rss_kb[10 * m] / 1024))
    else absent("10M lines: peak RSS < 64 MB", "no 10000000-line run")
    for (i = 1; i <= NR; i++) {
      per_block = rss_kb[order[i]] * 1024 / order[i]
      goal(sprintf("%d lines: peak RSS <= 250 bytes per block", order[i]), per_block <= 250, sprintf("%.1f", per_block))
    }
    if ((m in lines) && (5 * m in lines)) {
      r1 = pel[m] / cp[m]; r5 = pel[5 * m] / cp[5 * m]
      goal("linear: pelorin/cp at 5M <= 1.3 x at 1M", r5 <= 1.3 * r1, sprintf("%.1f against %.1f", r5, r1))
      # cp itself is far from linear at these sizes (its start-up is most of its time at 1M),
      # so the time per line of pelorin-convert is shown beside it.
      t1 = pel[m] / m * 1e6; t5 = pel[5 * m] / (5 * m) * 1e6
      goal("linear: pelorin s per 1M lines at 5M <= 1.3 x at 1M", t5 <= 1.3 * t1, sprintf("%.3f against %.3f", t5, t1))
    } else absent("linear: pelorin/cp at 5M <= 1.3 x at 1M", "needs the 1M and 5M runs")
  }' <<<"$rows"

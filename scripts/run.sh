#!/usr/bin/env bash
# Installs what is missing, builds pelorin-convert and converts the given NC programs (or
# folders holding NcFile.NC); without arguments, the sample programs in examples/.
# Each result is saved beside its source as TITLE-G91.EXT, and its path is printed.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/setup-debian.sh"
cmake --preset release -S "$root" >/dev/null
cmake --build --preset release --target pelorin-convert -j"$(nproc)" >/dev/null
if [ $# -eq 0 ]; then
  samples=()
  for f in "$root"/examples/*.nc; do
    case "$f" in *-G91.nc) ;; *) samples+=("$f") ;; esac
  done
  set -- "${samples[@]}"
fi
exec "$root/build/release/cli/pelorin-convert" "$@"

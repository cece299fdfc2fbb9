#!/usr/bin/env bash
# Builds the Debian package of Pelorin, pelorin_VERSION_ARCH.deb, and prints its path.
#
#   bash scripts/package.sh             installs what is missing, builds build/app and
#                                       packages it
#   bash scripts/package.sh BUILD_DIR   packages a build folder as it is (CI packages build/ci)
#
# Install it with: sudo apt install ./pelorin_VERSION_ARCH.deb
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

if [ $# -eq 0 ]; then
  bash "$root/scripts/setup-debian.sh" --package >&2
  cmake --preset app -S "$root" >/dev/null
  cmake --build "$root/build/app" -j"$(nproc)" >&2
  build="$root/build/app"
else
  build="$(cd "$1" && pwd)"
fi

# cpack says where it wrote the package: "CPack: - package: PATH generated."
log=$(cd "$build" && cpack -G DEB 2>&1) || { echo "$log" >&2; exit 1; }
deb=$(sed -n 's/^CPack: - package: \(.*\) generated\.$/\1/p' <<<"$log")
[ -f "$deb" ] || { echo "$log" >&2; echo "package.sh: cpack named no package" >&2; exit 1; }
echo "$deb"

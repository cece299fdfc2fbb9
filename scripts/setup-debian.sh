#!/usr/bin/env bash
# Installs what building and testing Pelorin needs on Debian 12, and only what is missing.
set -euo pipefail

# clang and its runtime libraries build the fuzz targets (libFuzzer and the sanitizers).
packages=(cmake g++ make libgtest-dev libgmock-dev libbenchmark-dev locales clang clang-14 libclang-rt-14-dev)
# The window: Qt 6 Widgets and Test (qt6-base-dev; libgl-dev for the Qt6Gui CMake package),
# and a font with Japanese glyphs for its texts.
packages+=(qt6-base-dev qt6-base-dev-tools libgl-dev fonts-noto-cjk)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  as_root apt-get update -qq
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
fi

# One test reads and writes numbers under a comma-decimal locale.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  echo "Generating the de_DE.UTF-8 locale"
  as_root sed -i 's/^# *\(de_DE\.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  grep -q '^de_DE.UTF-8 UTF-8' /etc/locale.gen || echo 'de_DE.UTF-8 UTF-8' | as_root tee -a /etc/locale.gen >/dev/null
  as_root locale-gen >/dev/null
fi

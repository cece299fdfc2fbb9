#!/usr/bin/env bash
# Installs what is missing, then configures, builds and runs every test (the CI build:
# optimised, warnings are errors, benchmarks compiled).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup-debian.sh
cmake --workflow --preset ci

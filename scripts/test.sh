#!/usr/bin/env bash
# Installs what is missing, then configures, builds and runs every test (the CI build:
# optimised, warnings are errors, benchmarks compiled), runs them all again under the address
# and undefined-behaviour sanitizers, and gives each fuzz target a minute.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup-debian.sh
cmake --workflow --preset ci
cmake --workflow --preset asan
bash scripts/fuzz.sh 60

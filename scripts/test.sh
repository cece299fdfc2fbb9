#!/usr/bin/env bash
# The test command: installs what is missing (what the main command needs, and the tests',
# the package's and the fuzzers'), then configures, builds and runs every test (the CI build:
# optimised, warnings are errors, benchmarks compiled), makes the Debian package of that build
# and checks it, runs every test again under the address and undefined-behaviour sanitizers,
# and gives each fuzz target a minute.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup-debian.sh --test
cmake --workflow --preset ci
bash scripts/check-package.sh build/ci
cmake --workflow --preset asan
bash scripts/fuzz.sh 60

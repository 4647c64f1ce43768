#!/usr/bin/env bash
# Installs what is missing, builds a Debug tree under AddressSanitizer and UBSan, runs every test.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/deps.sh
cmake -S . -B build/test -DCMAKE_BUILD_TYPE=Debug -DCATV5_SANITIZE=ON -DCATV5_BUILD_BENCH=ON
cmake --build build/test -j "$(nproc)"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
cd build/test
# Each finished test is printed as it ends; the long entries carry a high COST
# and start first, so no stretch passes without output.
ctest --output-on-failure -j "$(nproc)" --timeout 2400

#!/usr/bin/env bash
# Installs what is missing, builds a Release tree and writes a sample with the demo host.
set -euo pipefail
cd "$(dirname "$0")"
# clang builds the reader fuzzer (see README).
./scripts/deps.sh clang
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DCATV5_BUILD_TESTS=OFF
cmake --build build/release -j "$(nproc)"
mkdir -p build/sample
./build/release/tools/v5demo part build/sample
./build/release/tools/v5demo product --release 18 build/sample/demo.CATProduct
./build/release/tools/v5demo cube --release 10 build/sample/cube.CATPart

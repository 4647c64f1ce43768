#!/usr/bin/env bash
# Installs what is missing, builds a Release tree and writes a sample with the demo host.
#   ./setup.sh          the build's packages only
#   ./setup.sh --fuzz   also clang, which only the fuzz targets need
set -euo pipefail
cd "$(dirname "$0")"
extra=()
case "${1:-}" in
  "") ;;
  --fuzz) extra=(clang) ;;
  *) echo "usage: ./setup.sh [--fuzz]" >&2; exit 2 ;;
esac
./scripts/deps.sh "${extra[@]}"
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DCATV5_BUILD_TESTS=OFF
cmake --build build/release -j "$(nproc)"
mkdir -p build/sample
./build/release/tools/v5demo part build/sample
./build/release/tools/v5demo product --release 18 build/sample/demo.CATProduct
./build/release/tools/v5demo cube --release 10 build/sample/cube.CATPart

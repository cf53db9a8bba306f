#!/usr/bin/env bash
# Builds the release benchmark build and runs the loader benchmark in a scratch
# directory: bench/files/loader_bench.sh [runs]
set -euo pipefail
cd "$(dirname "$0")/../.."
WANT_CONVERTERS=1 scripts/deps.sh
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DPROGRAMMER_TESTS=OFF -DPROGRAMMER_BENCH=ON >/dev/null
cmake --build build-bench --target loader_bench
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
(cd "$scratch" && "$OLDPWD/build-bench/bench-bin/loader_bench" "$@")

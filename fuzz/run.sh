#!/usr/bin/env bash
# Builds the loader fuzz targets with clang (libFuzzer, AddressSanitizer,
# UndefinedBehaviorSanitizer) into build-fuzz/ and runs each in turn.
#   fuzz/run.sh                 each target for FUZZ_RUNS executions (default 1000000)
#   FUZZ_RUNS=10000000 fuzz/run.sh intel_hex
# New inputs go to build-fuzz/corpus/<target>; the seeds in fuzz/corpus stay as they are.
set -euo pipefail
cd "$(dirname "$0")/.."
WANT_FUZZ=1 scripts/deps.sh
runs="${FUZZ_RUNS:-1000000}"
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(intel_hex motorola_s)
mkdir -p build-fuzz
flags=(-std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined -Isrc)
common=(src/files/hex_loaders.cpp src/files/binary_loader.cpp src/files/line_reader.cpp src/buffer/buffer.cpp
        src/shell/app_state.cpp)
for t in "${targets[@]}"; do
  clang++ "${flags[@]}" "fuzz/${t}_fuzz.cpp" "${common[@]}" -o "build-fuzz/${t}_fuzz"
  mkdir -p "build-fuzz/corpus/$t"
  echo "== $t: $runs runs"
  "build-fuzz/${t}_fuzz" -runs="$runs" -max_len=4096 -print_final_stats=1 \
    "build-fuzz/corpus/$t" "fuzz/corpus/$t"
done

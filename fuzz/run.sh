#!/usr/bin/env bash
# Builds every fuzz target with clang (libFuzzer, AddressSanitizer,
# UndefinedBehaviorSanitizer) into build-fuzz/ and runs each in turn.
#   fuzz/run.sh                       every target for FUZZ_RUNS executions (default 1000000)
#   FUZZ_RUNS=10000000 fuzz/run.sh intel_hex editor_command
# Targets: intel_hex, motorola_s, editor_command. New inputs go to
# build-fuzz/corpus/<target>; the seeds in fuzz/corpus stay as they are.
set -euo pipefail
cd "$(dirname "$0")/.."
WANT_FUZZ=1 scripts/deps.sh
runs="${FUZZ_RUNS:-1000000}"
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(intel_hex motorola_s editor_command)
cmake -S . -B build-fuzz -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPROGRAMMER_FUZZ=ON -DPROGRAMMER_TESTS=OFF >/dev/null
cmake --build build-fuzz --target "${targets[@]/#/fuzz_}"
for t in "${targets[@]}"; do
  # The editor's command lines are short; its dictionary holds the command words.
  options=(-runs="$runs" -print_final_stats=1)
  if [ -f "fuzz/$t.dict" ]; then options+=(-dict="fuzz/$t.dict" -max_len=160); else options+=(-max_len=4096); fi
  mkdir -p "build-fuzz/corpus/$t"
  echo "== $t: $runs runs"
  "build-fuzz/bin/fuzz_$t" "${options[@]}" "build-fuzz/corpus/$t" "fuzz/corpus/$t"
done

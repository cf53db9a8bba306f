#!/usr/bin/env bash
# Builds the editor command-line fuzz target with clang and runs it:
#   fuzz/editor_command.sh [runs]   (default 10000000)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-10000000}
command -v clang++ >/dev/null || { echo "clang++ is needed (apt-get install clang)" >&2; exit 1; }
cmake -S . -B build-fuzz -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPROGRAMMER_FUZZ=ON -DPROGRAMMER_TESTS=OFF >/dev/null
cmake --build build-fuzz --target fuzz_editor_command
mkdir -p build-fuzz/corpus-editor_command
build-fuzz/bin/fuzz_editor_command -runs="$runs" -max_len=160 -print_final_stats=1 \
  -dict=fuzz/editor_command.dict build-fuzz/corpus-editor_command fuzz/corpus/editor_command

#!/usr/bin/env bash
# Times split4 and merge4 on a 64 MiB image against cp of the same file, the
# floor for a program that reads the image once and writes it once. All three
# run in one session, interleaved, and the medians are compared.
#
#   bench/utilities/split_merge.sh [build-dir] [runs]
#
# The build directory (default build-util-rel) gets a release build of the two
# programs.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="$(realpath -m "${1:-$root/build-util-rel}")"
runs="${2:-9}"

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPROGRAMMER_TESTS=OFF >/dev/null
cmake --build "$build" --target split4 merge4 >/dev/null

work="$(mktemp -d "${TMPDIR:-/tmp}/split_merge.XXXXXX")"
trap 'rm -rf "$work"' EXIT
cd "$work"
head -c $((64 * 1024 * 1024)) /dev/urandom > image.bin

# Milliseconds taken by the command, its output thrown away.
elapsed_ms() {
  local start end
  start=$EPOCHREALTIME
  "$@" >/dev/null
  end=$EPOCHREALTIME
  echo "$start $end" | awk '{ printf "%.1f\n", ($2 - $1) * 1000 }'
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

: > cp.ms; : > split4.ms; : > merge4.ms
for ((i = 0; i < runs; i++)); do
  rm -f copy.bin image.1st image.2nd image.3rd image.4th merged.bin
  elapsed_ms cp image.bin copy.bin >> cp.ms
  elapsed_ms "$build/bin/split4" image.bin image.1st image.2nd image.3rd image.4th >> split4.ms
  elapsed_ms "$build/bin/merge4" merged.bin image.1st image.2nd image.3rd image.4th >> merge4.ms
done
cmp -s image.bin merged.bin || { echo "merge4 did not give the image back" >&2; exit 1; }

cp_ms=$(median < cp.ms)
for tool in cp split4 merge4; do
  m=$(median < "$tool.ms")
  printf '%-7s median %8.1f ms  (%s runs: %s)  ratio to cp %.2f\n' \
    "$tool" "$m" "$runs" "$(sort -n "$tool.ms" | tr '\n' ' ')" "$(awk -v a="$m" -v b="$cp_ms" 'BEGIN { print a / b }')"
done

#!/usr/bin/env bash
# The command-line mode as whole processes, in a release build:
#   bench/cli/cli_bench.sh [runs] [read|convert]   (both when no part is named)
# 1. programmer read of a 64 KB 27512 on the simulated card against the nominal
#    floor of the read (the settling wait and one 50 us wait per byte), the same
#    floor operations_bench measures the Read dialog's engine against;
# 2. programmer convert of a 1 MiB Intel HEX and S37 image to binary against
#    objcopy and srec_cat doing the same, elapsed medians and ratios.
set -euo pipefail
runs=${1:-7}
part=${2:-all}
cd "$(dirname "$0")/../.."
WANT_CONVERTERS=1 scripts/deps.sh
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DPROGRAMMER_TESTS=OFF -DPROGRAMMER_BENCH=ON >/dev/null
cmake --build build-bench --target programmer >/dev/null
programmer="$PWD/build-bench/bin/programmer"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch"

# The median elapsed time in seconds of a command run $runs times. The clock is
# bash's own: a $(date) after the command would add date's start-up, some
# milliseconds, to every run and bring each ratio closer to 1.
median() {
  local times=()
  for _ in $(seq "$runs"); do
    local start end
    start=${EPOCHREALTIME/./}
    "$@" >/dev/null 2>&1 || { echo "failed: $*" >&2; exit 1; }
    end=${EPOCHREALTIME/./}
    times+=("$(( (end - start) * 1000 ))")
  done
  printf '%s\n' "${times[@]}" | sort -n | awk '{ a[NR] = $1 } END { printf "%.4f", a[int((NR + 1) / 2)] / 1e9 }'
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a / b }'; }

echo "runs: $runs (medians of whole processes)"
echo
if [ "$part" != convert ]; then
head -c 65536 /dev/urandom > img512.bin
"$programmer" program -d 27512 --maker general --chip chip.dat -q img512.bin
# The nominal lengths are tick-based as the calibrated delays are: the 1 ms wait is
# a fiftieth of a timer tick (65536 / 1193182 s), the 50 us wait a thousandth; the
# read waits 200 of the first to let the socket settle and one of the second a byte.
floor=$(awk 'BEGIN { tick = 65536 / 1193182; printf "%.4f", 200 * tick / 50 + 65536 * tick / 1000 }')
read_s=$(median "$programmer" read -d 27512 --maker general --chip chip.dat -q -o back.bin)
cmp -s back.bin img512.bin || { echo "read back differs" >&2; exit 1; }
printf '%-44s %9s s   floor %s s   ratio %s\n' "programmer read 27512 (64 KB)" "$read_s" "$floor" "$(ratio "$read_s" "$floor")"
echo
fi
[ "$part" = read ] && exit 0

head -c 1048576 /dev/urandom > img.bin
srec_cat img.bin -Binary -o img.hex -Intel
srec_cat img.bin -Binary -o img.s37 -Motorola -Address_Length=4
for input in img.hex img.s37; do
  case $input in
    *.hex) bfd=ihex; srec=-Intel ;;
    *.s37) bfd=srec; srec=-Motorola ;;
  esac
  ours=$(median "$programmer" convert "$input" out.bin)
  cmp -s out.bin img.bin || { echo "convert of $input differs" >&2; exit 1; }
  objcopy_s=$(median objcopy -I "$bfd" -O binary "$input" out.bin)
  srec_s=$(median srec_cat "$input" "$srec" -o out.bin -Binary)
  printf '%-44s %9s s\n' "programmer convert $input -> bin" "$ours"
  printf '%-44s %9s s   objcopy/programmer %s\n' "objcopy $input -> bin" "$objcopy_s" "$(ratio "$objcopy_s" "$ours")"
  printf '%-44s %9s s   srec_cat/programmer %s\n' "srec_cat $input -> bin" "$srec_s" "$(ratio "$srec_s" "$ours")"
done

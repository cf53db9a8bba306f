// Programming a 64 KB 27C512 image with Quick pulse on the simulated card in real
// time, against the physical floor: the sum of the nominal waits its loop
// contains (the supply's settling wait and one 100 us pulse per byte, every byte
// taking one pulse: the data sheets' 100 us, delay_ns, since the table's 109.9 us
// wait is past their 95-105 us). Beside it, the same waits run alone.
//   program_bench [runs]              that
//   program_bench 2716 [bytes] [runs] a 2716 (25 V) program pass over its first
//                                     bytes (default 256): elapsed and CPU time
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "card/card.h"
#include "card/delays.h"
#include "catalogue/catalogue.h"
#include "operations/operations.h"
#include "buffer/buffer.h"
#include "buffer/work_range.h"
#include "card/card.h"
#include "console/keyboard.h"
#include "operations/op_state.h"
#include "sim/sim_card.h"
#include "support/machine_gaps.h"
#include "support/real_clock_platform.h"

namespace {

real_clock_platform clock_platform;

constexpr int general = 0, row_27512 = 11;
constexpr int delay_1ms_index = 3;
constexpr std::uint64_t quick_pulse_ns = 100000;
constexpr std::uint32_t size = 0x10000;

double floor_ns() {
    return 200.0 * static_cast<double>(delay_nominal_ns(delay_1ms_index)) +
           static_cast<double>(size) * static_cast<double>(quick_pulse_ns);
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double time_ns(void (*run)()) {
    const std::uint64_t t0 = clock_platform.clock_ns();
    run();
    return static_cast<double>(clock_platform.clock_ns() - t0);
}

void waits_alone() {
    wait_units(200);
    for (std::uint32_t i = 0; i < size; ++i) delay_ns(quick_pulse_ns);
}

void program_run() {
    op_state.op_ok = 1;
    kbd_state.op_key_state = 0;
    program_device(0);
}

void select_row(int row_index, std::uint32_t bytes) {
    card_device_changed(select_device(general, row_index));
    socket_configure();
    vpp_select();
    work_range.buf_start = 0;
    work_range.buf_end = bytes - 1;
    work_range.prom_start = 0;
}

double cpu_ns() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return (static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e6 +
            static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec)) * 1e3;
}

// The 2716's pass: one 50 ms pulse a byte, the longest there is. What the
// process's CPU did meanwhile, against the elapsed time.
int bench_2716(sim::sim_card& card, const std::vector<std::uint8_t>& buffer, std::uint32_t bytes, int runs) {
    constexpr int row_2716 = 0;
    select_row(row_2716, bytes);
    std::vector<double> elapsed, cpu, ratio;
    for (int i = 0; i < runs; ++i) {
        auto& cells = card.socket_chip()->bytes();
        std::fill(cells.begin(), cells.end(), 0xFF);
        const double c0 = cpu_ns();
        elapsed.push_back(time_ns(program_run));
        cpu.push_back(cpu_ns() - c0);
        ratio.push_back(cpu.back() / elapsed.back());
        if (op_state.op_ok != 1 || !std::equal(cells.begin(), cells.begin() + bytes, buffer.begin())) {
            std::printf("the program pass failed\n");
            return 1;
        }
    }
    // The settling waits, then one pulse of exactly 50 ms a byte (a delay_ns wait,
    // not fifty of the table's 1.099 ms delay_1ms).
    const double floor = 200.0 * static_cast<double>(delay_nominal_ns(delay_1ms_index)) + bytes * 50.0e6;
    std::printf("2716 (25 V) program pass over %u bytes, median of %d runs\n", bytes, runs);
    std::printf("%12s %12s %12s %8s %8s\n", "floor", "elapsed", "cpu", "el/flr", "cpu/el");
    std::printf("%9.1f ms %9.1f ms %9.1f ms %8.4f %8.4f\n", floor / 1e6, median(elapsed) / 1e6, median(cpu) / 1e6,
                median(elapsed) / floor, median(ratio));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const bool pass_2716 = argc > 1 && std::strcmp(argv[1], "2716") == 0;
    platform::set_platform(&clock_platform);
    sim::sim_card_options options;
    options.record_writes = false;
    sim::sim_card card(options);
    card.set_clock([] { return clock_platform.clock_ns(); });
    clock_platform.backend = &card;

    std::vector<std::uint8_t> buffer(0x100000, 0);
    for (std::uint32_t a = 0; a < size; ++a) buffer[a] = static_cast<std::uint8_t>((a * 7 + (a >> 8)) % 255);
    buffer_state.buf_base = buffer.data();
    buffer_state.buf_capacity = static_cast<std::uint32_t>(buffer.size());
    delay_calibrate();
    card_init();
    if (pass_2716) {
        const std::uint32_t bytes = argc > 2 ? std::clamp<std::uint32_t>(std::atoi(argv[2]), 1, 0x800) : 256;
        return bench_2716(card, buffer, bytes, argc > 3 ? std::max(1, std::atoi(argv[3])) : 3);
    }
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;

    const device_rec& row = catalogue_row(general, row_27512);
    if (row.algorithm != algorithm_quick_pulse) {
        std::printf("the 27512 row is not Quick pulse\n");
        return 1;
    }
    select_row(row_27512, size);

    std::printf("calibration: %u polls per tick, delay unit %u; median of %d runs\n\n", delay_status().calib_polls,
                delay_status().delay_unit, runs);
    std::vector<double> times, alone;
    for (int i = 0; i < runs; ++i) {
        auto& cells = card.socket_chip()->bytes();
        std::fill(cells.begin(), cells.end(), 0xFF);
        times.push_back(time_ns(program_run));
        if (op_state.op_ok != 1 || !std::equal(cells.begin(), cells.end(), buffer.begin())) {
            std::printf("the program pass failed\n");
            return 1;
        }
        alone.push_back(time_ns(waits_alone));
    }
    const double floor = floor_ns(), med = median(times), med_alone = median(alone);
    std::printf("%-16s %12s %12s %12s %12s %8s %8s %8s\n", "pass", "floor", "min", "median", "waits alone",
                "run/flr", "wait/flr", "run/wait");
    std::printf("%-16s %9.1f ms %9.1f ms %9.1f ms %9.1f ms %8.4f %8.4f %8.4f\n", "27C512 program", floor / 1e6,
                *std::min_element(times.begin(), times.end()) / 1e6, med / 1e6, med_alone / 1e6, med / floor,
                med_alone / floor, med / med_alone);
    print_machine_gaps(3.0);
    return 0;
}

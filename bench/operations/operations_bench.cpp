// Read and Verify of a whole 64 KB chip on the simulated card in real time, against
// the physical floor: the sum of the nominal lengths of the delays the run
// contains (the supply's settling wait and one access wait per byte). The ratio
// shows what the program and the card model add on top of the waits the chip needs.
// Beside it, the same waits run alone: how long the calibrated delays themselves
// take on this machine now, so that what the delays overshoot and what the engine
// and the card model add can be told apart.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "buffer/buffer.h"
#include "card/card.h"
#include "card/delays.h"
#include "operations/op_context.h"
#include "operations/operations.h"
#include "buffer/work_range.h"
#include "card/card.h"
#include "operations/op_state.h"
#include "sim/sim_card.h"
#include "support/machine_gaps.h"
#include "support/real_clock_platform.h"

namespace {

real_clock_platform clock_platform;

struct device {
    const char* name;
    int dev_class, code;
    std::uint32_t size;
    // The access waits one byte contains, per engine.
    int read_waits_per_byte, verify_waits_per_byte;
};

// The 27512 reads every byte after delay_50us; the 27C513 reads with one wait in
// Read and none in Verify (its page register write is the access time).
constexpr device devices[] = {
    {"27512", 0, 12, 0x10000, 1, 1},
    {"27C513", 1, 1, 0x10000, 1, 0},
};

constexpr int delay_1ms_index = 3, delay_50us_index = 6;

double floor_ns(std::uint32_t bytes, int waits_per_byte) {
    return 200.0 * static_cast<double>(delay_nominal_ns(delay_1ms_index)) +
           static_cast<double>(bytes) * waits_per_byte * static_cast<double>(delay_nominal_ns(delay_50us_index));
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The delays of one run without the engine: the settling wait and the access waits.
std::uint32_t waits_alone_bytes = 0;
void waits_alone() {
    wait_units(200);
    for (std::uint32_t i = 0; i < waits_alone_bytes; ++i) delay_50us();
}

double time_ns(void (*run)()) {
    const std::uint64_t t0 = clock_platform.clock_ns();
    run();
    return static_cast<double>(clock_platform.clock_ns() - t0);
}

// The 27C513 read's port work of one byte without its wait, over a whole chip:
// the page register write, the data read and the counter step. What the card
// layer, the platform's port dispatch and the card model cost per byte.
void paged_port_work() {
    pin1_vpp_on();
    for (std::uint32_t a = 0; a < 0x10000; ++a) {
        page_select(static_cast<std::uint8_t>(a >> 14));
        buf_put(a, data_read());
        counter_step();
    }
    pin1_vpp_off();
}

void report_port_work(int runs) {
    op_report quiet;
    const op_context ctx = context_of_selection(quiet);
    op_prepare();
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) times.push_back(time_ns(paged_port_work));
    op_finish(ctx);
    const double per_byte = median(times) / 0x10000;
    const double min_per_byte = *std::min_element(times.begin(), times.end()) / 0x10000;
    std::printf("\n27C513 port work alone (page_select, data_read, counter_step) per byte: min %.1f ns,"
                " median %.1f ns, %.2f%% of its 50 us wait\n",
                min_per_byte, per_byte, 100.0 * per_byte / static_cast<double>(delay_nominal_ns(delay_50us_index)));
}

void verify_run() {
    op_state.op_ok = 1;
    verify_device(0);
}

void report(const char* what, const device& d, const std::vector<double>& runs, int waits_per_byte) {
    const double floor = floor_ns(d.size, waits_per_byte);
    waits_alone_bytes = d.size * static_cast<std::uint32_t>(waits_per_byte);
    std::vector<double> alone;
    for (std::size_t i = 0; i < runs.size(); ++i) alone.push_back(time_ns(waits_alone));
    const double med = median(runs), med_alone = median(alone);
    std::printf("%-7s %-7s %9.1f ms %9.1f ms %9.1f ms %9.1f ms %8.4f %8.4f %8.4f\n", what, d.name, floor / 1e6,
                *std::min_element(runs.begin(), runs.end()) / 1e6, med / 1e6, med_alone / 1e6, med / floor,
                med_alone / floor, med / med_alone);
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    // "port": only the 27C513 port work, for a quick look at the per-access path.
    const bool port_work_only = argc > 2 && std::string(argv[2]) == "port";
    platform::set_platform(&clock_platform);
    sim::sim_card_options options;
    options.record_writes = false;
    sim::sim_card card(options);
    clock_platform.backend = &card;

    std::vector<std::uint8_t> buffer(0x100000, 0);
    buffer_state.buf_base = buffer.data();
    buffer_state.buf_capacity = static_cast<std::uint32_t>(buffer.size());
    delay_calibrate();
    std::printf("calibration: %u polls per tick, delay unit %u; median of %d runs\n\n", delay_status().calib_polls,
                delay_status().delay_unit, runs);
    std::printf("%-7s %-7s %12s %12s %12s %12s %8s %8s %8s\n", "engine", "chip", "floor", "min", "median",
                "waits alone", "run/flr", "wait/flr", "run/wait");

    for (const device& d : devices) {
        card_init();
        card_device_changed({.dev_class = static_cast<std::int16_t>(d.dev_class),
                             .dev_code = static_cast<std::int16_t>(d.code - 1),
                             .size = d.size});
        socket_configure();
        auto& cells = card.socket_chip()->bytes();
        for (std::uint32_t a = 0; a < cells.size(); ++a) cells[a] = static_cast<std::uint8_t>(a * 7 + (a >> 8));
        work_range.buf_start = 0;
        work_range.buf_end = d.size - 1;
        work_range.prom_start = 0;

        if (port_work_only) {
            if (d.dev_class == 1) report_port_work(runs);
            continue;
        }
        std::vector<double> read_times, verify_times;
        for (int i = 0; i < runs; ++i) read_times.push_back(time_ns(read_device));
        for (std::uint32_t a = 0; a < d.size; ++a)
            if (buf_get(a) != cells[a]) {
                std::printf("%s: the read is wrong at %05X\n", d.name, a);
                return 1;
            }
        for (int i = 0; i < runs; ++i) {
            verify_times.push_back(time_ns(verify_run));
            if (op_state.op_ok != 1) {
                std::printf("%s: the verify failed\n", d.name);
                return 1;
            }
        }
        report("read", d, read_times, d.read_waits_per_byte);
        report("verify", d, verify_times, d.verify_waits_per_byte);
        if (d.dev_class == 1) report_port_work(runs);
    }
    print_machine_gaps(3.0);
    return 0;
}

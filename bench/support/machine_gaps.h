// How much of a stretch of time the machine took away from this thread: a loop
// that does nothing but read the monotonic clock, counting the gaps of more than
// 1 us between two reads (a read costs some 30 ns). On a virtual machine the host
// takes the CPU for a few to a hundred microseconds thousands of times a second;
// no code on the guest sees or avoids it, and every wait that such a gap spans
// ends late by the part past its nominal end. Printed beside a benchmark's ratio,
// it says how quiet the machine was.
#pragma once

#include <time.h>

#include <cstdint>
#include <cstdio>
#include <utility>
#include <vector>

struct machine_gaps {
    // Gaps of 1-5 us, 5-100 us and beyond: how many, and their total length.
    std::uint64_t count[3] = {};
    std::uint64_t ns[3] = {};
    std::uint64_t start_ns = 0, span_ns = 0;
    // Each gap's first and last clock reading, when asked for.
    std::vector<std::pair<std::uint64_t, std::uint64_t>> list;

    double fraction() const { return static_cast<double>(ns[0] + ns[1] + ns[2]) / static_cast<double>(span_ns); }
    double fraction(int size) const { return static_cast<double>(ns[size]) / static_cast<double>(span_ns); }
};

inline std::uint64_t machine_gaps_clock_ns() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<std::uint64_t>(ts.tv_sec) * 1000000000ull + static_cast<std::uint64_t>(ts.tv_nsec);
}

inline machine_gaps measure_machine_gaps(double seconds, bool keep_list = false) {
    machine_gaps g;
    if (keep_list) g.list.reserve(1 << 16);
    const std::uint64_t t0 = machine_gaps_clock_ns(), end = t0 + static_cast<std::uint64_t>(seconds * 1e9);
    g.start_ns = t0;
    std::uint64_t last = t0, now = t0;
    while (now < end) {
        now = machine_gaps_clock_ns();
        if (const std::uint64_t gap = now - last; gap > 1000) {
            const int size = gap <= 5000 ? 0 : gap <= 100000 ? 1 : 2;
            ++g.count[size];
            g.ns[size] += gap;
            if (keep_list) g.list.emplace_back(last, now);
        }
        last = now;
    }
    g.span_ns = now - t0;
    return g;
}

// The line a benchmark prints after its ratios: a ratio a little over 1 on a
// machine that takes about as much from this loop is the machine's.
inline void print_machine_gaps(double seconds) {
    const machine_gaps g = measure_machine_gaps(seconds);
    std::printf("\nthe machine: a loop that only reads the clock lost %.4f of %.0f s in gaps > 1 us"
                " (%lu of 1-5 us, %lu of 5-100 us, %lu longer)\n",
                g.fraction(), seconds, static_cast<unsigned long>(g.count[0]),
                static_cast<unsigned long>(g.count[1]), static_cast<unsigned long>(g.count[2]));
}

// The actual length of each calibrated delay against its nominal length on this
// machine: minimum and median over many runs, on a quiet machine, with the other
// core busy, and after a calibration that ran while every core was busy. Then
// whole runs of the short waits as a 64 KB Read or Program has them, each wait
// timed: where the mean's excess over nominal comes from (every wait a little, or
// a few waits a lot), beside the cost of one poll and the involuntary context
// switches of the run. `delay_bench runs` prints only that part.
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <numeric>
#include <thread>
#include <vector>

#include "platform/platform.h"

#include "card/delays.h"
#include "support/machine_gaps.h"
#include "support/real_clock_platform.h"

namespace {

real_clock_platform clock_platform;
void (*const delays[7])() = {delay_10ms, delay_5ms, delay_2ms, delay_1ms, delay_500us, delay_100us, delay_50us};
const char* const names[7] = {"delay_10ms", "delay_5ms", "delay_2ms", "delay_1ms",
                              "delay_500us", "delay_100us", "delay_50us"};

// Busy threads for the duration of a scope.
class load {
  public:
    explicit load(int threads) {
        for (int i = 0; i < threads; ++i)
            workers_.emplace_back([this] {
                unsigned long x = 0;
                while (!stop_.load(std::memory_order_relaxed)) x = x + 1;
                sink_ = x;
            });
    }
    ~load() {
        stop_ = true;
        for (auto& t : workers_) t.join();
    }

  private:
    std::atomic<bool> stop_{false};
    std::atomic<unsigned long> sink_{0};
    std::vector<std::thread> workers_;
};

void measure(const char* situation) {
    std::printf("\n%s\n%-12s %10s %10s %10s %8s %8s\n", situation, "delay", "nominal", "min", "median", "min/nom",
                "med/nom");
    for (int d = 0; d < 7; ++d) {
        int runs = d == 0 ? 200 : 1000;
        std::vector<std::uint64_t> got;
        for (int i = 0; i < runs; ++i) {
            std::uint64_t t0 = clock_platform.clock_ns();
            delays[d]();
            got.push_back(clock_platform.clock_ns() - t0);
        }
        std::sort(got.begin(), got.end());
        double nominal = static_cast<double>(delay_nominal_ns(d));
        std::printf("%-12s %8.1fus %8.1fus %8.1fus %8.4f %8.4f\n", names[d], nominal / 1000, got.front() / 1000.0,
                    got[got.size() / 2] / 1000.0, got.front() / nominal, got[got.size() / 2] / nominal);
    }
}

long involuntary_switches() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_nivcsw;
}

// What one poll of a delay costs: a clock read and its tick count (stored, so
// that it is computed).
volatile std::uint32_t poll_sink;
void report_poll_cost() {
    constexpr int polls = 1000000;
    std::vector<double> per_poll;
    for (int r = 0; r < 5; ++r) {
        const std::uint64_t t0 = clock_platform.clock_ns();
        for (int i = 0; i < polls; ++i) poll_sink = platform::ticks_of_ns(platform::plat().clock_ns());
        per_poll.push_back(static_cast<double>(clock_platform.clock_ns() - t0) / polls);
    }
    std::sort(per_poll.begin(), per_poll.end());
    std::printf("\none poll (clock_ns through the platform, ticks_of_ns): median %.1f ns (min %.1f)\n",
                per_poll[2], per_poll[0]);
}

// 65536 waits back to back, the time stamp before each kept: wait i is the
// interval to the next stamp (one clock read and a store more than the wait).
// Returns the median excess.
double report_run(int d) {
    constexpr std::size_t waits = 0x10000;
    std::vector<std::uint64_t> stamps(waits + 1);
    const long switches = involuntary_switches();
    for (std::size_t i = 0; i < waits; ++i) {
        stamps[i] = clock_platform.clock_ns();
        delays[d]();
    }
    stamps[waits] = clock_platform.clock_ns();
    const long switched = involuntary_switches() - switches;
    const double nominal = static_cast<double>(delay_nominal_ns(d));
    std::vector<double> over(waits);
    for (std::size_t i = 0; i < waits; ++i) over[i] = static_cast<double>(stamps[i + 1] - stamps[i]) - nominal;
    const double total = std::accumulate(over.begin(), over.end(), 0.0);
    // Where the excess lies: a wait a few polls past nominal ended on time; one
    // microseconds or milliseconds past it was not running at its end.
    constexpr double bounds[] = {1000, 5000, 100000};
    double share[4] = {};
    for (double o : over) share[std::upper_bound(std::begin(bounds), std::end(bounds), o) - std::begin(bounds)] += o;
    std::vector<double> sorted = over;
    std::sort(sorted.begin(), sorted.end());
    auto pct = [&](double p) { return sorted[static_cast<std::size_t>(p * (waits - 1))]; };
    std::printf("%-12s %6.0f %6.0f %6.0f %6.0f %6.0f %8.0f %8.4f %8.4f", names[d], pct(0.5), pct(0.9), pct(0.99),
                pct(0.999), total / waits, sorted.back(), 1 + total / waits / nominal, 1 + pct(0.5) / nominal);
    for (double sh : share) std::printf(" %5.1f%%", total > 0 ? 100 * sh / total : 0.0);
    std::printf(" %5ld\n", switched);
    return pct(0.5);
}

// What the gaps alone would make of the same waits: waits of nominal length plus
// the median excess, back to back over the gaps a loop that only reads the clock
// recorded. A gap the wait's end falls in moves the end to the gap's end; a gap
// before it is absorbed. Returns the mean wait over nominal.
double predicted_from_gaps(const machine_gaps& g, std::uint64_t t0, double nominal, double median_excess) {
    const auto length = static_cast<std::uint64_t>(nominal + median_excess);
    const std::uint64_t end = t0 + g.span_ns;
    std::uint64_t t = t0, waits = 0;
    auto next = g.list.begin();
    while (t + length < end) {
        std::uint64_t wait_end = t + length;
        while (next != g.list.end() && next->second <= wait_end) ++next;
        if (next != g.list.end() && next->first < wait_end) wait_end = next->second;
        t = wait_end, ++waits;
    }
    return static_cast<double>(t - t0) / static_cast<double>(waits) / nominal;
}

// The same length of time spent reading the clock alone, and what its gaps
// predict for the two runs before it.
void report_gaps(double seconds, const double median_excess[2]) {
    const long switches = involuntary_switches();
    const std::uint64_t t0 = clock_platform.clock_ns();
    const machine_gaps g = measure_machine_gaps(seconds, true);
    std::printf("clock reads alone for %.1f s, gaps between two reads: 1-5 us %lu (%.4f of the time), 5-100 us %lu"
                " (%.4f), beyond %lu (%.4f); %ld involuntary switches\n",
                seconds, static_cast<unsigned long>(g.count[0]), g.fraction(0), static_cast<unsigned long>(g.count[1]),
                g.fraction(1), static_cast<unsigned long>(g.count[2]), g.fraction(2),
                involuntary_switches() - switches);
    std::printf("  the waits over these gaps, mean/nom: delay_50us %.4f, delay_100us %.4f\n",
                predicted_from_gaps(g, t0, static_cast<double>(delay_nominal_ns(6)), median_excess[0]),
                predicted_from_gaps(g, t0, static_cast<double>(delay_nominal_ns(5)), median_excess[1]));
}

void report_runs(int repeats) {
    report_poll_cost();
    std::printf("\nruns of 65536 waits back to back, each timed: ns past nominal (median, p90, p99, p99.9,\n"
                "mean, max); the wait's mean and median over nominal; the share of the whole excess in\n"
                "the waits up to 1 us past nominal, 1-5 us, 5-100 us and beyond; involuntary switches\n");
    std::printf("%-12s %6s %6s %6s %6s %6s %8s %8s %8s %6s %6s %6s %6s %5s\n", "delay", "med", "p90", "p99",
                "p99.9", "mean", "max", "mean/nom", "med/nom", "<1us", "1-5us", "5-100", ">100", "csw");
    for (int r = 0; r < repeats; ++r) {
        const double median_excess[2] = {report_run(6), report_run(5)};
        report_gaps(0x10000 * static_cast<double>(delay_nominal_ns(6)) / 1e9, median_excess);
    }
}

}  // namespace

int main(int argc, char** argv) {
    platform::set_platform(&clock_platform);
    if (argc > 1 && std::strcmp(argv[1], "runs") == 0) {
        delay_calibrate();
        report_runs(argc > 2 ? std::max(1, std::atoi(argv[2])) : 3);
        return 0;
    }
    unsigned cores = std::max(1u, std::thread::hardware_concurrency());

    delay_reset();
    delay_calibrate();
    std::printf("calibration on a quiet machine: %u polls per tick, delay unit %u\n", delay_status().calib_polls,
                delay_status().delay_unit);
    measure("quiet machine");
    {
        load busy(static_cast<int>(cores) - 1);
        measure("the other core(s) busy");
    }
    {
        delay_reset();
        load busy(static_cast<int>(cores) * 2);
        delay_calibrate();
    }
    std::printf("\ncalibration with every core busy: %u polls per tick, delay unit %u\n", delay_status().calib_polls,
                delay_status().delay_unit);
    measure("quiet machine, after the busy calibration");
    report_runs(1);
    return 0;
}

// The actual length of each calibrated delay against its nominal length on this
// machine: minimum and median over many runs, on a quiet machine, with the other
// core busy, and after a calibration that ran while every core was busy.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>
#include <vector>

#include "card/delays.h"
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

}  // namespace

int main() {
    platform::set_platform(&clock_platform);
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
    return 0;
}

// A platform for benchmarks: no terminal, no keys, the real monotonic clock.
#pragma once

#include <time.h>

#include "platform/headless.h"

class real_clock_platform : public platform::headless_platform {
  public:
    std::uint64_t clock_ns() override {
        timespec ts;
        clock_gettime(CLOCK_MONOTONIC, &ts);
        return static_cast<std::uint64_t>(ts.tv_sec) * 1000000000ull + static_cast<std::uint64_t>(ts.tv_nsec);
    }
};

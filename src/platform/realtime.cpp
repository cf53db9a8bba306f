#include "platform/realtime.h"

#include <sched.h>
#include <sys/mman.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace platform {

namespace {

bool read_long(const char* path, long& value) {
    std::FILE* f = std::fopen(path, "r");
    if (!f) return false;
    const bool ok = std::fscanf(f, "%ld", &value) == 1;
    std::fclose(f);
    return ok;
}

}  // namespace

rt_throttle read_rt_throttle() {
    rt_throttle t;
    long runtime = 0, period = 0;
    if (read_long("/proc/sys/kernel/sched_rt_runtime_us", runtime) &&
        read_long("/proc/sys/kernel/sched_rt_period_us", period)) {
        t.runtime_us = runtime;
        t.period_us = period;
    }
    return t;
}

void realtime_work::enter(const rt_throttle& throttle) {
    if (scheduling_ || locked_) return;
    throttled_ = throttle.on();
    locked_ = mlockall(MCL_CURRENT | MCL_FUTURE) == 0;
    locking_error_ = locked_ ? 0 : errno;
    scheduling_error_ = 0;
    if (throttled_) return;
    sched_param old{};
    old_policy_ = sched_getscheduler(0);
    if (old_policy_ >= 0 && sched_getparam(0, &old) == 0) {
        old_priority_ = old.sched_priority;
        sched_param rt{};
        rt.sched_priority = sched_get_priority_min(SCHED_FIFO);
        scheduling_ = sched_setscheduler(0, SCHED_FIFO, &rt) == 0;
    }
    scheduling_error_ = scheduling_ ? 0 : errno;
}

void realtime_work::leave() {
    if (scheduling_) {
        sched_param old{};
        old.sched_priority = old_priority_;
        sched_setscheduler(0, old_policy_, &old);
    }
    if (locked_) munlockall();
    scheduling_ = locked_ = throttled_ = false;
}

std::string realtime_problem(const rt_throttle& throttle) {
    realtime_work probe;
    probe.enter(throttle);
    std::string problem;
    if (probe.throttled()) {
        char text[200];
        std::snprintf(text, sizeof text,
                      "real-time scheduling is not used: the kernel stops a real-time task after %ld ms of every "
                      "%ld ms (set /proc/sys/kernel/sched_rt_runtime_us to -1 to allow it)",
                      throttle.runtime_us / 1000, throttle.period_us / 1000);
        problem = text;
    } else if (!probe.scheduling()) {
        problem = std::string("real-time scheduling is not allowed (") + std::strerror(probe.scheduling_error()) +
                  "; it needs root or CAP_SYS_NICE)";
    }
    if (!probe.locked()) {
        if (!problem.empty()) problem += " and ";
        problem += std::string("memory cannot be locked (") + std::strerror(probe.locking_error()) +
                   "; it needs root, CAP_IPC_LOCK or a larger RLIMIT_MEMLOCK)";
    }
    probe.leave();
    return problem;
}

}  // namespace platform

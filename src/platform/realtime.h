// Real-time scheduling and locked memory for the real card's timed work. On a
// busy Linux machine the scheduler may take the CPU away in the middle of a
// program pulse or between the strobes of a 28256 page; while the socket is
// powered the program's thread runs under SCHED_FIFO with its memory locked,
// where the process is allowed to (root, CAP_SYS_NICE and CAP_IPC_LOCK, or
// RLIMIT_RTPRIO and RLIMIT_MEMLOCK large enough), and carries on without where not.
//
// Not while the kernel throttles real-time tasks: a real-time thread that keeps
// the CPU for longer than the budget of a period (by default 950 ms of every
// second) is stopped for the rest of the period, 50 ms, and a program pass spins
// for longer than that. A 50 ms stop stretches a pulse and breaks a 28256 page far
// more than the ordinary scheduler does, so then the memory is locked and the
// scheduling left as it is.
#pragma once

#include <string>

namespace platform {

// The kernel's real-time throttling (/proc/sys/kernel/sched_rt_runtime_us and
// sched_rt_period_us): on when a real-time task may run for less than the whole
// period. A runtime of -1 turns it off.
struct rt_throttle {
    long runtime_us = -1;
    long period_us = 1000000;
    bool on() const { return runtime_us >= 0 && runtime_us < period_us; }
};
// The machine's setting; off when the files cannot be read.
rt_throttle read_rt_throttle();

class realtime_work {
  public:
    // Raises the calling thread to the lowest real-time priority (unless the
    // throttle is on) and locks the process's memory; each part that is not
    // allowed is left as it was.
    void enter(const rt_throttle& throttle);
    void enter() { enter(read_rt_throttle()); }
    // Puts the scheduling policy and the memory back as enter found them.
    void leave();
    bool scheduling() const { return scheduling_; }
    bool locked() const { return locked_; }
    // The scheduling was left alone because the kernel throttles real-time tasks.
    bool throttled() const { return throttled_; }
    // The errno of the last enter's refusals; 0 for what was granted.
    int scheduling_error() const { return scheduling_error_; }
    int locking_error() const { return locking_error_; }

  private:
    bool scheduling_ = false;
    bool locked_ = false;
    bool throttled_ = false;
    int scheduling_error_ = 0;
    int locking_error_ = 0;
    int old_policy_ = 0;
    int old_priority_ = 0;
};

// Tries both once and undoes them: empty when both are allowed, otherwise one
// line that says what is not and why.
std::string realtime_problem(const rt_throttle& throttle);
inline std::string realtime_problem() { return realtime_problem(read_rt_throttle()); }

}  // namespace platform

// Real-time scheduling and locked memory: granted or refused as the process's
// rights say, and the thread's policy is as before once the work is over.
#include "platform/realtime.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr platform::rt_throttle no_throttle{-1, 1000000};
constexpr platform::rt_throttle default_throttle{950000, 1000000};

TEST(realtime, leave_restores_the_policy_and_the_problem_names_what_was_refused) {
    const int before = sched_getscheduler(0);
    platform::realtime_work rt;
    rt.enter(no_throttle);
    if (rt.scheduling()) {
        EXPECT_EQ(sched_getscheduler(0), SCHED_FIFO);
    } else {
        EXPECT_EQ(sched_getscheduler(0), before);
        EXPECT_NE(rt.scheduling_error(), 0);
    }
    const bool granted = rt.scheduling() && rt.locked();
    rt.leave();
    EXPECT_EQ(sched_getscheduler(0), before);
    EXPECT_FALSE(rt.scheduling());
    const std::string problem = platform::realtime_problem(no_throttle);
    EXPECT_EQ(problem.empty(), granted) << problem;
    if (!granted) {
        EXPECT_NE(problem.find(rt.scheduling_error() ? "real-time" : "memory"), std::string::npos);
    }
    EXPECT_EQ(sched_getscheduler(0), before);
}

// While the kernel throttles real-time tasks (50 ms of every second taken from a
// thread that spins for longer), the thread keeps its policy: a long pass would
// otherwise be stopped mid-pulse. Memory is still locked where allowed, and the
// problem line says what to change.
TEST(realtime, a_throttling_kernel_leaves_the_scheduling_alone) {
    EXPECT_FALSE(no_throttle.on());
    EXPECT_TRUE(default_throttle.on());
    EXPECT_FALSE((platform::rt_throttle{1000000, 1000000}.on())) << "the whole period: no throttle";
    const int before = sched_getscheduler(0);
    platform::realtime_work rt;
    rt.enter(default_throttle);
    EXPECT_TRUE(rt.throttled());
    EXPECT_FALSE(rt.scheduling());
    EXPECT_EQ(sched_getscheduler(0), before);
    rt.leave();
    const std::string problem = platform::realtime_problem(default_throttle);
    EXPECT_NE(problem.find("the kernel stops a real-time task after 950 ms of every 1000 ms"), std::string::npos)
        << problem;
    EXPECT_NE(problem.find("sched_rt_runtime_us to -1"), std::string::npos) << problem;
    EXPECT_EQ(sched_getscheduler(0), before);
}

// A process without the right (here: root turned into nobody, with no real-time
// priority allowed) is told so and keeps its policy.
TEST(realtime, refused_without_the_rights) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const rlimit none{0, 0};
        setrlimit(RLIMIT_RTPRIO, &none);
        setrlimit(RLIMIT_MEMLOCK, &none);
        if (getuid() == 0 && (setresgid(65534, 65534, 65534) != 0 || setresuid(65534, 65534, 65534) != 0)) _exit(2);
        const int before = sched_getscheduler(0);
        const std::string problem = platform::realtime_problem(no_throttle);
        // Whether memory may be locked here depends on the machine's limits.
        const bool told = problem.find("real-time scheduling is not allowed") != std::string::npos;
        _exit(told && sched_getscheduler(0) == before ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace

// After the card's ports are granted the program gives up root: the user behind
// sudo, with no capability left. Runs in a child, since the change cannot be undone.
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/isa_ports.h"

namespace {

constexpr int drop_failed = 1, wrong_ids = 2, user_without_caps = 10, with_caps = 11;

// Exit code of a child that runs the drop with these sudo variables and reports
// what it became.
int drop_in_child(const char* sudo_uid, const char* sudo_gid, uid_t want_uid, gid_t want_gid) {
    pid_t child = fork();
    if (child == 0) {
        setenv("SUDO_UID", sudo_uid, 1);
        setenv("SUDO_GID", sudo_gid, 1);
        std::string error;
        if (!platform::drop_root_privileges(error)) _exit(drop_failed);
        uid_t r, e, s;
        gid_t rg, eg, sg;
        getresuid(&r, &e, &s);
        getresgid(&rg, &eg, &sg);
        if (r != want_uid || e != want_uid || s != want_uid || rg != want_gid || eg != want_gid || sg != want_gid)
            _exit(wrong_ids);
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        __user_cap_data_struct caps[2] = {};
        syscall(SYS_capget, &header, caps);
        bool caps_left = caps[0].effective || caps[0].permitted || caps[1].effective || caps[1].permitted;
        _exit(caps_left ? with_caps : user_without_caps);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(privileges, root_through_sudo_becomes_the_user_without_capabilities) {
    if (getuid() != 0) GTEST_SKIP() << "needs root to change user";
    EXPECT_EQ(drop_in_child("65534", "65534", 65534, 65534), user_without_caps);
}

TEST(privileges, root_of_its_own_stays_root) {
    if (getuid() != 0) GTEST_SKIP() << "needs root";
    // Variables that are not plain user ids are not followed.
    EXPECT_EQ(drop_in_child("", "", 0, 0), with_caps);
    EXPECT_EQ(drop_in_child("12abc", "5", 0, 0), with_caps);
    EXPECT_EQ(drop_in_child("0", "0", 0, 0), with_caps);
}

}  // namespace

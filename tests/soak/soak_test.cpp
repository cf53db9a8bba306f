// The random-key soak. The short form runs with every ./test; the long form
// (./test --soak, or PROGRAMMER_SOAK_SEEDS and PROGRAMMER_SOAK_KEYS) runs ten
// seeds of 100,000 keys. A failing seed is printed; PROGRAMMER_SOAK_SEEDS=<seed>
// replays it.
//
// Each seed runs in a child process of its own, so that a crash or a hang ends
// that child only and the seed is still told. The child may write only in its
// own directory: everything else is mounted read-only for it, since random keys
// reach the file dialogs, which may browse anywhere and save there.
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "soak.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

struct soak_plan {
    std::vector<std::uint64_t> seeds;
    std::uint64_t keys;
};

// "7" or "1-10"; empty gives the default.
std::vector<std::uint64_t> parse_seeds(const char* text, std::vector<std::uint64_t> fallback) {
    if (!text || !*text) return fallback;
    std::string s(text);
    std::size_t dash = s.find('-');
    std::uint64_t first = std::stoull(s.substr(0, dash));
    std::uint64_t last = dash == std::string::npos ? first : std::stoull(s.substr(dash + 1));
    std::vector<std::uint64_t> seeds;
    for (std::uint64_t seed = first; seed <= last; ++seed) seeds.push_back(seed);
    return seeds;
}

soak_plan plan() {
    const char* keys = std::getenv("PROGRAMMER_SOAK_KEYS");
    return {parse_seeds(std::getenv("PROGRAMMER_SOAK_SEEDS"), {1, 2, 3}),
            keys && *keys ? std::stoull(keys) : 2000};
}

std::string unescape_mount_point(const std::string& field) {
    std::string out;
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size()) {
            out += static_cast<char>(std::stoi(field.substr(i + 1, 3), nullptr, 8));
            i += 3;
        } else {
            out += field[i];
        }
    }
    return out;
}

// Everything but `dir` read-only, in a mount namespace of this process alone.
bool confine_writes_to(const fs::path& dir) {
    if (unshare(CLONE_NEWNS) != 0) return false;
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return false;
    if (mount(dir.c_str(), dir.c_str(), nullptr, MS_BIND, nullptr) != 0) return false;
    std::ifstream info("/proc/self/mountinfo");
    std::vector<std::string> points;
    for (std::string line; std::getline(info, line);) {
        std::istringstream fields(line);
        std::string id, parent, devno, root, point;
        fields >> id >> parent >> devno >> root >> point;
        points.push_back(unescape_mount_point(point));
    }
    bool root_done = false;
    for (const std::string& point : points) {
        if (point == dir.string()) continue;
        bool ok = mount(nullptr, point.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
        if (point == "/") root_done = ok;
    }
    return root_done;
}

constexpr int confine_failed = 77;

// One seed in a child: 0 clean, 1 a failure (told on standard output),
// confine_failed when the child could not be confined.
int soak_in_child(std::uint64_t seed, std::uint64_t keys, const fs::path& dir) {
    std::fflush(stdout);
    pid_t child = fork();
    if (child == 0) {
        fs::current_path(dir);
        if (!confine_writes_to(fs::canonical(dir))) _exit(confine_failed);
        // Whatever a dialog starts or prints to stays harmless and in the directory.
        setenv("PROGRAMMER_PRINTER", "printer.txt", 1);
        setenv("COMSPEC", "/bin/true", 1);
        setenv("SHELL", "/bin/true", 1);
        soak_result r = run_soak(seed, keys);
        // A seed whose keys never brought the program back to its main loop, or
        // never ran an operation, has soaked nothing that matters: it fails.
        if (r.ok && r.main_loop_visits == 0) r = {false, "never back at the main loop", r.keys, r.runs, 0, r.power_ups};
        if (r.ok && r.power_ups == 0) r = {false, "no operation powered the socket", r.keys, r.runs, r.main_loop_visits, 0};
        std::printf("seed %llu: %llu keys, %llu runs, %llu returns to the main loop, %llu socket power-ups%s%s\n",
                    static_cast<unsigned long long>(seed), static_cast<unsigned long long>(r.keys),
                    static_cast<unsigned long long>(r.runs), static_cast<unsigned long long>(r.main_loop_visits),
                    static_cast<unsigned long long>(r.power_ups), r.ok ? "" : ": ", r.failure.c_str());
        std::fflush(stdout);
        _exit(r.ok ? 0 : 1);
    }
    // A guard against a program that spins without reading the clock or asking
    // for a key: virtual time cannot see that, real time can.
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(120 + keys / 100);
    int status = 0;
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > give_up) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            std::printf("seed %llu: no end in real time: a hang\n", static_cast<unsigned long long>(seed));
            return 1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    std::printf("seed %llu: ended by signal %d\n", static_cast<unsigned long long>(seed), WTERMSIG(status));
    return 1;
}

TEST(soak, random_keys_never_break_the_program) {
    const soak_plan p = plan();
    for (std::uint64_t seed : p.seeds) {
        int outcome;
        {
            const temp_dir tmp("programmer-soak");  // gone once its seed's child has ended
            outcome = soak_in_child(seed, p.keys, tmp.path());
        }
        if (outcome == confine_failed) GTEST_SKIP() << "cannot confine the soak's writes (needs root or a mount namespace)";
        EXPECT_EQ(outcome, 0) << "replay with PROGRAMMER_SOAK_SEEDS=" << seed << " PROGRAMMER_SOAK_KEYS=" << p.keys;
    }
}

}  // namespace

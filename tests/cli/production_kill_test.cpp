// A production run killed outright (SIGKILL: no handler, no stdio flushed at the
// end): at the prompt for the next chip, or inside a chip's program pass. What
// is on the disk then is all an operator has: the finished chips' log lines,
// read by another process while the run waits, and a serial file that never
// lets a number a chip may carry be handed out again.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "process_fixture.h"
#include "process_runner.h"
#include "support/temp_dir.h"
#include "support/text_lines.h"

namespace {

struct kill_case {
    const char* name;
    bool inside_chip_2;      // else at the prompt for chip 2
    const char* next_serial;  // what the serial file holds after the kill
    friend void PrintTo(const kill_case& c, std::ostream* os) { *os << c.name; }
};

class killed_run : public programmer_in_a_folder, public ::testing::WithParamInterface<kill_case> {
  protected:
    killed_run() : programmer_in_a_folder("programmer-kill") {}

    void SetUp() override {
        programmer_in_a_folder::SetUp();
        std::vector<std::uint8_t> image(0x1000);
        for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<std::uint8_t>(i * 13 + 5);
        write_file("img.bin", image);
    }
};

TEST_P(killed_run, keeps_the_finished_chips_log_line_and_never_gives_a_number_twice) {
    const kill_case& c = GetParam();
    const std::string fifo = (dir / "answers.fifo").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    int writer = -1;
    bool answered = false;
    std::string log_while_running;
    const std::vector<std::string> args = {
        PROGRAMMER_BIN, "auto", "-d", "27C32", "--maker", "TI", "--chip", "chip%d.bin", "--range", "0-3FF",
        "--progress", "plain", "--count", "3", "--serial", "3F0:10", "--serial-over-image", "--serial-file", "next.txt", "--log", "run.csv",
        "img.bin"};
    const process_result r = run_process(args, dir.string(), fifo, [&](const std::string& err, pid_t pid) {
        // The answers come from a pipe that stays open; chip 2 is let in only
        // when the kill is to come inside it.
        if (writer < 0) writer = open(fifo.c_str(), O_WRONLY);
        const bool at_prompt = err.find("insert chip 2 of 3") != std::string::npos;
        if (c.inside_chip_2) {
            if (at_prompt && !answered) answered = write(writer, "\n", 1) == 1;
            if (count_of(err, "program: 30%") < 2) return false;
        } else if (!at_prompt) {
            return false;
        }
        log_while_running = text_of("run.csv");
        kill(pid, SIGKILL);
        return true;
    });
    if (writer >= 0) close(writer);
    ASSERT_EQ(r.status, 128 + SIGKILL) << r.err;

    for (const std::string& log : {log_while_running, text_of("run.csv")}) {
        const auto lines = lines_of(log);
        ASSERT_EQ(lines.size(), 2u) << "the header and chip 1: " << log;
        EXPECT_NE(lines[1].find(",1,10,TI 27C32,img.bin,"), std::string::npos) << lines[1];
        EXPECT_NE(lines[1].find(",done,"), std::string::npos) << lines[1];
    }
    EXPECT_EQ(text_of("next.txt"), std::string(c.next_serial) + "\n");
}

const kill_case kill_cases[] = {
    {"at_the_prompt_for_chip_2", false, "11"},
    // Chip 2 may already carry serial 11: the next run starts at 12.
    {"inside_chip_2s_program_pass", true, "12"},
};

INSTANTIATE_TEST_SUITE_P(sigkill, killed_run, ::testing::ValuesIn(kill_cases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

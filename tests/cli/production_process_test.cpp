// Production runs as an operator or a script runs them: the programmer binary
// on the simulated card, one chip file per chip, answers from a file or a pipe,
// the log and the serial file read afterwards, signals between and inside chips.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "json_reader.h"
#include "process_fixture.h"
#include "process_runner.h"
#include "support/temp_dir.h"
#include "support/text_lines.h"

namespace {

constexpr std::uint32_t chip_size = 0x1000;  // TI 27C32
constexpr std::uint32_t range_end = 0x3FF;   // a quarter of it keeps the runs short
constexpr std::uint32_t serial_at = 0x3F0;

class production : public programmer_in_a_folder {
  protected:
    production() : programmer_in_a_folder("programmer-prod") {}
    std::vector<std::uint8_t> image;

    void SetUp() override {
        programmer_in_a_folder::SetUp();
        std::mt19937 gen(20);
        image.resize(chip_size);
        for (auto& b : image) b = static_cast<std::uint8_t>(gen());
        std::fill_n(image.begin() + serial_at, 4, 0xFF);  // the serial's place, which the image leaves unused
        write_file("img.bin", image);
    }

    // Answers at the prompts: one line each.
    std::string answers(const std::string& text) {
        std::ofstream(dir / "answers") << text;
        return (dir / "answers").string();
    }
    process_result programmer(const std::string& command, std::vector<std::string> extra, const std::string& in,
                              const std::function<bool(const std::string&, pid_t)>& watch = {},
                              process_clock clock = process_clock::simulated) {
        std::vector<std::string> args = {PROGRAMMER_BIN, command, "-d", "27C32", "--maker", "TI", "--chip",
                                         "chip%d.bin", "--range", "0-3FF", "--progress", "plain"};
        args.insert(args.end(), extra.begin(), extra.end());
        args.push_back("img.bin");
        return run_process(args, dir.string(), in, watch, clock);
    }
    // What a chip file holds after its chip took the image with this serial:
    // the image in the range, the serial at its place, erased above.
    std::vector<std::uint8_t> programmed(std::uint32_t serial) const {
        std::vector<std::uint8_t> chip(chip_size, 0xFF);
        std::copy(image.begin(), image.begin() + range_end + 1, chip.begin());
        for (int i = 0; i < 4; ++i) chip[serial_at + i] = static_cast<std::uint8_t>(serial >> (8 * i));
        return chip;
    }
};

TEST_F(production, five_chips_each_hold_the_image_with_their_own_serial_and_are_logged) {
    const process_result r = programmer(
        "auto", {"--count", "5", "--serial", "3F0:1000:7", "--serial-file", "next.txt", "--log", "run.csv", "--json",
                 "rep.json"},
        answers("\n\n\n\n"));  // four presses of Enter for five chips
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(count_of(r.err, "insert chip "), 4u) << r.err;
    EXPECT_NE(r.err.find("insert chip 5 of 5 and press Enter"), std::string::npos) << r.err;
    for (unsigned k = 1; k <= 5; ++k) {
        const std::uint32_t serial = 1000 + 7 * (k - 1);
        const std::string name = "chip" + std::to_string(k) + ".bin";
        EXPECT_EQ(bytes_of(name), programmed(serial)) << name << " with serial " << serial;
    }
    EXPECT_EQ(text_of("next.txt"), "1035\n");

    const auto log = lines_of(text_of("run.csv"));
    ASSERT_EQ(log.size(), 6u) << text_of("run.csv");
    EXPECT_EQ(log[0], "time,chip,serial,device,image,sha256,result,address,expected,found,seconds");
    for (unsigned k = 1; k <= 5; ++k) {
        EXPECT_NE(log[k].find("," + std::to_string(k) + "," + std::to_string(1000 + 7 * (k - 1)) +
                              ",TI 27C32,img.bin,"),
                  std::string::npos)
            << log[k];
        EXPECT_NE(log[k].find(",done,,,,"), std::string::npos) << log[k];
    }

    const json::value j = json::parse(text_of("rep.json"));
    EXPECT_EQ(j["result"].s, "done");
    EXPECT_EQ(j["chips_done"].n, 5);
    EXPECT_EQ(j["passed"].n, 5);
    EXPECT_EQ(j["failed"].n, 0);
    ASSERT_EQ(j["serials_used"].items.size(), 5u);
    EXPECT_EQ(j["serials_used"][4]["serial"].n, 1028);
    EXPECT_EQ(j["serial"]["next"].n, 1035);
    // The checksum of each chip is the one of the image as that chip was programmed.
    for (unsigned k = 1; k <= 5; ++k) {
        const auto chip = programmed(1000 + 7 * (k - 1));
        unsigned sum = 0;
        for (std::uint32_t a = 0; a <= range_end; ++a) sum += chip[a];
        EXPECT_EQ(std::stoul(j["chips"][k - 1]["checksum"].s, nullptr, 16), sum & 0xFFFF) << "chip " << k;
    }

    // verify checks each chip for the image with its own serial.
    const process_result checked =
        programmer("verify", {"--count", "5", "--serial", "3F0:1000:7", "-q"}, answers("\n\n\n\n"));
    EXPECT_EQ(checked.status, 0) << checked.err;
    const process_result wrong =
        programmer("verify", {"--count", "2", "--serial", "3F0:1001:7", "-q"}, answers("\n"));
    EXPECT_EQ(wrong.status, 7) << "serial 1001 is on no chip: " << wrong.err;
    EXPECT_NE(wrong.err.find("differs from the image at 003F0"), std::string::npos) << wrong.err;

    // The next run goes on from the serial file, not from START.
    const process_result again =
        programmer("auto", {"--chip", "more%d.bin", "--serial", "3F0:1000:7", "--serial-file", "next.txt", "-q"},
                   "/dev/null");
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(bytes_of("more1.bin"), programmed(1035));
    EXPECT_EQ(text_of("next.txt"), "1042\n");
}

struct failing_case {
    const char* name;
    const char* command;
    bool stop_on_error;
    int status;
    const char* result;
};

class failing_chip : public production, public ::testing::WithParamInterface<failing_case> {};

// Chip 3 has a bit at 00100 that is 0 where the image has a 1: an EPROM cannot
// raise it without erasing.
TEST_P(failing_chip, is_logged_and_the_run_goes_on_unless_told_to_stop) {
    const failing_case& c = GetParam();
    std::vector<std::uint8_t> bad(chip_size, 0xFF);
    const std::uint8_t stuck = static_cast<std::uint8_t>(image[0x100] | 0x01) & 0xFE;
    image[0x100] |= 0x01;
    write_file("img.bin", image);
    bad[0x100] = stuck;
    write_file("chip3.bin", bad);
    std::vector<std::string> extra = {"--count", "5", "--serial", "3F0", "--log", "run.jsonl", "--json", "rep.json"};
    if (c.stop_on_error) extra.push_back("--stop-on-error");
    const process_result r = programmer(c.command, extra, answers("\n\n\n\n"));
    EXPECT_EQ(r.status, c.status) << r.err;

    const auto log = lines_of(text_of("run.jsonl"));
    ASSERT_EQ(log.size(), c.stop_on_error ? 3u : 5u) << text_of("run.jsonl");
    const json::value failed = json::parse(log[2]);
    EXPECT_EQ(failed["chip"].n, 3);
    EXPECT_EQ(failed["serial"].n, 3);
    EXPECT_EQ(failed["result"].s, c.result);
    EXPECT_EQ(failed["address"].s, "00100");
    EXPECT_EQ(std::stoul(failed["found"].s, nullptr, 16) & 0x01, 0u) << "the stuck bit reads 0";
    for (std::size_t i : {0u, 1u}) EXPECT_EQ(json::parse(log[i])["result"].s, "done");

    const json::value j = json::parse(text_of("rep.json"));
    EXPECT_EQ(j["failed"].n, 1);
    EXPECT_EQ(j["chips"][2]["result"].s, c.result);
    if (c.stop_on_error) {
        EXPECT_EQ(j["chips_done"].n, 3);
        EXPECT_FALSE(std::filesystem::exists(dir / "chip4.bin")) << "the run stopped at chip 3";
        EXPECT_EQ(count_of(r.err, "insert chip "), 2u) << r.err;
    } else {
        EXPECT_EQ(j["chips_done"].n, 5);
        EXPECT_EQ(j["passed"].n, 4);
        EXPECT_EQ(bytes_of("chip5.bin"), programmed(5));
    }
}

const failing_case failing_cases[] = {
    {"auto_finds_it_not_blank", "auto", false, 6, "not blank"},
    {"auto_stops_there_on_error", "auto", true, 6, "not blank"},
    {"program_cannot_raise_it", "program", false, 8, "program error"},
    {"program_stops_there_on_error", "program", true, 8, "program error"},
};

INSTANTIATE_TEST_SUITE_P(chip3, failing_chip, ::testing::ValuesIn(failing_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// A run that ends before its count has a status of its own (9), and says how
// many of how many chips it did.
TEST_F(production, q_or_the_end_of_input_stops_cleanly_at_the_next_unused_number) {
    for (const char* input : {"\nq\n", "\n"}) {
        std::filesystem::remove(dir / "next.txt");
        for (int k = 1; k <= 4; ++k) std::filesystem::remove(dir / ("chip" + std::to_string(k) + ".bin"));
        const process_result r = programmer(
            "program", {"--count", "4", "--serial", "3F0:50", "--serial-file", "next.txt", "--json", "rep.json"},
            answers(input));
        EXPECT_EQ(r.status, 9) << r.err;
        EXPECT_NE(r.err.find("2 of 4 chips done: 2 passed, 0 failed; stopped at the prompt"), std::string::npos)
            << r.err;
        const json::value j = json::parse(text_of("rep.json"));
        EXPECT_EQ(j["result"].s, "stopped");
        EXPECT_EQ(j["status"].n, 9);
        EXPECT_EQ(j["chips_done"].n, 2);
        EXPECT_EQ(text_of("next.txt"), "52\n") << "two numbers given out";
        EXPECT_EQ(bytes_of("chip2.bin"), programmed(51));
        EXPECT_FALSE(std::filesystem::exists(dir / "chip3.bin"));
    }
}

TEST_F(production, sigint_at_the_prompt_stops_with_the_log_whole_and_no_number_spent) {
    const std::string fifo = (dir / "answers.fifo").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    int writer = -1;
    const process_result r = programmer(
        "auto", {"--count", "3", "--serial", "3F0:10", "--serial-file", "next.txt", "--log", "run.csv", "--json",
                 "rep.json"},
        fifo, [&](const std::string& err, pid_t pid) {
            // The answers come from a pipe that stays open and silent.
            if (writer < 0) writer = open(fifo.c_str(), O_WRONLY);
            if (err.find("insert chip 2 of 3") == std::string::npos) return false;
            kill(pid, SIGINT);
            return true;
        });
    if (writer >= 0) close(writer);
    EXPECT_EQ(r.status, 130) << r.err;
    EXPECT_EQ(text_of("next.txt"), "11\n") << "chip 2 never took a number";
    const auto log = lines_of(text_of("run.csv"));
    ASSERT_EQ(log.size(), 2u);
    EXPECT_NE(log[1].find(",1,10,"), std::string::npos) << log[1];
    const json::value j = json::parse(text_of("rep.json"));
    EXPECT_EQ(j["result"].s, "interrupted");
    EXPECT_EQ(j["chips_done"].n, 1);
    EXPECT_EQ(bytes_of("chip1.bin"), programmed(10));
    EXPECT_FALSE(std::filesystem::exists(dir / "chip2.bin"));
}

TEST_F(production, sigint_inside_a_chip_spends_its_number_and_logs_it_as_interrupted) {
    const process_result r = programmer(
        "auto", {"--count", "3", "--serial", "3F0:10", "--serial-file", "next.txt", "--log", "run.csv", "--json",
                 "rep.json"},
        answers("\n\n"), [&](const std::string& err, pid_t pid) {
            if (count_of(err, "program: 30%") < 2) return false;
            kill(pid, SIGINT);
            return true;
        },
        process_clock::real);
    EXPECT_EQ(r.status, 130) << r.err;
    EXPECT_EQ(text_of("next.txt"), "12\n") << "the number of the chip cut short is never given again";
    const auto log = lines_of(text_of("run.csv"));
    ASSERT_EQ(log.size(), 3u) << text_of("run.csv");
    EXPECT_NE(log[2].find(",2,11,"), std::string::npos) << log[2];
    EXPECT_NE(log[2].find(",interrupted,"), std::string::npos) << log[2];
    const json::value j = json::parse(text_of("rep.json"));
    EXPECT_EQ(j["result"].s, "interrupted");
    EXPECT_EQ(j["chips_done"].n, 2);
    EXPECT_EQ(j["passed"].n, 1);
    EXPECT_EQ(j["failed"].n, 0) << "a chip cut short has not failed";
    EXPECT_EQ(j["interrupted"].n, 1);
    EXPECT_FALSE(std::filesystem::exists(dir / "chip3.bin"));
}

TEST_F(production, refuses_what_cannot_work_before_any_chip_is_touched) {
    struct refusal {
        std::vector<std::string> extra;
        int status;
        const char* says;
    };
    std::ofstream(dir / "bad-next.txt") << "soon\n";
    const refusal refusals[] = {
        {{"--count", "3", "--serial", "3F0:998:1:3:ascii"}, 2, "do not fit 3 bytes of ascii"},
        {{"--serial", "400"}, 2, "outside the chip addresses"},
        {{"--serial-file", "next.txt"}, 2, "give --serial ADDR too"},
        {{"--serial", "3F0", "--fill", "keep"}, 2, "--fill keep"},
        {{"--serial", "3F0", "--serial-file", "bad-next.txt"}, 3, "does not hold a number"},
        {{"--log", "no-such-folder/run.csv"}, 3, "cannot create --log no-such-folder/run.csv"},
        {{"--serial", "10"}, 2, "the serial at 00010-00013 would replace the image's bytes"},
    };
    for (const refusal& f : refusals) {
        const process_result r = programmer("auto", f.extra, "/dev/null");
        EXPECT_EQ(r.status, f.status) << f.says << ": " << r.err;
        EXPECT_NE(r.err.find(f.says), std::string::npos) << r.err;
        EXPECT_FALSE(std::filesystem::exists(dir / "chip1.bin")) << f.says;
    }
    const process_result over = programmer("program", {"--serial", "10", "--serial-over-image", "-q"}, "/dev/null");
    EXPECT_EQ(over.status, 0) << "meant: " << over.err;
    EXPECT_EQ(bytes_of("chip1.bin")[0x10], 1);
    const process_result blank = run_process({PROGRAMMER_BIN, "blank", "-d", "27C32", "--maker", "TI", "--count", "2"}, dir.string());
    EXPECT_EQ(blank.status, 2) << blank.err;
    EXPECT_NE(blank.err.find("blank takes no --count"), std::string::npos) << blank.err;
}

}  // namespace

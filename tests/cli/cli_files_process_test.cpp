// The files a script names, as the programmer binary treats them: the chip file
// holds every byte as it is programmed, whatever ends the process; no output
// writes over another file the command names; a file that is no chip's is left
// alone; every output is checked before the first chip; shared serial files and
// logs hand out each number once and keep their lines whole.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <sstream>

#include "json_reader.h"
#include "process_fixture.h"
#include "process_runner.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

#define TI27C32 "-d", "27C32", "--maker", "TI"

class cli_files : public programmer_in_a_folder {
  protected:
    cli_files() : programmer_in_a_folder("programmer-files") {}

    // Every file of the folder with what it holds (the runner's own output files aside).
    std::map<std::string, std::string> snapshot() {
        std::map<std::string, std::string> files;
        for (const auto& e : fs::recursive_directory_iterator(dir)) {
            const std::string name = e.path().lexically_relative(dir).string();
            if (name == ".stdout" || name == ".stderr") continue;
            files[name] = e.is_symlink() ? "-> " + fs::read_symlink(e.path()).string()
                          : e.is_regular_file() ? file_text(e.path().string())
                                                : std::string("(folder)");
        }
        return files;
    }
};

void expect_one_message(const process_result& r, const std::string& part) {
    EXPECT_EQ(r.err.rfind("programmer: ", 0), 0u) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_NE(r.err.find(part), std::string::npos) << r.err;
}

// A kill leaves what a real EPROM would hold: every byte programmed so far.
TEST_F(cli_files, sigkill_mid_program_leaves_the_chip_file_as_far_as_it_was_programmed) {
    const auto image = random_file("fw.bin", 0x8000, 11);
    const std::vector<std::string> args = {PROGRAMMER_BIN, "program", "-d", "27C256", "--maker", "intel", "--chip",
                                           "chip.dat", "--progress", "plain", "fw.bin"};
    const process_result r = run_process(args, dir.string(), "/dev/null", [](const std::string& err, pid_t pid) {
        if (err.find("program: 30%") == std::string::npos) return false;
        kill(pid, SIGKILL);
        return true;
    });
    ASSERT_EQ(r.status, 128 + SIGKILL) << r.err;
    const auto chip = bytes_of("chip.dat");
    ASSERT_EQ(chip.size(), 0x8000u) << "the chip file covers the chip";
    std::size_t programmed = 0;
    for (std::size_t a = 0; a < chip.size(); ++a) {
        if (chip[a] == image[a]) ++programmed;
        else ASSERT_EQ(chip[a], 0xFF) << "a cell neither programmed nor erased at " << a;
    }
    EXPECT_GE(programmed, 0x8000u * 3 / 10) << "the bytes programmed before the kill";
    EXPECT_LT(programmed, 0x8000u);
    const process_result blank = programmer({"blank", "-d", "27C256", "--maker", "intel", "--chip", "chip.dat", "-q"});
    EXPECT_EQ(blank.status, 6) << "the chip is not blank: " << blank.err;
}

struct refusal_case {
    const char* name;
    std::vector<std::string> args;
    int status;
    std::vector<std::string> says;  // each part of the one line
};

void PrintTo(const refusal_case& c, std::ostream* os) { *os << c.name; }

class refused_before_anything : public cli_files, public ::testing::WithParamInterface<refusal_case> {
  protected:
    void SetUp() override {
        cli_files::SetUp();
        random_file("fw.bin", 0x1000, 12);
        std::ofstream(dir / "fw.hex") << ":0100000011EE\n:00000001FF\n";
        std::ofstream(dir / "next") << "100\n";
        ASSERT_EQ(programmer({"program", TI27C32, "--chip", "chip.dat", "-q", "fw.bin"}).status, 0);
        random_file("big.hex", 77000, 13);
        fs::create_hard_link(dir / "chip.dat", dir / "hard.dat");
        fs::create_symlink("chip.dat", dir / "sym.dat");
        fs::create_directory(dir / "sub");
        fs::create_directory(dir / "report");
    }
};

// Each refusal is one line with the status of its kind, and every file of the
// folder is as it was: nothing written, nothing created, nothing replaced.
TEST_P(refused_before_anything, with_one_line_and_every_file_as_it_was) {
    const refusal_case& c = GetParam();
    const auto before = snapshot();
    const process_result r = programmer(c.args);
    EXPECT_EQ(r.status, c.status) << r.err;
    for (const std::string& part : c.says) expect_one_message(r, part);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(snapshot(), before);
}

#define CHIP "--chip", "chip.dat"
const refusal_case refusal_cases[] = {
    // An output that is another file the command names, however spelled: status 2.
    {"json_over_the_image", {"auto", TI27C32, CHIP, "fw.hex", "--json", "fw.hex"}, 2, {"the FILE fw.hex", "--json fw.hex"}},
    {"json_over_the_log", {"program", TI27C32, CHIP, "fw.bin", "--json", "run.log", "--log", "./run.log"}, 2,
     {"--json run.log", "--log ./run.log"}},
    {"serial_file_under_the_json", {"program", TI27C32, CHIP, "fw.bin", "--serial", "FF0", "--serial-file", "next",
                                    "--json", "sub/../next"}, 2, {"--json sub/../next", "--serial-file next"}},
    {"read_over_its_chip", {"read", TI27C32, CHIP, "-o", "chip.dat"}, 2, {"-o chip.dat", "--chip chip.dat"}},
    {"read_into_a_hard_link_of_the_chip", {"read", TI27C32, CHIP, "-o", "hard.dat"}, 2, {"-o hard.dat"}},
    {"read_into_a_symlink_to_the_chip", {"read", TI27C32, CHIP, "-o", "sym.dat"}, 2, {"-o sym.dat"}},
    {"two_new_names_of_one_file", {"read", TI27C32, CHIP, "-o", "new.hex", "--json", "report/../new.hex"}, 2,
     {"-o new.hex", "--json report/../new.hex"}},
    {"program_the_image_file_as_its_chip", {"program", TI27C32, "--chip", "./fw.bin", "fw.bin"}, 2,
     {"the FILE fw.bin", "--chip ./fw.bin"}},
    {"convert_over_itself", {"convert", "fw.hex", "./fw.hex"}, 2, {"the IN fw.hex", "the OUT ./fw.hex"}},
    {"both_reports_on_standard_output", {"read", TI27C32, CHIP, "-o", "-", "--json", "-"}, 2,
     {"-o - (standard output)", "--json - (standard output)"}},
    // An output that cannot be written is refused before the first chip: status 3.
    {"json_names_a_folder", {"auto", TI27C32, CHIP, "fw.bin", "--json", "report"}, 3, {"--json report is a folder"}},
    {"json_in_a_missing_folder", {"auto", TI27C32, CHIP, "fw.bin", "--json", "none/r.json"}, 3,
     {"cannot create --json none/r.json"}},
    {"output_names_a_folder", {"read", TI27C32, CHIP, "-o", "sub"}, 3, {"-o sub is a folder"}},
    // A chip file longer than the chip is no chip's file: status 5, both sizes.
    {"program_into_a_hex_file", {"program", "-d", "2716", "--maker", "general", "--chip", "big.hex", "fw.bin"}, 5,
     {"--chip big.hex holds 77000 bytes, more than the 2048 of"}},
    {"erase_a_file_of_no_chip_size", {"erase", "--chip", "big.hex"}, 5, {"holds 77000 bytes, the size of no chip"}},
    {"erase_a_file_longer_than_the_chip", {"erase", "--chip", "big.hex", "-d", "27C256", "--maker", "intel"}, 5,
     {"holds 77000 bytes, more than the 32768 of INTEL 27C256"}},
};

INSTANTIATE_TEST_SUITE_P(files, refused_before_anything, ::testing::ValuesIn(refusal_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// Outputs that only look alike are not refused: devices are shared, and
// standard input is not standard output.
TEST_F(cli_files, devices_and_standard_streams_are_no_clash) {
    random_file("fw.bin", 0x1000, 14);
    ASSERT_EQ(programmer({"program", TI27C32, CHIP, "-q", "fw.bin"}).status, 0);
    process_result r = programmer({"read", TI27C32, CHIP, "-q", "-o", "/dev/null", "--json", "/dev/null"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    r = programmer({"verify", TI27C32, CHIP, "-q", "-", "--json", "-"}, (dir / "fw.bin").string());
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(json::parse(r.out)["result"].s, "done");
}

// A read-only chip file serves the commands that only read the chip, and is
// refused by those that would write it. Root may write any file, so the
// program runs as nobody there.
TEST_F(cli_files, a_read_only_chip_file_serves_blank_read_verify_and_compare) {
    const auto image = random_file("fw.bin", 0x1000, 15);
    ASSERT_EQ(programmer({"program", TI27C32, CHIP, "-q", "fw.bin"}).status, 0);
    fs::permissions(dir, fs::perms::all);
    fs::permissions(dir / "chip.dat", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    fs::permissions(dir / "fw.bin", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    auto as_user = [&](std::vector<std::string> args) {
        const pid_t pid = fork();
        if (pid == 0) {
            if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(126);
            args.insert(args.begin(), PROGRAMMER_BIN);
            const process_result r = run_process(args, dir.string());
            _exit(r.status);
        }
        int st = 0;
        waitpid(pid, &st, 0);
        return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    };
    EXPECT_EQ(as_user({"blank", TI27C32, CHIP, "-q"}), 6);
    EXPECT_EQ(as_user({"read", TI27C32, CHIP, "-q", "-o", "back.bin"}), 0);
    EXPECT_EQ(bytes_of("back.bin"), image);
    EXPECT_EQ(as_user({"verify", TI27C32, CHIP, "-q", "fw.bin"}), 0);
    EXPECT_EQ(as_user({"compare", TI27C32, CHIP, "-q", "fw.bin"}), 0);
    EXPECT_EQ(as_user({"program", TI27C32, CHIP, "-q", "fw.bin"}), 5) << "program would write the chip";
}

// Without a chip file the chip is in memory only: said once, with the way to keep it.
TEST_F(cli_files, a_chip_in_memory_only_is_said_once_with_the_way_to_keep_it) {
    random_file("fw.bin", 0x1000, 16);
    process_result r = programmer({"program", TI27C32, "-q", "fw.bin"});
    EXPECT_EQ(r.status, 0) << r.err;
    expect_one_message(r, "is not kept after this run; give --chip FILE (or PROGRAMMER_CHIP)");
    r = programmer({"program", TI27C32, CHIP, "-q", "fw.bin"});
    EXPECT_EQ(r.err, "") << "a chip file keeps it";
}

// Runs started together on one serial file and one log never share a number;
// the log has one header and whole lines.
TEST_F(cli_files, runs_sharing_a_serial_file_and_a_log_never_share_a_number) {
    auto image = random_file("fw.bin", 0x1000, 17);
    std::fill_n(image.begin() + 0x3F0, 4, 0xFF);
    write_file("fw.bin", image);
    std::ofstream(dir / "enter") << "\n\n\n";
    constexpr int runs = 4, chips = 3;
    std::vector<pid_t> pids;
    for (int k = 0; k < runs; ++k) {
        // Each run in a folder of its own for its chips and its runner's files.
        const fs::path own = dir / ("run" + std::to_string(k));
        fs::create_directory(own);
        const pid_t pid = fork();
        if (pid == 0) {
            const process_result r =
                run_process({PROGRAMMER_BIN, "program", TI27C32, "--range", "0-3FF", "-q", "--count",
                             std::to_string(chips), "--chip", "chip%d.bin", "--serial", "3F0:100", "--serial-file",
                             "../next", "--log", "../run.csv", "--json", "run.json", "../fw.bin"},
                            own.string(), (dir / "enter").string());
            _exit(r.status);
        }
        pids.push_back(pid);
    }
    for (pid_t pid : pids) waitpid(pid, nullptr, 0);
    std::multiset<long> serials;
    for (int k = 0; k < runs; ++k) {
        const fs::path own = dir / ("run" + std::to_string(k));
        const json::value j = json::parse(file_text((own / "run.json").string()));
        EXPECT_EQ(j["status"].n, 0) << file_text((own / ".stderr").string());
        for (const json::value& c : j["chips"].items) serials.insert(static_cast<long>(c["serial"].n));
    }
    std::multiset<long> expected;
    for (long n = 100; n < 100 + runs * chips; ++n) expected.insert(n);
    EXPECT_EQ(serials, expected) << "each number once, none skipped";
    EXPECT_EQ(file_text((dir / "next").string()), std::to_string(100 + runs * chips) + "\n");
    std::istringstream log(file_text((dir / "run.csv").string()));
    std::vector<std::string> lines;
    for (std::string l; std::getline(log, l);) lines.push_back(l);
    ASSERT_EQ(lines.size(), 1u + runs * chips);
    EXPECT_EQ(lines[0].rfind("time,chip,serial,", 0), 0u);
    for (std::size_t i = 1; i < lines.size(); ++i) {
        EXPECT_EQ(std::count(lines[i].begin(), lines[i].end(), ','), 10) << lines[i];
        EXPECT_NE(lines[i].find(",done,"), std::string::npos) << lines[i];
    }
}

// What python's json module (strict, as UTF-8) reads at a path in a report.
std::string python_reads(const fs::path& report, const std::string& expression) {
    const std::string command =
        "python3 -c 'import json,sys; d=json.loads(open(sys.argv[1],\"rb\").read().decode(\"utf-8\")); "
        "r=eval(sys.argv[2]); print(*r) if isinstance(r, tuple) else print(r)' '" +
        report.string() + "' \"" + expression + "\" 2>&1";
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buf[512];
        while (fgets(buf, sizeof buf, p)) out += buf;
        pclose(p);
    }
    while (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
}

std::string sha256sum(const fs::path& file) {
    std::string out;
    if (FILE* p = popen(("sha256sum '" + file.string() + "'").c_str(), "r")) {
        char buf[128];
        if (fgets(buf, sizeof buf, p)) out = std::string(buf).substr(0, 64);
        pclose(p);
    }
    return out;
}

// compare lists its first differences and says how many more; the report gives
// the chip's sums beside the image's (sha256sum of the chip file is the oracle),
// blank's are the chip's or none, and a file name that is not UTF-8 still
// gives a report python reads.
TEST_F(cli_files, reports_list_differences_give_the_chips_sums_and_parse_strictly) {
    auto image = random_file("fw.bin", 0x1000, 18);
    ASSERT_EQ(programmer({"program", TI27C32, CHIP, "-q", "fw.bin"}).status, 0);
    for (int i = 0; i < 20; ++i) image[0x100 + 7 * i] ^= 0x01;
    const std::string odd_name = "new\xff\xc0\xaf\xc3\xa9.bin";  // a lone FF, an overlong '/', a real é
    write_file(odd_name, image);

    process_result r = programmer({"compare", TI27C32, CHIP, "--max", "3", "-q", odd_name});
    EXPECT_EQ(r.status, 7) << r.err;
    const auto chip = bytes_of("chip.dat");
    char first[64];
    std::snprintf(first, sizeof first, "00100: chip %02X, image %02X\n", chip[0x100], image[0x100]);
    EXPECT_EQ(r.out.rfind(first, 0), 0u) << r.out;
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 4) << r.out;
    EXPECT_NE(r.out.find("\nand 17 more\n"), std::string::npos) << r.out;

    r = programmer({"compare", TI27C32, CHIP, "-q", odd_name, "--json", "c.json"});
    EXPECT_EQ(r.status, 7) << r.err;
    EXPECT_EQ(python_reads(dir / "c.json", "d['file']['name']"), "new\ufffd\ufffd\ufffd\u00e9.bin");
    EXPECT_EQ(python_reads(dir / "c.json", "d['chip']['sha256']"), sha256sum(dir / "chip.dat"));
    EXPECT_EQ(python_reads(dir / "c.json", "d['sha256']"), sha256sum(dir / odd_name));
    EXPECT_EQ(python_reads(dir / "c.json", "d['compare']['differences'], len(d['compare']['listed'])"), "20 16");

    r = programmer({"verify", TI27C32, CHIP, "-q", "fw.bin", "--json", "v.json"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(python_reads(dir / "v.json", "d['chip']['sha256']"), sha256sum(dir / "chip.dat"));

    r = programmer({"blank", TI27C32, CHIP, "-q", "--json", "b.json"});
    EXPECT_EQ(r.status, 6);
    EXPECT_EQ(python_reads(dir / "b.json", "d['sha256'], d['chip']"), "None None") << "no sums of a buffer of zeros";
    write_file("erased.bin", std::vector<std::uint8_t>(0x1000, 0xFF));
    r = programmer({"blank", TI27C32, "--chip", "new.dat", "-q", "--json", "b.json"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(python_reads(dir / "b.json", "d['sha256'] == d['chip']['sha256']"), "True");
    EXPECT_EQ(python_reads(dir / "b.json", "d['sha256']"), sha256sum(dir / "erased.bin"));
}

// An EEPROM's bytes are written over: compare does not ask for an erase.
TEST_F(cli_files, an_eeprom_compare_needs_no_erase) {
    random_file("a.bin", 0x800, 19);
    random_file("b.bin", 0x800, 20);
    const std::vector<std::string> dev = {"-d", "28C16", "--maker", "atmel", "--chip", "ee.dat", "-q"};
    auto with = [&](std::vector<std::string> a) {
        a.insert(a.end(), dev.begin(), dev.end());
        return a;
    };
    ASSERT_EQ(programmer(with({"program", "a.bin"})).status, 0);
    const process_result r = programmer(with({"compare", "b.bin", "--json", "c.json"}));
    EXPECT_EQ(r.status, 7);
    expect_one_message(r, "an EEPROM's bytes are written over: program can write the image over it");
    EXPECT_EQ(python_reads(dir / "c.json", "d['compare']['programmable_without_erase']"), "True");
    EXPECT_EQ(programmer(with({"program", "b.bin"})).status, 0) << "and program does";
}

struct usage_case {
    const char* name;
    std::vector<std::string> args;
    int status;
    const char* says;  // "" for none
};

void PrintTo(const usage_case& c, std::ostream* os) { *os << c.name; }

class conventions : public cli_files, public ::testing::WithParamInterface<usage_case> {};

TEST_P(conventions, as_scripts_write_them) {
    const usage_case& c = GetParam();
    random_file("fw.bin", 0x1000, 21);
    const process_result r = programmer(c.args);
    EXPECT_EQ(r.status, c.status) << r.err;
    if (*c.says) expect_one_message(r, c.says);
}

const usage_case usage_cases[] = {
    {"attached_short_value", {"program", "-d27C32", "--maker", "TI", CHIP, "-q", "fw.bin"}, 0, ""},
    {"attached_output", {"read", "-d27C32", "--maker", "TI", CHIP, "-q", "-oback.bin"}, 0, ""},
    {"convert_takes_no_count", {"convert", "fw.bin", "fw.hex", "--count", "3"}, 2, "convert takes no --count"},
    {"list_takes_no_range", {"list", "--range", "0-1"}, 2, "list takes no --range"},
    {"blank_takes_no_fill", {"blank", TI27C32, CHIP, "--fill", "00"}, 2, "blank takes no --fill"},
    {"read_takes_no_serial", {"read", TI27C32, CHIP, "-o", "x.bin", "--serial", "10"}, 2, "read takes no --serial"},
    {"card_is_sim_or_isa", {"blank", TI27C32, "--card", "foo"}, 2, "--card takes sim or isa, not \"foo\""},
};

INSTANTIATE_TEST_SUITE_P(cli, conventions, ::testing::ValuesIn(usage_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// Inputs may be FIFOs and pipes; a name of 255 bytes, the most a folder
// entry takes, works as an output: the file written beside it has a short name.
TEST_F(cli_files, a_fifo_input_and_a_name_of_255_bytes_work) {
    const auto image = random_file("fw.bin", 0x1000, 22);
    ASSERT_EQ(::mkfifo((dir / "in.fifo").c_str(), 0600), 0);
    const pid_t writer = fork();
    if (writer == 0) {
        std::ofstream(dir / "in.fifo", std::ios::binary) << file_text((dir / "fw.bin").string());
        _exit(0);
    }
    process_result r = programmer({"program", TI27C32, CHIP, "-q", "--in-format", "bin", "in.fifo"});
    waitpid(writer, nullptr, 0);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(bytes_of("chip.dat"), image);

    const std::string longest = std::string(251, 'n') + ".bin";
    r = programmer({"read", TI27C32, CHIP, "-q", "-o", longest});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(bytes_of(longest), image);
    r = programmer({"convert", longest, "fw.hex"});
    EXPECT_EQ(r.status, 0) << r.err;
    r = programmer({"convert", "fw.hex", longest});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(bytes_of(longest), image);
    // As the chip file, whose lock beside it cannot add to the name.
    fs::remove(dir / longest);
    r = programmer({"program", TI27C32, "--chip", longest, "-q", "fw.bin"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(bytes_of(longest), image);
}

}  // namespace

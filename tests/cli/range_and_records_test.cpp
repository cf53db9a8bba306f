// The edges of a command's range and what it writes, checked by the system's
// own tools rather than by this program's code: the chip's last address taken
// and the one past it refused, the report's sums of a range read from the middle
// of a chip against sha256sum and gzip, where a verify stopped as both the chip
// and the buffer number it, and S-record and Intel HEX output as srec_cat reads it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "json_reader.h"
#include "process_fixture.h"
#include "process_runner.h"
#include "support/temp_dir.h"
#include "system_sums.h"

namespace {

class range_and_records : public programmer_in_a_folder {
  protected:
    range_and_records() : programmer_in_a_folder("programmer-edges") {}
    void tool(const std::string& command) {
        ASSERT_EQ(std::system(("cd " + dir.string() + " && " + command + " 2>&1").c_str()), 0) << command;
    }
    std::string path(const std::string& name) const { return (dir / name).string(); }
};

#define TI27C32 "-d", "27C32", "--maker", "TI", "--chip", "chip.dat", "-q"

struct edge_case {
    const char* name;
    std::vector<std::string> where;  // --range and --chip-start on a 27C32 (last address FFF)
    int status;
    const char* says;
    friend void PrintTo(const edge_case& c, std::ostream* os) { *os << c.name; }
};

class range_edge : public range_and_records, public ::testing::WithParamInterface<edge_case> {};

TEST_P(range_edge, reaches_the_chips_last_address_and_not_one_past_it) {
    const edge_case& c = GetParam();
    std::vector<std::string> args = {"blank", TI27C32};
    args.insert(args.end(), c.where.begin(), c.where.end());
    const process_result r = programmer(args);
    EXPECT_EQ(r.status, c.status) << r.err;
    if (c.status == 0) EXPECT_EQ(r.err, "");
    else EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
}

const edge_case edge_cases[] = {
    {"whole_chip", {"--range", "0-FFF"}, 0, ""},
    {"one_past_the_chip", {"--range", "0-1000"}, 2, "ends at 01000, beyond the chip's last address 00FFF"},
    {"from_chip_start_to_the_last_address", {"--chip-start", "400", "--range", "1000-1BFF"}, 0, ""},
    {"from_chip_start_one_past", {"--chip-start", "400", "--range", "1000-1C00"}, 2,
     "from chip address 00400 ends at 01000, beyond the chip's last address 00FFF"},
    {"one_byte_at_the_last_address", {"--chip-start", "FFF", "--range", "5-5"}, 0, ""},
    {"two_bytes_from_the_last_address", {"--chip-start", "FFF", "--range", "5-6"}, 2, "ends at 01000"},
};

INSTANTIATE_TEST_SUITE_P(edges, range_edge, ::testing::ValuesIn(edge_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(range_and_records, the_reports_sums_are_those_of_the_range_read_from_the_middle_of_the_chip) {
    const auto chip = random_file("chip.dat", 0x1000, 11);
    const process_result r =
        programmer({"read", TI27C32, "--range", "100-8FF", "--chip-start", "300", "-o", "back.bin", "--json", "rep.json"});
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(bytes_of("back.bin"), std::vector<std::uint8_t>(chip.begin() + 0x300, chip.begin() + 0xB00))
        << "chip addresses 300-AFF";
    const json::value j = json::parse(file_text(path("rep.json")));
    EXPECT_EQ(j["range"]["start"].s, "00100");
    EXPECT_EQ(j["range"]["end"].s, "008FF");
    EXPECT_EQ(j["prom_start"].s, "00300");
    EXPECT_EQ(j["crc32"].s, crc32_by_gzip(path("back.bin")));
    EXPECT_EQ(j["sha256"].s, sha256sum_of(path("back.bin")));
}

TEST_F(range_and_records, a_verify_stop_gives_the_chip_address_and_the_buffer_address_apart) {
    // Buffer 1000-17FF against chip addresses 400-BFF: the one byte the erased
    // chip lacks is at buffer 1123, chip 523.
    std::vector<std::uint8_t> image(0x800, 0xFF);
    image[0x123] = 0x5A;
    write_file("img.bin", image);
    const process_result r = programmer({"verify", TI27C32, "--load-address", "1000", "--range", "1000-17FF",
                                         "--chip-start", "400", "img.bin", "--json", "-"});
    EXPECT_EQ(r.status, 7) << r.err;
    const json::value j = json::parse(r.out);
    EXPECT_EQ(j["stopped"]["device_address"].s, "00523");
    EXPECT_EQ(j["stopped"]["buffer_address"].s, "01123");
    EXPECT_EQ(j["stopped"]["expected"].s, "5A");
    EXPECT_EQ(j["stopped"]["found"].s, "FF");
}

TEST_F(range_and_records, a_full_mib_in_s_records_has_a_count_srec_cat_accepts) {
    // 65,536 data records of 16 bytes: one more than a 2-byte S5 count holds.
    const auto image = random_file("big.bin", 0x100000, 12);
    const process_result r = programmer({"convert", "big.bin", "big.s28"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(file_text(path("big.s28")).find("\nS6"), std::string::npos) << "the count is an S6 record";
    tool("srec_cat big.s28 -Motorola -o back.bin -Binary");
    EXPECT_EQ(bytes_of("back.bin"), image);
}

// Records that start off a 16-byte boundary would run across 10000 and 20000; an
// Intel HEX record's 16-bit offset cannot.
TEST_F(range_and_records, intel_hex_records_stop_at_each_64_kb_boundary) {
    const auto image = random_file("img.bin", 0x20000, 13);
    tool("srec_cat img.bin -Binary -offset 7 -o ref.hex -Intel");
    const process_result r = programmer({"convert", "ref.hex", "mine.hex"});
    ASSERT_EQ(r.status, 0) << r.err;
    std::istringstream lines(file_text(path("mine.hex")));
    int data_records = 0;
    for (std::string l; std::getline(lines, l);) {
        if (l.size() < 11 || l.substr(7, 2) != "00") continue;
        ++data_records;
        const unsigned count = std::stoul(l.substr(1, 2), nullptr, 16), offset = std::stoul(l.substr(3, 4), nullptr, 16);
        EXPECT_LE(offset + count, 0x10000u) << l;
    }
    EXPECT_GT(data_records, 0x2000);
    tool("srec_cat mine.hex -Intel -offset -7 -o back.bin -Binary");
    EXPECT_EQ(bytes_of("back.bin"), image);
}

}  // namespace

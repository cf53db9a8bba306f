// The image writers and the recognition of formats: record layout as the formats
// define it, and every written image read back by the program's own loaders.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "cli/image_io.h"
#include "files/image_formats.h"
#include "support/temp_dir.h"
#include "support/text_lines.h"

namespace {

// The sum of a record's bytes, its checksum included.
unsigned record_sum(const std::string& digits) {
    unsigned sum = 0;
    for (std::size_t i = 0; i + 1 < digits.size(); i += 2) sum += std::stoul(digits.substr(i, 2), nullptr, 16);
    return sum;
}

class image_file : public ::testing::Test {
  protected:
    const temp_dir tmp{"programmer-img"};
    const std::filesystem::path& dir = tmp.path();
    std::vector<std::uint8_t> bytes = std::vector<std::uint8_t>(cli::image_space);
    void SetUp() override {
        std::mt19937 gen(7);
        for (auto& b : bytes) b = static_cast<std::uint8_t>(gen());
    }

    cli::loaded_image reload(const std::string& text, const std::string& name) {
        const std::string path = (dir / name).string();
        std::ofstream(path, std::ios::binary) << text;
        cli::loaded_image back;
        auto f = cli::load_image(path, "", 0, 0xFF, back);
        EXPECT_FALSE(f.has_value()) << (f ? f->message : "");
        return back;
    }
};

TEST_F(image_file, intel_hex_has_16_byte_records_upper_case_and_04_only_past_ffff) {
    const image_view view{bytes.data(), 0, {{0xFFF8, 0x10017}}};
    const auto lines = lines_of(write_intel_hex(view));
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines.front().substr(0, 9), ":08FFF800") << "the first record ends at the 64 KB boundary";
    int ext = 0;
    for (const std::string& l : lines) {
        ASSERT_EQ(l[0], ':');
        EXPECT_EQ(l.find_first_not_of("0123456789ABCDEF", 1), std::string::npos) << l;
        EXPECT_EQ(record_sum(l.substr(1)) & 0xFF, 0u) << "checksum of " << l;
        const unsigned count = std::stoul(l.substr(1, 2), nullptr, 16);
        EXPECT_LE(count, 16u);
        if (l.substr(7, 2) == "04") {
            ++ext;
            EXPECT_EQ(l, ":020000040001F9");
        }
    }
    EXPECT_EQ(ext, 1) << "one 04 record, where the addresses pass FFFF";
    EXPECT_EQ(lines.back(), ":00000001FF");
    EXPECT_EQ(lines_of(write_intel_hex({bytes.data(), 0, {{0, 0xFF}}})).size(), 17u) << "no 04 below 64 KB";
}

TEST_F(image_file, s_records_are_of_one_type_with_header_count_and_end) {
    struct type_case {
        srec_type type;
        char data, end;
        std::size_t address_digits;
    };
    const image_view view{bytes.data(), 0, {{0x100, 0x12F}, {0x200, 0x20F}}};
    for (const type_case c : {type_case{srec_type::s1, '1', '9', 4}, type_case{srec_type::s2, '2', '8', 6},
                              type_case{srec_type::s3, '3', '7', 8}}) {
        std::string error;
        auto text = write_srec(view, c.type, "27C256", error);
        ASSERT_TRUE(text.has_value()) << error;
        const auto lines = lines_of(*text);
        ASSERT_EQ(lines.size(), 1u + 4u + 1u + 1u);
        EXPECT_EQ(lines[0].substr(0, 2), "S0");
        EXPECT_NE(lines[0].find("323743323536"), std::string::npos) << "S0 holds the device's name";
        for (std::size_t i = 1; i <= 4; ++i) {
            EXPECT_EQ(lines[i][1], c.data) << lines[i];
            EXPECT_EQ(record_sum(lines[i].substr(2)) & 0xFF, 0xFFu) << lines[i];
        }
        EXPECT_EQ(lines[4].substr(4, c.address_digits), std::string(c.address_digits - 3, '0') + "200");
        EXPECT_EQ(lines[5], "S5030004F8") << "four data records";
        EXPECT_EQ(lines[6].substr(0, 2), std::string("S") + c.end);
    }
}

TEST_F(image_file, an_address_that_does_not_fit_the_type_asked_for_is_refused) {
    std::string error;
    EXPECT_FALSE(write_srec({bytes.data(), 0, {{0xFFF0, 0x1000F}}}, srec_type::s1, "", error).has_value());
    EXPECT_NE(error.find("1000F does not fit S1"), std::string::npos) << error;
    EXPECT_EQ(smallest_srec_type({bytes.data(), 0, {{0, 0xFFFF}}}), srec_type::s1);
    EXPECT_EQ(smallest_srec_type({bytes.data(), 0, {{0, 0x10000}}}), srec_type::s2);
}

TEST_F(image_file, every_writer_reads_back_through_the_loaders_with_its_ranges) {
    const std::vector<address_range> ranges{{0x10, 0x2F}, {0x8000, 0x1FFFF}, {0xFFFF0, 0xFFFFF}};
    const image_view view{bytes.data(), 0, ranges};
    std::string error;
    const std::pair<std::string, std::string> written[] = {
        {"a.hex", write_intel_hex(view)},
        {"a.s28", *write_srec(view, srec_type::s2, "x", error)},
        {"a.s37", *write_srec(view, srec_type::s3, "x", error)},
    };
    for (const auto& [name, text] : written) {
        const cli::loaded_image back = reload(text, name);
        ASSERT_EQ(back.ranges.size(), ranges.size()) << name;
        for (std::size_t i = 0; i < ranges.size(); ++i) {
            EXPECT_EQ(back.ranges[i].first, ranges[i].first) << name;
            EXPECT_EQ(back.ranges[i].last, ranges[i].last) << name;
            for (std::uint32_t a = ranges[i].first; a <= ranges[i].last; ++a)
                ASSERT_EQ(back.bytes[a], bytes[a]) << name << " at " << a;
        }
        EXPECT_EQ(back.bytes[0x30], 0xFF) << name << ": an address not covered holds the fill";
    }
}

// An Intel HEX data record of bytes at a 16-bit address, its checksum worked out.
std::string hex_record(unsigned address, std::vector<unsigned> data) {
    char text[80];
    unsigned sum = static_cast<unsigned>(data.size()) + (address >> 8) + (address & 0xFF);
    std::string line = ":";
    std::snprintf(text, sizeof text, "%02X%04X00", static_cast<unsigned>(data.size()), address);
    line += text;
    for (unsigned b : data) {
        std::snprintf(text, sizeof text, "%02X", b);
        line += text;
        sum += b;
    }
    std::snprintf(text, sizeof text, "%02X\n", (0x100 - (sum & 0xFF)) & 0xFF);
    return line + text;
}

TEST_F(image_file, records_out_of_order_and_overlapping_cover_the_ranges_they_span_once) {
    const std::string text = hex_record(0x20, {1, 2}) + hex_record(0x00, {3, 4, 5, 6}) +
                             hex_record(0x02, {7, 8, 9, 10}) + hex_record(0x10, {11}) + ":00000001FF\n";
    const std::string path = (dir / "mixed.hex").string();
    std::ofstream(path, std::ios::binary) << text;
    cli::loaded_image refused;
    const auto f = cli::load_image(path, "", 0, 0x00, refused);
    ASSERT_TRUE(f.has_value()) << "two records give 02 and 03 other bytes";
    EXPECT_EQ(f->status, cli::exit_file);
    EXPECT_NE(f->message.find("mixed.hex line 3 gives address 00002 another byte"), std::string::npos) << f->message;
    cli::loaded_image back;
    ASSERT_FALSE(cli::load_image(path, "", 0, 0x00, back, true).has_value());
    ASSERT_EQ(back.warnings.size(), 1u);
    const std::vector<std::pair<std::uint32_t, std::uint32_t>> want{{0x00, 0x05}, {0x10, 0x10}, {0x20, 0x21}};
    ASSERT_EQ(back.ranges.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(back.ranges[i].first, want[i].first) << i;
        EXPECT_EQ(back.ranges[i].last, want[i].second) << i;
    }
    EXPECT_EQ(back.data_bytes, 9u) << "a byte two records write counts once";
    EXPECT_EQ(back.bytes[0x03], 8) << "the later record wins";
    EXPECT_EQ(back.bytes[0x06], 0x00) << "the fill where no record wrote";
    EXPECT_EQ(back.bytes[0x21], 2);
}

TEST_F(image_file, binary_output_runs_from_the_lowest_address_with_gaps_filled) {
    std::string out;
    ASSERT_FALSE(cli::image_text({bytes.data(), 0, {{0x10, 0x11}, {0x14, 0x14}}}, {image_format::binary}, "", 0x00, out));
    EXPECT_EQ(out, std::string({static_cast<char>(bytes[0x10]), static_cast<char>(bytes[0x11]), 0, 0,
                                static_cast<char>(bytes[0x14])}));
}

TEST(image_detect, by_content) {
    struct detect_case {
        const char* text;
        image_format expected;
    };
    const detect_case cases[] = {
        {":10000000", image_format::intel_hex}, {"\r\n  :020000040001F9", image_format::intel_hex},
        {"S00F0000", image_format::srec},       {"S1130000", image_format::srec},
        {":xyz", image_format::binary},         {"Sx", image_format::binary},
        {"\xEF\xBB\xBF:10000000", image_format::intel_hex}, {"\xEF\xBB\xBFS1130000", image_format::srec},
        {"S1", image_format::binary},           {"\x7f" "ELF", image_format::binary},
        {"", image_format::binary},
    };
    for (const detect_case& c : cases) {
        const std::string t = c.text;
        EXPECT_EQ(detect_format(reinterpret_cast<const std::uint8_t*>(t.data()), t.size()), c.expected) << t;
    }
}

TEST(image_names, format_by_extension_and_word) {
    struct name_case {
        const char* name;
        image_format format;
        srec_type type;
    };
    const name_case cases[] = {
        {"a.bin", image_format::binary, srec_type::smallest}, {"A.HEX", image_format::intel_hex, srec_type::smallest},
        {"b.ihx", image_format::intel_hex, srec_type::smallest}, {"c.s19", image_format::srec, srec_type::s1},
        {"c.s28", image_format::srec, srec_type::s2},           {"c.S37", image_format::srec, srec_type::s3},
        {"d.srec", image_format::srec, srec_type::smallest},    {"e.mot", image_format::srec, srec_type::smallest},
        {"f.ihex", image_format::intel_hex, srec_type::smallest}, {"g.ROM", image_format::binary, srec_type::smallest},
        {"h.img", image_format::binary, srec_type::smallest},
    };
    for (const name_case& c : cases) {
        auto f = format_of_name(c.name);
        ASSERT_TRUE(f.has_value()) << c.name;
        EXPECT_EQ(f->format, c.format) << c.name;
        EXPECT_EQ(f->type, c.type) << c.name;
    }
    EXPECT_FALSE(format_of_name("firmware").has_value());
    EXPECT_FALSE(format_of_name("dir.hex/firmware").has_value());
    EXPECT_FALSE(format_of_name("a.txt").has_value());
}

TEST(image_write, a_failed_write_leaves_the_old_file_and_no_part_file) {
    const temp_dir tmp("programmer-w");
    const std::filesystem::path& dir = tmp.path();
    const std::string target = (dir / "out.hex").string();
    std::ofstream(target) << "old";
    ASSERT_FALSE(cli::write_whole(target, "new").has_value());
    std::ifstream in(target);
    std::string got((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(got, "new");
    // A directory as target is refused before anything is written.
    auto f = cli::write_whole(dir.string(), "x");
    ASSERT_TRUE(f.has_value());
    EXPECT_EQ(f->status, cli::exit_file);
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir)) ++entries;
    EXPECT_EQ(entries, 1u) << "no file left beside";
}

// Root replaces a user's file (the real card's ports want root): the new file is
// still the user's, with its permissions, however it is kept.
TEST(image_write, a_replaced_file_keeps_its_owner_and_permissions) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root can make a file of another owner";
    const temp_dir tmp("programmer-w");
    const std::string target = (tmp.path() / "out.bin").string();
    for (const cli::output_kept kept : {cli::output_kept::flushed, cli::output_kept::remade_from_input}) {
        std::ofstream(target) << "old";
        ASSERT_EQ(::chown(target.c_str(), 4321, 4322), 0);
        ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
        ASSERT_FALSE(cli::write_whole(target, "new", kept).has_value());
        struct stat st {};
        ASSERT_EQ(::stat(target.c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, 4321u);
        EXPECT_EQ(st.st_gid, 4322u);
        EXPECT_EQ(st.st_mode & 07777, 0640u);
    }
}

}  // namespace

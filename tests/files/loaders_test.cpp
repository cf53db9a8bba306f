// The three loaders on small hand-written files, on malformed records, and on
// files made by srec_cat and objcopy.
#include <stdio.h>

#include <map>
#include <random>

#include "files/loaders.h"
#include "files_fixture.h"

namespace {

// The file as a stream the loaders read.
struct memory_file {
    std::string bytes;
    FILE* f;
    explicit memory_file(const std::string& b) : bytes(b.empty() ? std::string(1, '\0') : b) {
        f = fmemopen(bytes.data(), b.size() > 0 ? b.size() : 1, "rb");
        if (b.empty()) std::fgetc(f);  // fmemopen cannot open an empty buffer: read past its one byte
    }
    ~memory_file() { std::fclose(f); }
};

using byte_map = std::map<std::uint32_t, std::uint8_t>;

class loaders : public files_test {
  protected:
    // Every byte of the buffer is either in expected or still holds untouched.
    void expect_buffer(const byte_map& expected, int untouched) {
        int wrong = 0;
        for (std::uint32_t a = 0; a < buffer.size() && wrong < 5; ++a) {
            auto it = expected.find(a);
            int want = it != expected.end() ? it->second : untouched;
            if (buffer[a] != want) {
                ADD_FAILURE() << "buffer[" << std::hex << a << "] = " << int(buffer[a]) << ", expected " << want;
                ++wrong;
            }
        }
    }
};

// ---- binary ----

struct binary_case {
    const char* name;
    std::uint32_t capacity, file_size, load_address, end;
};

void PrintTo(const binary_case& c, std::ostream* os) { *os << c.name; }

class binary_loads : public loaders, public ::testing::WithParamInterface<binary_case> {};

TEST_P(binary_loads, stores_the_file_from_the_load_address_up_to_the_end_of_the_buffer) {
    const binary_case& c = GetParam();
    use_buffer(c.capacity);
    std::string bytes;
    for (std::uint32_t i = 0; i < c.file_size; ++i) bytes += static_cast<char>(i * 7 + 1);
    memory_file file(bytes);
    EXPECT_EQ(load_binary(file.f, c.load_address, c.capacity - 1), c.end);
    byte_map expected;
    for (std::uint32_t i = 0; i < c.file_size && c.load_address + i < c.capacity; ++i)
        expected[c.load_address + i] = static_cast<std::uint8_t>(i * 7 + 1);
    expect_buffer(expected, 0x5A);
}

INSTANTIATE_TEST_SUITE_P(
    files, binary_loads,
    ::testing::Values(binary_case{"empty_file_ends_one_below_address_0", 0x8000, 0, 0, 0xFFFFFFFFu},
                      binary_case{"empty_file_at_0x100", 0x8000, 0, 0x100, 0xFF},
                      binary_case{"one_chunk_and_a_bit", 0x8000, 513, 0x10, 0x10 + 512},
                      binary_case{"exactly_one_chunk", 0x8000, 512, 0, 511},
                      binary_case{"larger_than_the_room_fills_to_the_last_byte", 0x8000, 0x9000, 0x7000, 0x7FFF},
                      binary_case{"at_capacity_minus_one_stores_one_byte", 0x8000, 10, 0x7FFF, 0x7FFF},
                      binary_case{"whole_megabyte", 0x100000, 0x100000, 0, 0xFFFFF}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Intel HEX and Motorola S ----

struct hex_case {
    const char* name;
    char format;  // 'I' or 'M'
    std::string text;
    std::uint32_t file_start;
    int fill;
    std::uint32_t end;
    bool out_of_range;
    byte_map bytes;
};

void PrintTo(const hex_case& c, std::ostream* os) { *os << c.name; }

class hex_loads : public loaders, public ::testing::WithParamInterface<hex_case> {};

TEST_P(hex_loads, load_what_the_records_say) {
    const hex_case& c = GetParam();
    use_buffer(0x20000);
    fill_choice = c.fill;
    hex_out_of_range = 0;
    memory_file file(c.text);
    std::uint32_t end = c.format == 'I' ? load_intel_hex(file.f, c.file_start, 0x1FFFF)
                                        : load_motorola_s(file.f, c.file_start, 0x1FFFF);
    EXPECT_EQ(end, c.end);
    EXPECT_EQ(hex_out_of_range != 0, c.out_of_range);
    expect_buffer(c.bytes, c.fill == 1 ? 0x00 : c.fill == 2 ? 0xFF : 0x5A);
}

const hex_case hex_cases[] = {
    // Intel HEX
    {"intel_data_at_offsets", 'I', ":0300100001020310\n:02FFFE00AABB00\n:00000001FF\n", 0, 1, 0xFFFF, false,
     {{0x10, 1}, {0x11, 2}, {0x12, 3}, {0xFFFE, 0xAA}, {0xFFFF, 0xBB}}},
    {"intel_segment_maps_to_file_start", 'I', ":020000021000EC\n:0200040011223C\n", 0x1000, 3, 5, false,
     {{4, 0x11}, {5, 0x22}}},
    {"intel_segment_above_the_start", 'I', ":020000021001EB\n:0100000077\n", 0x1000, 3, 0x10, false, {{0x10, 0x77}}},
    {"intel_data_before_any_segment_with_a_file_start_is_out_of_range", 'I', ":0100000077\n", 0x1000, 3, 0, true, {}},
    {"intel_type_04_sets_the_upper_address", 'I', ":020000040001F9\n:02FFFF00AABB99\n", 0, 3, 0x1FFFF, true,
     {{0x1FFFF, 0xAA}}},
    {"intel_type_04_replaces_the_segment", 'I', ":020000022000DC\n:020000040001F9\n:0100020055\n", 0, 3, 0x10002, false,
     {{0x10002, 0x55}}},
    {"intel_type_04_with_a_file_start", 'I', ":020000040001F9\n:0100020055\n", 0x1000, 3, 2, false, {{2, 0x55}}},
    {"intel_start_address_records_change_nothing", 'I', ":0400000300001000E9\n:04000005000010F0F7\n:0100010042\n", 0,
     3, 1, false, {{1, 0x42}}},
    {"intel_end_record_stops_the_file", 'I', ":0100000011\n:00000001FF\n:0100010022\n", 0, 2, 0, false, {{0, 0x11}}},
    {"intel_no_data_fills_with_00", 'I', ":00000001FF\n", 0, 1, 0, false, {}},
    {"intel_no_data_fills_with_FF", 'I', ":00000001FF\n", 0, 2, 0, false, {}},
    {"intel_no_data_leaves_the_buffer", 'I', "", 0, 3, 0, false, {}},
    {"intel_lower_case_digits_and_text_before_the_colon", 'I', "junk:02001000abcd00\r\n", 0, 3, 0x11, false,
     {{0x10, 0xAB}, {0x11, 0xCD}}},
    {"intel_beyond_the_buffer_is_dropped_with_a_warning", 'I', ":020000022000DC\n:0100000099\n:020000020000FC\n:0100050011\n", 0,
     3, 5, true, {{5, 0x11}}},
    // Motorola S
    {"s1_with_a_start_address", 'M', "S1061000AABBCC00\nS9030000FC\n", 0x1000, 3, 2, false,
     {{0, 0xAA}, {1, 0xBB}, {2, 0xCC}}},
    {"s2_three_byte_address", 'M', "S20601FFFF1234\n", 0, 1, 0x1FFFF, true, {{0x1FFFF, 0x12}}},
    {"s3_four_byte_address", 'M', "S30700010000A1B2C3\n", 0x10000, 3, 1, false, {{0, 0xA1}, {1, 0xB2}}},
    {"s_leading_spaces_are_skipped", 'M', "   S104000555A1\n", 0, 3, 5, false, {{5, 0x55}}},
    {"s_leading_tab_and_lower_case_lines_are_ignored", 'M', "\tS104000555A1\ns104000666A1\nS1040007779A\n", 0, 3, 7,
     false, {{7, 0x77}}},
    {"s_header_and_count_records_are_ignored_and_s8_stops", 'M',
     "S00600004844521B\nS5030001FB\nS1040001AA00\nS804000000FB\nS1040002BB00\n", 0, 2, 1, false, {{1, 0xAA}}},
    {"s_address_below_the_start_is_out_of_range", 'M', "S10400FF11EB\nS104010022D8\n", 0x100, 3, 0, true,
     {{0, 0x22}}},
};

INSTANTIATE_TEST_SUITE_P(files, hex_loads, ::testing::ValuesIn(hex_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- malformed records: never a read beyond the line, loads what the fields give ----

const hex_case malformed_cases[] = {
    {"intel_count_longer_than_the_line", 'I', ":0A00000001020304\n", 0, 3, 3, false,
     {{0, 1}, {1, 2}, {2, 3}, {3, 4}}},
    {"intel_odd_field_drops_the_half_byte", 'I', ":0300000001020\n", 0, 3, 1, false, {{0, 1}, {1, 2}}},
    {"intel_short_line_without_a_type", 'I', ":0100\n:01000000\n", 0, 3, 0, false, {}},
    {"intel_non_hex_digit_ends_a_field", 'I', ":0200000012G4\n", 0, 3, 1, false, {{0, 0x12}, {1, 0x00}}},
    {"intel_no_line_end_at_the_end_of_the_file", 'I', ":01000300CD", 0, 3, 3, false, {{3, 0xCD}}},
    {"intel_nul_bytes_in_a_line", 'I', std::string("\0\0:01000200EF\n", 14), 0, 3, 2, false, {{2, 0xEF}}},
    {"intel_record_after_a_line_longer_than_the_buffer", 'I', std::string(1030, 'x') + ":01000400AB\n", 0, 3, 4,
     false, {{4, 0xAB}}},
    {"s_count_smaller_than_the_address", 'M', "S1020000\nS100\nS3041234\n", 0, 3, 0, false, {}},
    {"s_count_longer_than_the_line", 'M', "S1FF00000102\n", 0, 3, 1, false, {{0, 1}, {1, 2}}},
    {"s_type_at_the_end_of_the_line", 'M', "S\nS1", 0, 3, 0, false, {}},
    {"s_record_wrapping_past_the_top_address", 'M', "S307FFFFFFFF112200\n", 0, 3, 0, true, {{0, 0x22}}},
};

INSTANTIATE_TEST_SUITE_P(malformed, hex_loads, ::testing::ValuesIn(malformed_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(loaders, a_record_split_over_the_line_buffer_loads_only_what_its_first_part_holds) {
    // 1023 characters come as one line; the rest of the record comes as the next line
    // and holds no colon.
    std::string record = ":FF000000";
    for (int i = 0; i < 255; ++i) record += "01";
    record.insert(0, std::string(1023 - 9 - 2 * 3, ' '));  // the first line ends after three data bytes
    use_buffer(0x1000);
    fill_choice = 3;
    memory_file file(record + "\n");
    EXPECT_EQ(load_intel_hex(file.f, 0, 0xFFF), 2u);
    EXPECT_EQ(buffer[2], 1);
    EXPECT_EQ(buffer[3], 0x5A);
}

// ---- files made by the common tools ----

struct tool_case {
    const char* name;
    const char* command;  // %s in, %s out
    char format;
    std::uint32_t offset;   // where the tool placed the image
    std::uint32_t file_start;
};

void PrintTo(const tool_case& c, std::ostream* os) { *os << c.name; }

class tool_files : public loaders, public ::testing::WithParamInterface<tool_case> {};

TEST_P(tool_files, load_as_the_binary_they_were_made_from) {
    const tool_case& c = GetParam();
    const std::uint32_t size = 0x28000;  // over 128 KiB: the tools need more than 16 address bits
    std::mt19937 random(7);
    std::string bytes;
    for (std::uint32_t i = 0; i < size; ++i) bytes += static_cast<char>(random());
    write_bytes(dir / "image.bin", bytes);
    char command[512];
    std::snprintf(command, sizeof command, c.command, "image.bin", "image.out");
    ASSERT_EQ(std::system((std::string(command) + " 2>tool.err").c_str()), 0) << command << read_bytes("tool.err");

    fill_choice = 2;
    hex_out_of_range = 0;
    FILE* f = std::fopen("image.out", "rb");
    ASSERT_NE(f, nullptr);
    std::uint32_t end = c.format == 'I' ? load_intel_hex(f, c.file_start, 0xFFFFF)
                                        : load_motorola_s(f, c.file_start, 0xFFFFF);
    std::fclose(f);
    const std::uint32_t first = c.offset - (c.format == 'I' ? c.file_start * 16 : c.file_start);
    EXPECT_EQ(end, first + size - 1);
    EXPECT_EQ(hex_out_of_range, 0);
    EXPECT_EQ(std::string(buffer.begin() + first, buffer.begin() + first + size), bytes);
    EXPECT_EQ(buffer[first + size], 0xFF);
    if (first > 0) {
        EXPECT_EQ(buffer[first - 1], 0xFF);
    }
}

INSTANTIATE_TEST_SUITE_P(
    files, tool_files,
    ::testing::Values(
        tool_case{"srec_cat_intel", "srec_cat %s -binary -o %s -intel", 'I', 0, 0},
        tool_case{"srec_cat_intel_at_0x30000_from_segment_0x1000", "srec_cat %s -binary -offset 0x30000 -o %s -intel",
                  'I', 0x30000, 0x1000},
        tool_case{"srec_cat_s37", "srec_cat %s -binary -o %s -motorola -address-length=4", 'M', 0, 0},
        tool_case{"srec_cat_s28_at_0x10000", "srec_cat %s -binary -offset 0x10000 -o %s -motorola", 'M', 0x10000, 0},
        tool_case{"objcopy_ihex", "objcopy -I binary -O ihex %s %s", 'I', 0, 0},
        tool_case{"objcopy_ihex_at_0x40000", "objcopy -I binary -O ihex --change-addresses 0x40000 %s %s", 'I',
                  0x40000, 0},
        tool_case{"objcopy_srec_at_0x50000_from_0x20000",
                  "objcopy -I binary -O srec --change-addresses 0x50000 %s %s", 'M', 0x50000, 0x20000},
        tool_case{"objcopy_s3", "objcopy -I binary -O srec --srec-forceS3 %s %s", 'M', 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

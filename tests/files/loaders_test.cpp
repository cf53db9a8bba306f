// The three loaders on small hand-written files, on malformed records, and on
// files made by srec_cat and objcopy.
#include <stdio.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <random>
#include <tuple>

#include "files/loaders.h"
#include "files_fixture.h"

// A finding as a failed comparison shows it (beside the type, where the printer looks).
void PrintTo(const load_finding& f, std::ostream* os) {
    *os << "{kind " << static_cast<int>(f.kind) << ", line " << f.line << ", value " << std::hex << f.value << ", other "
        << f.other << std::dec << "}";
}

namespace {

// The file as a stream the loaders read.
struct memory_file {
    // Backs the stream: fmemopen reads this storage in place, so it must outlive f and must not be
    // reallocated. It is declared before f because the constructor opens f on it, and an empty
    // input is held as one NUL byte.
    std::string bytes;
    // Owned by the struct and closed in the destructor. A copy of the struct would close the same
    // stream twice, so instances stay where they are built.
    FILE* f;
    explicit memory_file(const std::string& b) : bytes(b.empty() ? std::string(1, '\0') : b) {
        // The length comes from b and not from bytes, which is one byte longer when b is empty.
        // After the fgetc that follows, an empty file's stream stands at its end and the next read
        // gives EOF.
        f = fmemopen(bytes.data(), b.size() > 0 ? b.size() : 1, "rb");
        if (b.empty()) std::fgetc(f);  // fmemopen cannot open an empty buffer: read past its one byte
    }
    ~memory_file() { std::fclose(f); }
};

using byte_map = std::map<std::uint32_t, std::uint8_t>;

// Shared base of the suites here. The loaders write to buffer and load_report and read
// fill_choice, none of which they are passed, so a test sets the buffer size and the fill before
// it loads and looks at the report afterwards.
class loaders : public files_test {
  protected:
    // Every byte of the buffer is either in expected or still holds untouched.
    void expect_buffer(const byte_map& expected, int untouched) {
        int wrong = 0;
        // Stops after five wrong bytes, so that a load shifted by one address does not print a
        // line for each byte of a buffer of up to 1 MiB.
        for (std::uint32_t a = 0; a < buffer.size() && wrong < 5; ++a) {
            auto it = expected.find(a);
            // A byte the map does not name must equal untouched, so a stray write outside the
            // expected addresses fails as surely as a missing one.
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
    // Becomes the suffix of the GoogleTest name through the generator at the instantiation, so it
    // may hold only letters, digits and underscores and must be unique within its suite.
    const char* name;
    // end is the address of the last byte stored. For an empty file it is load_address - 1, which
    // wraps to 0xFFFFFFFF at address 0.
    std::uint32_t capacity, file_size, load_address, end;
};

// GoogleTest finds this overload by the argument's type and prints the case name; without it a
// failure would show the struct as raw bytes.
void PrintTo(const binary_case& c, std::ostream* os) { *os << c.name; }

class binary_loads : public loaders, public ::testing::WithParamInterface<binary_case> {};

TEST_P(binary_loads, stores_the_file_from_the_load_address_up_to_the_end_of_the_buffer) {
    const binary_case& c = GetParam();
    use_buffer(c.capacity);
    std::string bytes;
    // The factor 7 is odd, so the pattern runs through 256 different values before it repeats, and
    // a chunk stored at a slightly wrong address does not match.
    for (std::uint32_t i = 0; i < c.file_size; ++i) bytes += static_cast<char>(i * 7 + 1);
    memory_file file(bytes);
    // The last argument is the last usable address, not a size, hence capacity - 1.
    EXPECT_EQ(load_binary(file.f, c.load_address, c.capacity - 1), c.end);
    byte_map expected;
    // Clips the expectation at the buffer's end. A file of 0x9000 bytes at 0x7000 in a buffer of
    // 0x8000 leaves 0x1000 expected bytes, the last of them at 0x7FFF.
    for (std::uint32_t i = 0; i < c.file_size && c.load_address + i < c.capacity; ++i)
        expected[c.load_address + i] = static_cast<std::uint8_t>(i * 7 + 1);
    // 0x5A is what the buffer holds before a load. load_binary must leave it standing outside the
    // file's range.
    expect_buffer(expected, 0x5A);
}

// The sizes 512 and 513 sit on both sides of a chunk border: 513 bytes from 0x10 end at 0x10 + 512
// = 0x210. The other rows take the empty file and the last byte of the buffer.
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
    // For Intel HEX this is a segment and counts 16 bytes per unit, so 0x1000 means address
    // 0x10000; for Motorola S it is a plain address. In both formats the address it names lands at
    // buffer index 0.
    std::uint32_t file_start;
    // Copied to fill_choice: 1 clears the rest of the buffer to 0x00, 2 sets it to 0xFF, 3 leaves
    // it as it was.
    int fill;
    // What load_image must return, as a buffer address after file_start is taken off. It is 0 in
    // the rows where no byte could be stored, so 0 alone does not tell that address 0 was loaded.
    std::uint32_t end;
    std::uint64_t left_out;  // bytes whose address lies past the buffer
    byte_map bytes;
};

void PrintTo(const hex_case& c, std::ostream* os) { *os << c.name; }

class hex_loads : public loaders, public ::testing::WithParamInterface<hex_case> {};

// Checks one load from three sides: the returned end, the report, and the whole buffer. Data
// outside the buffer is not a fault; it shows in left_out and in hex_out_of_range, and these two
// must agree.
TEST_P(hex_loads, load_what_the_records_say) {
    const hex_case& c = GetParam();
    use_buffer(0x20000);
    fill_choice = c.fill;
    // Cleared by hand so that the comparison below sees only what this load sets.
    hex_out_of_range = 0;
    memory_file file(c.text);
    std::uint32_t end = load_image(c.format, file.f, c.file_start, 0x1FFFF);
    EXPECT_EQ(load_report.fault, load_fault::none) << "line " << load_report.line;
    EXPECT_EQ(end, c.end);
    EXPECT_EQ(load_report.left_out, c.left_out);
    EXPECT_EQ(hex_out_of_range != 0, c.left_out > 0);
    // The value expected outside the records follows the fill: 0x00 for 1, 0xFF for 2, and the
    // former 0x5A for 3.
    expect_buffer(c.bytes, c.fill == 1 ? 0x00 : c.fill == 2 ? 0xFF : 0x5A);
}

// Checksums are written out by hand, so a changed record needs a new one. In :03001000010203E7 the
// bytes before E7 add up to 0x19, and 0x100 - 0x19 = 0xE7. In S1061000AABBCCB8 the sum is 0x247,
// and the complement of 0x47 is 0xB8. Address example: segment 0x1001 is 0x10010, less a file
// start of 0x1000 * 16 = 0x10000, which puts offset 0 at 0x10. Bytes below the file start count as
// left out just like those past the end.
const hex_case hex_cases[] = {
    // Intel HEX
    {"intel_data_at_offsets", 'I', ":03001000010203E7\n:02FFFE00AABB9C\n:00000001FF\n", 0, 1, 0xFFFF, 0,
     {{0x10, 1}, {0x11, 2}, {0x12, 3}, {0xFFFE, 0xAA}, {0xFFFF, 0xBB}}},
    {"intel_segment_maps_to_file_start", 'I', ":020000021000EC\n:020004001122C7\n", 0x1000, 3, 5, 0,
     {{4, 0x11}, {5, 0x22}}},
    {"intel_segment_above_the_start", 'I', ":020000021001EB\n:010000007788\n", 0x1000, 3, 0x10, 0, {{0x10, 0x77}}},
    {"intel_data_before_any_segment_with_a_file_start_is_out_of_range", 'I', ":010000007788\n:0100000055AA\n", 0x1000,
     3, 0, 2, {}},
    {"intel_type_04_sets_the_upper_address", 'I', ":020000040001F9\n:02FFFF00AABB9B\n", 0, 3, 0x1FFFF, 1,
     {{0x1FFFF, 0xAA}}},
    {"intel_type_04_replaces_the_segment", 'I', ":020000022000DC\n:020000040001F9\n:0100020055A8\n", 0, 3, 0x10002, 0,
     {{0x10002, 0x55}}},
    {"intel_type_04_with_a_file_start", 'I', ":020000040001F9\n:0100020055A8\n", 0x1000, 3, 2, 0, {{2, 0x55}}},
    {"intel_start_address_records_change_nothing", 'I', ":0400000300001000E9\n:04000005000010F0F7\n:0100010042BC\n", 0,
     3, 1, 0, {{1, 0x42}}},
    {"intel_end_record_stops_the_file", 'I', ":0100000011EE\n:00000001FF\n:0100010022DC\n", 0, 2, 0, 0, {{0, 0x11}}},
    {"intel_lower_case_digits_text_before_the_colon_and_blanks_after", 'I', "junk:02001000abcd76 \t\r\n", 0, 3, 0x11, 0,
     {{0x10, 0xAB}, {0x11, 0xCD}}},
    {"intel_lines_without_a_colon_are_not_records", 'I', "; made by hand\n\n:0100050011E9\n", 0, 3, 5, 0,
     {{5, 0x11}}},
    {"intel_beyond_the_buffer_is_dropped_and_counted", 'I',
     ":020000022000DC\n:010000009966\n:020000020000FC\n:0100050011E9\n", 0, 3, 5, 1, {{5, 0x11}}},
    // A linear base of FFFF0000 and offset FFF8 lies past the 32-bit range: the
    // bytes must not arrive at 0 .. 7.
    {"intel_addresses_past_the_top_of_the_range_do_not_wrap", 'I',
     ":02000004FFFFFC\n:08FFF8000001020304050607E5\n:020000040000FA\n:0100050011E9\n", 0, 3, 5, 8, {{5, 0x11}}},
    {"intel_segment_FFFF_offset_FFFF_lies_past_1_MiB", 'I', ":02000002FFFFFE\n:01FFFF0042BF\n", 0, 3, 0, 1, {}},
    // Motorola S
    {"s1_with_a_start_address", 'M', "S1061000AABBCCB8\nS9030000FC\n", 0x1000, 3, 2, 0,
     {{0, 0xAA}, {1, 0xBB}, {2, 0xCC}}},
    {"s2_three_byte_address", 'M', "S20601FFFF1234B4\n", 0, 1, 0x1FFFF, 1, {{0x1FFFF, 0x12}}},
    {"s3_four_byte_address", 'M', "S30700010000A1B2A4\n", 0x10000, 3, 1, 0, {{0, 0xA1}, {1, 0xB2}}},
    {"s_leading_spaces_are_skipped", 'M', "   S104000555A1\n", 0, 3, 5, 0, {{5, 0x55}}},
    {"s_leading_tab_and_lower_case_lines_are_ignored", 'M', "\tS104000555A1\ns1040006668F\nS1040007777D\n", 0, 3, 7,
     0, {{7, 0x77}}},
    {"s_lines_that_are_not_records_are_skipped", 'M', "Some text\nS\nS1040007777D\n", 0, 3, 7, 0, {{7, 0x77}}},
    {"s_header_and_count_records_are_ignored_and_s8_stops", 'M',
     "S00600004844521B\nS5030001FB\nS1040001AA50\nS804000000FB\nS1040002BB3E\n", 0, 2, 1, 0, {{1, 0xAA}}},
    {"s_address_below_the_start_is_out_of_range", 'M', "S10400FF11EB\nS104010022D8\n", 0x100, 3, 0, 1,
     {{0, 0x22}}},
    {"s3_at_the_top_of_the_range_does_not_wrap", 'M', "S30DFFFFFFF80001020304050607E1\nS104000555A1\n", 0, 3, 5, 8,
     {{5, 0x55}}},
};

// The array is also walked by text_in_memory_loads_as_the_stream_does, so a row added to it is
// checked from memory as well.
INSTANTIATE_TEST_SUITE_P(files, hex_loads, ::testing::ValuesIn(hex_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- files that are not what their format says: refused with the line, buffer as before ----

struct fault_case {
    const char* name;
    char format;
    std::string text;
    load_fault fault;
    // Counted from 1 at the line refused, and 0 with no_data, where no single line is to blame.
    unsigned long line;
};

void PrintTo(const fault_case& c, std::ostream* os) { *os << c.name; }

class hex_faults : public loaders, public ::testing::WithParamInterface<fault_case> {};

// The buffer is set up once, before the loop, so a round that wrote to it would also fail the
// rounds after it. Fills 1 and 2 show that filling waits until the file is accepted; fill 3 shows
// that good records ahead of the bad one are not left behind.
TEST_P(hex_faults, leave_the_buffer_as_it_was_and_say_where) {
    const fault_case& c = GetParam();
    use_buffer(0x1000);
    for (int fill : {1, 2, 3}) {
        fill_choice = fill;
        // Built anew for each fill, because the load before has used up its stream.
        memory_file file(c.text);
        load_image(c.format, file.f, 0, 0xFFF);
        EXPECT_EQ(load_report.fault, c.fault) << "fill " << fill;
        EXPECT_EQ(load_report.line, c.line) << "fill " << fill;
        expect_buffer({}, 0x5A);
    }
}

// Stands in for a binary file opened by mistake as hex. 37 and 251 have no common factor, so each
// run of 251 bytes holds the values 0 to 250 once, colon and line feed among them, and the content
// is the same on each run.
std::string binary_image() {
    std::string bytes;
    for (int i = 0; i < 4096; ++i) bytes += static_cast<char>(i * 37 % 251);
    return bytes;
}

// Rows differ from a good record in one point where they can: :0A00000001020304 announces ten data
// bytes and has four bytes left, and S1020000FD has a count of 2, too small for two address bytes
// and a checksum. The row split over the line buffer puts 600 blanks before a record of 521
// characters whose count fits its digits, yet it expects bad_record and not bad_checksum. Blank
// and overlong lines still count as one line each.
const fault_case fault_cases[] = {
    {"intel_empty_file", 'I', "", load_fault::no_data, 0},
    {"intel_only_an_end_record", 'I', ":00000001FF\n", load_fault::no_data, 0},
    {"intel_one_long_line_of_text", 'I', std::string(5000, 'x'), load_fault::no_data, 0},
    {"intel_count_longer_than_the_data", 'I', ":0100000011EE\n:0A00000001020304\n", load_fault::bad_record, 2},
    {"intel_count_shorter_than_the_data", 'I', ":01000000112233\n", load_fault::bad_record, 1},
    {"intel_odd_number_of_digits", 'I', ":0300000001020\n", load_fault::bad_record, 1},
    {"intel_short_line_without_a_type", 'I', ":0100\n", load_fault::bad_record, 1},
    {"intel_field_that_is_not_hex", 'I', ":0200000012G4E8\n", load_fault::bad_record, 1},
    {"intel_segment_record_without_its_two_bytes", 'I', ":0100000210ED\n", load_fault::bad_record, 1},
    {"intel_checksum_wrong_in_line_3", 'I', ":0100000011EE\n\n:0100010022DD\n", load_fault::bad_checksum, 3},
    {"intel_record_split_over_the_line_buffer", 'I',
     std::string(600, ' ') + ":FF000000" + std::string(2 * 255, '1') + "00\n", load_fault::bad_record, 1},
    {"intel_line_numbers_count_a_long_line_once", 'I',
     std::string(3000, ' ') + "\n:0100000011EF\n", load_fault::bad_checksum, 2},
    // A record line is taken by the length its count gives where a line end follows
    // right there; anything else is read in full, and the lines keep their numbers.
    {"intel_crlf_records_then_a_wrong_checksum", 'I', ":0100000011EE\r\n:0100010022DC\r\n:0100020033CB\r\n",
     load_fault::bad_checksum, 3},
    {"intel_blanks_after_records_then_a_wrong_checksum", 'I', ":0100000011EE \t\n:0100010022DC \t\n:0100020033CB\n",
     load_fault::bad_checksum, 3},
    // The count reaches over the line end to one on the next line, and the bytes it
    // would take there have a matching checksum.
    {"intel_count_running_over_its_line_end_onto_the_next_line", 'I',
     ":0100000011EE\n:030010004A0101\n1\n:00000001FF\n", load_fault::bad_record, 2},
    {"s_empty_file", 'M', "", load_fault::no_data, 0},
    {"s_header_only", 'M', "S00600004844521B\nS9030000FC\n", load_fault::no_data, 0},
    {"s_count_smaller_than_the_address", 'M', "S1020000FD\n", load_fault::bad_record, 1},
    {"s_count_longer_than_the_line", 'M', "S1FF00000102\n", load_fault::bad_record, 1},
    {"s_type_without_a_count", 'M', "S104000555A1\nS1", load_fault::bad_record, 2},
    {"s_checksum_wrong", 'M', "S104000555A1\nS104000555A2\n", load_fault::bad_checksum, 2},
    {"s_checksum_of_the_termination_record", 'M', "S104000555A1\nS9030000FD\n", load_fault::bad_checksum, 2},
    {"s_crlf_records_then_a_wrong_checksum", 'M', "S104000555A1\r\nS1040006668F\r\nS1040007777E\r\n",
     load_fault::bad_checksum, 3},
};

INSTANTIATE_TEST_SUITE_P(refused, hex_faults, ::testing::ValuesIn(fault_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- what the loaders read past: the load is kept, each finding named with its line ----

struct finding_case {
    const char* name;
    char format;
    std::string text;
    // In the order of the file. What value and other hold depends on the kind: the type for
    // unknown_type, the byte count for bad_length, the first doubled address for overlap, and for
    // count_mismatch the number the record states, then the data records actually seen. Fields a
    // row leaves out take their defaults.
    std::vector<load_finding> findings;  // kind, line, value, other
    byte_map bytes;
};

void PrintTo(const finding_case& c, std::ostream* os) { *os << c.name; }


class hex_findings : public loaders, public ::testing::WithParamInterface<finding_case> {};

// Findings are remarks and not faults: the load must succeed and the bytes stay in the buffer.
// Kind, line, value and other are compared together, and the separate count must match as long as
// the list is not cut.
TEST_P(hex_findings, keep_the_load_and_name_each_line) {
    const finding_case& c = GetParam();
    use_buffer(0x1000);
    // Fill 3 keeps 0x5A around the loaded bytes, so a skipped line that was stored after all would
    // show.
    fill_choice = 3;
    memory_file file(c.text);
    load_image(c.format, file.f, 0, 0xFFF);
    // Ends the test here on a fault, since findings and buffer would then only repeat the same
    // failure.
    ASSERT_EQ(load_report.fault, load_fault::none) << "line " << load_report.line;
    EXPECT_EQ(load_report.findings, c.findings);
    EXPECT_EQ(load_report.finding_count, c.findings.size());
    expect_buffer(c.bytes, 0x5A);
}

using k = load_finding_kind;
// The explicit length is needed: built from the pointer alone, the string would end at the first
// NUL and be empty. It also has to stand above finding_cases, whose initialiser uses it.
const std::string nuls("\0\0\0\0", 4);

// Rows end in a termination record unless its absence is the point, because a missing one is
// itself a finding, placed on the last line. Count records compare with the data records before
// them: S5030002FA states 2 after a single S1, giving value 2 and other 1. A repeated address is
// reported only if the bytes differ, and then the later byte stays.
const finding_case finding_cases[] = {
    // Silent: what the peers read without a word.
    {"intel_mark_crlf_blank_lines_lower_case_and_a_repeated_record", 'I',
     "\xEF\xBB\xBF:020000001122CB\r\n\r\n \t \r\n:02001000abcd76\r\n:020000001122CB\r\n:00000001ff\r\n", {},
     {{0, 0x11}, {1, 0x22}, {0x10, 0xAB}, {0x11, 0xCD}}},
    {"s_mark_crlf_blank_lines_matching_count", 'M', "\xEF\xBB\xBFS1040005AA4C\r\n\r\nS5030001FB\r\nS9030000FC\r\n", {},
     {{5, 0xAA}}},
    // Lines that are no record.
    {"intel_text_line", 'I', "# made by hand\n:020000001122CB\n:00000001FF\n", {{k::stray_line, 1}},
     {{0, 0x11}, {1, 0x22}}},
    {"intel_record_that_lost_its_colon", 'I', ":020000001122CB\n0100010022DC\n:00000001FF\n", {{k::stray_line, 2}},
     {{0, 0x11}, {1, 0x22}}},
    {"intel_line_of_nuls", 'I', ":020000001122CB\n" + nuls + "\n:00000001FF\n", {{k::stray_line, 2}},
     {{0, 0x11}, {1, 0x22}}},
    {"s_lower_case_record_letter_and_leading_tab", 'M', "s1040006bb3a\n\tS1040006BB3A\nS1040005AA4C\nS9030000FC\n",
     {{k::stray_line, 1}, {k::stray_line, 2}}, {{5, 0xAA}}},
    {"s_invalid_data", 'M', "S1040005AA4C\ninvalid data\nS9030000FC\n", {{k::stray_line, 2}}, {{5, 0xAA}}},
    // Records the format does not have, or of the wrong size.
    {"intel_unknown_record_type", 'I', ":020000001122CB\n:000000FF01\n:00000001FF\n", {{k::unknown_type, 2, 0xFF}},
     {{0, 0x11}, {1, 0x22}}},
    {"s4_is_reserved", 'M', "S1040005AA4C\nS4030000FC\nS9030000FC\n", {{k::unknown_type, 2, 4}}, {{5, 0xAA}}},
    {"intel_start_address_records_of_two_and_five_bytes", 'I',
     ":020000031000EB\n:050000050000100000E6\n:020000001122CB\n:00000001FF\n",
     {{k::bad_length, 1, 2}, {k::bad_length, 2, 5}}, {{0, 0x11}, {1, 0x22}}},
    // Files cut short.
    {"intel_without_its_end_record", 'I', ":020000001122CB\n:0100020033CA\n\n", {{k::no_end_record, 3}},
     {{0, 0x11}, {1, 0x22}, {2, 0x33}}},
    {"s19_without_s9", 'M', "S00600004844521B\nS1040005AA4C\n", {{k::no_end_record, 2}}, {{5, 0xAA}}},
    // srec_cat ends a file with its S5 count and no S9 when there is no start address:
    // the count vouches for the data.
    {"s19_ending_in_a_matching_count", 'M', "S1040005AA4C\nS5030001FB\n", {}, {{5, 0xAA}}},
    {"s19_cut_after_a_count", 'M', "S1040005AA4C\nS5030001FB\nS1040006BB3A\n", {{k::no_end_record, 3}},
     {{5, 0xAA}, {6, 0xBB}}},
    {"s5_counts_two_of_one", 'M', "S1040005AA4C\nS5030002FA\nS9030000FC\n", {{k::count_mismatch, 2, 2, 1}},
     {{5, 0xAA}}},
    {"s6_counts_one_of_two", 'M', "S1040005AA4C\nS1040006BB3A\nS604000001FA\nS9030000FC\n",
     {{k::count_mismatch, 3, 1, 2}}, {{5, 0xAA}, {6, 0xBB}}},
    // Two records for one address: the first address of the overlap; the later record's bytes.
    {"intel_overlap_names_its_first_address", 'I', ":020000001122CB\n:02000100334486\n:00000001FF\n",
     {{k::overlap, 2, 1}}, {{0, 0x11}, {1, 0x33}, {2, 0x44}}},
    {"intel_overlap_with_the_same_byte_is_silent", 'I', ":020000001122CB\n:0100010022DC\n:00000001FF\n", {},
     {{0, 0x11}, {1, 0x22}}},
    {"s_overlap", 'M', "S1040005AA4C\nS1040005CC2A\nS9030000FC\n", {{k::overlap, 2, 5}}, {{5, 0xCC}}},
};

INSTANTIATE_TEST_SUITE_P(read_past, hex_findings, ::testing::ValuesIn(finding_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(loaders, a_flood_of_findings_keeps_the_first_hundred_and_counts_them_all) {
    use_buffer(0x1000);
    fill_choice = 3;
    // One data record keeps the load from ending as no_data, and the end record added below keeps
    // a no_end_record finding out of the count of 250.
    std::string text = ":020000001122CB\n";
    for (int i = 0; i < 250; ++i) text += "junk\n";
    memory_file file(text + ":00000001FF\n");
    load_image('I', file.f, 0, 0xFFF);
    EXPECT_EQ(load_report.fault, load_fault::none);
    ASSERT_EQ(load_report.findings.size(), load_findings_kept);
    EXPECT_EQ(load_report.findings.back().line, load_findings_kept + 1);
    EXPECT_EQ(load_report.finding_count, 250u);
}

TEST_F(loaders, a_binary_file_loaded_as_hex_is_refused_at_its_first_colon_line) {
    // The random bytes hold colons: the first line with one is the bad record.
    std::string bytes = binary_image();
    unsigned long line = 1;
    std::size_t colon = bytes.find(':');
    ASSERT_NE(colon, std::string::npos);
    for (std::size_t i = 0; i < colon; ++i) line += bytes[i] == '\n';
    use_buffer(0x1000);
    fill_choice = 2;
    memory_file file(bytes);
    load_image('I', file.f, 0, 0xFFF);
    EXPECT_EQ(load_report.fault, load_fault::bad_record);
    EXPECT_EQ(load_report.line, line);
    expect_buffer({}, 0x5A);
}

// An unreadable file must not pass for an empty one: the fault is read_error and not no_data, and
// despite fill 1 the buffer keeps its 0x5A.
TEST_F(loaders, a_read_error_is_a_fault_for_every_format) {
    use_buffer(0x1000);
    fill_choice = 1;
    fs::create_directory("a_dir");
    for (char format : {'B', 'I', 'M'}) {
        FILE* f = std::fopen("a_dir", "rb");  // reading a directory fails with EISDIR
        ASSERT_NE(f, nullptr);
        load_image(format, f, 0, 0xFFF);
        std::fclose(f);
        EXPECT_EQ(load_report.fault, load_fault::read_error) << format;
        expect_buffer({}, 0x5A);
    }
}

// From 0x800 to 0xFFF there is room for 0x800 bytes, so a file of 0x1000 + 77 leaves out 0x800 +
// 77. The second load also shows that left_out starts afresh with each load.
TEST_F(loaders, a_binary_file_cut_at_the_end_of_the_buffer_counts_what_was_left_out) {
    use_buffer(0x1000);
    memory_file file(std::string(0x1000 + 77, 'b'));
    EXPECT_EQ(load_image('B', file.f, 0x800, 0xFFF), 0xFFFu);
    EXPECT_EQ(load_report.fault, load_fault::none);
    EXPECT_EQ(load_report.left_out, 0x800u + 77);
    memory_file fits(std::string(0x800, 'c'));
    load_image('B', fits.f, 0x800, 0xFFF);
    EXPECT_EQ(load_report.left_out, 0u) << "a file that fits to the last byte leaves nothing out";
}

TEST_F(loaders, a_binary_file_past_4_gib_counts_all_it_left_out) {
    // Sparse, so it costs no disk; on 32-bit x86 a long position fails past 2 GiB.
    FILE* f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    // Above 4 GiB on purpose: a 32-bit count of the bytes left out would wrap and come out about 4
    // GiB too small.
    const std::uint64_t size = 5ull << 30;
    // ftruncate lengthens the file without moving the position, so the load still starts at byte
    // 0. The skip returns from the test, hence the fclose before it.
    if (ftruncate(fileno(f), static_cast<off_t>(size)) != 0) {
        std::fclose(f);
        GTEST_SKIP() << "the temporary directory cannot hold a sparse 5 GiB file";
    }
    use_buffer(0x1000);
    EXPECT_EQ(load_image('B', f, 0, 0xFFF), 0xFFFu);
    EXPECT_EQ(load_report.left_out, size - 0x1000);
    std::fclose(f);
}

// A data record of 16 bytes, value + k at address + k, with its checksum: Intel
// HEX or S1.
std::string data_record(char format, std::uint32_t address, std::uint8_t value) {
    static const char digits[] = "0123456789ABCDEF";
    // The count byte differs by format: Intel HEX counts the 16 data bytes alone, S1 counts 2
    // address bytes, 16 data bytes and the checksum, 19 in total. Only the low 16 bits of address
    // go into the record.
    std::vector<unsigned> bytes{format == 'I' ? 16u : 19u, address >> 8 & 0xFF, address & 0xFF};
    if (format == 'I') bytes.push_back(0);  // the type
    for (unsigned k = 0; k < 16; ++k) bytes.push_back((value + k) & 0xFF);
    unsigned sum = 0;
    for (unsigned b : bytes) sum += b;
    // Intel HEX takes the two's complement of the sum, S1 the one's complement. For address 0 and
    // value 0 the sums are 0x88 and 0x8B, giving 0x78 and 0x74. The outer % 0x100 turns 0x100 into
    // 0 when the sum is a multiple of 256; otherwise the value would not fit two digits.
    bytes.push_back(format == 'I' ? (0x100 - sum % 0x100) % 0x100 : ~sum & 0xFF);
    std::string text = format == 'I' ? ":" : "S1";
    for (unsigned b : bytes) text += {digits[b >> 4], digits[b & 15]};
    return text;
}

// The stream comes in blocks of 64 KiB. Wherever the end of the first block cuts a
// record line (between its CR and LF too), the records load as from memory and the
// lines after keep their numbers.
TEST_F(loaders, records_cut_anywhere_by_the_end_of_a_stream_block_keep_their_line_numbers) {
    for (char format : {'I', 'M'}) {
        for (const std::string end : {"\n", "\r\n"}) {
            std::string records;
            std::vector<std::uint8_t> bytes(0x8000, 0x5A);
            // Runs until the text is at least 100 characters longer than one block, so the first
            // block ends inside the good records. That takes about 1500 records, or addresses
            // below 0x6000, which leaves 0x7000 free for the bad record and stays inside bytes.
            for (std::uint32_t address = 0; records.size() < 0x10000 + 100; address += 16) {
                records += data_record(format, address, static_cast<std::uint8_t>(address / 16)) + end;
                for (std::uint32_t k = 0; k < 16; ++k) bytes[address + k] = (address / 16 + k) & 0xFF;
            }
            std::string bad = data_record(format, 0x7000, 0);
            // Changes the last checksum digit to one that surely differs. The record keeps its
            // length and its hex digits, so the fault is bad_checksum and not bad_record.
            bad.back() = bad.back() == '0' ? '1' : '0';
            records += bad + end;
            // The bad record is the last line, so its number is the count of line ends in records,
            // plus one for the line of blanks put in front.
            const auto lines = static_cast<unsigned long>(std::count(records.begin(), records.end(), '\n')) + 1;
            // The longest line, an Intel record with CR LF, has 45 characters, so 48 shifts put
            // the block's end at each position within a line.
            for (std::size_t shift = 0; shift < 48; ++shift) {
                // A first line of blanks moves the records along the block.
                const std::string text = std::string(shift, ' ') + end + records;
                for (bool from_memory : {false, true}) {
                    SCOPED_TRACE(std::string(1, format) + (end.size() == 2 ? " CR LF" : " LF") + ", shift " +
                                 std::to_string(shift) + (from_memory ? ", in memory" : ", stream"));
                    use_buffer(0x8000);
                    fill_choice = 3;
                    const auto* t = reinterpret_cast<const std::uint8_t*>(text.data());
                    if (from_memory) {
                        // The loaders are called directly and not through load_image. Here the
                        // records ahead of the bad one do stay in the buffer, which the comparison
                        // below relies on; the result is ignored because the report tells the
                        // outcome.
                        format == 'I' ? load_intel_hex(t, text.size(), 0, 0x7FFF)
                                      : load_motorola_s(t, text.size(), 0, 0x7FFF);
                    } else {
                        memory_file file(text);
                        format == 'I' ? load_intel_hex(file.f, 0, 0x7FFF) : load_motorola_s(file.f, 0, 0x7FFF);
                    }
                    EXPECT_EQ(load_report.fault, load_fault::bad_checksum);
                    EXPECT_EQ(load_report.line, lines);
                    EXPECT_TRUE(buffer == bytes) << "the records before the bad one are not all in the buffer";
                    if (HasFailure()) return;  // one cut that reads wrong says enough
                }
            }
        }
    }
}

// ---- files made by the common tools ----

struct tool_case {
    const char* name;
    // Used as a printf format, so it must hold exactly two %s, the input first.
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
    // The fixed seed gives the same image on each run, so a failure can be repeated.
    std::mt19937 random(7);
    std::string bytes;
    for (std::uint32_t i = 0; i < size; ++i) bytes += static_cast<char>(random());
    // Written under dir but named without it in the command and in fopen, so the test needs dir to
    // be the working directory.
    write_bytes(dir / "image.bin", bytes);
    char command[512];
    std::snprintf(command, sizeof command, c.command, "image.bin", "image.out");
    // A tool that is not installed fails the test here, as the shell then returns a nonzero
    // status. Its error output goes to a file so that the failure message can quote it.
    ASSERT_EQ(std::system((std::string(command) + " 2>tool.err").c_str()), 0) << command << read_bytes("tool.err");

    fill_choice = 2;
    hex_out_of_range = 0;
    FILE* f = std::fopen("image.out", "rb");
    ASSERT_NE(f, nullptr);
    std::uint32_t end = c.format == 'I' ? load_intel_hex(f, c.file_start, 0xFFFFF)
                                        : load_motorola_s(f, c.file_start, 0xFFFFF);
    std::fclose(f);
    // Where the image starts in the buffer. For Intel at 0x30000 with segment 0x1000 it is 0x30000
    // - 0x10000 = 0x20000, and the load ends at 0x47FFF; for S records at 0x50000 from 0x20000 it
    // is 0x30000.
    const std::uint32_t first = c.offset - (c.format == 'I' ? c.file_start * 16 : c.file_start);
    EXPECT_EQ(end, first + size - 1);
    EXPECT_EQ(hex_out_of_range, 0);
    EXPECT_EQ(std::string(buffer.begin() + first, buffer.begin() + first + size), bytes);
    // The neighbours of the image must hold the fill, which catches a record stored one byte too
    // far.
    EXPECT_EQ(buffer[first + size], 0xFF);
    // Guards the index: with first at 0, first - 1 would wrap to 0xFFFFFFFF.
    if (first > 0) {
        EXPECT_EQ(buffer[first - 1], 0xFF);
    }
}

// The rows pair tools, record types and offsets. A file_start other than 0 checks that it is taken
// off in the unit of its format, 16 bytes for Intel HEX and single bytes for S records.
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

// ---- the same loaders over a file in memory ----

// Every text above, read where it lies in memory (as the command line reads a
// mapped file), gives what the stream gives: end, report and buffer alike.
TEST_F(loaders, text_in_memory_loads_as_the_stream_does) {
    struct text_case {
        std::string name;
        char format;
        std::string text;
        std::uint32_t file_start;
    };
    std::vector<text_case> texts;
    // Only hex_case has a file start of its own; the other two tables use 0, as their own tests
    // do.
    for (const hex_case& c : hex_cases) texts.push_back({c.name, c.format, c.text, c.file_start});
    for (const fault_case& c : fault_cases) texts.push_back({c.name, c.format, c.text, 0});
    for (const finding_case& c : finding_cases) texts.push_back({c.name, c.format, c.text, 0});
    for (const text_case& c : texts) {
        SCOPED_TRACE(c.name);
        // Runs one load from a fresh state and returns its whole outcome. Each call resets the
        // buffer, the fill and hex_out_of_range, so the order in which the two calls are evaluated
        // does not matter.
        auto load = [&](bool from_memory) {
            use_buffer(0x20000);
            fill_choice = 3;
            hex_out_of_range = 0;
            const auto* text = reinterpret_cast<const std::uint8_t*>(c.text.data());
            std::uint32_t end = 0;
            if (from_memory) {
                end = c.format == 'I' ? load_intel_hex(text, c.text.size(), c.file_start, 0x1FFFF)
                                      : load_motorola_s(text, c.text.size(), c.file_start, 0x1FFFF);
            } else {
                memory_file file(c.text);
                end = c.format == 'I' ? load_intel_hex(file.f, c.file_start, 0x1FFFF)
                                      : load_motorola_s(file.f, c.file_start, 0x1FFFF);
            }
            // make_tuple copies the report's fields and the buffer, so the second load cannot
            // change the result of the first.
            return std::make_tuple(end, load_report.fault, load_report.line, load_report.left_out,
                                   load_report.findings, load_report.finding_count, buffer);
        };
        // Compared as one truth value, so a failure does not tell which part differs; the trace
        // names the text.
        EXPECT_TRUE(load(false) == load(true));
    }
}

}  // namespace

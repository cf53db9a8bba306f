#include <gtest/gtest.h>

#include <string>

#include "editor/editor.h"

namespace {

struct split_case {
    const char* name;
    const char* text;
    const char *first, *second, *third;
    bool fits;
};

void PrintTo(const split_case& c, std::ostream* os) { *os << c.name; }


const split_case split_cases[] = {
    {"commas", "100,1FF", "100", "1FF", "", true},
    {"blanks", " 100 1FF", "100", "1FF", "", true},
    {"full_stop_lower_case", "100.1ff", "100", "1ff", "", true},
    {"comma_then_blanks", "  100, 1FF", "100", "1FF", "", true},
    {"two_commas_leave_the_second_empty", "1,,2", "1", "", "2", true},
    {"tab_inside_an_argument", "\t1\t2,3", "1\t2", "3", "", true},
    {"blanks_and_tabs_after_a_separator", "1, \t2 3 4", "1", "2", "3", true},
    {"empty", "", "", "", "", true},
    {"only_blanks", " \t ", "", "", "", true},
    {"first_cut_at_31", "0123456789ABCDEF0123456789ABCDEF99,5", "0123456789ABCDEF0123456789ABCDE", "5", "", false},
    {"second_cut_at_15", "1,0123456789ABCDEF0,7", "1", "0123456789ABCDE", "7", false},
    {"third_cut_at_19", "1,2,0123456789ABCDEFGHIJ.x", "1", "2", "0123456789ABCDEFGHI", false},
    {"exactly_full_fields", "0123456789ABCDEF0123456789ABCDE,0123456789ABCDE,0123456789ABCDEFGHI",
     "0123456789ABCDEF0123456789ABCDE", "0123456789ABCDE", "0123456789ABCDEFGHI", true},
};

class split_args_test : public ::testing::TestWithParam<split_case> {};

TEST_P(split_args_test, fills_the_three_fields) {
    const split_case& c = GetParam();
    // Guard bytes behind each field show a write past its end.
    struct {
        char first[first_arg_size];
        char guard1[4] = "###";
        char second[second_arg_size];
        char guard2[4] = "###";
        char third[third_arg_size];
        char guard3[4] = "###";
    } f;
    EXPECT_EQ(split_args(c.text, f.first, f.second, f.third), c.fits);
    EXPECT_STREQ(f.first, c.first);
    EXPECT_STREQ(f.second, c.second);
    EXPECT_STREQ(f.third, c.third);
    EXPECT_STREQ(f.guard1, "###");
    EXPECT_STREQ(f.guard2, "###");
    EXPECT_STREQ(f.guard3, "###");
}

INSTANTIATE_TEST_SUITE_P(lines, split_args_test, ::testing::ValuesIn(split_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(hex_pairs, pairs_become_bytes_as_far_as_their_digits_go) {
    std::uint8_t bytes[4];
    hex_pairs_to_bytes("41fFG17Z", bytes, 4);
    EXPECT_EQ(bytes[0], 0x41);
    EXPECT_EQ(bytes[1], 0xFF);
    EXPECT_EQ(bytes[2], 0x00);  // a pair that starts with no hex digit
    EXPECT_EQ(bytes[3], 0x07);  // the first digit's value alone
}

}  // namespace

// The catalogue's data checked row by row against the rules every row obeys:
// label layout, key letters, counts, kinds and socket wiring.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <utility>

#include "catalogue/catalogue.h"

namespace {

std::string label_of(int maker, int row) { return catalogue_row(maker, row).label; }

// The key the Type menu answers to at a position: 1-9, then A-Z.
char key_at(int position) { return position < 9 ? char('1' + position) : char('A' + position - 9); }

struct maker_shape {
    int width;
    int rows;
};

// Label width and row count of each maker, in menu order.
constexpr maker_shape maker_shapes[maker_count] = {
    {16, 19}, {17, 25}, {17, 19}, {16, 9},  {16, 5},  {16, 17}, {17, 18}, {16, 1},
    {16, 25}, {16, 1},  {16, 1},  {16, 2},  {16, 15}, {16, 2},  {16, 11}, {16, 1},
    {16, 2},  {18, 31}, {16, 13}, {16, 15}, {16, 2},  {16, 3},  {16, 4},  {16, 3},
    {16, 11}, {16, 19}, {16, 10}, {16, 6},  {16, 3},  {16, 2},  {16, 17}, {16, 18},
    {16, 26}, {16, 5},  {16, 11}, {16, 10},
};

constexpr int intel = 8;
constexpr int amd_mmi = 1;

// The printed letter of a row: its key, except the INTEL list's last four rows,
// which are printed O-R at the keys M-P.
char printed_key(int maker, int row) {
    if (maker == intel && row >= 21) return char('O' + row - 21);
    return key_at(row);
}

// Every row: width of its maker, printed key, separator, part number, spaces,
// one of the VPP texts, padding.
TEST(catalogue_rows, every_label_follows_the_menu_layout) {
    const std::set<std::string> vpp_texts = {"25 V", "21 V", "13 V", "12.5V", "12.5 V", "12.75V", "NO"};
    for (int m = 0; m < maker_count; ++m) {
        for (int r = 0; r < maker_type_count[m]; ++r) {
            const std::string label = label_of(m, r);
            SCOPED_TRACE(std::to_string(m) + "/" + std::to_string(r) + " \"" + label + "\"");
            EXPECT_EQ(label.size(), std::size_t(maker_shapes[m].width));
            EXPECT_EQ(label[0], printed_key(m, r));
            EXPECT_EQ(label[1], (m == amd_mmi && r == 21) ? ',' : '.');

            const std::size_t part_end = label.find(' ', 2);
            ASSERT_NE(part_end, std::string::npos);
            EXPECT_GT(part_end, 2u) << "empty part number";
            const std::size_t vpp_begin = label.find_first_not_of(' ', part_end);
            ASSERT_NE(vpp_begin, std::string::npos);
            const std::size_t vpp_end = label.find_last_not_of(' ') + 1;
            EXPECT_TRUE(vpp_texts.count(label.substr(vpp_begin, vpp_end - vpp_begin)));
        }
    }
}

TEST(catalogue_rows, makers_have_their_menu_keys_and_row_counts) {
    int total = 0;
    for (int m = 0; m < maker_count; ++m) {
        SCOPED_TRACE(m);
        const std::string name = maker_table[m].name;
        EXPECT_EQ(name.size(), 19u);
        EXPECT_EQ(name[0], ' ');
        EXPECT_EQ(name[1], m < 10 ? char('0' + m) : char('A' + m - 10));
        EXPECT_EQ(name.substr(2, 2), ". ");
        EXPECT_EQ(maker_type_count[m], maker_shapes[m].rows);
        EXPECT_EQ(maker_table[m].count, maker_type_count[m]);
        total += maker_type_count[m];
    }
    EXPECT_EQ(total, 382);
}

// Rows the menus and the operations single out, with their full values.
TEST(catalogue_rows, named_rows_sit_at_their_positions) {
    struct named_row {
        int maker, row;
        const char* label;
        std::int16_t dev_class, code, algorithm;
        std::uint32_t size;
    };
    const named_row cases[] = {
        {0, 0, "1.2716      25 V", 0, 1, 1, 0x800},
        {0, 18, "J.28256     NO  ", 3, 5, 3, 0x8000},
        {1, 21, "M,2817A       NO ", 3, 3, 3, 0x800},        // the comma stays
        {8, 21, "O.2816       NO ", 3, 2, 3, 0x800},          // INTEL key M
        {8, 24, "R.2864A      NO ", 3, 4, 3, 0x2000},         // INTEL key P
        {17, 30, "V.NM9817A      NO ", 3, 3, 3, 0x800},       // last row of the longest list
        {25, 11, "C.52B13/H    NO ", 3, 2, 3, 0x800},
        {25, 12, "D.52B33/H    NO ", 3, 3, 3, 0x2000},
        {31, 3, "4.27C32     13 V", 0, 5, 2, 0x1000},
        {35, 9, "A.28C256B    NO ", 3, 5, 3, 0x8000},         // last row of the catalogue
    };
    for (const named_row& c : cases) {
        SCOPED_TRACE(c.label);
        const device_rec& row = catalogue_row(c.maker, c.row);
        EXPECT_STREQ(row.label, c.label);
        EXPECT_EQ(row.dev_class, c.dev_class);
        EXPECT_EQ(row.code, c.code);
        EXPECT_EQ(row.algorithm, c.algorithm);
        EXPECT_EQ(row.size, c.size);
    }
}

// Each kind is one class/code/algorithm/size combination; the catalogue holds
// exactly these, each as often as listed.
TEST(catalogue_rows, rows_are_the_listed_kinds_in_their_numbers) {
    using combo = std::tuple<int, int, int, std::uint32_t>;
    const std::map<combo, int> kind_rows = {
        {{0, 1, 1, 0x800}, 13},   {{0, 2, 1, 0x800}, 2},    {{0, 3, 1, 0x1000}, 14},
        {{0, 4, 1, 0x1000}, 16},  {{0, 5, 1, 0x1000}, 4},   {{0, 5, 2, 0x1000}, 2},
        {{0, 6, 1, 0x2000}, 26},  {{0, 7, 1, 0x2000}, 26},  {{0, 7, 2, 0x2000}, 2},
        {{0, 8, 1, 0x4000}, 19},  {{0, 9, 1, 0x4000}, 23},  {{0, 9, 2, 0x4000}, 2},
        {{0, 10, 2, 0x8000}, 61}, {{0, 11, 1, 0x8000}, 7},  {{0, 12, 2, 0x10000}, 33},
        {{0, 13, 1, 0x10000}, 1}, {{1, 1, 2, 0x10000}, 6},  {{2, 1, 1, 0x2000}, 1},
        {{2, 2, 1, 0x8000}, 2},   {{2, 2, 2, 0x8000}, 1},   {{3, 1, 3, 0x800}, 1},
        {{3, 2, 3, 0x800}, 24},   {{3, 3, 3, 0x800}, 13},   {{3, 3, 3, 0x2000}, 1},
        {{3, 4, 3, 0x2000}, 38},  {{3, 5, 3, 0x8000}, 15},  {{3, 6, 3, 0x1000}, 1},
        {{4, 1, 3, 0x800}, 2},    {{4, 2, 3, 0x800}, 2},    {{4, 3, 3, 0x1000}, 3},
        {{4, 4, 3, 0x1000}, 2},   {{4, 5, 3, 0x2000}, 4},   {{4, 6, 3, 0x4000}, 2},
        {{4, 7, 3, 0x4000}, 2},   {{4, 8, 3, 0x8000}, 3},   {{4, 9, 3, 0x8000}, 2},
        {{4, 10, 3, 0x10000}, 5}, {{4, 11, 3, 0x10000}, 1},
    };
    std::map<combo, int> seen;
    for (int m = 0; m < maker_count; ++m) {
        for (int r = 0; r < maker_type_count[m]; ++r) {
            const device_rec& row = catalogue_row(m, r);
            const combo c{row.dev_class, row.code, row.algorithm, row.size};
            EXPECT_TRUE(kind_rows.count(c)) << row.label << " is no known kind";
            ++seen[c];
        }
    }
    EXPECT_EQ(seen, kind_rows);
}

// The card can wire the socket only for these class/code pairs.
TEST(catalogue_rows, every_row_has_a_socket_configuration) {
    const std::set<std::pair<int, int>> wired = {
        {0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 5}, {0, 6}, {0, 7}, {0, 8}, {0, 9}, {0, 10},
        {0, 11}, {0, 12}, {0, 13}, {1, 1}, {2, 1}, {2, 2}, {3, 1}, {3, 2}, {3, 3}, {3, 4},
        {3, 5}, {3, 6}, {4, 1}, {4, 2}, {4, 3}, {4, 4}, {4, 5}, {4, 6}, {4, 7}, {4, 8},
        {4, 9}, {4, 10}, {4, 11},
    };
    for (int m = 0; m < maker_count; ++m)
        for (int r = 0; r < maker_type_count[m]; ++r) {
            const device_rec& row = catalogue_row(m, r);
            EXPECT_TRUE(wired.count({row.dev_class, row.code})) << row.label;
        }
}

}  // namespace

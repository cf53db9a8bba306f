// The browser's highlight moves, worked out without a screen: each key's rule, and
// over long random walks the window that never leaves its rows or the list.
#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>

#include "console/keyboard.h"
#include "files/list_moves.h"

namespace {

constexpr std::uint16_t U = key::up, D = key::down, PU = key::page_up, PD = key::page_down;

struct move_case {
    const char* name;
    list_position at;
    int count;
    std::uint16_t key;
    std::optional<list_move> expected;
};

void PrintTo(const move_case& c, std::ostream* os) { *os << c.name; }

class key_moves : public ::testing::TestWithParam<move_case> {};

TEST_P(key_moves, follow_the_rule_of_their_key) {
    const move_case& c = GetParam();
    const std::optional<list_move> m = move_for_key(c.at, c.count, c.key);
    ASSERT_EQ(m.has_value(), c.expected.has_value());
    if (!m) return;
    EXPECT_EQ(m->to, c.expected->to);
    EXPECT_EQ(m->scroll, c.expected->scroll);
}

INSTANTIATE_TEST_SUITE_P(
    files, key_moves,
    ::testing::Values(
        move_case{"up_on_the_first_record_is_no_move", {0, 3}, 5, U, std::nullopt},
        move_case{"down_on_the_last_record_is_no_move", {4, 7}, 5, D, std::nullopt},
        move_case{"page_up_on_record_0_at_row_3_is_no_move", {0, 3}, 40, PU, std::nullopt},
        move_case{"page_down_on_the_last_record_is_no_move", {39, 20}, 40, PD, std::nullopt},
        move_case{"other_keys_are_no_move", {2, 5}, 40, 'x', std::nullopt},
        move_case{"up_inside_the_window", {5, 8}, 40, U, list_move{{4, 7}, 0}},
        move_case{"up_at_row_3_scrolls_one_line_down", {5, 3}, 40, U, list_move{{4, 3}, -1}},
        move_case{"down_at_row_20_scrolls_one_line_up", {17, 20}, 40, D, list_move{{18, 20}, 1}},
        move_case{"page_up_from_row_12_moves_9_rows", {20, 12}, 40, PU, list_move{{11, 3}, 0}},
        move_case{"page_up_with_the_window_at_the_top_goes_to_record_0", {5, 8}, 40, PU, list_move{{0, 3}, 0}},
        move_case{"page_up_with_9_or_more_above_scrolls_9", {20, 5}, 40, PU, list_move{{11, 5}, -9}},
        move_case{"page_up_with_fewer_than_9_above_scrolls_them_in", {10, 5}, 40, PU, list_move{{0, 3}, -8}},
        move_case{"page_down_above_row_12_moves_9_rows", {2, 5}, 40, PD, list_move{{11, 14}, 0}},
        move_case{"page_down_with_fewer_than_9_after_goes_to_the_last", {2, 5}, 8, PD, list_move{{7, 10}, 0}},
        move_case{"page_down_in_a_short_list_below_row_12_goes_to_the_last", {10, 13}, 17, PD, list_move{{16, 19}, 0}},
        move_case{"page_down_with_9_or_more_below_the_window_scrolls_9", {20, 15}, 60, PD, list_move{{29, 15}, 9}},
        move_case{"page_down_with_fewer_than_9_below_scrolls_them_in", {30, 15}, 40, PD, list_move{{39, 20}, 4}}),
    [](const auto& info) { return std::string(info.param.name); });

// Random key walks over lists of many lengths: the highlight stays on a record and
// on rows 3-20, the window's first record moves by exactly the lines scrolled (so
// the screen and the position never part), and a scrolled window is always full.
TEST(list_walks, keep_the_window_on_the_list_and_in_step_with_the_scrolling) {
    std::mt19937 random(17);
    const std::uint16_t keys[] = {U, D, PU, PD};
    for (int count : {1, 2, 9, 10, 17, 18, 19, 27, 28, 40, 100, 1202}) {
        list_position at{0, dir_first_row};
        for (int step = 0; step < 3000; ++step) {
            const std::uint16_t k = keys[random() % 4];
            const std::optional<list_move> m = move_for_key(at, count, k);
            if (!m) continue;
            const std::string where = "count " + std::to_string(count) + " step " + std::to_string(step);
            ASSERT_GE(m->to.sel, 0) << where;
            ASSERT_LT(m->to.sel, count) << where;
            ASSERT_GE(m->to.row, dir_first_row) << where;
            ASSERT_LE(m->to.row, dir_last_row) << where;
            ASSERT_NE(m->to, at) << where << ": a move moves";
            ASSERT_EQ(top_index(m->to), top_index(at) + m->scroll) << where;
            ASSERT_GE(top_index(m->to), 0) << where;
            if (top_index(m->to) > 0) {
                ASSERT_LE(top_index(m->to) + dir_window_rows, count) << where;
            }
            if (k == U || k == PU) {
                ASSERT_LT(m->to.sel, at.sel) << where;
            }
            if (k == D || k == PD) {
                ASSERT_GT(m->to.sel, at.sel) << where;
            }
            at = m->to;
        }
    }
}

}  // namespace

// The test menu over the main screen, and the frame every test draws.
#include <cstring>

#include "console/screen.h"
#include "selftest/selftest.h"
#include "selftest/test_tables.h"
#include "selftest_bench.h"

namespace {

class test_menu_screen : public selftest_bench {
  protected:
    // Every cell different from its neighbours, so a cell not put back shows.
    void fill_with_pattern() {
        for (int r = 0; r < 25; ++r)
            for (int c = 0; c < 80; ++c) {
                p.video.set_ch(r, c, static_cast<std::uint8_t>('A' + (r * 80 + c) % 26));
                p.video.set_attr(r, c, static_cast<std::uint8_t>(r * 80 + c));
            }
    }
    void expect_pattern(const std::string& what) {
        int wrong = 0;
        for (int r = 0; r < 25; ++r)
            for (int c = 0; c < 80; ++c)
                wrong += p.video.ch(r, c) != static_cast<std::uint8_t>('A' + (r * 80 + c) % 26) ||
                         p.video.attr(r, c) != static_cast<std::uint8_t>(r * 80 + c);
        EXPECT_EQ(wrong, 0) << what << ": cells not put back";
    }
    std::uint8_t ch(int r, int c) const { return p.video.ch(r, c); }
};

TEST_F(test_menu_screen, draws_its_screen_and_puts_the_saved_one_back_on_esc_enter_and_line_feed) {
    for (std::uint16_t leave : {esc_key, enter_key, line_feed_key}) {
        fill_with_pattern();
        p.then([&] {
            EXPECT_EQ(p.text_at(0, 30, 21), "Testing and alignment");
            EXPECT_EQ(p.text_at(1, 30, 21), "=====================");
            EXPECT_EQ(p.text_at(2, 12, 52), "If there is any problem in EPROM reading,programming");
            EXPECT_EQ(p.text_at(6, 38, 4), "NOTE");
            EXPECT_EQ(p.text_at(8, 11, 39), "on test socket,cable connector,PC slot.");
            EXPECT_EQ(p.text_at(11, 13, 54), "Do not place any EPROM into test socket during testing");
            // Double frames around the note and the warning.
            EXPECT_EQ(ch(5, 10), 0xC9);
            EXPECT_EQ(ch(9, 70), 0xBC);
            EXPECT_EQ(ch(10, 10), 0xC9);
            EXPECT_EQ(ch(12, 70), 0xBC);
            EXPECT_EQ(ch(3, 5), ' ') << "the rest of the screen is cleared";
            EXPECT_EQ(row(13), "     MENU.:" + std::string(69, ' '));
            EXPECT_EQ(p.text_at(14, 0, 13), "[1]: VCC PIN ");
            EXPECT_EQ(p.text_at(19, 0, 13), "[6]: ADDR PIN");
            EXPECT_EQ(p.text_at(20, 0, 35), "[ESC] or [RETURN] Back to main menu");
            EXPECT_EQ(p.text_at(22, 0, 19), "Pick up a number : ");
            EXPECT_EQ(p.cursor_row, 22);
            EXPECT_EQ(p.cursor_col, 19);
            int other = 0;
            for (int r = 0; r < 25; ++r)
                for (int c = 0; c < 80; ++c) other += p.video.attr(r, c) != 0x3F;
            EXPECT_EQ(other, 0) << "cells not in the menu's colour";
        });
        p.type(leave);
        test_menu();
        expect_pattern("leaving with key " + std::to_string(leave));
    }
    EXPECT_TRUE(card.port_writes().empty()) << "the menu alone leaves the card alone";
}

TEST_F(test_menu_screen, other_keys_only_write_the_menu_lines_again) {
    p.then([&] { scr_puts_at(14, 0, "scribble"); });
    for (std::uint16_t k : {std::uint16_t('x'), std::uint16_t('7'), std::uint16_t('0'), std::uint16_t(0x4B00)}) {
        p.type(k);
        p.then([&] { EXPECT_EQ(p.text_at(14, 0, 13), "[1]: VCC PIN "); });
    }
    p.type(esc_key);
    test_menu();
    EXPECT_TRUE(card.port_writes().empty());
}

// Where each test puts its fixed lines; the VPP test has one line more.
struct frame_case {
    const char* name;
    char menu_key;
    const char* title;
    int ground_row, count_row, back_row;
    const char* count_line;
};

const frame_case frame_cases[] = {
    {"vcc", '1', "  VCC PIN testing  ", 19, 21, 22, "Press key 'S' for next step.   Total: 5 steps"},
    {"vpp", '2', "  VPP PIN adjustment and testing  ", 20, 22, 23, "Press key 'S' for next step.   Total: 4 steps"},
    {"ce", '3', "  CE PIN testing  ", 19, 21, 22, "Press key 'S' for next step.   Total: 2 steps"},
    {"oe", '4', "  OE PIN testing  ", 19, 21, 22, "Press key 'S' for next step.   Total: 2 steps"},
    {"data", '5', "  DATA PIN testing  ", 19, 21, 22, "Press key 'S' for next step.   Total: 8 steps"},
    {"addr", '6', "  ADDR PIN testing  ", 19, 21, 22, "Press key 'S' for next step.   Total: 16 steps"},
};

void PrintTo(const frame_case& c, std::ostream* os) { *os << c.name; }

class test_frame_layout : public test_menu_screen, public ::testing::WithParamInterface<frame_case> {};

TEST_P(test_frame_layout, frame_title_and_fixed_lines) {
    const frame_case& f = GetParam();
    p.type(f.menu_key);
    p.then([&] {
        EXPECT_EQ(p.text_at(13, 5, int(std::strlen(f.title))), f.title);
        EXPECT_EQ(ch(13, 0), 0xDA);
        EXPECT_EQ(ch(24, 78), 0xD9);
        EXPECT_EQ(ch(24, 79), ' ');
        EXPECT_EQ(p.text_at(18, 2, 59), "Please measure the specified PIN NO. of test socket by DVM,");
        EXPECT_EQ(p.text_at(f.ground_row, 2, 36), "Ground is on PIN #14 of test socket.");
        EXPECT_EQ(p.text_at(f.count_row, 2, int(std::strlen(f.count_line))), f.count_line);
        EXPECT_EQ(p.text_at(f.back_row, 2, 46), "Press key [ESC] or [RETURN] back to test menu.");
        if (f.ground_row == 20) {
            EXPECT_EQ(p.text_at(19, 2, 24), "and adjust specified VR.");
        }
    });
    p.type(esc_key);
    p.then([&] {
        // The menu is back; the rest of the test's rows are cleared.
        for (int r : {21, 23, 24}) EXPECT_EQ(row(r), std::string(80, ' ')) << "row " << r;
    });
    p.type(esc_key);
    test_menu();
}

INSTANTIATE_TEST_SUITE_P(tests, test_frame_layout, ::testing::ValuesIn(frame_cases),
                         [](const ::testing::TestParamInfo<frame_case>& info) { return info.param.name; });

}  // namespace

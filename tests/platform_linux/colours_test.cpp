#include <gtest/gtest.h>

#include <set>

#include "platform/linux_colours.h"

namespace platform {
namespace {

// curses colour numbers
constexpr int black = 0, red = 1, green = 2, yellow = 3, blue = 4, magenta = 5, cyan = 6, white = 7;
constexpr int bright = 8;

cell_style colour(int fg, int bg, bool bold = false, bool blink = false) { return {fg, bg, bold, blink, false}; }
cell_style mono(bool bold, bool blink, bool reverse) { return {7, 0, bold, blink, reverse}; }

TEST(Colours, AttributesOnEightColours) {
    const std::pair<int, cell_style> cases[] = {
        {0x07, colour(white, black)},
        {0x1F, colour(white, blue, true)},                 // title band
        {0x3F, colour(white, cyan, true)},                 // dialog body
        {0x4F, colour(white, red, true)},                  // highlight
        {0x1E, colour(yellow, blue, true)},
        {0x06, colour(yellow, black)},                     // brown has no curses colour of its own
        {0x52, colour(green, magenta)},
        {0x9E, colour(yellow, blue, true, true)},          // blink bit is not background
        {0xF0, colour(black, white, false, true)},
        {0x08, colour(black, black, true)},
    };
    for (auto [attr, want] : cases) EXPECT_EQ(style_of(static_cast<std::uint8_t>(attr), palette::eight), want) << std::hex << attr;
}

TEST(Colours, IntensityIsABrightColourOnSixteen) {
    const std::pair<int, cell_style> cases[] = {
        {0x07, colour(white, black)},
        {0x1F, colour(white + bright, blue)},
        {0x0E, colour(yellow + bright, black)},
        {0x08, colour(black + bright, black)},
        {0x8C, colour(red + bright, black, false, true)},
        {0x70, colour(black, white)},
    };
    for (auto [attr, want] : cases) EXPECT_EQ(style_of(static_cast<std::uint8_t>(attr), palette::sixteen), want) << std::hex << attr;
}

TEST(Colours, MonochromeRule) {
    const std::pair<int, cell_style> cases[] = {
        {0x07, mono(false, false, false)},
        {0x0F, mono(true, false, false)},
        {0x70, mono(false, false, true)},
        {0x87, mono(false, true, false)},
        {0xF0, mono(false, true, true)},
        {0x00, mono(false, false, false)},
    };
    for (auto [attr, want] : cases) EXPECT_EQ(style_of(static_cast<std::uint8_t>(attr), palette::mono), want) << std::hex << attr;
}

TEST(Colours, PaletteFollowsTheTerminal) {
    struct row {
        bool monochrome;
        int colours, pairs;
        palette want;
    };
    const row rows[] = {
        {true, 256, 32767, palette::mono}, {false, 2, 0, palette::mono},     {false, 8, 32, palette::mono},
        {false, 8, 64, palette::eight},    {false, 16, 64, palette::eight},  {false, 16, 256, palette::sixteen},
        {false, 256, 32767, palette::sixteen},
    };
    for (const row& r : rows)
        EXPECT_EQ(choose_pair_layout(r.monochrome, r.colours, r.pairs).colours, r.want) << r.colours << "/" << r.pairs;
}

TEST(Colours, EveryCombinationHasItsOwnPairWithinTheTerminalsPairs) {
    for (auto [colours, pairs] : {std::pair{8, 64}, {8, 65}, {16, 128}, {16, 129}, {256, 32767}}) {
        pair_layout l = choose_pair_layout(false, colours, pairs);
        std::set<int> used;
        for (int bg = 0; bg < 8; ++bg) {
            for (int fg = 0; fg < l.foregrounds; ++fg) {
                int p = pair_of(fg, bg, l);
                EXPECT_TRUE(used.insert(p).second) << colours << "/" << pairs << " fg " << fg << " bg " << bg;
                EXPECT_GE(p, 0);
                EXPECT_LT(p, pairs);
            }
        }
        // Pair 0 is the terminal's own colours: only grey on black may take it,
        // and only when there is no room otherwise.
        EXPECT_EQ(used.count(0), pairs <= l.foregrounds * 8 ? 1u : 0u) << colours << "/" << pairs;
        if (used.count(0)) {
            EXPECT_EQ(pair_of(white, black, l), 0);
        }
    }
}

}  // namespace
}  // namespace platform

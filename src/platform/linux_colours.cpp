#include "platform/linux_colours.h"

namespace platform {

namespace {

// PC colour order (black, blue, green, cyan, red, magenta, brown, grey) in
// curses numbers (black, red, green, yellow, blue, magenta, cyan, white).
constexpr int curses_of_pc[8] = {0, 4, 2, 6, 1, 5, 3, 7};

constexpr std::uint8_t intensity_bit = 0x08;
constexpr std::uint8_t blink_bit = 0x80;

}  // namespace

cell_style style_of(std::uint8_t attribute, palette p) {
    cell_style s;
    bool intense = attribute & intensity_bit;
    s.blink = attribute & blink_bit;
    if (p == palette::mono) {
        // The monochrome rule writes 0x07 or 0x70 (with intensity and blink);
        // any background at all is the highlighted, reversed look.
        s.bold = intense;
        s.reverse = (attribute & 0x70) != 0;
        return s;
    }
    s.fg = curses_of_pc[attribute & 0x07];
    s.bg = curses_of_pc[(attribute >> 4) & 0x07];
    if (p == palette::sixteen)
        s.fg += intense ? 8 : 0;
    else
        s.bold = intense;
    return s;
}

pair_layout choose_pair_layout(bool monochrome, int colours, int pairs) {
    pair_layout l;
    if (monochrome || colours < 8 || pairs < 64) return l;
    bool sixteen = colours >= 16 && pairs >= 128;
    l.colours = sixteen ? palette::sixteen : palette::eight;
    l.foregrounds = sixteen ? 16 : 8;
    l.uses_pair_zero = pairs <= l.foregrounds * 8;
    return l;
}

int pair_of(int fg, int bg, const pair_layout& layout) {
    // fg ^ 7 puts white (7) first, so that white on black is the first number.
    int index = bg * layout.foregrounds + (fg ^ 7);
    return layout.uses_pair_zero ? index : index + 1;
}

}  // namespace platform

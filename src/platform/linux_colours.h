// The PC attribute byte on a terminal: low nibble foreground, bits 4-6
// background, bit 3 intensity, bit 7 blink. Kept apart from curses so that the
// rule can be checked on its own.
#pragma once

#include <cstdint>

namespace platform {

// What the terminal can show: the monochrome rule, 8 colours (intensity as
// bold) or 16 colours (intensity as the bright colours).
enum class palette { mono, eight, sixteen };

// How one attribute looks. fg and bg are curses colour numbers (0-7, 8-15 the
// bright ones); they mean nothing on the monochrome palette.
struct cell_style {
    int fg = 7;
    int bg = 0;
    bool bold = false;
    bool blink = false;
    bool reverse = false;
    bool operator==(const cell_style&) const = default;
};

cell_style style_of(std::uint8_t attribute, palette p);

// Colour pairs. Every foreground/background combination gets a pair of its own;
// white on black takes pair 0 (the terminal's own colours) only when the terminal
// has no pair to spare for it.
struct pair_layout {
    palette colours = palette::mono;
    int foregrounds = 0;       // 8 or 16
    bool uses_pair_zero = false;
};

// The palette and pair numbering for a terminal with this many colours and
// pairs; monochrome when asked for or when the terminal cannot do 8 x 8.
pair_layout choose_pair_layout(bool monochrome, int colours, int pairs);

// The pair of a foreground/background combination (curses colour numbers).
int pair_of(int fg, int bg, const pair_layout& layout);

}  // namespace platform

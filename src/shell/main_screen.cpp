#include "shell/main_screen.h"

#include <cstdint>

#include "console/screen.h"

namespace {

struct area {
    int top, left, bottom, right;
    std::uint16_t attr;
};

// Colours of the screen's areas, in drawing order.
constexpr area areas[] = {
    {1, 0, 17, 42, 0x7F},    // work panel: bright white on grey
    {1, 43, 17, 79, 0x1F},   // status panel: bright white on blue
    {0, 0, 0, 79, 0x3F},     // menu bar row: bright white on cyan
    {24, 0, 24, 79, 0x2F},   // bottom row: bright white on green
    {2, 44, 3, 78, 0x11E},   // banner band: yellow on blue, reverse on monochrome
};

struct cell {
    int row, col;
    std::uint8_t ch;
};

// Junctions of the message box with the frame lines, written with the attribute in place.
constexpr cell junctions[] = {
    {17, 0, 0xCC},
    {17, 79, 0xB9},
    {17, 43, 0xCA},
    {17, 61, 0xCF},
};

void put(int row, int col, std::uint8_t ch) {
    scr_goto(row, col);
    scr_putc(static_cast<char>(ch));
}

// A separator across the status panel: left end, line, right end.
void separator(int row, std::uint8_t left, std::uint8_t line, std::uint8_t right) {
    put(row, 43, left);
    for (int c = 44; c < 79; ++c) put(row, c, line);
    put(row, 79, right);
}

}  // namespace

void draw_main_screen() {
    for (const area& a : areas) scr_attr_rect(a.top, a.left, a.bottom, a.right, a.attr);
    scr_box(1, 0, 22, 79, 1);
    scr_box(1, 43, 17, 79, 1);
    put(1, 43, 0xCB);
    scr_puts_at(2, 45, "KAVRO    EPROM Programmer");
    scr_puts_at(3, 45, "MODEL: TQ-4400");
    scr_puts_at(3, 64, version_text);
    separator(4, 0xC7, 0xC4, 0xB6);
    separator(8, 0xCC, 0xCD, 0xB9);
    put(8, 61, 0xD1);
    for (int r = 9; r <= 16; ++r) put(r, 61, 0xB3);
    scr_attr_rect(17, 0, 23, 79, 0x2F);
    scr_box(17, 0, 22, 79, 1);
    for (const cell& j : junctions) put(j.row, j.col, j.ch);
}

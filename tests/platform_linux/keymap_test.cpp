#include <curses.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/linux_keymap.h"

namespace platform {
namespace {

using values = std::vector<int>;
using keys = std::vector<std::uint16_t>;

keys decode(const values& input) {
    key_decoder d;
    keys out;
    for (int v : input) d.feed(v, out);
    d.end_of_input(out);
    return out;
}

TEST(KeyDecoder, InputSequencesGiveThePcKeyCodes) {
    struct row {
        const char* what;
        values input;
        keys expected;
    };
    const row rows[] = {
        {"letter", {'a'}, {0x0061}},
        {"Enter", {'\r'}, {0x000D}},
        {"line feed is Enter", {'\n'}, {0x000D}},
        {"keypad Enter", {KEY_ENTER}, {0x000D}},
        {"^H", {0x08}, {0x0008}},
        {"DEL", {0x7F}, {0x0008}},
        {"curses backspace", {KEY_BACKSPACE}, {0x0008}},
        {"Ctrl-C is a key", {0x03}, {0x0003}},
        {"Tab", {'\t'}, {0x0009}},
        {"NUL types nothing", {0x00}, {}},
        {"Up", {KEY_UP}, {0x4800}},
        {"Down", {KEY_DOWN}, {0x5000}},
        {"Left", {KEY_LEFT}, {0x4B00}},
        {"Right", {KEY_RIGHT}, {0x4D00}},
        {"PgUp", {KEY_PPAGE}, {0x4900}},
        {"PgDn", {KEY_NPAGE}, {0x5100}},
        {"Home", {KEY_HOME}, {0x4700}},
        {"End", {KEY_END}, {0x4F00}},
        {"Ins", {KEY_IC}, {0x5200}},
        {"Del", {KEY_DC}, {0x5300}},
        {"F1", {KEY_F(1)}, {0x3B00}},
        {"F10", {KEY_F(10)}, {0x4400}},
        {"F11 has no use", {KEY_F(11)}, {}},
        {"resize is no key", {KEY_RESIZE}, {}},
        {"ESC alone", {0x1B}, {0x001B}},
        {"Alt+X", {0x1B, 'x'}, {0x2D00}},
        {"Alt+Shift+X", {0x1B, 'X'}, {0x2D00}},
        {"ESC then digit", {0x1B, '1'}, {0x001B, '1'}},
        {"ESC twice", {0x1B, 0x1B}, {0x001B, 0x001B}},
        {"ESC then Up", {0x1B, KEY_UP}, {0x001B, 0x4800}},
        {"ESC then Enter", {0x1B, '\r'}, {0x001B, 0x000D}},
        {"two letters after ESC", {0x1B, 'q', 'q'}, {0x1000, 'q'}},
        {"e acute", {0xC3, 0xA9}, {0x82}},
        {"double bar", {0xE2, 0x95, 0x90}, {0xCD}},
        {"no-break space", {0xC2, 0xA0}, {0xFF}},
        {"euro not in the code page", {0xE2, 0x82, 0xAC}, {}},
        {"emoji", {0xF0, 0x9F, 0x98, 0x80}, {}},
        {"overlong slash", {0xC0, 0xAF}, {}},
        {"overlong three bytes", {0xE0, 0x82, 0xA9}, {}},
        {"surrogate", {0xED, 0xA0, 0x80}, {}},
        {"stray continuation", {0xA9, 'a'}, {'a'}},
        {"cut short by a letter", {0xC3, 'a'}, {'a'}},
        {"cut short by ESC", {0xE2, 0x95, 0x1B}, {0x001B}},
        {"cut short by a key", {0xC3, KEY_UP}, {0x4800}},
    };
    for (const row& r : rows) EXPECT_EQ(decode(r.input), r.expected) << r.what;
}

TEST(KeyDecoder, FunctionKeysRunInScanCodeOrder) {
    for (int n = 1; n <= 10; ++n) EXPECT_EQ(key_of_curses(KEY_F(n)), (0x3A + n) << 8) << "F" << n;
}

TEST(KeyDecoder, AltLettersFollowTheKeyboardRows) {
    // The PC numbers its keys along the rows: Q-P from 0x10, A-L from 0x1E, Z-M from 0x2C.
    const std::pair<const char*, int> rows[] = {{"QWERTYUIOP", 0x10}, {"ASDFGHJKL", 0x1E}, {"ZXCVBNM", 0x2C}};
    for (auto [letters, first] : rows) {
        for (int i = 0; letters[i]; ++i) {
            EXPECT_EQ(alt_key_of(letters[i]), (first + i) << 8) << letters[i];
            EXPECT_EQ(alt_key_of(letters[i] + ('a' - 'A')), (first + i) << 8) << letters[i];
        }
    }
    for (int c : {'@', '[', '`', '{', '0'}) EXPECT_EQ(alt_key_of(c), 0) << c;
}

TEST(KeyDecoder, Utf8SplitAcrossReadsStillArrives) {
    key_decoder d;
    keys out;
    d.feed(0xE2, out);
    d.feed(0x95, out);
    d.end_of_input(out);
    EXPECT_TRUE(out.empty());
    d.feed(0x90, out);
    d.end_of_input(out);
    EXPECT_EQ(out, keys{0xCD});
}

}  // namespace
}  // namespace platform

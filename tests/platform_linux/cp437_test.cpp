#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/linux_cp437.h"
#include "platform/linux_keymap.h"

namespace platform {
namespace {

std::string utf8_of(char32_t cp) {
    std::string s;
    if (cp < 0x80) {
        s += static_cast<char>(cp);
    } else if (cp < 0x800) {
        s += static_cast<char>(0xC0 | (cp >> 6));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        s += static_cast<char>(0xE0 | (cp >> 12));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return s;
}

std::vector<std::uint16_t> typed(const std::string& bytes) {
    key_decoder d;
    std::vector<std::uint16_t> keys;
    for (unsigned char b : bytes) d.feed(b, keys);
    d.end_of_input(keys);
    return keys;
}

TEST(Cp437, EveryByteHasItsOwnGlyphAndComesBack) {
    std::set<char32_t> seen;
    for (int b = 0; b < 256; ++b) {
        char32_t cp = cp437_to_unicode[b];
        EXPECT_TRUE(seen.insert(cp).second) << "byte " << b << " shares its glyph";
        EXPECT_EQ(cp437_of_unicode(cp), b) << "byte " << b;
    }
    EXPECT_EQ(cp437_of_unicode(0x20AC), -1);  // the euro sign is not in the code page
}

TEST(Cp437, GlyphsSitWhereThePcHasThem) {
    // One from each stretch of the table, so that a shifted row shows.
    const std::pair<int, char32_t> cases[] = {
        {0x01, U'☺'}, {0x0F, U'☼'}, {0x1B, U'←'}, {0x1F, U'▼'}, {0x41, U'A'}, {0x7F, U'⌂'},
        {0x80, U'Ç'}, {0x9F, U'ƒ'}, {0xA8, U'¿'}, {0xB0, U'░'}, {0xB3, U'│'}, {0xC9, U'╔'},
        {0xCD, U'═'}, {0xDB, U'█'}, {0xE1, U'ß'}, {0xE3, U'π'}, {0xF8, U'°'}, {0xFE, U'■'},
    };
    for (auto [b, cp] : cases) EXPECT_EQ(cp437_to_unicode[b], cp) << "byte " << b;
}

TEST(Cp437, TypedUtf8OfTheUpperHalfGivesItsByte) {
    for (int b = 0x80; b < 256; ++b) {
        auto keys = typed(utf8_of(cp437_to_unicode[b]));
        ASSERT_EQ(keys.size(), 1u) << "byte " << b;
        EXPECT_EQ(keys[0], b) << "byte " << b;
    }
}

TEST(Cp437, TypedGlyphsOfControlBytesTypeNothing) {
    // A pasted arrow or smiley must not arrive as ESC, Enter or Ctrl-A.
    for (int b : {0x01, 0x08, 0x0D, 0x1B, 0x7F}) EXPECT_TRUE(typed(utf8_of(cp437_to_unicode[b])).empty()) << b;
}

}  // namespace
}  // namespace platform

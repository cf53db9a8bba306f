// The digits of a record decoded eight at a time: whatever character stands at
// whatever place, a digit of either case decodes to its value and anything else
// refuses the record.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "files/hex_digits.h"

namespace {

bool is_hex_digit(int c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }

TEST(hex_digits, every_character_at_every_place_decodes_or_refuses) {
    // Thirteen pairs: three words of eight digits, then one pair on its own.
    constexpr std::size_t pairs = 13;
    const std::string digits = "0123456789ABCDEFabcdef3C9e";
    for (std::size_t place = 0; place < 2 * pairs; ++place) {
        for (int c = 0; c < 256; ++c) {
            std::string text = digits;
            text[place] = static_cast<char>(c);
            std::uint8_t out[pairs];
            unsigned sum = 0;
            const bool decoded = hex_digits::decode_pairs(text.data(), pairs, out, sum);
            ASSERT_EQ(decoded, is_hex_digit(c)) << "character " << c << " at place " << place;
            if (!decoded) continue;
            unsigned want_sum = 0;
            for (std::size_t k = 0; k < pairs; ++k) {
                const auto want = static_cast<unsigned>(std::strtoul(text.substr(2 * k, 2).c_str(), nullptr, 16));
                ASSERT_EQ(out[k], want) << "pair " << k << " of " << text;
                want_sum += want;
            }
            ASSERT_EQ(sum % 256, want_sum % 256) << text;
        }
    }
}

}  // namespace

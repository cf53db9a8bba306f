// Pairs of hex digits as bytes, for the HEX loaders: the digits of a record are
// most of what a load reads, so eight of them are decoded at a time in one word,
// and the rest by table.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace hex_digits {

// Each character as the high and as the low digit of a byte: a pair's byte is
// the sum of its two entries, negative where either is not a hex digit.
constexpr int not_a_digit = -4096;
constexpr int digit_value(int c) {
    return c >= '0' && c <= '9'   ? c - '0'
           : c >= 'A' && c <= 'F' ? c - 'A' + 10
           : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                  : not_a_digit;
}
constexpr struct tables_t {
    std::int16_t high[256], low[256];
    constexpr tables_t() : high(), low() {
        for (int c = 0; c < 256; ++c) {
            const int v = digit_value(c);
            high[c] = static_cast<std::int16_t>(v < 0 ? not_a_digit : v * 16);
            low[c] = static_cast<std::int16_t>(v);
        }
    }
} tables;

// The byte of the two digits at text, negative when either is not a hex digit.
inline int pair(const char* text) {
    return tables.high[static_cast<unsigned char>(text[0])] + tables.low[static_cast<unsigned char>(text[1])];
}

constexpr std::uint64_t ones = 0x0101010101010101;
constexpr std::uint64_t high_bits = ones * 0x80;

// The high bit of each byte of x (each below 0x80) that is at least n: adding
// 0x80 - n carries into it exactly then, and into no other byte.
constexpr std::uint64_t at_least(std::uint64_t x, unsigned n) { return (x + ones * (0x80 - n)) & high_bits; }

// The high bit of each byte of x that is a hex digit of either case.
constexpr std::uint64_t digit_bytes(std::uint64_t x) {
    const std::uint64_t ascii = ~x & high_bits, x7 = x & ~high_bits, lower = x7 | ones * 0x20;
    const std::uint64_t decimal = at_least(x7, '0') & ~at_least(x7, '9' + 1);
    const std::uint64_t letter = at_least(lower, 'a') & ~at_least(lower, 'f' + 1);
    return (decimal | letter) & ascii;
}

// Eight characters in a word, the first in its lowest byte.
inline std::uint64_t eight_chars(const char* text) {
    std::uint64_t x = 0;
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(&x, text, 8);
    } else {
        for (int k = 7; k >= 0; --k) x = x << 8 | static_cast<unsigned char>(text[k]);
    }
    return x;
}

// Stores the low bytes of the four 16-bit lanes of lanes at out, the first lane first.
inline void store_four(std::uint64_t lanes, std::uint8_t* out) {
    if constexpr (std::endian::native == std::endian::little) {
        const std::uint64_t pairs = lanes | lanes >> 8;  // bytes 0 1 at bits 0..15, 2 3 at bits 32..47
        const auto four = static_cast<std::uint32_t>((pairs & 0xFFFF) | (pairs >> 16 & 0xFFFF0000));
        std::memcpy(out, &four, 4);
    } else {
        for (int b = 0; b < 4; ++b) out[b] = static_cast<std::uint8_t>(lanes >> (16 * b));
    }
}

// The four bytes of eight hex digits, each in the low byte of a 16-bit lane. A
// digit's value is its low four bits, plus 9 for a letter (bit 6 set); only what
// digit_bytes passes is meant.
constexpr std::uint64_t four_bytes(std::uint64_t x) {
    const std::uint64_t value = (x & ones * 0x0F) + 9 * (x >> 6 & ones);
    return (value << 4 | value >> 8) & 0x00FF00FF00FF00FF;
}

// Decodes the 2 * pairs digits at text into out and adds the bytes to sum; false
// when a character is not a hex digit (out then holds something undefined).
inline bool decode_pairs(const char* text, std::size_t pairs, std::uint8_t* out, unsigned& sum) {
    std::uint64_t digits = high_bits, lanes = 0;  // lanes: the bytes summed in four 16-bit lanes
    std::size_t k = 0;
    for (; k + 4 <= pairs; k += 4) {
        const std::uint64_t x = eight_chars(text + 2 * k);
        digits &= digit_bytes(x);
        const std::uint64_t bytes = four_bytes(x);
        lanes += bytes;
        store_four(bytes, out + k);
    }
    // A line holds at most 511 pairs: no lane sum reaches 16 bits.
    sum += static_cast<unsigned>(lanes + (lanes >> 16) + (lanes >> 32) + (lanes >> 48));
    int bad = digits == high_bits ? 0 : -1;
    for (; k < pairs; ++k) {
        const int v = pair(text + 2 * k);
        bad |= v;
        out[k] = static_cast<std::uint8_t>(v);
        sum += static_cast<std::uint8_t>(v);
    }
    return bad >= 0;
}

}  // namespace hex_digits

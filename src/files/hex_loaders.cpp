// The Intel HEX and Motorola S-record loaders. Fields are read as the records
// define them; a field's parse stops at its first non-hex character, and nothing is
// read beyond the end of the line.
#include <cstring>

#include "buffer/buffer.h"
#include "files/line_reader.h"
#include "files/loaders.h"

std::uint8_t hex_out_of_range = 0;
int fill_choice = 1;

namespace {

// The value of each character as a hex digit, -1 for the others.
constexpr struct hex_table_t {
    signed char value[256];
    constexpr hex_table_t() : value() {
        for (int c = 0; c < 256; ++c)
            value[c] = c >= '0' && c <= '9'   ? static_cast<signed char>(c - '0')
                       : c >= 'A' && c <= 'F' ? static_cast<signed char>(c - 'A' + 10)
                       : c >= 'a' && c <= 'f' ? static_cast<signed char>(c - 'a' + 10)
                                              : -1;
    }
} hex_table;

int hex_digit(char c) { return hex_table.value[static_cast<unsigned char>(c)]; }

// The two-character field of a data byte (both characters are on the line).
std::uint8_t hex_byte(const char* two) {
    int high = hex_digit(two[0]), low = hex_digit(two[1]);
    if ((high | low) >= 0) return static_cast<std::uint8_t>(high * 16 + low);
    return static_cast<std::uint8_t>(high < 0 ? 0 : high);  // the field stops at a non-hex character
}

// The value of up to digits hex characters at text[pos], within a line of length
// characters.
std::uint32_t hex_field(const char* text, std::size_t length, std::size_t pos, std::size_t digits) {
    std::uint32_t value = 0;
    for (std::size_t i = pos; i < pos + digits && i < length; ++i) {
        int d = hex_digit(text[i]);
        if (d < 0) break;
        value = value * 16 + static_cast<std::uint32_t>(d);
    }
    return value;
}

void fill_unused(std::uint32_t limit) {
    if (fill_choice == 3) return;
    buf_fill(0, limit, fill_choice == 2 ? 0xFF : 0x00);
}

// Stores the count data bytes that start at text[pos], byte k at address + k. A
// byte whose two characters are not both on the line ends the record.
void store_data(const char* text, std::size_t length, std::size_t pos, std::uint32_t count, std::uint32_t address,
                std::uint32_t limit, std::uint32_t& highest) {
    const std::size_t on_line = pos < length ? (length - pos) / 2 : 0;
    const std::uint32_t n = count < on_line ? count : static_cast<std::uint32_t>(on_line);
    if (n == 0) return;
    const char* digits = text + pos;
    const std::uint32_t last = address + (n - 1);
    if (last >= address && last <= limit) {
        // The whole record lies in the buffer (the common case): no test per byte.
        std::uint8_t bytes[line_reader::line_size / 2];
        for (std::uint32_t k = 0; k < n; ++k) bytes[k] = hex_byte(digits + 2 * k);
        buf_write(address, bytes, n);
        if (last > highest) highest = last;
        return;
    }
    for (std::uint32_t k = 0; k < n; ++k) {
        std::uint32_t where = address + k;
        if (where > limit) {
            hex_out_of_range = 1;
            continue;
        }
        if (where > highest) highest = where;
        buf_put(where, hex_byte(digits + 2 * k));
    }
}

}  // namespace

std::uint32_t load_intel_hex(std::FILE* file, std::uint32_t file_start_segment, std::uint32_t limit) {
    fill_unused(limit);
    std::uint32_t segment_base = 0;  // from a type 02 or 04 record
    std::uint32_t highest = 0;
    line_reader reader(file);
    while (reader.next()) {
        const char* colon = static_cast<const char*>(std::memchr(reader.line(), ':', reader.length()));
        if (colon == nullptr) continue;
        const char* rec = colon;
        const std::size_t length = reader.length() - static_cast<std::size_t>(colon - reader.line());
        const std::uint32_t type = length >= 9 && hex_digit(rec[7]) >= 0 && hex_digit(rec[8]) >= 0
                                       ? hex_field(rec, length, 7, 2)
                                       : 0x100;  // no type: ignored
        if (type == 0x01) break;
        if (type == 0x02) {
            segment_base = hex_field(rec, length, 9, 4) << 4;
        } else if (type == 0x04) {
            // Extended linear address: the upper 16 bits of the addresses that follow.
            segment_base = hex_field(rec, length, 9, 4) << 16;
        } else if (type == 0x00) {
            std::uint32_t count = hex_field(rec, length, 1, 2);
            std::uint32_t offset = hex_field(rec, length, 3, 4);
            std::uint32_t address = segment_base + offset - file_start_segment * 16;
            store_data(rec, length, 9, count, address, limit, highest);
        }
    }
    return highest;
}

std::uint32_t load_motorola_s(std::FILE* file, std::uint32_t file_start_address, std::uint32_t limit) {
    fill_unused(limit);
    std::uint32_t highest = 0;
    line_reader reader(file);
    while (reader.next()) {
        std::size_t skip = 0;
        while (skip < reader.length() && reader.line()[skip] == ' ') ++skip;
        if (skip + 1 >= reader.length() || reader.line()[skip] != 'S') continue;
        const char* rec = reader.line() + skip;
        const std::size_t length = reader.length() - skip;
        const char type = rec[1];
        if (type == '7' || type == '8' || type == '9') break;
        if (type < '1' || type > '3') continue;
        const std::uint32_t address_bytes = static_cast<std::uint32_t>(type - '1') + 2;
        const std::uint32_t count = hex_field(rec, length, 2, 2);
        // A count too small to hold the address and the checksum holds no data.
        if (count <= address_bytes + 1) continue;
        const std::uint32_t address = hex_field(rec, length, 4, 2 * address_bytes);
        store_data(rec, length, 4 + 2 * address_bytes, count - address_bytes - 1, address - file_start_address, limit,
                   highest);
    }
    return highest;
}

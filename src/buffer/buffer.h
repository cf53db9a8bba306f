// The image buffer: one block of up to 1 MiB addressed by 32-bit buffer addresses,
// and the 16-bit checksum of the working range.
#pragma once

#include <cstdint>

#include "shell/app_state.h"

// The byte at a buffer address; an address outside the buffer reads as 0.
inline std::uint8_t buf_get(std::uint32_t address) {
    return address < app_state.buf_capacity && app_state.buf_base ? app_state.buf_base[address] : 0;
}

// Stores a byte and marks the checksum stale; an address outside the buffer is ignored.
inline void buf_put(std::uint32_t address, std::uint8_t byte) {
    if (address < app_state.buf_capacity && app_state.buf_base) {
        app_state.buf_base[address] = byte;
        app_state.checksum_stale = 1;
    }
}

// The sum of the bytes buf_start .. buf_end, modulo 65536 (0 for an empty range).
std::uint16_t buf_sum(std::uint32_t start, std::uint32_t end);

// Recomputes buf_checksum when it is stale.
void buf_checksum_refresh();

// buf_put of one value over first .. last (clipped to the buffer), at memset speed.
void buf_fill(std::uint32_t first, std::uint32_t last, std::uint8_t value);
// buf_put of count bytes from address on (clipped to the buffer), at memcpy speed.
void buf_write(std::uint32_t address, const std::uint8_t* bytes, std::uint32_t count);

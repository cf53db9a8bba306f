// The editor's block commands over buffer addresses. No command limits its
// addresses to the buffer: outside it bytes read as 00 and writes are dropped,
// so the loops below skip only what cannot change a result.
#pragma once

#include <cstdint>

void move_block(std::uint32_t start, std::uint32_t end, std::uint32_t destination);
void fill_block(std::uint32_t start, std::uint32_t end, std::uint8_t data);
// The 16-bit sum of start .. end (0 when end < start).
std::uint16_t block_sum(std::uint32_t start, std::uint32_t end);

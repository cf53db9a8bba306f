// The editor's block commands over buffer addresses. No command limits its
// addresses to the buffer: outside it bytes read as 00 and writes are dropped,
// so the loops below skip only what cannot change a result. Fill and sum are the
// buffer's own buf_fill and buf_sum, which clip to the buffer the same way.
#pragma once

#include <cstdint>

void move_block(std::uint32_t start, std::uint32_t end, std::uint32_t destination);

#include "sim/ppi8255.h"

namespace sim {

void ppi8255::write_control(std::uint8_t value) {
    if (value & 0x80) {
        control_.store(value, std::memory_order_relaxed);
        write_a(0);
        write_b(0);
        write_c(0);
        return;
    }
    // Bit set/reset: bits 1-3 name the port C bit, bit 0 is its new state.
    std::uint8_t mask = static_cast<std::uint8_t>(1u << ((value >> 1) & 7));
    std::uint8_t c_now = c();
    write_c(static_cast<std::uint8_t>((value & 1) ? (c_now | mask) : (c_now & ~mask)));
}

std::uint8_t ppi8255::read_c() const {
    bool lower_input = (control() & 0x01) != 0;
    return lower_input ? static_cast<std::uint8_t>(c() | 0x0F) : c();
}

}  // namespace sim

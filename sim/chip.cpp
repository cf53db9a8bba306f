#include "sim/chip.h"

#include <algorithm>
#include <bit>

#include "sim/chip_families.h"

namespace sim {

namespace {

int count_pins(const pinout& p) {
    int n = 0;
    while (n < 16 && p.address[n] != 0) ++n;
    return n;
}

}  // namespace

chip::chip(const chip_kind& kind, std::uint32_t size)
    : kind_(kind), model_(kind.model), bytes_(std::min(size, max_chip_size), 0xFF) {
    // A part uses as many of its address pins as its size needs; the 2817 in a
    // 2864 pin-out leaves A11 and A12 unconnected.
    int needed = std::bit_width(static_cast<std::uint32_t>(bytes_.size() - 1));
    address_lines_ = std::min(needed, count_pins(*kind.pins));
}


bool chip::read_enabled(const socket_lines& lines) const {
    return powered(lines) && lines.low(kind_.pins->ce) && lines.low(kind_.pins->oe);
}

bool chip::outputs_on(const socket_lines& lines) const {
    if (model_ && model_->vpp_pin && vpp_at_program_level(lines))
        return powered(lines) && model_->verify[0].pin != 0 && states_hold(model_->verify, lines);
    return read_enabled(lines);
}

std::uint8_t chip::cell(std::uint32_t address) const {
    // A damaged part reads back wrong in a way no image is likely to match.
    return static_cast<std::uint8_t>(bytes_[address % bytes_.size()] ^ (damaged_ ? 0xA5 : 0x00));
}

std::uint32_t chip::address(const socket_lines& lines) const {
    std::uint32_t a = 0;
    for (int line = 0; line < address_lines_; ++line)
        if (lines.high(kind_.pins->address[line])) a |= 1u << line;
    return a;
}

std::unique_ptr<chip> make_chip(int dev_class, int code, std::uint32_t size) {
    const chip_kind* kind = find_chip_kind(dev_class, code);
    if (!kind || size == 0) return nullptr;
    switch (kind->family) {
        case chip_family::eprom: return std::make_unique<eprom>(*kind, size);
        case chip_family::paged_eprom: return std::make_unique<paged_eprom>(*kind, size);
        case chip_family::latched_eprom: return std::make_unique<latched_eprom>(*kind, size);
        case chip_family::eeprom: return std::make_unique<eeprom>(*kind, size);
    }
    return nullptr;
}

}  // namespace sim

#include "sim/chip_families.h"

namespace sim {

std::optional<std::uint8_t> eprom::output(const socket_lines& lines) const {
    if (!outputs_on(lines)) return std::nullopt;
    return cell(address(lines));
}

void paged_eprom::pins_changed(const socket_lines& lines) {
    bool now_powered = powered(lines);
    if (now_powered && !was_powered_) page_ = 0;
    was_powered_ = now_powered;

    bool strobe_low = lines.low(kind().pins->we);
    bool strobe_released = strobe_was_low_ && !strobe_low;
    strobe_was_low_ = strobe_low;
    if (strobe_released && now_powered && lines.low(kind().pins->ce) && lines.high(kind().pins->oe))
        page_ = lines.data() & 0x03;
    chip::pins_changed(lines);
}

std::uint32_t paged_eprom::program_address(const socket_lines& lines) const {
    return static_cast<std::uint32_t>(page_) * 0x4000 + address(lines);
}

std::optional<std::uint8_t> paged_eprom::output(const socket_lines& lines) const {
    if (!outputs_on(lines)) return std::nullopt;
    return cell(static_cast<std::uint32_t>(page_) * 0x4000 + address(lines));
}

void latched_eprom::pins_changed(const socket_lines& lines) {
    if (lines.high(kind().pins->ce)) latched_ = address(lines);
    chip::pins_changed(lines);
}

std::optional<std::uint8_t> latched_eprom::output(const socket_lines& lines) const {
    if (!outputs_on(lines)) return std::nullopt;
    return cell(latched_);
}

std::optional<std::uint8_t> eeprom::output(const socket_lines& lines) const {
    if (!outputs_on(lines) || lines.low(kind().pins->we)) return std::nullopt;
    if (auto polling = busy_output()) return polling;
    return cell(address(lines));
}

}  // namespace sim

// Socket configurations: which of pins 27, 1, 23 and 26 carry an address line and
// which carry the strobe, the VPP rail or VCC, for each device class and code.
#include "card/card.h"
#include "card/device_props.h"

namespace {

// The latch bits of the socket routing: pin 27 on the strobe (else A14), pin 1 on
// the VPP rail (else A15), pin 23 on the VPP rail (else A11), pin 26 on VCC (else
// A13); bits 0-1 are the VPP level code.
constexpr std::uint8_t pin27_strobe = 0x04, pin1_vpp = 0x08, pin23_vpp = 0x10, pin26_vcc = 0x20;
constexpr std::uint8_t routing_bits = pin27_strobe | pin1_vpp | pin23_vpp | pin26_vcc, vpp_level_bits = 0x03;

}  // namespace

const std::uint8_t socket_config[8] = {
    pin27_strobe | pin1_vpp | pin23_vpp | pin26_vcc,  // 0x3C
    pin27_strobe | pin26_vcc,                          // 0x24
    pin27_strobe | pin1_vpp,                           // 0x0C
    pin27_strobe | pin1_vpp,                           // 0x0C
    pin1_vpp,                                          // 0x08
    0x00,
    pin27_strobe,                                      // 0x04
    pin1_vpp | pin26_vcc,                              // 0x28
};

int socket_config_of(int dev_class, int code) { return device_props_of(dev_class, code).socket_config; }

void socket_select(int config) {
    shadow_latch = static_cast<std::uint8_t>((shadow_latch & ~routing_bits) | socket_config[config]);
    write_port_latch();
}

void socket_configure() {
    vcc_normal();
    const int config = current_props().socket_config;
    if (config >= 0) socket_select(config);
}

void vpp_select() {
    const std::int16_t vpp_index = card_state.device.vpp_index;
    if (vpp_index == vpp_none) return;  // no VPP: the level stays
    const auto level = static_cast<std::uint8_t>(vpp_index & vpp_level_bits);
    shadow_latch = static_cast<std::uint8_t>((shadow_latch & ~vpp_level_bits) | level);
    write_port_latch();
}

// Socket configurations: which of pins 27, 1, 23 and 26 carry an address line and
// which carry the strobe, the VPP rail or VCC, for each device class and code.
#include "card/card.h"
#include "shell/app_state.h"

const std::uint8_t socket_config[8] = {0x3C, 0x24, 0x0C, 0x0C, 0x08, 0x00, 0x04, 0x28};

namespace {

// The configuration per class, indexed by code - 1 (-1: no configuration).
struct class_configs {
    int count;
    int config[13];
};
constexpr class_configs configs_of_class[5] = {
    {13, {0, 0, 1, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5}},  // UV EPROMs
    {1, {6}},                                       // 27C513 (any code)
    {2, {2, 4}},                                    // 87C64, 87C256/257
    {6, {7, 7, 6, 6, 6, 3}},                        // EEPROMs
    {11, {0, 0, 1, 1, 2, 3, 3, 4, 4, 5, 5}},        // NS CMOS EPROMs
};

}  // namespace

int socket_config_of(int dev_class, int code) {
    if (dev_class < 0 || dev_class > 4) return -1;
    if (dev_class == 1) return 6;
    const class_configs& c = configs_of_class[dev_class];
    if (code < 1 || code > c.count) return -1;
    return c.config[code - 1];
}

void socket_select(int config) {
    shadow_latch = static_cast<std::uint8_t>((shadow_latch & 0xC3) | socket_config[config]);
    write_port_latch();
}

void socket_configure() {
    vcc_normal();
    int config = socket_config_of(app_state.dev_class, app_state.dev_code + 1);
    if (config >= 0) socket_select(config);
}

void vpp_select() {
    if (app_state.vpp_index == 4) return;
    shadow_latch = static_cast<std::uint8_t>((shadow_latch & 0xFC) | (app_state.vpp_index & 0x03));
    write_port_latch();
}

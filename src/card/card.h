// The card interface: the only code that touches the programmer card. Every output
// port has a shadow byte; an operation changes the shadow and writes the whole
// shadow to its port.
#pragma once

#include <cstdint>

#include "catalogue/device_settings.h"
#include "platform/ports.h"

struct device_props;

// Where the card sits (its five ports from io_base on) and the device its socket
// is set up for, as select_device gave it (a size of 0: never told). The device
// and its properties change only through card_device_changed; the card's mode
// words, the VPP latch and the socket routing read them, and so does everything
// above that needs the device.
struct card_state_t {
    std::uint16_t io_base = 0x2A0;
    device_settings device{};
    const device_props* props = nullptr;  // of device; nullptr: no device told yet

    void reset() { *this = card_state_t{}; }
};

inline card_state_t card_state;

// The shadows: the authoritative record of what the card is doing.
extern std::uint8_t shadow_a;
extern std::uint8_t shadow_c;
extern std::uint8_t shadow_ctrl;
extern std::uint8_t shadow_latch;

// Port addresses (io_base + 0 .. + 4).
std::uint16_t port_a();
std::uint16_t port_b();
std::uint16_t port_c();
std::uint16_t port_ctrl();
std::uint16_t port_latch();

void card_init();
void card_idle();

void write_port_a();
void write_port_c();
void write_port_ctrl();
void write_port_latch();
// A whole value straight to a port, its shadow left alone (the self-test's steps).
void write_port_value(std::uint16_t port, std::uint8_t value);

void data_bus_output();
void data_bus_input();
std::uint8_t data_read();
void data_write(std::uint8_t byte);

void ce_on();
void ce_off();
void oe_on();
void oe_off();
void pgm_on();
void pgm_off();
void vpp_on();
void vpp_off();
void socket_power_on();
// A byte boundary of an operation, no strobe active (the key checks): the real
// card may give the CPU back here.
void card_byte_boundary();
void socket_power_off();
void vcc_high();
void vcc_normal();

void counter_clear();
void counter_step();
void counter_advance_2k();

void pin1_vpp_on();
void pin1_vpp_off();
void pin23_vpp_on();
void pin23_vpp_off();

// The device the socket is set up for from now on. The card keeps it (its
// properties looked up once here), and tells the port backend: the simulated
// card puts a chip of that kind into its socket; the real card has a real chip
// and ignores it.
void card_device_changed(const device_settings& device);

// The eight socket configurations (latch bits 2-5).
extern const std::uint8_t socket_config[8];
void socket_select(int config);
// The configuration of a device class and 1-based code; -1 when there is none.
int socket_config_of(int dev_class, int code);
// VCC normal, then the configuration of the card's device (dev_class, dev_code).
void socket_configure();
// Puts the card's device's vpp_index on the latch's level bits (nothing for
// index 4, no VPP).
void vpp_select();

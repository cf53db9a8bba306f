#include "card/card.h"

#include "platform/job_stops.h"
#include "platform/platform.h"
#include "card/device_props.h"

using platform::plat;

namespace {

// port A bits (a set bit is the active state)
constexpr std::uint8_t a_ce = 0x80, a_pgm = 0x40, a_vpp_idle = 0x20, a_power_off = 0x10, a_vpp_raise = 0x08,
                       a_oe = 0x01;
// port C bits (upper half): the counter's clock and clear pulses, VCC raised, and
// bit 4, set at initialisation and never changed
constexpr std::uint8_t c_clock = 0x80, c_clear = 0x40, c_vcc_high = 0x20, c_fixed = 0x10;
// latch bits: the VPP level code in bits 0-1, then the socket pin routing
constexpr std::uint8_t l_pin27_strobe = 0x04, l_pin1_vpp = 0x08, l_pin23_vpp = 0x10;

// 8255 control words: a mode word (mode 0, port A and the upper half of port C
// outputs) with the port B and lower port C direction bits.
constexpr std::uint8_t mode_set = 0x80, port_b_input = 0x02, port_c_lower_input = 0x01;

// The idle socket: supply off, VPP off, CE, OE and the strobe inactive.
constexpr std::uint8_t a_idle = a_vpp_idle | a_power_off;
constexpr std::uint8_t c_idle = c_fixed;
// Port B reading, the unused lower half of port C an output.
constexpr std::uint8_t ctrl_initial = mode_set | port_b_input;
// Pin 1 on the VPP rail and pin 27 on the strobe, VPP level 12.5 V.
constexpr std::uint8_t latch_initial = l_pin1_vpp | l_pin27_strobe;

void out(std::uint16_t port, std::uint8_t value) { plat().ports().out8(port, value); }

// The few bus cycles the 8255 needs between two accesses: a dummy read of port C,
// which has no side effect and lies inside the port range the card was granted.
void io_pause(int rounds) {
    for (int i = 0; i < rounds; ++i) (void)plat().ports().in8(port_c());
}

void set_a(std::uint8_t set, std::uint8_t clear) {
    shadow_a = static_cast<std::uint8_t>((shadow_a | set) & ~clear);
    write_port_a();
}
void set_c(std::uint8_t set, std::uint8_t clear) {
    shadow_c = static_cast<std::uint8_t>((shadow_c | set) & ~clear);
    write_port_c();
}
void set_latch(std::uint8_t set, std::uint8_t clear) {
    shadow_latch = static_cast<std::uint8_t>((shadow_latch | set) & ~clear);
    write_port_latch();
}
void pulse_c(std::uint8_t bit) {
    set_c(bit, 0);
    set_c(0, bit);
}

// A mode word resets every output of the 8255: port A and C are written again at
// once so that the ports equal their shadows.
void set_mode(std::uint8_t word) {
    shadow_ctrl = word;
    write_port_ctrl();
    io_pause(1);
    if (card_state.device.dev_class == 1) write_port_a();
    write_port_c();
    write_port_a();
}

}  // namespace

std::uint8_t shadow_a = a_idle;
std::uint8_t shadow_c = c_idle;
std::uint8_t shadow_ctrl = ctrl_initial;
std::uint8_t shadow_latch = latch_initial;

std::uint16_t port_a() { return card_state.io_base; }
std::uint16_t port_b() { return static_cast<std::uint16_t>(card_state.io_base + 1); }
std::uint16_t port_c() { return static_cast<std::uint16_t>(card_state.io_base + 2); }
std::uint16_t port_ctrl() { return static_cast<std::uint16_t>(card_state.io_base + 3); }
std::uint16_t port_latch() { return static_cast<std::uint16_t>(card_state.io_base + 4); }

void write_port_a() { out(port_a(), shadow_a); }
void write_port_c() { out(port_c(), shadow_c); }
void write_port_ctrl() { out(port_ctrl(), shadow_ctrl); }
void write_port_latch() { out(port_latch(), shadow_latch); }
void write_port_value(std::uint16_t port, std::uint8_t value) { out(port, value); }

void card_init() {
    shadow_latch = latch_initial;
    shadow_a = a_idle;
    shadow_c = c_idle;
    shadow_ctrl = ctrl_initial;
    write_port_latch();
    write_port_ctrl();
    write_port_a();
    write_port_c();
}

void card_idle() {
    shadow_a = a_idle;
    shadow_c = c_idle;
    write_port_a();
    write_port_c();
    plat().ports().timed_work(false);  // the socket is unpowered now
    platform::hold_job_stops(false);
}

// The lower half of port C is never used: an input whenever port B changes direction.
void data_bus_output() { set_mode(mode_set | port_c_lower_input); }
void data_bus_input() { set_mode(mode_set | port_b_input | port_c_lower_input); }
std::uint8_t data_read() { return plat().ports().in8(port_b()); }
void data_write(std::uint8_t byte) { out(port_b(), byte); }

void ce_on() { set_a(a_ce, 0); }
void ce_off() { set_a(0, a_ce); }
void oe_on() {
    set_a(a_oe, 0);
    io_pause(3);
}
void oe_off() { set_a(0, a_oe); }
void pgm_on() { set_a(a_pgm, 0); }
void pgm_off() { set_a(0, a_pgm); }
void vpp_on() { set_a(a_vpp_raise, a_vpp_idle); }
void vpp_off() { set_a(a_vpp_idle, a_vpp_raise); }
// The real card runs an operation's strobes and waits with real-time scheduling
// where it may (the platform decides), from the supply going on to its going off.
// Job-control stops wait from the one to the other (platform/job_stops.h).
void socket_power_on() {
    platform::hold_job_stops(true);
    plat().ports().timed_work(true);
    set_a(0, a_power_off);
}
void card_byte_boundary() { plat().ports().byte_boundary(); }
void socket_power_off() {
    set_a(a_power_off, 0);
    plat().ports().timed_work(false);
    platform::hold_job_stops(false);
}
void vcc_high() { set_c(c_vcc_high, 0); }
void vcc_normal() { set_c(0, c_vcc_high); }

void counter_clear() { pulse_c(c_clear); }
void counter_step() { pulse_c(c_clock); }
void counter_advance_2k() {
    for (int i = 0; i < 2048; ++i) counter_step();
}

void card_device_changed(const device_settings& device) {
    card_state.device = device;
    card_state.props = &device_props_of(device.dev_class, device.dev_code + 1);
    plat().ports().device_selected(device.dev_class, device.dev_code + 1, device.size, device.part);
}

void pin1_vpp_on() { set_latch(l_pin1_vpp, 0); }
void pin1_vpp_off() { set_latch(0, l_pin1_vpp); }
void pin23_vpp_on() { set_latch(l_pin23_vpp, 0); }
void pin23_vpp_off() { set_latch(0, l_pin23_vpp); }

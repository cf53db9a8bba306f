// The six tests: what each step does to the card, and how each test is left.
// The steps write whole values straight to a port and leave its shadow alone, so
// the leaving sequence can put every port back from the shadows.
#include "card/card.h"
#include "console/screen.h"
#include "selftest/selftest.h"
#include "selftest/test_frame.h"

namespace {

void vcc_step_state(int i) {
    const vcc_step& s = vcc_steps[i];
    frame_text(step_row, s.line);
    socket_power_off();
    if (s.vcc_raised)
        vcc_high();
    else
        vcc_normal();
    counter_clear();
    write_port_value(port_latch(), s.latch.from(shadow_latch));
    socket_power_on();
}

void vcc_leave() {
    socket_power_off();
    card_idle();
    vcc_normal();
    socket_configure();
}

void vpp_step_state(int i) {
    const vpp_step& s = vpp_steps[i];
    frame_text(step_row, s.volts);
    frame_text(vpp_regulator_row, s.regulator);
    vpp_off();
    write_port_value(port_latch(), s.latch.from(shadow_latch));
    vpp_on();
}

// The VPP and OE tests end with the rail off and the device's routing back.
void leave_with_vpp_off() {
    vpp_off();
    card_idle();
    socket_configure();
}

void ce_step_state(int i) {
    frame_text(step_row, ce_steps[i].line);
    write_port_value(port_a(), ce_steps[i].a.from(shadow_a));
}

void oe_step_state(int i) {
    frame_text(oe_step_row, oe_steps[i].line);
    vpp_off();
    write_port_value(port_a(), oe_steps[i].a.from(shadow_a));
}

void data_step_state(int i) {
    scr_goto(step_row, test_text_col);
    scr_printf("%s", data_steps[i].line);
    data_write(data_steps[i].byte);
}

void data_leave() {
    data_bus_input();
    card_idle();
}

// The 27512's pin-out puts all sixteen address lines on the socket: the address
// test routes the socket as for it, whatever device is selected, and leaves it
// routed for that device again.
constexpr int addr_dev_class = 0, addr_code = 12;

void addr_begin() {
    vcc_normal();
    socket_select(socket_config_of(addr_dev_class, addr_code));
    socket_power_on();
}

// Clearing the step row this far also takes away the "  Wait..." written after
// the previous line.
constexpr int addr_clear_right = 70;

// Up to 32768 steps: "  Wait..." stands at the cursor until the counter is there.
void addr_step_state(int i) {
    scr_puts(addr_wait_text);
    counter_clear();
    counter_steps(addr_steps[i].count);
    scr_clear(step_row, test_text_col, step_row, addr_clear_right);
    scr_goto(step_row, test_text_col);
    scr_printf("%s", addr_steps[i].line);
}

void addr_leave() {
    socket_power_off();
    card_idle();
    socket_configure();
}

}  // namespace

void counter_steps(std::uint32_t count) {
    for (std::uint32_t i = 0; i < count; ++i) counter_step();
}

void vcc_test() { run_test({vcc_frame, nullptr, vcc_step_state, vcc_leave}); }
void vpp_test() { run_test({vpp_frame, nullptr, vpp_step_state, leave_with_vpp_off}); }
void ce_test() { run_test({ce_frame, nullptr, ce_step_state, card_idle}); }
void oe_test() { run_test({oe_frame, nullptr, oe_step_state, leave_with_vpp_off}); }
void data_test() { run_test({data_frame, data_bus_output, data_step_state, data_leave}); }
void addr_test() { run_test({addr_frame, addr_begin, addr_step_state, addr_leave}); }

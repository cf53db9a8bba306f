// Drives the simulated card the way the program's card interface does: one
// shadow per output port, whole shadows written, each operation in its order of
// port writes, and the read-side engines built from them.
#pragma once

#include <cstdint>
#include <vector>

#include "sim/sim_card.h"

struct card_driver {
    sim::sim_card& card;
    int dev_class = 0;
    int code = 1;
    std::uint16_t base = 0x2A0;
    std::uint8_t a = 0x30, c = 0x10, ctrl = 0x82, latch = 0x0C;

    void out(int offset, std::uint8_t v) { card.out8(static_cast<std::uint16_t>(base + offset), v); }
    void write_a() { out(0, a); }
    void write_c() { out(2, c); }
    void write_ctrl() { out(3, ctrl); }
    void write_latch() { out(4, latch); }
    void set_a(std::uint8_t on, std::uint8_t off) { a = static_cast<std::uint8_t>((a | on) & ~off); write_a(); }
    void set_c(std::uint8_t on, std::uint8_t off) { c = static_cast<std::uint8_t>((c | on) & ~off); write_c(); }
    void set_latch(std::uint8_t on, std::uint8_t off) {
        latch = static_cast<std::uint8_t>((latch | on) & ~off);
        write_latch();
    }

    void card_init() {
        latch = 0x0C, a = 0x30, c = 0x10, ctrl = 0x82;
        write_latch(), write_ctrl(), write_a(), write_c();
    }
    void card_idle() { a = 0x30, c = 0x10, write_a(), write_c(); }
    void switch_bus(std::uint8_t mode) {
        ctrl = mode;
        write_ctrl();
        if (dev_class == 1) write_a();
        write_c();
        write_a();
    }
    void data_bus_output() { switch_bus(0x81); }
    void data_bus_input() { switch_bus(0x83); }
    std::uint8_t data_read() { return card.in8(static_cast<std::uint16_t>(base + 1)); }
    void data_write(std::uint8_t v) { out(1, v); }

    void ce_on() { set_a(0x80, 0); }
    void ce_off() { set_a(0, 0x80); }
    void oe_on() { set_a(0x01, 0); }
    void oe_off() { set_a(0, 0x01); }
    void pgm_on() { set_a(0x40, 0); }
    void pgm_off() { set_a(0, 0x40); }
    void vpp_on() { set_a(0x08, 0x20); }
    void vpp_off() { set_a(0x20, 0x08); }
    void socket_power_on() { set_a(0, 0x10); }
    void socket_power_off() { set_a(0x10, 0); }
    void vcc_high() { set_c(0x20, 0); }
    void vcc_normal() { set_c(0, 0x20); }
    void pulse_c(std::uint8_t bit) { set_c(bit, 0), set_c(0, bit); }
    void counter_clear() { pulse_c(0x40); }
    void counter_step() { pulse_c(0x80); }
    void counter_steps(std::uint32_t n) {
        for (std::uint32_t i = 0; i < n; ++i) counter_step();
    }
    void counter_advance_2k() { counter_steps(2048); }
    void pin1_vpp_on() { set_latch(0x08, 0); }
    void pin1_vpp_off() { set_latch(0, 0x08); }
    void pin23_vpp_on() { set_latch(0x10, 0); }
    void pin23_vpp_off() { set_latch(0, 0x10); }
    void socket_select(int config) {
        static constexpr std::uint8_t configs[8] = {0x3C, 0x24, 0x0C, 0x0C, 0x08, 0x00, 0x04, 0x28};
        latch = static_cast<std::uint8_t>((latch & 0xC3) | configs[config]);
        write_latch();
    }
    void vpp_select(int level) { latch = static_cast<std::uint8_t>((latch & 0xFC) | level), write_latch(); }

    // Selects a device as the program does: the socket routing of its
    // configuration, then the chip of that kind in the socket.
    void select_device(int cls, int cd, std::uint32_t size, int config) {
        dev_class = cls, code = cd;
        vcc_normal();
        socket_select(config);
        card.device_selected(cls, cd, size);
    }

    bool is_28256() const { return dev_class == 3 && code == 5; }

    // ---- the operation frame ----
    void op_prepare(bool power = true) {
        counter_clear();
        vcc_normal();
        if (power) socket_power_on();
        data_bus_input();
    }
    void advance_to_prom_start(std::uint32_t prom_start, bool bank_line = true) {
        for (std::uint32_t i = 0; i < prom_start; ++i) {
            counter_step();
            if (bank_line && is_28256() && i == 0x3FFF) pin1_vpp_on();
        }
    }
    void op_finish() {
        if (is_28256()) pin1_vpp_off();
        oe_off(), ce_off(), socket_power_off();
    }
    void page_select(int page, bool then_oe = true) {
        ce_off(), oe_off(), data_bus_output(), ce_on();
        data_write(static_cast<std::uint8_t>(page));
        pgm_on(), pgm_off(), ce_off(), data_bus_input(), ce_on();
        if (then_oe) oe_on();
    }
    // Pin 1 high for the EEPROMs but the 28256; A11 (WE) high for the 2816 types.
    void pre_steps(bool advance_2k = true) {
        if (dev_class == 3 && code != 5) pin1_vpp_on();
        if (dev_class == 3 && code <= 2 && advance_2k) counter_advance_2k();
    }
};

// Ways of getting a read wrong, each of which must not yield the chip's bytes.
enum class fault { none, unpowered, no_oe, stuck_page, ce_held, no_advance_2k, no_bank_line };
// The read engine's byte order, or the verify engine's (OE held, CE pulsed).
enum class engine { read, verify };

inline std::vector<std::uint8_t> read_paged(card_driver& d, std::uint32_t start, std::uint32_t count,
                                            fault f, engine e) {
    std::vector<std::uint8_t> got;
    d.pin1_vpp_on();
    int page = static_cast<int>(start / 0x4000);
    int first_page = page;
    std::uint32_t n = 0;
    for (; page < 4; ++page) {
        while (n < count) {
            d.page_select(f == fault::stuck_page ? first_page : page, f != fault::no_oe);
            if (e == engine::verify && f != fault::no_oe) d.oe_on();
            got.push_back(d.data_read());
            if (e == engine::verify) d.oe_off();
            d.counter_step();
            ++n;
            if ((start + n) % 0x4000 == 0) break;
        }
        d.oe_off();
    }
    d.pin1_vpp_off();
    return got;
}

// Read: class 2 holds OE and pulses CE; class 4 pulses OE with CE; classes 0 and
// 3 switch OE on before every byte. Verify holds OE and pulses CE for them all.
inline std::vector<std::uint8_t> read_plain(card_driver& d, std::uint32_t start, std::uint32_t count,
                                            fault f, engine e) {
    std::vector<std::uint8_t> got;
    bool use_oe = f != fault::no_oe, ce_held = f == fault::ce_held;
    bool oe_held = e == engine::verify || d.dev_class == 2;
    bool oe_pulsed = e == engine::read && d.dev_class == 4;
    d.pre_steps(f != fault::no_advance_2k);
    if (oe_held && use_oe) d.oe_on();
    if (ce_held) d.ce_on();
    for (std::uint32_t n = 0; n < count; ++n) {
        if (!oe_held && use_oe) d.oe_on();
        d.ce_on();
        got.push_back(d.data_read());
        if (!ce_held) d.ce_off();
        if (oe_pulsed) d.oe_off();
        if (d.is_28256() && f != fault::no_bank_line && start + n == 0x3FFF) d.pin1_vpp_on();
        d.counter_step();
    }
    return got;
}

// One run of a read-side engine over device addresses start .. start + count - 1.
inline std::vector<std::uint8_t> read_range(card_driver& d, std::uint32_t start, std::uint32_t count,
                                            fault f = fault::none, engine e = engine::read) {
    d.op_prepare(f != fault::unpowered);
    d.advance_to_prom_start(start, f != fault::no_bank_line);
    auto got = d.dev_class == 1 ? read_paged(d, start, count, f, e) : read_plain(d, start, count, f, e);
    d.op_finish();
    return got;
}

// The program pass on simulated chips that program like the real parts: every
// byte loop writes its chip so that Verify agrees, pulses and limits follow the
// algorithm, errors land on the right row, class 0 skips what is already right.
#include <algorithm>
#include <random>

#include "buffer/buffer.h"
#include "card/device_props.h"
#include "operations/operations.h"
#include "ops_fixture.h"
#include "sim/chip.h"
#include "buffer/work_range.h"
#include "card/card.h"
#include "console/keyboard.h"
#include "operations/op_state.h"

namespace {

constexpr int general = 0, intel = 8, ns = 17, seeq = 25;

struct loop_case {
    const char* name;
    int maker, type;
    bool reads_back;  // the loop reads every byte back and reports its own error
    int error_row;    // of "Program error at" from Program (row_offset 0)
};

const loop_case loop_cases[] = {
    {"l0D_2716_ce_high_pulse", general, 0, true, 5},
    {"l0A_2716B_ce_low_pulse", general, 1, true, 5},
    {"l0C_2732_vpp_around_each_pulse", general, 2, true, 5},
    {"l0B_2764_pgm_pulse", general, 5, true, 5},
    {"l0A_27256_ce_low_pulse", general, 9, true, 5},
    {"l0C_27256HV_ce_low_pulse", general, 10, true, 5},
    {"l0C_27512_oe_vpp", general, 11, true, 5},
    {"l1_27C513_pages", general, 13, true, 5},
    {"l2A_87C64", intel, 8, true, 5},
    {"l2B_87C256", intel, 9, true, 5},
    {"l3A_2816_21V", general, 14, true, 5},
    {"l3B_SEEQ_52B13", seeq, 11, true, 6},
    {"l3C_2816A", general, 15, true, 6},
    {"l3D_28256_pages", general, 18, false, 5},
    {"l3E_2817", general, 16, false, 5},
    {"l3E_2864", general, 17, false, 5},
    {"l3E_38C32", seeq, 10, false, 5},
    {"l4A_NMC27C64", ns, 10, false, 5},
    {"l4B_NM27C16_ce_high_pulse", ns, 1, false, 5},
    {"l4B_NM27C256", ns, 18, false, 5},
};

class program_pass : public ops_test {
  protected:
    void SetUp() override {
        ops_test::SetUp();
        p.quantum_ns = 5000;  // coarser virtual clock: the waits of a pass are long
    }
    void choose(int maker, int type, int algorithm = -1) { select_row(maker, type, algorithm); }
    void random_image(std::uint32_t seed) {
        std::mt19937 gen(seed);
        for (std::uint32_t a = work_range.buf_start; a <= work_range.buf_end; ++a)
            buffer[a] = static_cast<std::uint8_t>(gen());
    }
    std::uint32_t device_of(std::uint32_t a) const { return a - work_range.buf_start + work_range.prom_start; }
    // The chip holds the buffer range at its device addresses.
    void expect_chip_holds_range() {
        for (std::uint32_t a = work_range.buf_start; a <= work_range.buf_end; ++a)
            if (chip()[device_of(a)] != buffer[a]) {
                ADD_FAILURE() << "chip byte at " << std::hex << device_of(a);
                return;
            }
    }
    void program() {
        op_state.op_ok = 1;
        kbd_state.op_key_state = 0;
        program_device(0);
    }
    void expect_verify_ok() {
        op_state.op_ok = 1;
        verify_device(0);
        EXPECT_EQ(op_state.op_ok, 1);
        EXPECT_EQ(text(5, 11, 11), "Verify OK !");
    }
};

class every_loop : public program_pass, public ::testing::WithParamInterface<loop_case> {};

TEST_P(every_loop, programs_an_erased_chip_that_then_verifies) {
    const loop_case& c = GetParam();
    choose(c.maker, c.type);
    set_range(0x40, 0x20, 0x90);  // across a 64-byte page, ending inside the next
    random_image(7);
    program();
    EXPECT_EQ(op_state.op_ok, 1);
    EXPECT_EQ(text(5, 11, 28), "Program OK !                ");
    EXPECT_EQ(op_state.addr_counter, work_range.buf_end);
    EXPECT_FALSE(card.socket_chip()->damaged());
    EXPECT_TRUE(card.chip_changed());
    expect_chip_holds_range();
    expect_verify_ok();
}

TEST_P(every_loop, a_stuck_bit_is_reported_at_its_chip_address) {
    const loop_case& c = GetParam();
    choose(c.maker, c.type);
    set_range(0x40, 0x20, 0x30);
    random_image(11);
    buffer[0x45] &= 0xFE;
    card.socket_chip()->stick_bits(0x25, 0x01);
    op_state.op_ok = 1;
    kbd_state.op_key_state = 0;
    program_device(0);
    if (c.reads_back) {
        EXPECT_EQ(op_state.op_ok, 0);
        EXPECT_EQ(text(c.error_row, 11, 22), "Program error at 00025");
        EXPECT_EQ(op_state.addr_counter, 0x45u) << "COUNTER shows the failing byte's buffer address";
        EXPECT_NE(text(5, 11, 12), "Program OK !");
    } else {
        // These loops cannot see it; the verify pass that follows them does.
        EXPECT_EQ(op_state.op_ok, 1);
        op_state.op_ok = 1;
        verify_device(0);
        EXPECT_EQ(text(5, 11, 21), "Verify error at 00025");
    }
}

// The socket supply goes off once, at the very end of the pass, with the data bus
// already released: never is an unpowered chip fed through its data pins, and
// the 8255's mode write (which clears port A) never powers the socket again.
TEST_P(every_loop, releases_the_data_bus_before_the_supply_goes_off) {
    const loop_case& c = GetParam();
    choose(c.maker, c.type);
    set_range(0x40, 0x20, 0x10);
    random_image(13);
    bool was_powered = false;
    int power_offs = 0, powered_again = 0, fed_unpowered = 0;
    card.after_write = [&](const sim::port_write&) {
        const bool powered = card.socket_powered();
        if (!powered && card.data_bus_is_output()) ++fed_unpowered;
        if (was_powered && !powered) ++power_offs;
        if (!was_powered && powered && power_offs > 0) ++powered_again;
        was_powered = powered;
    };
    program();
    card.after_write = nullptr;
    EXPECT_EQ(power_offs, 1);
    EXPECT_EQ(powered_again, 0);
    EXPECT_EQ(fed_unpowered, 0);
}

INSTANTIATE_TEST_SUITE_P(rows, every_loop, ::testing::ValuesIn(loop_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- pulses, overprogram pulses and limits, on the virtual clock ----

struct pulse_case {
    const char* name;
    int maker, type;
    std::int16_t algorithm;
    int pulses_needed;
    int counted_pulses;      // pulses the chip counted for the byte (overprogram not included)
    int overprogram_waits;   // 0: none
    bool ok;
    friend void PrintTo(const pulse_case& c, std::ostream* os) { *os << c.name; }
};

const pulse_case pulse_cases[] = {
    {"intelligent_3_pulses_then_9_ms_0B", general, 6, algorithm_intelligent, 3, 3, 9, true},
    {"quick_pulse_3_pulses_no_overprogram_0B", general, 6, algorithm_quick_pulse, 3, 3, 0, true},
    {"normal_second_pulse_of_loop_0B", general, 6, algorithm_normal, 2, 2, 0, true},
    {"normal_51_pulses_then_error_0B", general, 6, algorithm_normal, 60, 51, 0, false},
    {"intelligent_2_pulses_then_6_ms_0A", general, 9, algorithm_intelligent, 2, 2, 6, true},
    {"normal_single_pulse_then_error_0A", general, 9, algorithm_normal, 2, 1, 0, false},
    {"quick_pulse_50_is_the_limit_0A", general, 9, algorithm_quick_pulse, 50, 50, 0, true},
    {"quick_pulse_51_fails_0A", general, 9, algorithm_quick_pulse, 51, 50, 0, false},
    {"normal_27C513_starts_at_one_pulse", general, 13, algorithm_normal, 3, 3, 0, true},
    {"intelligent_27C513", general, 13, algorithm_intelligent, 2, 2, 6, true},
    {"intelligent_2A", intel, 8, algorithm_intelligent, 2, 2, 6, true},
    {"intelligent_2B", intel, 9, algorithm_intelligent, 2, 2, 6, true},
};

class pulses : public program_pass, public ::testing::WithParamInterface<pulse_case> {};

// The window a pulse of n of the algorithm's waits must fall in, as figures of
// their own: the data sheets' 100 us and 1 ms, each +/- 5 % ("CE Program Pulse
// Width 95 105 us", M27C256B and AT27C256R; 1 ms +/- 5 % for the Intelligent
// pulse), and under Normal the card's own 10 ms wait (a fiftieth of a timer tick of
// 65536 / 1193182 s), which no sheet in hand bounds.
struct window {
    std::uint64_t lo, hi;
};
window pulse_window(std::int16_t algorithm, std::uint64_t n) {
    if (algorithm == algorithm_normal) return {10985081 * n, 10985081 * n + 100000};
    if (algorithm == algorithm_intelligent) return {950000 * n, 1050000 * n};
    return {95000 * n, 105000 * n};
}

TEST_P(pulses, follow_the_algorithm) {
    const pulse_case& c = GetParam();
    choose(c.maker, c.type, c.algorithm);
    card.socket_chip()->set_pulses_needed(c.pulses_needed);
    set_range(0x10, 0x300, 1);
    buffer[0x10] = 0x5A;
    program();
    EXPECT_EQ(op_state.op_ok, c.ok ? 1 : 0);
    EXPECT_EQ(chip()[0x300], c.ok ? 0x5A : 0xFF);
    const auto& log = card.socket_chip()->pulses();
    ASSERT_EQ(log.size(), static_cast<std::size_t>(c.counted_pulses + (c.overprogram_waits ? 1 : 0)));
    for (std::size_t i = 0; i < log.size(); ++i) {
        const bool over = c.overprogram_waits && i + 1 == log.size();
        const window w = pulse_window(c.algorithm, over ? static_cast<std::uint64_t>(c.overprogram_waits) : 1);
        EXPECT_EQ(log[i].address, 0x300u);
        EXPECT_GE(log[i].length_ns, w.lo) << "pulse " << i;
        EXPECT_LE(log[i].length_ns, w.hi) << "pulse " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(algorithms, pulses, ::testing::ValuesIn(pulse_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// The 21 V and 25 V NMOS parts program with one 50 ms pulse a byte, 45-55 ms
// ("nominally 50 mSec +/- 5 mSec"): under Normal and Intelligent their program
// step lasts that (loops 0-B, 0-C and 0-D), and the byte takes. Quick pulse runs
// them at 13 V, where they do not program: the pass fails and says so, and the
// monitor flags the pulses at a level outside the part's window.
TEST_F(program_pass, the_nmos_parts_take_one_50_ms_pulse_whatever_the_algorithm) {
    std::uint32_t address = 0x300;  // the part stays in the socket: a fresh byte each time
    // 2716, 2732, 2732A, 2764, 27128, 27256 and 27512 at 21 V or 25 V.
    for (int type : {0, 2, 3, 5, 7, 10, 12}) {
        for (std::int16_t algorithm : {algorithm_normal, algorithm_intelligent, algorithm_quick_pulse}) {
            SCOPED_TRACE(std::string(catalogue_row(general, type).label) + " " + speed_names[algorithm]);
            choose(general, type, algorithm);
            card.socket_chip()->set_pulses_needed(1);
            card.socket_chip()->clear_pulses();
            set_range(0x10, address, 1);
            buffer[0x10] = 0x5A;
            program();
            const bool ok = algorithm != algorithm_quick_pulse;
            EXPECT_EQ(op_state.op_ok, ok ? 1 : 0);
            EXPECT_EQ(chip()[address], ok ? 0x5A : 0xFF);
            const auto& log = card.socket_chip()->pulses();
            ASSERT_EQ(log.size(), ok ? 1u : 0u);
            if (ok) {
                EXPECT_GE(log[0].length_ns, 45000000u);
                EXPECT_LE(log[0].length_ns, 55000000u);
            }
            // At 13 V every strobe is a pulse at a level the part's sheet refuses.
            const auto& seen = card.hazards().seen();
            if (ok) {
                EXPECT_TRUE(seen.empty());
            } else {
                ASSERT_EQ(seen.size(), 1u);
                EXPECT_EQ(seen[0].rfind("a program pulse with VPP at 13.00 V, outside the ", 0), 0u) << seen[0];
            }
            card.hazards().clear();
            ++address;
        }
    }
}

// Loop 0-A idles with CE high, OE high and VPP raised: program inhibit for the
// 27256 family the 2716B row is modelled on, but a program pulse for a part read
// as the NMC27C16B (CE/PGM high pulse), with the data lines floating. The row
// stays; under that reading the hazard is seen.
TEST_F(program_pass, loop_0A_would_program_a_27C16B_type_part_with_the_bus_floating) {
    for (bool as_nmc27c16b : {false, true}) {
        SCOPED_TRACE(as_nmc27c16b ? "as an NMC27C16B" : "as the row's model");
        choose(general, 1);
        if (as_nmc27c16b) card.socket_chip()->set_model(&sim::nmc27c16b_reading_of_2716b());
        card.hazards().clear();
        set_range(0x10, 0x300, 1);
        buffer[0x10] = 0x5A;
        program();
        const auto& seen = card.hazards().seen();
        const bool floating = std::find(seen.begin(), seen.end(),
                                         "program conditions met while the data lines were not driven") != seen.end();
        EXPECT_EQ(floating, as_nmc27c16b);
        if (as_nmc27c16b) card.hazards().clear();  // seen, and expected: the fixture's end check is not the subject
    }
}

// The NS rows of loop 4-B get their sheets' pulse, one a byte: the 25 V NM27C16
// and NM2732 "CE/PGM 50 ms high pulse" (NMC27C16; F2732: 45-55 ms), the
// NMC27C16B its 100 us CE/PGM high pulse (95-105 us). The loop's own 0.5 ms
// programmed none of them.
TEST_F(program_pass, the_ns_rows_of_loop_4B_take_their_sheets_pulse) {
    const struct {
        int type;
        std::uint64_t shortest, longest;
    } rows[] = {{1, 45000000, 55000000}, {3, 45000000, 55000000}, {6, 95000, 105000}};
    for (const auto& r : rows) {
        SCOPED_TRACE(catalogue_row(ns, r.type).label);
        choose(ns, r.type);
        card.socket_chip()->clear_pulses();
        set_range(0x10, 0x300, 2);
        buffer[0x10] = 0x5A;
        buffer[0x11] = 0xA5;
        program();
        EXPECT_EQ(op_state.op_ok, 1);
        EXPECT_EQ(chip()[0x300], 0x5A);
        EXPECT_EQ(chip()[0x301], 0xA5);
        const auto& log = card.socket_chip()->pulses();
        ASSERT_EQ(log.size(), 2u);
        for (const sim::pulse_rec& pulse : log) {
            EXPECT_GE(pulse.length_ns, r.shortest);
            EXPECT_LE(pulse.length_ns, r.longest);
        }
        EXPECT_TRUE(card.hazards().seen().empty());
    }
}

// Quick pulse runs every class 0 row at 13 V, below the 21 V 2764's programming
// level, so no pulse counts: the byte gets every strobe of loop 0-B, its limit of
// 100, and fails. The strobes are counted from the port writes.
TEST_F(program_pass, quick_pulse_at_13V_gives_the_21V_2764_its_100_strobes_and_fails) {
    choose(general, 5, algorithm_quick_pulse);
    EXPECT_EQ(card_state.device.vpp_index, 1) << "13 V";
    set_range(0x10, 0x300, 1);
    buffer[0x10] = 0x5A;
    card.clear_port_writes();
    program();
    EXPECT_EQ(op_state.op_ok, 0);
    EXPECT_EQ(chip()[0x300], 0xFF);
    EXPECT_TRUE(card.socket_chip()->pulses().empty());
    int strobes = 0;
    bool pgm = false;
    for (std::uint8_t a : writes_to(0x2A0)) {
        const bool on = (a & 0x40) != 0;
        if (on && !pgm) ++strobes;
        pgm = on;
    }
    EXPECT_EQ(strobes, 100);
    ASSERT_EQ(card.hazards().seen().size(), 1u);
    EXPECT_EQ(card.hazards().seen()[0],
              "a program pulse with VPP at 13.00 V, outside the 20.00-22.00 V the part programs at");
    card.hazards().clear();
}

TEST_F(program_pass, class_0_skips_bytes_already_right_so_a_second_pass_gives_no_pulse) {
    choose(general, 9);
    set_range(0, 0, 0x100);
    random_image(3);
    buffer[0x10] = 0xFF;  // already right in an erased chip: never pulsed
    program();
    for (const sim::pulse_rec& r : card.socket_chip()->pulses()) EXPECT_NE(r.address, 0x10u);
    card.socket_chip()->clear_pulses();
    card.take_chip_changed();
    program();
    EXPECT_EQ(op_state.op_ok, 1);
    EXPECT_EQ(text(5, 11, 12), "Program OK !");
    EXPECT_TRUE(card.socket_chip()->pulses().empty());
    EXPECT_FALSE(card.chip_changed()) << "a pass that changes nothing leaves the chip file alone";
}

TEST_F(program_pass, a_wrong_vpp_level_damages_the_chip_and_it_reads_back_wrong) {
    choose(general, 9);            // 27256, 12.5-13 V
    device_settings at_21v = card_state.device;
    at_21v.vpp_index = 2;  // 21 V on its VPP pin
    card_device_changed(at_21v);
    vpp_select();
    set_range(0, 0, 0x10);
    random_image(5);
    program();
    EXPECT_TRUE(card.socket_chip()->damaged());
    EXPECT_EQ(op_state.op_ok, 0);
    ASSERT_FALSE(card.hazards().seen().empty());
    EXPECT_EQ(card.hazards().seen()[0], "21.00 V on pin 1 (VPP), above its absolute maximum of 14.00 V");
    card.hazards().clear();
}

// The card's other reading of pin 22: the VPP rail on OE whenever OE is inactive.
// Loop 0-D then holds 25 V on the 2716's OE through every pulse (its OE is rated
// 6 V); the 2732's loop, whose OE is its VPP pin, is as good as before.
class pin22_reading : public program_pass {
  protected:
    void run(int type) {
        card.set_pin22_rail(sim::pin22_rail::whenever_oe_is_inactive);
        choose(general, type);
        set_range(0, 0, 0x10);
        random_image(17);
        program();
    }
};

TEST_F(pin22_reading, whenever_oe_is_inactive_loop_0D_puts_25V_on_the_2716s_OE) {
    run(0);
    EXPECT_TRUE(card.socket_chip()->damaged());
    EXPECT_EQ(op_state.op_ok, 0);
    const auto& seen = card.hazards().seen();
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen[0], "25.00 V on pin 22 (OE), above its absolute maximum of 6.00 V");
    card.hazards().clear();
}

TEST_F(pin22_reading, whenever_oe_is_inactive_the_2732_still_programs) {
    run(2);
    EXPECT_EQ(op_state.op_ok, 1);
    EXPECT_FALSE(card.socket_chip()->damaged());
    expect_chip_holds_range();
}

// A start past the 27C513's fourth page lies past the chip: refused before the
// card is touched, where it used to end with "Program OK !" having written nothing.
TEST_F(program_pass, a_start_past_the_fourth_page_is_refused_and_programs_nothing) {
    choose(general, 13);
    set_range(0, 0x10000, 0x10);
    random_image(1);
    card.clear_port_writes();
    program();
    EXPECT_EQ(text(5, 11, 23), "Range beyond chip end !");
    EXPECT_NE(text(5, 11, 12), "Program OK !");
    EXPECT_TRUE(card.port_writes().empty());
    EXPECT_TRUE(card.socket_chip()->pulses().empty());
}

}  // namespace

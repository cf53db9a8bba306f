// The real card's program pulses timed on the platform's clock: a test clock
// that jumps once inside a chosen pulse stands for the kernel taking the CPU
// away there. The simulated card is seen as the real one (its pulses in real
// time); the chip in its socket is the simulated one.
#include <gtest/gtest.h>

#include <vector>

#include "buffer/buffer.h"
#include "buffer/work_range.h"
#include "card/card.h"
#include "card/delays.h"
#include "catalogue/catalogue.h"
#include "operations/engines.h"
#include "platform/headless.h"
#include "sim/sim_card.h"
#include "shell/app_state.h"

namespace {

// A clock that, once armed, jumps forward by `jump_ns` at the armed read.
class jumping_platform : public platform::headless_platform {
  public:
    std::uint64_t jump_ns = 0;
    int reads_to_jump = -1;  // the jump comes at this read from now; -1 none
    std::uint64_t clock_ns() override {
        if (reads_to_jump > 0 && --reads_to_jump == 0) {
            const std::uint64_t q = quantum_ns;
            quantum_ns = jump_ns;
            headless_platform::clock_ns();
            quantum_ns = q;
            reads_to_jump = -1;
        }
        return headless_platform::clock_ns();
    }
};

// The simulated card, its pulses taken as real time; the nth write of port A
// that raises `bit` while the card drives the data bus arms the clock's jump.
class stretching_card : public platform::port_backend {
  public:
    stretching_card(sim::sim_card& card, jumping_platform& p) : card_(card), p_(p) {}
    std::uint8_t bit = 0;
    int nth = 0, reads_after = 1;
    void out8(std::uint16_t port, std::uint8_t value) override {
        const bool rises = port == 0x2A0 && (value & bit) && !(card_.port_a() & bit) && card_.data_bus_is_output();
        card_.out8(port, value);
        if (rises && --nth == 0) p_.reads_to_jump = reads_after;
    }
    std::uint8_t in8(std::uint16_t port) override { return card_.in8(port); }
    void device_selected(int c, int code, std::uint32_t size, platform::socket_part part) override {
        card_.device_selected(c, code, size, part);
    }
    bool pulses_in_real_time() const override { return true; }

  private:
    sim::sim_card& card_;
    jumping_platform& p_;
};

struct finished_report : op_report {
    std::vector<op_result> finishes;
    void finished(const op_result& r) override { finishes.push_back(r); }
};

constexpr int general = 0;
constexpr std::uint8_t a_pgm = 0x40, a_vpp_raise = 0x08;

class pulse_timing : public ::testing::Test {
  protected:
    jumping_platform p;
    sim::sim_card card;
    stretching_card view{card, p};
    std::vector<std::uint8_t> buffer = std::vector<std::uint8_t>(0x100000, 0x00);

    void SetUp() override {
        app_state_reset();
        delay_reset();
        platform::set_platform(&p);
        p.backend = &view;
        card.set_clock([this] { return p.now(); });
        buffer_state.buf_base = buffer.data();
        buffer_state.buf_capacity = static_cast<std::uint32_t>(buffer.size());
        card_init();
    }
    void TearDown() override {
        EXPECT_FALSE(card.socket_powered());
        platform::set_platform(nullptr);
    }

    // The row, 32 bytes of 0x5A to program into an erased chip.
    op_result program(int maker, int type) {
        card_device_changed(select_device(maker, type));
        socket_configure();
        vpp_select();
        work_range.buf_start = 0, work_range.prom_start = 0, work_range.buf_end = 0x1F;
        std::fill(buffer.begin(), buffer.begin() + 0x20, 0x5A);
        finished_report report;
        op_context ctx = context_of_selection(report);
        const op_result r = program_device(ctx);
        EXPECT_EQ(report.finishes.size(), 1u);
        return r;
    }
};

// Unstretched, no pulse counts; one pulse stretched by 20 ms is counted, with its
// length, and an EPROM's byte still programs (the count is a warning).
TEST_F(pulse_timing, an_eprom_pulse_that_ran_long_is_counted_with_its_length) {
    const op_result calm = program(general, 5);  // 2764: PGM pulses
    EXPECT_TRUE(calm.ok());
    EXPECT_EQ(calm.long_pulses, 0u);
    EXPECT_EQ(calm.longest_pulse_ns, 0u);

    card.remove_chip();  // an erased one comes with the next selection
    view.bit = a_pgm, view.nth = 3, view.reads_after = 2;  // past the pulse's first clock read
    p.jump_ns = 20000000;
    const op_result stretched = program(general, 5);
    EXPECT_TRUE(stretched.ok());
    EXPECT_EQ(stretched.long_pulses, 1u);
    EXPECT_GE(stretched.longest_pulse_ns, 20000000u);
    EXPECT_LT(stretched.longest_pulse_ns, 20000000u + 60000000u);
}

// The 2816's 10 ms write pulse (VPP raised) stretched past twice its length and
// 1 ms: the byte fails as a program error at its address; a stretch that leaves it
// long but not gross only counts.
TEST_F(pulse_timing, an_eeprom_write_pulse_that_ran_grossly_long_fails_its_byte) {
    struct stretch {
        std::uint64_t jump_ns;
        bool fails;
    };
    for (stretch s : {stretch{5000000, false}, stretch{15000000, true}}) {
        SCOPED_TRACE(s.jump_ns);
        SetUp();
        card.remove_chip();
        view.bit = a_vpp_raise, view.nth = 4, view.reads_after = 1;
        p.jump_ns = s.jump_ns;
        const op_result r = program(general, 14);  // 2816, 21 V
        EXPECT_EQ(r.long_pulses, 1u);
        if (s.fails) {
            EXPECT_EQ(r.outcome, op_outcome::program_error);
            EXPECT_EQ(r.device_address, 3u) << "the fourth byte's pulse ran long";
        } else {
            EXPECT_TRUE(r.ok());
        }
        TearDown();
    }
}

}  // namespace

// The bench the test procedures run on: the headless platform, the simulated
// card with an empty socket, and a selected device whose routing and VPP code
// differ from anything a test sets, so that a test that fails to put them back shows.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "card/card.h"
#include "platform/headless.h"
#include "shell/app_state.h"
#include "sim/sim_card.h"
#include "step_line_reader.h"

constexpr std::uint16_t esc_key = 0x1B, enter_key = 0x0D, line_feed_key = 0x0A;

// The selected device: an 87C256 (class 2, code 2), the 27256 routing
// (configuration 4), at 13 V.
constexpr std::int16_t device_class = 2, device_code = 1;
constexpr std::uint8_t device_latch = 0x08 | 0x01;

class selftest_bench : public ::testing::Test {
  protected:
    platform::headless_platform p;
    sim::sim_card card;

    void SetUp() override {
        app_state_reset();
        platform::set_platform(&p);
        p.backend = &card;
        card_init();
        card_device_changed({.dev_class = device_class, .dev_code = device_code, .vpp_index = 1});
        socket_configure();
        vpp_select();
        ASSERT_EQ(shadow_latch, device_latch);
        card.clear_port_writes();
    }
    void TearDown() override { platform::set_platform(nullptr); }

    std::string row(int r) const { return p.row_text(r); }

    // The card as it must be after any test is left: every port equal to its
    // shadow, idle, VCC normal, and the selected device's routing and VPP code.
    void expect_card_back(const std::string& what) {
        EXPECT_EQ(card.port_a(), shadow_a) << what;
        EXPECT_EQ(card.port_c(), shadow_c) << what;
        EXPECT_EQ(card.control(), shadow_ctrl) << what;
        EXPECT_EQ(card.latch(), shadow_latch) << what;
        EXPECT_EQ(shadow_a, 0x30) << what;
        EXPECT_EQ(shadow_c, 0x10) << what << ": VCC normal";
        EXPECT_EQ(shadow_latch, device_latch) << what;
        EXPECT_FALSE(card.data_bus_is_output()) << what;
        EXPECT_FALSE(card.socket_powered()) << what;
        EXPECT_FALSE(card.vpp_raised()) << what;
        EXPECT_EQ(card_state.device.dev_class, device_class) << what;
        EXPECT_EQ(card_state.device.dev_code, device_code) << what;
    }

    // Every pin on the pin line (row 14) is named once by a level on the step
    // rows 15 and 16, and the simulated socket carries that level.
    void expect_socket_as_the_screen_says(const std::string& what) {
        auto pins = pins_on(row(14));
        ASSERT_FALSE(pins.empty()) << what << ": no pin line";
        double tolerance = 0;
        for (int r = 19; r <= 20; ++r) tolerance = std::max(tolerance, tolerance_in(row(r)));
        for (const pin_on_screen& pin : pins) {
            int claims = 0;
            for (int r : {15, 16})
                for (const run_on_screen& run : runs_on(row(r))) {
                    if (run.last < pin.first || run.first > pin.last) continue;
                    auto claim = claim_of(run.text, tolerance);
                    if (!claim) continue;
                    ++claims;
                    double volts = card.pin_volts(pin.pin);
                    EXPECT_TRUE(claim->holds(volts)) << what << ": pin " << pin.pin << " carries " << volts
                                                     << " V, the screen says \"" << claim->text << "\"";
                }
            EXPECT_EQ(claims, 1) << what << ": levels shown under pin " << pin.pin;
        }
    }
};

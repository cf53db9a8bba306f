#include "card/card.h"

#include <gtest/gtest.h>

#include <vector>

#include "catalogue/catalogue.h"
#include "platform/headless.h"
#include "shell/app_state.h"
#include "support/recording_ports.h"

namespace {

constexpr std::uint16_t A = 0x2A0, B = 0x2A1, C = 0x2A2, CTRL = 0x2A3, LATCH = 0x2A4;

class card : public ::testing::Test {
  protected:
    platform::headless_platform p;
    recording_ports ports;
    void SetUp() override {
        p.backend = &ports;
        platform::set_platform(&p);
        app_state_reset();
        card_init();
        ports.writes.clear();
    }
    std::vector<port_write> take() {
        auto w = ports.writes;
        ports.writes.clear();
        return w;
    }
};

TEST_F(card, init_writes_latch_control_a_c) {
    shadow_a = 0;
    card_init();
    EXPECT_EQ(take(), (std::vector<port_write>{{LATCH, 0x0C}, {CTRL, 0x82}, {A, 0x30}, {C, 0x10}}));
}

TEST_F(card, idle_leaves_latch_and_control_alone) {
    socket_select(5);
    data_bus_output();
    ce_on();
    vcc_high();
    take();
    card_idle();
    EXPECT_EQ(take(), (std::vector<port_write>{{A, 0x30}, {C, 0x10}}));
    EXPECT_EQ(shadow_ctrl, 0x81);
    EXPECT_EQ(shadow_latch, 0x00);
}

// The real card's real-time scheduling covers the whole time the socket is
// powered: asked for before the supply goes on, given up after it went off, and
// given up by card_idle too.
TEST_F(card, timed_work_spans_the_powered_socket) {
    ports.timed_at_write.clear();
    socket_power_on();
    EXPECT_TRUE(ports.timed);
    ASSERT_EQ(ports.timed_at_write.size(), 1u);
    EXPECT_TRUE(ports.timed_at_write[0]) << "the power-on write runs timed";
    socket_power_off();
    EXPECT_FALSE(ports.timed);
    EXPECT_TRUE(ports.timed_at_write[1]) << "so does the power-off write";
    socket_power_on();
    card_idle();
    EXPECT_FALSE(ports.timed);
}

TEST_F(card, mode_words_rewrite_ports_from_their_shadows) {
    ce_on();
    vcc_high();
    take();
    data_bus_output();
    EXPECT_EQ(take(), (std::vector<port_write>{{CTRL, 0x81}, {C, 0x30}, {A, 0xB0}}));
    card_device_changed({.dev_class = 1});  // the 27C513 gets port A once more before port C
    data_bus_input();
    EXPECT_EQ(take(), (std::vector<port_write>{{CTRL, 0x83}, {A, 0xB0}, {C, 0x30}, {A, 0xB0}}));
}

TEST_F(card, single_line_operations_change_one_bit_and_write_their_port) {
    struct op {
        void (*on)();
        void (*off)();
        std::uint16_t port;
        std::uint8_t on_value;  // from the idle shadows
    } ops[] = {
        {ce_on, ce_off, A, 0xB0},
        {oe_on, oe_off, A, 0x31},
        {pgm_on, pgm_off, A, 0x70},
        {vpp_on, vpp_off, A, 0x18},
        {socket_power_on, socket_power_off, A, 0x20},
        {vcc_high, vcc_normal, C, 0x30},
        {pin1_vpp_on, pin1_vpp_off, LATCH, 0x0C},
        {pin23_vpp_on, pin23_vpp_off, LATCH, 0x1C},
    };
    for (auto& o : ops) {
        card_init();
        take();
        o.on();
        EXPECT_EQ(take(), (std::vector<port_write>{{o.port, o.on_value}}));
        o.off();
        auto w = take();
        ASSERT_EQ(w.size(), 1u);
        EXPECT_EQ(w[0].port, o.port);
    }
    // The VPP switch goes back exactly.
    card_init();
    std::uint8_t before = shadow_a;
    vpp_on();
    vpp_off();
    EXPECT_EQ(shadow_a, before);
    pin1_vpp_off();
    EXPECT_EQ(shadow_latch, 0x04);
}

TEST_F(card, counter_pulses_end_low) {
    counter_clear();
    counter_step();
    EXPECT_EQ(take(), (std::vector<port_write>{{C, 0x50}, {C, 0x10}, {C, 0x90}, {C, 0x10}}));
    counter_advance_2k();
    auto w = take();
    EXPECT_EQ(w.size(), 4096u);
    EXPECT_EQ(w.back(), (port_write{C, 0x10}));
    EXPECT_EQ(shadow_c & 0xC0, 0);
}

TEST_F(card, data_bus_read_and_write) {
    ports.read_value = 0x5A;
    EXPECT_EQ(data_read(), 0x5A);
    data_write(0xA5);
    EXPECT_EQ(take(), (std::vector<port_write>{{B, 0xA5}}));
}

TEST_F(card, socket_select_keeps_level_and_unused_bits) {
    shadow_latch = 0xC3;
    for (int config = 0; config < 8; ++config) {
        socket_select(config);
        EXPECT_EQ(shadow_latch & 0xC3, 0xC3);
        EXPECT_EQ(shadow_latch & 0x3C, socket_config[config]);
    }
}

TEST_F(card, socket_configure_for_every_catalogue_row) {
    for (int m = 0; m < maker_count; ++m)
        for (int r = 0; r < maker_type_count[m]; ++r) {
            const device_rec& row = catalogue_row(m, r);
            card_device_changed({.dev_class = row.dev_class, .dev_code = static_cast<std::int16_t>(row.code - 1)});
            vcc_high();
            shadow_latch = 0x03;
            take();
            socket_configure();
            int config = socket_config_of(row.dev_class, row.code);
            ASSERT_GE(config, 0) << row.label;
            EXPECT_EQ(take(), (std::vector<port_write>{{C, 0x10}, {LATCH, static_cast<std::uint8_t>(0x03 | socket_config[config])}}))
                << row.label;
        }
    // The socket wiring of the generic list.
    struct {
        int dev_class, code, config;
    } cases[] = {{0, 1, 0}, {0, 5, 1}, {0, 7, 2}, {0, 9, 3}, {0, 10, 4}, {0, 13, 5}, {1, 3, 6}, {2, 1, 2},
                 {2, 2, 4}, {3, 2, 7}, {3, 5, 6}, {3, 6, 3}, {4, 5, 2}, {4, 11, 5}};
    for (auto& c : cases) EXPECT_EQ(socket_config_of(c.dev_class, c.code), c.config) << c.dev_class << "/" << c.code;
}

TEST_F(card, socket_configure_outside_the_table_only_sets_vcc_normal) {
    card_device_changed({.dev_class = 0, .dev_code = 20});
    vcc_high();
    shadow_latch = 0x2F;
    take();
    socket_configure();
    EXPECT_EQ(take(), (std::vector<port_write>{{C, 0x10}}));
    EXPECT_EQ(shadow_latch, 0x2F);
}

TEST_F(card, vpp_select_puts_the_level_and_skips_index_4) {
    shadow_latch = 0x3E;
    card_device_changed({.vpp_index = 1});
    vpp_select();
    EXPECT_EQ(take(), (std::vector<port_write>{{LATCH, 0x3D}}));
    card_device_changed({.vpp_index = vpp_none});
    vpp_select();
    EXPECT_TRUE(take().empty());
    EXPECT_EQ(shadow_latch & 3, 1);
}

}  // namespace

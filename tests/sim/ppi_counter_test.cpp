// The 8255, the address counter and the record of port writes.
#include <gtest/gtest.h>

#include "card_driver.h"

namespace {

struct ppi_counter : ::testing::Test {
    sim::sim_card card;
    card_driver d{card};
};

TEST_F(ppi_counter, mode_word_clears_every_latch_and_sets_port_b_direction) {
    struct row {
        std::uint8_t mode;
        bool b_output;
    };
    for (row r : {row{0x82, false}, row{0x81, true}, row{0x83, false}}) {
        SCOPED_TRACE(r.mode);
        d.out(0, 0xA5), d.out(1, 0x3C), d.out(2, 0x30);
        d.out(3, r.mode);
        EXPECT_EQ(card.port_a(), 0);
        EXPECT_EQ(card.port_b(), 0);
        EXPECT_EQ(card.port_c(), 0);
        EXPECT_EQ(card.control(), r.mode);
        EXPECT_EQ(card.data_bus_is_output(), r.b_output);
    }
    // Port A cleared means the socket supply came on: the mode word is a real
    // glitch on the card, which is why the driver rewrites A and C after it.
    EXPECT_TRUE(card.socket_powered());
}

TEST_F(ppi_counter, port_b_drives_the_data_lines_as_output_and_floats_high_as_input) {
    d.card_init();
    EXPECT_EQ(d.data_read(), 0xFF);
    d.data_bus_output();
    d.data_write(0x5A);
    EXPECT_EQ(d.data_read(), 0x5A);
    for (int i = 0; i < 8; ++i)
        EXPECT_DOUBLE_EQ(card.pin_volts(sim::data_pins[i]), ((0x5A >> i) & 1) ? 5.0 : 0.0) << i;
    d.data_bus_input();
    EXPECT_EQ(d.data_read(), 0xFF);
    EXPECT_DOUBLE_EQ(card.pin_volts(11), 5.0);
    // The driver's rewrites bring A and C back to the shadows after the mode word.
    EXPECT_EQ(card.port_a(), d.a);
    EXPECT_EQ(card.port_c(), d.c);
}

TEST_F(ppi_counter, counter_clears_steps_on_rising_edges_and_wraps) {
    d.card_init();
    d.counter_steps(5);
    EXPECT_EQ(card.counter(), 5);
    d.counter_clear();
    EXPECT_EQ(card.counter(), 0);

    // Only the rising edge counts: writing C again with the clock high is no step.
    d.set_c(0x80, 0);
    d.write_c();
    d.set_c(0, 0x80);
    EXPECT_EQ(card.counter(), 1);

    // The bit set/reset word of the control register drives the same line.
    d.out(3, 0x0F), d.out(3, 0x0E);
    EXPECT_EQ(card.counter(), 2);

    d.counter_clear();
    d.counter_steps(0xFFFF);
    EXPECT_EQ(card.counter(), 0xFFFF);
    d.counter_step();
    EXPECT_EQ(card.counter(), 0);

    // Switching the data bus clears and rewrites port C without a step.
    d.counter_steps(3);
    d.data_bus_output();
    d.data_bus_input();
    EXPECT_EQ(card.counter(), 3);
}

TEST_F(ppi_counter, every_write_is_recorded_in_order_until_cleared_or_switched_off) {
    d.card_init();
    std::vector<sim::port_write> init{{0x2A4, 0x0C}, {0x2A3, 0x82}, {0x2A0, 0x30}, {0x2A2, 0x10}};
    EXPECT_EQ(card.port_writes(), init);
    card.clear_port_writes();
    card.out8(0x378, 0x01);  // not the card's port: recorded, no effect
    EXPECT_EQ(card.port_writes(), (std::vector<sim::port_write>{{0x378, 0x01}}));
    EXPECT_EQ(card.port_a(), 0x30);
    card.record_port_writes(false);
    d.counter_step();
    EXPECT_EQ(card.port_writes().size(), 1u);
    EXPECT_EQ(card.counter(), 1);
}

TEST_F(ppi_counter, emergency_idle_unpowers_the_socket_drops_vpp_and_releases_the_bus) {
    d.card_init();
    d.socket_power_on();
    d.vcc_high();
    d.vpp_on();
    d.data_bus_output();
    ASSERT_TRUE(card.socket_powered());
    ASSERT_TRUE(card.vpp_raised());
    ASSERT_TRUE(card.data_bus_is_output());
    card.clear_port_writes();
    card.emergency_idle();
    EXPECT_EQ(card.port_a(), 0x30);
    EXPECT_EQ(card.port_c(), 0x10);
    EXPECT_FALSE(card.socket_powered());
    EXPECT_FALSE(card.vpp_raised());
    EXPECT_DOUBLE_EQ(card.pin_volts(28), 0.0);
    EXPECT_FALSE(card.data_bus_is_output());
    EXPECT_TRUE(card.port_writes().empty());
}

TEST(sim_card_base, answers_at_the_base_it_was_given) {
    sim::sim_card_options options;
    options.base = 0x300;
    sim::sim_card card(options);
    card_driver d{card, 0, 1, 0x300};
    d.card_init();
    d.socket_power_on();
    EXPECT_TRUE(card.socket_powered());
    card.out8(0x2A0, 0x30);
    EXPECT_TRUE(card.socket_powered());
}

}  // namespace

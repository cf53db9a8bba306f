// Each test procedure walked step by step against its own table: the screen shows
// the table's line, the card holds the table's value, and the simulated socket
// pins carry the levels the screen tells the technician to measure.
#include <cstring>
#include <functional>

#include "selftest/selftest.h"
#include "selftest/test_tables.h"
#include "selftest_bench.h"
#include "card/card.h"

namespace {

struct shown_line {
    int row;
    std::string text;
};

struct procedure_case {
    const char* name;
    char menu_key;
    int steps;
    // The lines the step's table row puts on the screen.
    std::vector<shown_line> (*lines)(int step);
    // The card state the step's table row asks for.
    void (*expect_card)(const sim::sim_card& card, int step);
};

std::vector<shown_line> vcc_lines(int i) { return {{step_row, vcc_steps[i].line}}; }
std::vector<shown_line> vpp_lines(int i) {
    return {{step_row, vpp_steps[i].volts}, {vpp_regulator_row, vpp_steps[i].regulator}};
}
std::vector<shown_line> ce_lines(int i) { return {{step_row, ce_steps[i].line}}; }
std::vector<shown_line> oe_lines(int i) { return {{oe_step_row, oe_steps[i].line}}; }
std::vector<shown_line> data_lines(int i) { return {{step_row, data_steps[i].line}}; }
std::vector<shown_line> addr_lines(int i) { return {{step_row, addr_steps[i].line}}; }

constexpr std::uint8_t idle_a = 0x30;

// The written port holds the table's value made from a shadow that the step left alone.
void vcc_card(const sim::sim_card& card, int i) {
    EXPECT_EQ(shadow_latch, device_latch);
    EXPECT_EQ(card.latch(), vcc_steps[i].latch.from(device_latch));
    EXPECT_TRUE(card.socket_powered());
    EXPECT_EQ((card.port_c() & 0x20) != 0, vcc_steps[i].vcc_raised);
    EXPECT_EQ(card.counter(), 0);
}
void vpp_card(const sim::sim_card& card, int i) {
    EXPECT_EQ(shadow_latch, device_latch);
    EXPECT_EQ(card.latch(), vpp_steps[i].latch.from(device_latch));
    EXPECT_TRUE(card.vpp_raised());
    EXPECT_FALSE(card.socket_powered());
}
void ce_card(const sim::sim_card& card, int i) {
    EXPECT_EQ(shadow_a, idle_a);
    EXPECT_EQ(card.port_a(), ce_steps[i].a.from(idle_a));
}
void oe_card(const sim::sim_card& card, int i) {
    EXPECT_EQ(shadow_a, idle_a);
    EXPECT_EQ(card.port_a(), oe_steps[i].a.from(idle_a));
}
void data_card(const sim::sim_card& card, int i) {
    EXPECT_TRUE(card.data_bus_is_output());
    EXPECT_EQ(card.port_b(), data_steps[i].byte);
}
void addr_card(const sim::sim_card& card, int i) {
    EXPECT_EQ(card.counter(), addr_steps[i].count);
    EXPECT_TRUE(card.socket_powered());
    EXPECT_EQ(card.latch() & 0x3C, socket_config[5]) << "the 27512 routing";
    EXPECT_EQ(card_state.device.dev_class, device_class) << "routed as the 27512, the selected device kept";
    EXPECT_EQ(card_state.device.dev_code, device_code);
}

const procedure_case cases[] = {
    {"vcc", '1', vcc_step_count, vcc_lines, vcc_card},
    {"vpp", '2', vpp_step_count, vpp_lines, vpp_card},
    {"ce", '3', ce_step_count, ce_lines, ce_card},
    {"oe", '4', oe_step_count, oe_lines, oe_card},
    {"data", '5', data_step_count, data_lines, data_card},
    {"addr", '6', addr_step_count, addr_lines, addr_card},
};

void PrintTo(const procedure_case& c, std::ostream* os) { *os << c.name; }

class procedure : public selftest_bench, public ::testing::WithParamInterface<procedure_case> {
  protected:
    std::string step_name(int i) const { return std::string(GetParam().name) + " step " + std::to_string(i); }

    void expect_step(int i) {
        const procedure_case& c = GetParam();
        SCOPED_TRACE(step_name(i));
        EXPECT_EQ(test_step, i);
        for (const shown_line& l : c.lines(i))
            EXPECT_EQ(p.text_at(l.row, test_text_col, int(l.text.size())), l.text) << "row " << l.row;
        c.expect_card(card, i);
        expect_socket_as_the_screen_says(step_name(i));
    }
};

TEST_P(procedure, every_step_shows_its_line_sets_its_value_and_the_socket_carries_what_it_says) {
    const procedure_case& c = GetParam();
    std::vector<sim::port_write> step_writes;
    p.type(c.menu_key);
    for (int i = 0; i < c.steps; ++i) {
        if (i > 0) p.type('S');
        p.then([&, i] {
            expect_step(i);
            step_writes = card.port_writes();
            card.clear_port_writes();
        });
        // Any other key sets the same step again, write for write.
        p.type(i % 2 ? 'x' : 0x4800);
        p.then([&, i] {
            expect_step(i);
            if (i > 0) {
                EXPECT_EQ(card.port_writes(), step_writes) << step_name(i) << " repeated";
            }
            card.clear_port_writes();
        });
    }
    p.type(esc_key);
    p.then([&] {
        expect_card_back(std::string(c.name) + " left from its last step");
        EXPECT_EQ(row(13).substr(0, 11), "     MENU.:");
        EXPECT_EQ(row(23), std::string(80, ' ')) << "the test's rows are cleared";
    });
    p.type(esc_key);
    test_menu();
    EXPECT_EQ(p.keys_left(), 0u);
}

TEST_P(procedure, s_on_the_last_step_shows_step_0_again) {
    const procedure_case& c = GetParam();
    p.type(c.menu_key);
    for (int i = 1; i < c.steps; ++i) p.type('s');
    p.then([&] { EXPECT_EQ(test_step, c.steps - 1); });
    p.type('s');
    p.then([&] { expect_step(0); });
    p.type(enter_key);
    p.then([&] { expect_card_back(std::string(c.name) + " left with Enter"); });
    p.type(line_feed_key);
    test_menu();
    EXPECT_EQ(p.keys_left(), 0u);
}

INSTANTIATE_TEST_SUITE_P(tests, procedure, ::testing::ValuesIn(cases),
                         [](const ::testing::TestParamInfo<procedure_case>& info) { return info.param.name; });

}  // namespace

// Chips in the socket, read through the program's sequences: the right order
// gives the chip's bytes, a wrong one never does.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>

#include "card_driver.h"
#include "sim/chip_families.h"

namespace {

// A byte for every address that changes with any single address bit, so a chip
// that sees a wrong address line reads a different byte.
std::uint8_t pattern(std::uint32_t a) {
    std::uint8_t high = static_cast<std::uint8_t>(a >> 8);
    return static_cast<std::uint8_t>((a & 0xFF) ^ ((high << 3) | (high >> 5)) ^ 0x5A);
}

std::vector<std::uint8_t> expected(std::uint32_t start, std::uint32_t count) {
    std::vector<std::uint8_t> v;
    for (std::uint32_t a = start; a < start + count; ++a) v.push_back(pattern(a));
    return v;
}

const std::vector<std::uint8_t> floating(16, 0xFF);

struct kind_case {
    int dev_class, code;
    std::uint32_t size;
    int config;
    fault own_fault;  // the wrong sequence this family is sensitive to
    std::uint32_t fault_start;
};

std::ostream& operator<<(std::ostream& os, const kind_case& k) {
    return os << "class " << k.dev_class << " code " << k.code << " size 0x" << std::hex << k.size;
}

const kind_case kind_cases[] = {
    {0, 1, 0x800, 0, fault::none, 0},        {0, 2, 0x800, 0, fault::none, 0},
    {0, 3, 0x1000, 1, fault::none, 0},       {0, 4, 0x1000, 1, fault::none, 0},
    {0, 5, 0x1000, 1, fault::none, 0},       {0, 6, 0x2000, 2, fault::none, 0},
    {0, 7, 0x2000, 2, fault::none, 0},       {0, 8, 0x4000, 3, fault::none, 0},
    {0, 9, 0x4000, 3, fault::none, 0},       {0, 10, 0x8000, 4, fault::none, 0},
    {0, 11, 0x8000, 4, fault::none, 0},      {0, 12, 0x10000, 5, fault::none, 0},
    {0, 13, 0x10000, 5, fault::none, 0},     {1, 1, 0x10000, 6, fault::stuck_page, 0x3FF8},
    {2, 1, 0x2000, 2, fault::ce_held, 0x100}, {2, 2, 0x8000, 4, fault::ce_held, 0x4100},
    {3, 1, 0x800, 7, fault::no_advance_2k, 0}, {3, 2, 0x800, 7, fault::no_advance_2k, 0x10},
    {3, 3, 0x800, 6, fault::none, 0},        {3, 3, 0x2000, 6, fault::none, 0},
    {3, 4, 0x2000, 6, fault::none, 0},       {3, 5, 0x8000, 6, fault::no_bank_line, 0x3FF8},
    {3, 6, 0x1000, 3, fault::none, 0},       {4, 1, 0x800, 0, fault::none, 0},
    {4, 2, 0x800, 0, fault::none, 0},        {4, 3, 0x1000, 1, fault::none, 0},
    {4, 4, 0x1000, 1, fault::none, 0},       {4, 5, 0x2000, 2, fault::none, 0},
    {4, 6, 0x4000, 3, fault::none, 0},       {4, 7, 0x4000, 3, fault::none, 0},
    {4, 8, 0x8000, 4, fault::none, 0},       {4, 9, 0x8000, 4, fault::none, 0},
    {4, 10, 0x10000, 5, fault::none, 0},     {4, 11, 0x10000, 5, fault::none, 0},
};

// Long reads need no record of their writes.
sim::sim_card_options unrecorded() {
    sim::sim_card_options o;
    o.record_writes = false;
    return o;
}

struct chip_read : ::testing::TestWithParam<kind_case> {
    sim::sim_card card{unrecorded()};
    card_driver d{card};
    void SetUp() override {
        const kind_case& k = GetParam();
        d.card_init();
        d.select_device(k.dev_class, k.code, k.size, k.config);
        ASSERT_NE(card.socket_chip(), nullptr);
        auto& cells = card.socket_chip()->bytes();
        ASSERT_EQ(cells.size(), k.size);
        for (std::uint32_t a = 0; a < k.size; ++a) cells[a] = pattern(a);
    }
};

// Ranges at the start, across the quarter and half marks (the 27C513's page
// changes, the 28256's bank line) and at the end of the chip.
TEST_P(chip_read, the_right_sequence_reads_the_chip) {
    const std::uint32_t size = GetParam().size;
    for (engine e : {engine::read, engine::verify})
        for (std::uint32_t start : {0u, size / 4 - 8, size / 2 - 8, size - 16}) {
            SCOPED_TRACE(testing::Message() << (e == engine::read ? "read" : "verify") << " from 0x"
                                            << std::hex << start);
            EXPECT_EQ(read_range(d, start, 16, fault::none, e), expected(start, 16));
            EXPECT_FALSE(card.socket_powered());
        }
}

TEST_P(chip_read, a_wrong_sequence_does_not) {
    const kind_case& k = GetParam();
    const std::uint32_t start = k.size / 2 - 8;
    for (engine e : {engine::read, engine::verify}) {
        EXPECT_EQ(read_range(d, start, 16, fault::unpowered, e), floating);
        EXPECT_EQ(read_range(d, start, 16, fault::no_oe, e), floating);
        if (k.own_fault != fault::none) {
            EXPECT_NE(read_range(d, k.fault_start, 16, k.own_fault, e), expected(k.fault_start, 16));
        }
    }
    card.remove_chip();
    EXPECT_EQ(read_range(d, start, 16), floating);
}

INSTANTIATE_TEST_SUITE_P(every_kind, chip_read, ::testing::ValuesIn(kind_cases));

TEST(chip_kinds, the_table_above_covers_every_kind) {
    std::set<std::pair<int, int>> tested;
    for (const kind_case& k : kind_cases) tested.insert({k.dev_class, k.code});
    for (const sim::chip_kind& k : sim::chip_kinds())
        EXPECT_TRUE(tested.count({k.dev_class, k.code})) << k.dev_class << "/" << k.code;
    EXPECT_EQ(sim::find_chip_kind(1, 2), nullptr);
    EXPECT_EQ(sim::find_chip_kind(0, 14), nullptr);
}

// The sequences that catch each family, spelled out where the table's generic
// "not equal" would hide what the chip did instead.
struct family_faults : ::testing::Test {
    sim::sim_card card;
    card_driver d{card};
    void put(int cls, int code, std::uint32_t size, int config) {
        d.card_init();
        d.select_device(cls, code, size, config);
        auto& cells = card.socket_chip()->bytes();
        for (std::uint32_t a = 0; a < size; ++a) cells[a] = pattern(a);
    }
};

TEST_F(family_faults, paged_eprom_without_a_page_change_rereads_the_first_page) {
    put(1, 1, 0x10000, 6);
    auto got = read_range(d, 0x3FF8, 16, fault::stuck_page);
    auto want = expected(0x3FF8, 8);
    auto page0 = expected(0x0000, 8);
    want.insert(want.end(), page0.begin(), page0.end());
    EXPECT_EQ(got, want);
    // The page register is written only with CE low and OE high.
    d.op_prepare();
    d.ce_on(), d.oe_on(), d.data_bus_output(), d.data_write(2), d.pgm_on(), d.pgm_off();
    EXPECT_EQ(static_cast<sim::paged_eprom*>(card.socket_chip())->page(), 0);
    d.oe_off(), d.pgm_on(), d.pgm_off();
    EXPECT_EQ(static_cast<sim::paged_eprom*>(card.socket_chip())->page(), 2);
    d.op_finish();
    // A new power-up starts at page 0 again.
    d.op_prepare();
    EXPECT_EQ(static_cast<sim::paged_eprom*>(card.socket_chip())->page(), 0);
}

TEST_F(family_faults, latched_eprom_with_ce_held_low_keeps_the_first_address) {
    put(2, 1, 0x2000, 2);
    EXPECT_EQ(read_range(d, 0x100, 16, fault::ce_held), std::vector<std::uint8_t>(16, pattern(0x100)));
}

TEST_F(family_faults, eeprom_2816_answers_only_with_a11_high_and_28256_needs_its_bank_line) {
    put(3, 2, 0x800, 7);
    EXPECT_EQ(read_range(d, 0, 16, fault::no_advance_2k), floating);
    put(3, 5, 0x8000, 6);
    auto got = read_range(d, 0x3FF8, 16, fault::no_bank_line);
    EXPECT_EQ(std::vector<std::uint8_t>(got.begin() + 8, got.end()), expected(0x0000, 8));
    EXPECT_EQ(read_range(d, 0x5000, 16), expected(0x5000, 16));
}

TEST(wrong_configuration, reads_other_bytes_or_none) {
    struct row {
        int dev_class, code;
        std::uint32_t size;
        int config;
        std::uint32_t reads_from;  // where the chip's bytes come from instead; ~0u: nothing
    };
    const row rows[] = {
        {0, 10, 0x8000, 2, 0x4000},   // 27256 as a 2764: the idle strobe holds A14 high
        {0, 3, 0x1000, 0, 0x0800},    // 2732 as a 2716: the VPP rail holds A11 high
        {0, 12, 0x10000, 4, 0x8000},  // 27512 as a 27256: the VPP rail holds A15 high
        {0, 1, 0x800, 2, ~0u},        // 2716 as a 2764: its VCC pin sits on A13
        {3, 5, 0x8000, 7, ~0u},       // 28256 as a 2816: WE on A14, held low
    };
    for (const row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.dev_class << "/" << r.code << " in configuration " << r.config);
        sim::sim_card card;
        card_driver d{card};
        d.card_init();
        d.select_device(r.dev_class, r.code, r.size, r.config);
        auto& cells = card.socket_chip()->bytes();
        for (std::uint32_t a = 0; a < r.size; ++a) cells[a] = pattern(a);
        auto got = read_range(d, 0, 16);
        EXPECT_EQ(got, r.reads_from == ~0u ? floating : expected(r.reads_from, 16));
    }
}

TEST(socket_contents, device_selection_swaps_the_chip_only_for_another_kind) {
    sim::sim_card card;
    card.device_selected(0, 6, 0x2000);
    card.socket_chip()->bytes()[5] = 0x12;
    card.device_selected(0, 6, 0x2000);
    EXPECT_EQ(card.socket_chip()->bytes()[5], 0x12);
    card.device_selected(0, 7, 0x2000);
    EXPECT_EQ(card.socket_chip()->kind().code, 7);
    EXPECT_EQ(card.socket_chip()->bytes(), std::vector<std::uint8_t>(0x2000, 0xFF));
    card.device_selected(7, 1, 0x2000);
    EXPECT_EQ(card.socket_chip(), nullptr);
    card.device_selected(0, 12, 0x100000);
    EXPECT_EQ(card.socket_chip()->size(), sim::max_chip_size);
}

TEST(socket_contents, the_seeq_52b13_is_another_part_of_its_class_and_code) {
    sim::sim_card card;
    card.device_selected(3, 2, 0x800);  // a 2816A
    EXPECT_EQ(card.socket_chip()->model(), sim::program_model_of(3, 2));
    card.device_selected(3, 2, 0x800, platform::socket_part::seeq_52b13);
    EXPECT_EQ(card.socket_chip()->model(), &sim::seeq_52b13_model());
    card.socket_chip()->bytes()[5] = 0x12;
    card.device_selected(3, 2, 0x800, platform::socket_part::seeq_52b13);
    EXPECT_EQ(card.socket_chip()->bytes()[5], 0x12) << "the same part stays in the socket";
    card.device_selected(3, 2, 0x800);
    EXPECT_EQ(card.socket_chip()->model(), sim::program_model_of(3, 2));
    EXPECT_EQ(card.socket_chip()->bytes()[5], 0xFF) << "a 2816A in its place, erased";
}

TEST(socket_contents, a_driving_chip_shows_on_the_data_pins) {
    sim::sim_card card;
    card_driver d{card};
    d.card_init();
    d.select_device(0, 7, 0x2000, 2);  // a 2764A: a 21 V 2764 is rated 6 V on VCC
    card.socket_chip()->bytes()[0] = 0x81;
    d.op_prepare();
    d.vcc_high();
    d.oe_on(), d.ce_on();
    EXPECT_EQ(d.data_read(), 0x81);
    EXPECT_NEAR(card.pin_volts(11), 6.15, 0.005);
    EXPECT_DOUBLE_EQ(card.pin_volts(12), 0.0);
    EXPECT_NEAR(card.pin_volts(19), 6.15, 0.005);
    d.ce_off();
    EXPECT_DOUBLE_EQ(card.pin_volts(12), 5.0);
}

}  // namespace

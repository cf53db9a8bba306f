// The program loop of every class and code, checked against the loop table that
// is keyed by the 0-based dev_code (the catalogue's code minus one).
#include <gtest/gtest.h>

#include "card/device_props.h"

namespace {

using pl = program_loop;

struct loop_row {
    int dev_class;
    std::vector<int> dev_codes;  // 0-based, as device_settings keeps them
    pl loop;
};

const loop_row by_dev_code[] = {
    {0, {0}, pl::eprom_ce_high},
    {0, {1, 9}, pl::eprom_ce_low},
    {0, {5, 6, 7, 8}, pl::eprom_pgm},
    {0, {2, 3, 4, 10, 11, 12}, pl::eprom_vpp_pulsed},
    {1, {0}, pl::paged_27c513},
    {2, {0}, pl::latched_pgm},
    {2, {1}, pl::latched_ce},
    {3, {0}, pl::eeprom_2816},
    {3, {1}, pl::eeprom_we_pin23},  // the SEEQ 52B13/H row is told apart by its maker
    {3, {4}, pl::eeprom_page},
    {3, {2, 3, 5}, pl::eeprom_byte},
    {4, {4, 5, 6}, pl::ns_pgm},
    {4, {0, 1, 2, 3, 7, 8, 9, 10}, pl::ns_ce},
};

TEST(device_props, each_code_runs_the_loop_of_its_dev_code) {
    for (const loop_row& r : by_dev_code)
        for (int dev_code : r.dev_codes)
            EXPECT_EQ(device_props_of(r.dev_class, dev_code + 1).loop, r.loop)
                << "class " << r.dev_class << " dev_code " << dev_code;
    EXPECT_EQ(device_props_of(0, 14).loop, pl::none);
    EXPECT_EQ(device_props_of(5, 1).socket_config, -1);
}

TEST(device_props, the_lines_operations_hold_follow_the_part) {
    // Only the 28256 types reach their A14 through pin 1; the other EEPROMs hold it
    // high; the 2816 types take A11 as WE; the NM27C16 types are pulsed by CE high.
    for (int code = 1; code <= 6; ++code) {
        const device_props& p = device_props_of(3, code);
        EXPECT_EQ(p.banked, code == 5) << code;
        EXPECT_EQ(p.pin1_held_high, code != 5) << code;
        EXPECT_EQ(p.a11_write_enable, code <= 2) << code;
        EXPECT_EQ(p.program_dialog_verifies, code >= 3 && code <= 5) << code;
    }
    EXPECT_TRUE(device_props_of(4, 2).ce_high_pulse);
    EXPECT_FALSE(device_props_of(4, 3).ce_high_pulse);
    EXPECT_TRUE(device_props_of(1, 1).paged);
    for (int code = 1; code <= 11; ++code) EXPECT_TRUE(device_props_of(4, code).program_dialog_verifies) << code;
}

}  // namespace

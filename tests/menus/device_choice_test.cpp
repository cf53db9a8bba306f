// The device the menus chose: the chosen maker's own row, and algorithms the
// speed dialog or the settings file changed, which stay with their rows.
#include <gtest/gtest.h>

#include "card/card.h"
#include "platform/headless.h"
#include "shell/device_choice.h"

namespace {

constexpr int general = 0;

class device_choice_state : public ::testing::Test {
  protected:
    platform::headless_platform p;
    void SetUp() override {
        platform::set_platform(&p);
        device_choice.reset(), card_state.reset();
    }
    void TearDown() override {
        device_choice.reset(), card_state.reset();
        platform::set_platform(nullptr);
    }
};

TEST_F(device_choice_state, the_chosen_row_is_the_chosen_makers_own) {
    device_choice.type_index[8] = 21;
    device_choice.type_index[17] = 30;
    device_choice.maker_index = 8;
    EXPECT_STREQ(chosen_row().label, "O.2816       NO ");
    device_choice.maker_index = 17;
    EXPECT_STREQ(chosen_row().label, "V.NM9817A      NO ");
    device_choice.maker_index = 0;
    EXPECT_STREQ(chosen_row().label, "1.2716      25 V");
}

// A changed algorithm stays with its row while others are chosen, reaches the
// selected device's settings, and a fresh run gives every row its own again.
TEST_F(device_choice_state, changed_algorithms_stay_with_their_rows_until_reset) {
    device_choice.type_index[general] = 9;  // "A.27256/A 12.75V", Quick pulse
    set_chosen_algorithm(algorithm_normal);
    device_choice.type_index[general] = 0;  // "1.2716      25 V", Intelligent
    set_chosen_algorithm(algorithm_quick_pulse);
    device_choice.type_index[general] = 1;
    EXPECT_EQ(chosen_algorithm(), algorithm_intelligent) << "a row nobody changed";

    device_choice.type_index[general] = 9;
    EXPECT_EQ(chosen_algorithm(), algorithm_normal);
    select_chosen_device();
    EXPECT_EQ(card_state.device.algorithm, algorithm_normal);
    EXPECT_EQ(card_state.device.vpp_index, 0) << "12.5 V: Normal takes the part's own voltage";
    EXPECT_EQ(catalogue_row(general, 9).algorithm, algorithm_quick_pulse) << "the catalogue stays as built";

    device_choice.reset();
    device_choice.type_index[general] = 9;
    EXPECT_EQ(chosen_algorithm(), algorithm_quick_pulse);
    device_choice.type_index[general] = 0;
    EXPECT_EQ(chosen_algorithm(), algorithm_intelligent);
}

}  // namespace

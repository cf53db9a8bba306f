// The whole program: Alt+X on the menu bar opens the test menu, a test steps
// through its lines, and ESC at the menu gives the main screen back as it was.
#include <string>
#include <vector>

#include "e2e/program_fixture.h"
#include "sim/sim_card.h"

namespace {

class alt_x : public program_test {
  protected:
    sim::sim_card card;
    void SetUp() override {
        program_test::SetUp();
        p.backend = &card;
    }
    // Characters and attributes of the whole screen.
    std::vector<std::uint8_t> screen() const {
        std::vector<std::uint8_t> cells;
        for (int r = 0; r < 25; ++r)
            for (int c = 0; c < 80; ++c) cells.push_back(p.video.ch(r, c)), cells.push_back(p.video.attr(r, c));
        return cells;
    }
};

TEST_F(alt_x, opens_the_test_menu_and_esc_returns_to_the_main_screen_as_it_was) {
    std::vector<std::uint8_t> main_screen;
    std::uint8_t main_latch = 0;
    p.then([&] {
        main_screen = screen();
        main_latch = card.latch();
    });
    p.type(0x2D00);
    p.then([&] { EXPECT_EQ(text(0, 30, 21), "Testing and alignment"); });
    p.type('1');
    p.then([&] {
        EXPECT_EQ(text(13, 5, 19), "  VCC PIN testing  ");
        EXPECT_EQ(text(15, 2, 39), "          5.00V   0V      0V      0V   ");
        EXPECT_TRUE(card.socket_powered());
    });
    p.type('s');
    p.then([&] { EXPECT_EQ(text(15, 2, 39), "          5.00V   5.00V   0V      0V   "); });
    p.type(0x1B);
    p.then([&] {
        EXPECT_EQ(text(13, 0, 11), "     MENU.:");
        EXPECT_FALSE(card.socket_powered());
    });
    p.type(0x1B);
    p.then([&] {
        EXPECT_EQ(screen(), main_screen);
        EXPECT_EQ(card.latch(), main_latch);
    });
    quit();
    EXPECT_EQ(run(), 0);
}

}  // namespace

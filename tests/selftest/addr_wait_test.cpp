// The ADDR test's last step gives 32768 counter steps; "  Wait..." stays on the
// screen while they run and goes when the step line is written.
#include <functional>

#include "selftest/selftest.h"
#include "selftest/test_tables.h"
#include "selftest_bench.h"

namespace {

// Looks at the screen while the counter runs.
class watched_card : public sim::sim_card {
  public:
    std::function<void()> at_count;
    std::uint16_t watch_count = 0;
    void out8(std::uint16_t port, std::uint8_t value) override {
        sim::sim_card::out8(port, value);
        if (at_count && counter() == watch_count) at_count();
    }
};

class addr_wait : public selftest_bench {
  protected:
    watched_card watched;
    void SetUp() override {
        selftest_bench::SetUp();
        p.backend = &watched;
    }
};

TEST_F(addr_wait, wait_stays_on_screen_until_the_counter_is_there) {
    int looks = 0;
    bool wait_seen = true;
    watched.watch_count = 0x4000;  // half way through the last step
    p.type('6');
    for (int i = 1; i < addr_step_count; ++i) p.type('S');
    p.then([&] {
        EXPECT_EQ(test_step, addr_step_count - 1);
        EXPECT_EQ(row(step_row).find("Wait"), std::string::npos) << row(step_row);
        EXPECT_EQ(watched.counter(), 0x8000);
    });
    p.type(esc_key);
    p.type(esc_key);
    watched.at_count = [&] {
        if (test_step != addr_step_count - 1) return;
        ++looks;
        wait_seen = wait_seen && row(step_row).find(addr_wait_text) != std::string::npos;
    };
    test_menu();
    EXPECT_GT(looks, 0);
    EXPECT_TRUE(wait_seen);
}

}  // namespace

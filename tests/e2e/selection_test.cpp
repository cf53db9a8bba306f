#include <cstring>

#include "card/card.h"
#include "program_fixture.h"
#include "shell/app_state.h"
#include "support/recording_ports.h"

namespace {

class selection : public program_test {
  protected:
    recording_ports ports;
    void SetUp() override {
        program_test::SetUp();
        p.backend = &ports;
    }
    std::uint8_t last_latch() const {
        for (auto it = ports.writes.rbegin(); it != ports.writes.rend(); ++it)
            if (it->port == 0x2A4) return it->value;
        return 0;
    }
};

TEST_F(selection, maker_choice_opens_the_type_picker_and_the_type_reaches_panel_card_and_settings) {
    p.type('M');
    p.then([&] { EXPECT_EQ(text(2, 27, 19), " 0. GENERAL        "); });
    p.type('1');  // AMD/MMI; the Type picker opens by itself
    p.then([&] {
        EXPECT_EQ(text(2, 34, 17), "1.2716       25 V");  // the Type picker is open
        EXPECT_EQ(ports.selected_class, 0);
    });
    p.type('h');  // "H.27C256   12.75V"
    p.then([&] {
        EXPECT_EQ(text(5, 45, 19), "Mfr.: AMD/MMI      ");
        EXPECT_EQ(text(6, 45, 19), "TYPE: 27C256       ");
        EXPECT_EQ(text(6, 65, 11), "VPP:  13 V ");
        EXPECT_EQ(text(7, 45, 17), "SPEED:Quick pulse");
        EXPECT_EQ(text(13, 44, 16), "BUFF   END:07FFF");
        EXPECT_EQ(text(16, 44, 16), "PROM   END:07FFF");
        EXPECT_EQ(last_latch(), 0x09);  // 27256 socket wiring, 13 V
        EXPECT_EQ(ports.selected_size, 0x8000u);
        EXPECT_EQ(text(2, 45, 5), "KAVRO") << "the picker is closed";
    });
    quit();
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(read_file("prgset.dat"), "2A0\n1\n16\n2\n");

    // The next start comes back to the same device.
    platform::headless_platform again;
    again.backend = &ports;
    again.then([&] {
        EXPECT_EQ(again.text_at(6, 45, 12), "TYPE: 27C256");
        EXPECT_EQ(again.text_at(5, 45, 13), "Mfr.: AMD/MMI");
    });
    again.type("qy");
    EXPECT_EQ(programmer_main(again), 0);
    EXPECT_EQ(last_latch(), 0x09);
}

TEST_F(selection, panel_texts_of_the_rows_that_stand_out) {
    struct {
        const char* settings;
        const char* type, *vpp, *speed;
    } cases[] = {
        {"2A0\n0\n0\n1\n", "TYPE: 2716", "VPP:  25 V ", "SPEED:Intelligent"},
        {"2A0\n25\n11\n3\n", "TYPE: 52B13/H", "VPP:  21 V ", "SPEED:Don't care "},  // SEEQ: 21 V despite NO
        {"2A0\n0\n15\n3\n", "TYPE: 2816A", "VPP: Unuse", "SPEED:Don't care "},
        {"2A0\n1\n16\n0\n", "TYPE: 27C256", "VPP: 12.5 V", "SPEED:Normal     "},
    };
    for (auto& c : cases) {
        write_file("prgset.dat", c.settings);
        platform::headless_platform q;
        q.then([&] {
            EXPECT_EQ(q.text_at(6, 45, static_cast<int>(std::strlen(c.type))), c.type) << c.settings;
            EXPECT_EQ(q.text_at(6, 65, static_cast<int>(std::strlen(c.vpp))), c.vpp) << c.settings;
            EXPECT_EQ(q.text_at(7, 45, 17), c.speed) << c.settings;
        });
        q.type("qy");
        EXPECT_EQ(programmer_main(q), 0);
    }
}

TEST_F(selection, a_large_device_in_a_small_buffer_warns_and_clips) {
    p.max_block = 0x8000;
    p.type("M0");    // GENERAL
    p.type('C');     // 27512: 64 KB
    p.then([&] {
        EXPECT_EQ(text(13, 44, 16), "BUFF   END:07FFF");
        EXPECT_EQ(text(9, 62, 17), "BUFFER NOT ENOUGH");
        EXPECT_EQ(p.video.attr(9, 62), 0x4F);
    });
    p.type("T1");  // back to a 2 KB device
    p.then([&] {
        EXPECT_EQ(text(13, 44, 16), "BUFF   END:007FF");
        EXPECT_EQ(text(9, 62, 17), std::string(17, ' '));
        EXPECT_EQ(p.video.attr(9, 62), 0x1F);
    });
    quit();
    EXPECT_EQ(run(), 0);
}

TEST_F(selection, card_is_idle_after_quit_and_configured_at_start) {
    p.then([&] {
        // card_init, then the socket wiring of the 2716 and its 25 V level.
        ASSERT_GE(ports.writes.size(), 4u);
        EXPECT_EQ(ports.writes[0], (port_write{0x2A4, 0x0C}));
        EXPECT_EQ(ports.writes[1], (port_write{0x2A3, 0x82}));
        EXPECT_EQ(last_latch(), 0x3F);
    });
    quit();
    EXPECT_EQ(run(), 0);
    ASSERT_GE(ports.writes.size(), 2u);
    EXPECT_EQ(ports.writes[ports.writes.size() - 2], (port_write{0x2A0, 0x30}));
    EXPECT_EQ(ports.writes.back(), (port_write{0x2A2, 0x10}));
}

TEST_F(selection, a_run_that_ends_abnormally_still_idles_the_card_and_gives_the_terminal_back) {
    p.type('R');  // the script runs out inside the Read dialog
    EXPECT_EQ(run(), -1);
    EXPECT_EQ(p.closed, 1);
    ASSERT_GE(ports.writes.size(), 2u);
    EXPECT_EQ(ports.writes[ports.writes.size() - 2], (port_write{0x2A0, 0x30}));
    EXPECT_EQ(ports.writes.back(), (port_write{0x2A2, 0x10}));
}

}  // namespace

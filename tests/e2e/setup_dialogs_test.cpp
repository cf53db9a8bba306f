// The Setup pull-down's dialogs and the File menu's DOS shell, run in the whole program.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "buffer/buffer.h"
#include "console/keyboard.h"
#include "program_fixture.h"
#include "shell/app_state.h"
#include "support/recording_ports.h"

namespace {

// Every character and attribute of the page below the menu bar (which lights
// the title of the menu last used).
std::string whole_screen(const platform::headless_platform& p) {
    std::string s;
    for (int r = 1; r < platform::screen_rows; ++r)
        for (int c = 0; c < platform::screen_cols; ++c) s += {char(p.video.ch(r, c)), char(p.video.attr(r, c))};
    return s;
}

// The work area left of the status panel, characters and attributes.
std::string work_area(const platform::headless_platform& p) {
    std::string s;
    for (int r = 1; r <= 22; ++r)
        for (int c = 0; c <= 42; ++c) s += {char(p.video.ch(r, c)), char(p.video.attr(r, c))};
    return s;
}

// Where two pictures of whole_screen differ first; empty when they are the same.
// Both start at row 1; width is their number of columns (from column 0).
std::string difference(const std::string& a, const std::string& b, std::size_t width = 80) {
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        if (a[i] != b[i]) {
            const std::size_t cell = i / 2;
            return "row " + std::to_string(1 + cell / width) + " col " + std::to_string(cell % width) +
                   (i % 2 ? " attribute" : " character");
        }
    return a.size() == b.size() ? "" : "length";
}

std::string hex5(const char* label, std::uint32_t v) {
    char text[32];
    std::snprintf(text, sizeof text, "%s%05X", label, v);
    return text;
}

// ---- speed select ----

struct speed_case {
    const char* name;
    int type_index;           // row of the GENERAL maker
    const char* offered[3];   // rows 4, 5, 6 of the dialog
    char refused;             // a digit the row does not take
    char accepted;
    const char* speed_after;  // the SPEED field after the accepted digit
};

const char* const blank16 = "                ";

const speed_case speed_cases[] = {
    {"default_2716", 0, {"0: Normal speed.", "1: Intelligent. ", blank16}, '2', '0', "SPEED:Normal     "},
    {"row_2732A", 3, {"0: Normal speed.", "1: Intelligent. ", blank16}, '2', '0', "SPEED:Normal     "},
    {"row_27C513", 13, {blank16, "1: Intelligent. ", "2: Quick pulse. "}, '0', '1', "SPEED:Intelligent"},
    {"row_27256", 9, {"0: Normal speed.", "1: Intelligent. ", "2: Quick pulse. "}, '3', '1', "SPEED:Intelligent"},
};

void PrintTo(const speed_case& c, std::ostream* os) { *os << c.name; }

class speed_select_test : public program_test, public ::testing::WithParamInterface<speed_case> {};

TEST_P(speed_select_test, offers_takes_and_refuses_the_rows_choices) {
    const speed_case& c = GetParam();
    write_file("prgset.dat", "2A0\n0\n" + std::to_string(c.type_index) + "\n");
    std::string speed_before;
    p.then([&] { speed_before = text(7, 45, 17); });
    p.type("SS");
    p.then([&] {
        EXPECT_EQ(text(2, 7, 22), " Program speed select ");
        EXPECT_EQ(p.video.attr(2, 7), 0x1F);
        EXPECT_EQ(p.video.attr(2, 29), 0x3F);  // the title band ends with the title
        for (int i = 0; i < 3; ++i) EXPECT_EQ(text(4 + i, 7, 16), c.offered[i]) << "row " << 4 + i;
        EXPECT_EQ(text(8, 7, 23), "<CR> Back to main menu.");
        EXPECT_EQ(text(10, 7, 15), "Select number: ");
    });
    p.type(c.refused);
    p.then([&] {
        EXPECT_EQ(text(10, 21, 1), " ");  // no echo
        EXPECT_EQ(text(7, 45, 17), speed_before);
    });
    p.type(c.accepted);
    p.then([&] {
        EXPECT_EQ(text(10, 21, 1), std::string(1, c.accepted));
        EXPECT_EQ(text(7, 45, 17), c.speed_after);
    });
    p.type(key::enter);
    quit();
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(read_file("prgset.dat"), "2A0\n0\n" + std::to_string(c.type_index) + "\n" + c.accepted + "\n");
}

INSTANTIATE_TEST_SUITE_P(rows, speed_select_test, ::testing::ValuesIn(speed_cases),
                         [](const auto& info) { return std::string(info.param.name); });

using setup_dialog = program_test;

TEST_F(setup_dialog, an_eeprom_row_opens_nothing) {
    write_file("prgset.dat", "2A0\n0\n14\n");  // F.2816
    std::string before;
    p.then([&] { before = whole_screen(p); });
    p.type("SS");
    p.then([&] { EXPECT_EQ(difference(whole_screen(p), before), ""); });
    quit();
    EXPECT_EQ(run(), 0);
}

std::uint8_t last_latch(const recording_ports& ports) {
    for (auto w = ports.writes.rbegin(); w != ports.writes.rend(); ++w)
        if (w->port == 0x2A4) return w->value;
    return 0xFF;
}

TEST_F(setup_dialog, normal_on_a_27256_lowers_vpp_at_once_and_stays_with_the_row) {
    recording_ports ports;
    p.backend = &ports;
    write_file("prgset.dat", "2A0\n0\n9\n");  // A.27256/A, quick pulse, 13 V
    p.type("SS");
    p.then([&] {
        EXPECT_EQ(text(6, 65, 11), "VPP:  13 V ");
        EXPECT_EQ(last_latch(ports) & 3, 1);
    });
    p.type('0');
    p.then([&] {
        EXPECT_EQ(text(2, 7, 22), " Program speed select ");  // still open
        EXPECT_EQ(text(7, 45, 17), "SPEED:Normal     ");
        EXPECT_EQ(text(6, 65, 11), "VPP: 12.5 V");
        EXPECT_EQ(last_latch(ports) & 3, 0);
    });
    // Another row, then back: the row keeps Normal for the rest of the run.
    p.type(key::esc);
    p.type("T1");
    p.then([&] { EXPECT_EQ(text(7, 45, 17), "SPEED:Intelligent"); });
    p.type("TA");
    p.then([&] { EXPECT_EQ(text(7, 45, 17), "SPEED:Normal     "); });
    p.type("T1");
    quit();
    EXPECT_EQ(run(), 0);
    // Only the row current at quit reaches the settings file.
    EXPECT_EQ(read_file("prgset.dat"), "2A0\n0\n0\n1\n");
}

// ---- I/O select ----

TEST_F(setup_dialog, io_select_shows_the_fixed_address_until_enter_or_esc) {
    for (std::uint16_t close : {key::enter, key::esc}) {
        platform::headless_platform q;
        std::string before;
        q.then([&] { before = whole_screen(q); });
        q.type("SI");
        q.then([&] {
            EXPECT_EQ(q.text_at(2, 8, 20), " I/O address select ");
            EXPECT_EQ(q.text_at(4, 7, 19), "I/O address is 2A0,");
            EXPECT_EQ(q.text_at(5, 11, 19), "Can not be changed.");
            EXPECT_EQ(q.text_at(13, 7, 23), "<CR> Back to main menu.");
            EXPECT_EQ(q.text_at(10, 5, 20), std::string(20, ' '));  // blanked body
        });
        q.type("x ");
        q.type(0x4800);
        q.then([&] { EXPECT_EQ(q.text_at(4, 7, 19), "I/O address is 2A0,"); });  // still open
        q.type(close);
        q.then([&] { EXPECT_EQ(difference(whole_screen(q), before), ""); });
        q.type("qy");
        EXPECT_EQ(programmer_main(q), 0);
    }
}

// ---- modify buffer ----

struct range_case {
    const char* name;
    std::size_t max_block;  // the largest buffer the platform gives
    const char* keys;       // after S, B
    std::uint32_t start, end, prom;
};

const range_case range_cases[] = {
    // A start above the old end (7FF) forces a new end: Enter and ESC ask again.
    {"buffer_32k_takes_7FFF_not_8000", 0x8000, "8000\r7FFF\r\r\x1b" "7FFF\r\r\r", 0x7FFF, 0x7FFF, 0},
    {"buffer_256k_takes_8000_and_1F000", 0x40000, "8000\r1F000\r800\r7FF\r\r", 0x8000, 0x1F000, 0x7FF},
    {"end_below_start_asked_again", 0x100000, "100\rFF\r100\r\r\r", 0x100, 0x100, 0},
    {"G1_asks_each_field_again", 0x100000, "G1\r10\rG1\r20\rG1\r5\r\r", 0x10, 0x20, 5},
    {"empty_fields_keep_their_values", 0x100000, "\r\r\r\r", 0, 0x7FF, 0},
    {"esc_in_the_start_leaves_at_once", 0x100000, "\x1b", 0, 0x7FF, 0},
    {"esc_in_the_end_keeps_the_new_start", 0x100000, "40\r\x1b", 0x40, 0x7FF, 0},
    {"esc_in_the_prom_start_keeps_the_range", 0x100000, "40\r50\r6\x1b", 0x40, 0x50, 0},
    {"another_key_starts_again_at_the_start", 0x100000, "10\r\r\rx20\r\r3\r\r", 0x20, 0x7FF, 3},
};

void PrintTo(const range_case& c, std::ostream* os) { *os << c.name; }

class modify_buffer_test : public program_test, public ::testing::WithParamInterface<range_case> {};

TEST_P(modify_buffer_test, sets_the_working_range_and_sums_it_again) {
    const range_case& c = GetParam();
    p.max_block = c.max_block;
    std::string before;
    p.then([&] { before = work_area(p); });
    p.type("SB");
    p.then([&] {
        EXPECT_EQ(text(2, 7, 22), " Modify memory buffer ");
        EXPECT_EQ(text(4, 5, 21), "Buffer start address:");
        EXPECT_EQ(p.cursor_row, 4);
        EXPECT_EQ(p.cursor_col, 26);
    });
    p.type(c.keys);
    p.then([&] {
        EXPECT_EQ(difference(work_area(p), before, 43), "");  // closed, the screen under it back
        EXPECT_EQ(text(12, 44, 16), hex5("BUFF START:", c.start));
        EXPECT_EQ(text(13, 44, 16), hex5("BUFF   END:", c.end));
        EXPECT_EQ(text(15, 44, 16), hex5("PROM START:", c.prom));
        char sum[8];
        std::snprintf(sum, sizeof sum, "%04X", buf_sum(c.start, c.end));
        EXPECT_EQ(text(16, 74, 4), sum);
    });
    quit();
    EXPECT_EQ(run(), 0);
}

INSTANTIATE_TEST_SUITE_P(entries, modify_buffer_test, ::testing::ValuesIn(range_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(setup_dialog, modify_buffer_closing_prompt_and_a_fresh_start) {
    p.type("SB10\r\r\r");
    p.then([&] {
        EXPECT_EQ(text(8, 5, 23), "<CR> Back to main menu.");
        EXPECT_EQ(text(10, 5, 25), "Press any key to continue");
    });
    p.type('x');
    p.then([&] {
        EXPECT_EQ(text(4, 5, 21), "Buffer start address:");
        EXPECT_EQ(text(5, 5, 27), std::string(27, ' '));
        EXPECT_EQ(text(10, 5, 27), std::string(27, ' '));
        EXPECT_EQ(p.video.attr(10, 5), 0x3F);
    });
    p.type("\x1b");
    quit();
    EXPECT_EQ(run(), 0);
}

// ---- DOS shell ----

class shell_test : public program_test {
  protected:
    std::string saved_comspec, saved_shell;
    bool had_comspec = false, had_shell = false;
    void SetUp() override {
        program_test::SetUp();
        if (const char* v = std::getenv("COMSPEC")) had_comspec = true, saved_comspec = v;
        if (const char* v = std::getenv("SHELL")) had_shell = true, saved_shell = v;
        unsetenv("COMSPEC");
        unsetenv("SHELL");
    }
    void TearDown() override {
        if (had_comspec) setenv("COMSPEC", saved_comspec.c_str(), 1);
        if (had_shell) setenv("SHELL", saved_shell.c_str(), 1);
        program_test::TearDown();
    }
    std::string script(const std::string& name, const std::string& body) {
        write_file(name, "#!/bin/sh\n" + body);
        std::filesystem::permissions(dir / name, std::filesystem::perms::owner_all);
        return (dir / name).string();
    }
};

TEST_F(shell_test, no_interpreter_shows_the_box_then_the_screen_as_before) {
    std::string before;
    p.then([&] { before = whole_screen(p); });
    p.type("FD");
    p.then([&] {
        EXPECT_EQ(text(8, 7, 23), "COMMAND.COM not found !");
        EXPECT_EQ(text(9, 7, 27), "Press any key to continue..");
        EXPECT_EQ(p.video.attr(8, 6), 0x4F);
        EXPECT_EQ(p.video.attr(9, 35), 0x4F);
        EXPECT_EQ(p.video.ch(7, 5), 0xDA);
    });
    p.type('x');
    p.then([&] { EXPECT_EQ(difference(whole_screen(p), before), ""); });
    quit();
    EXPECT_EQ(run(), 0);
    EXPECT_TRUE(p.program_runs.empty());
}

TEST_F(shell_test, the_interpreter_gets_a_blank_screen_and_the_screen_comes_back_exactly) {
    setenv("COMSPEC", "/bin/my-interpreter", 1);
    std::string before, during;
    p.then([&] { before = whole_screen(p); });
    p.program_runner = [&](const std::vector<std::string>&) {
        during = whole_screen(p);
        EXPECT_EQ(text(1, 0, 32), "Type EXIT to return to main menu");
        EXPECT_EQ(text(0, 0, 80), std::string(80, ' '));
        EXPECT_EQ(text(2, 0, 80), std::string(80, ' '));
        EXPECT_EQ(p.video.attr(12, 40), 0x07);
        EXPECT_EQ(p.video.attr(0, 0), 0x07);
        return platform::run_result{true, 3};  // the exit status does not matter
    };
    p.type("FD");
    p.then([&] { EXPECT_EQ(difference(whole_screen(p), before), ""); });
    quit();
    EXPECT_EQ(run(), 0);
    ASSERT_EQ(p.program_runs.size(), 1u);
    EXPECT_EQ(p.program_runs[0], std::vector<std::string>{"/bin/my-interpreter"});
    EXPECT_FALSE(during.empty());
}

TEST_F(shell_test, shell_serves_when_comspec_cannot_start_and_ctrl_c_reaches_it_alone) {
    setenv("COMSPEC", (dir / "missing").c_str(), 1);
    std::string sh = script("sh.sh", "echo \"shell $0 in $(pwd)\"\nkill -INT $PPID\necho after ctrl-c\n");
    setenv("SHELL", sh.c_str(), 1);
    p.program_runner = [&](const std::vector<std::string>& argv) { return p.run_captured(argv); };
    std::string before;
    p.then([&] { before = whole_screen(p); });
    p.type("FD");
    p.then([&] { EXPECT_EQ(difference(whole_screen(p), before), ""); });
    quit();
    EXPECT_EQ(run(), 0);
    ASSERT_EQ(p.program_runs.size(), 2u);
    EXPECT_EQ(p.program_output, "shell " + sh + " in " + dir.string() + "\nafter ctrl-c\n");
}

}  // namespace

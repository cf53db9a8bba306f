#include <gtest/gtest.h>

#include "platform/linux_display_check.h"
#include "platform/linux_signals.h"

namespace platform {
namespace {

display_facts usable() {
    display_facts f;
    f.stdin_tty = f.stdout_tty = true;
    f.term = "xterm-256color";
    f.terminfo_ok = true;
    f.rows = 25, f.cols = 80;
    f.colours = 256;
    return f;
}

TEST(DisplayCheck, Decisions) {
    struct row {
        const char* what;
        void (*change)(display_facts&);
        display_status want;
        std::string problem;  // the line explain_display gives
    };
    const row rows[] = {
        {"80 x 25 in colour", [](display_facts&) {}, display_status::colour, ""},
        {"larger terminal", [](display_facts& f) { f.rows = 50, f.cols = 200; }, display_status::colour, ""},
        {"exactly 8 colours", [](display_facts& f) { f.colours = 8; }, display_status::colour, ""},
        {"stdin not a terminal", [](display_facts& f) { f.stdin_tty = false; }, display_status::invalid_adapter, "standard input is not a terminal; run programmer from a terminal"},
        {"stdout not a terminal", [](display_facts& f) { f.stdout_tty = false; }, display_status::invalid_adapter, "standard output is not a terminal; run programmer from a terminal"},
        {"TERM unset", [](display_facts& f) { f.term.reset(); }, display_status::invalid_adapter, "TERM is not set; set it to the name of the terminal, for example TERM=xterm"},
        {"TERM empty", [](display_facts& f) { f.term = ""; }, display_status::invalid_adapter, "TERM is empty; set it to the name of the terminal, for example TERM=xterm"},
        {"TERM dumb", [](display_facts& f) { f.term = "dumb"; }, display_status::invalid_adapter, "TERM is dumb, which cannot place the cursor; set it to the name of the terminal, for example TERM=xterm"},
        {"no terminfo entry", [](display_facts& f) { f.terminfo_ok = false; }, display_status::invalid_adapter, "terminfo has no entry for TERM=xterm-256color; install it (ncurses-term) or set TERM to a known one"},
        {"not a terminal beats small", [](display_facts& f) { f.stdout_tty = false, f.cols = 40; },
         display_status::invalid_adapter, "standard output is not a terminal; run programmer from a terminal"},
        {"79 columns", [](display_facts& f) { f.cols = 79; }, display_status::not_80_columns, "the terminal is 79 x 25; it needs at least 80 x 25"},
        {"24 rows", [](display_facts& f) { f.rows = 24; }, display_status::not_80_columns, "the terminal is 80 x 24; it needs at least 80 x 25"},
        {"small beats monochrome", [](display_facts& f) { f.cols = 40, f.colours = -1; },
         display_status::not_80_columns, "the terminal is 40 x 25; it needs at least 80 x 25"},
        {"NO_COLOR", [](display_facts& f) { f.no_color = true; }, display_status::monochrome, ""},
        {"7 colours", [](display_facts& f) { f.colours = 7; }, display_status::monochrome, ""},
        {"no colours capability", [](display_facts& f) { f.colours = -1; }, display_status::monochrome, ""},
    };
    for (const row& r : rows) {
        display_facts f = usable();
        r.change(f);
        EXPECT_EQ(decide_display(f), r.want) << r.what;
        EXPECT_EQ(explain_display(f), r.problem) << r.what;
    }
}

TEST(ResetSequence, JoinsCapabilitiesWithoutDelaysOrAbsentOnes) {
    const char* cancelled = reinterpret_cast<const char*>(-1);
    EXPECT_EQ(join_capabilities({"\x1b[m$<2>", nullptr, "\x1b[?25h", cancelled, "\x1b[?1049l"}),
              "\x1b[m\x1b[?25h\x1b[?1049l");
    EXPECT_EQ(join_capabilities({"$<5*/>\x1b" "c", "a$b"}), "\x1b" "ca$b");
}

}  // namespace
}  // namespace platform

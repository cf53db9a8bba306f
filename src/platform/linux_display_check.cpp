#include "platform/linux_display_check.h"

#include <curses.h>
#include <sys/ioctl.h>
#include <term.h>
#include <unistd.h>

#include <cstdlib>

namespace platform {

display_status decide_display(const display_facts& f) {
    if (!f.stdin_tty || !f.stdout_tty) return display_status::invalid_adapter;
    if (!f.term || f.term->empty() || *f.term == "dumb") return display_status::invalid_adapter;
    if (!f.terminfo_ok) return display_status::invalid_adapter;
    if (f.rows < screen_rows || f.cols < screen_cols) return display_status::not_80_columns;
    if (f.no_color || f.colours < 8) return display_status::monochrome;
    return display_status::colour;
}

std::string explain_display(const display_facts& f) {
    if (!f.stdin_tty) return "standard input is not a terminal; run programmer from a terminal";
    if (!f.stdout_tty) return "standard output is not a terminal; run programmer from a terminal";
    if (!f.term) return "TERM is not set; set it to the name of the terminal, for example TERM=xterm";
    if (f.term->empty()) return "TERM is empty; set it to the name of the terminal, for example TERM=xterm";
    if (*f.term == "dumb")
        return "TERM is dumb, which cannot place the cursor; set it to the name of the terminal, for example "
               "TERM=xterm";
    if (!f.terminfo_ok)
        return "terminfo has no entry for TERM=" + *f.term + "; install it (ncurses-term) or set TERM to a known one";
    if (f.rows < screen_rows || f.cols < screen_cols)
        return "the terminal is " + std::to_string(f.cols) + " x " + std::to_string(f.rows) + "; it needs at least " +
               std::to_string(screen_cols) + " x " + std::to_string(screen_rows);
    return {};
}

namespace {

int env_number(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::atoi(v) : 0;
}

// Looks TERM up in terminfo without making it the current terminal for good:
// the terminal is taken over later, by the display itself.
void read_terminfo(display_facts& f, int& info_rows, int& info_cols) {
    TERMINAL* previous = cur_term;
    int err = 0;
    if (setupterm(f.term->c_str(), STDOUT_FILENO, &err) != OK) {
        set_curterm(previous);
        return;
    }
    f.terminfo_ok = true;
    f.colours = tigetnum(const_cast<char*>("colors"));
    info_rows = tigetnum(const_cast<char*>("lines"));
    info_cols = tigetnum(const_cast<char*>("cols"));
    del_curterm(cur_term);
    set_curterm(previous);
}

}  // namespace

display_facts gather_display_facts() {
    display_facts f;
    f.stdin_tty = isatty(STDIN_FILENO);
    f.stdout_tty = isatty(STDOUT_FILENO);
    if (const char* t = std::getenv("TERM")) f.term = t;
    f.no_color = std::getenv("NO_COLOR") != nullptr;

    int info_rows = 0, info_cols = 0;
    if (f.stdout_tty && f.term && !f.term->empty()) read_terminfo(f, info_rows, info_cols);

    // The size as curses will see it: the window size, else LINES and COLUMNS,
    // else what terminfo says.
    winsize ws{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) {
        f.rows = ws.ws_row, f.cols = ws.ws_col;
    } else if (env_number("LINES") > 0 && env_number("COLUMNS") > 0) {
        f.rows = env_number("LINES"), f.cols = env_number("COLUMNS");
    } else {
        f.rows = info_rows, f.cols = info_cols;
    }
    return f;
}

}  // namespace platform

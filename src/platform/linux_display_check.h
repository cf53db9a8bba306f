// Whether the controlling terminal can carry the 80 x 25 page, and in colour or
// not. The decision is a plain function of what was found, so that it can be
// checked without a terminal; finding the facts only reads, it never takes the
// terminal over.
#pragma once

#include <optional>
#include <string>

#include "platform/platform.h"

namespace platform {

struct display_facts {
    bool stdin_tty = false;
    bool stdout_tty = false;
    std::optional<std::string> term;   // TERM, when set
    bool terminfo_ok = false;          // terminfo has an entry for TERM
    int rows = 0;
    int cols = 0;
    int colours = 0;                   // terminfo "colors"; 0 or less when it has none
    bool no_color = false;             // NO_COLOR is set
};

display_status decide_display(const display_facts& facts);

// What stands in the way, and what is needed, as one line for standard error
// after the display message; empty when the display is usable.
std::string explain_display(const display_facts& facts);

// The facts of this process's standard input and output and environment.
display_facts gather_display_facts();

}  // namespace platform

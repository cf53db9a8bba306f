// The programming algorithm of the current device row, chosen from what its
// class and code allow.
#include "card/card.h"
#include "catalogue/catalogue.h"
#include "catalogue/device_names.h"
#include "console/dialog_window.h"
#include "console/keyboard.h"
#include "console/screen.h"
#include "shell/app_state.h"
#include "shell/setup_dialogs.h"
#include "shell/status_panel.h"

namespace {

const dialog_spec speed_window{.body = {.top = 2, .left = 1, .bottom = 13, .right = 36},
                               .style = 4,
                               .blank_body = false,
                               .title_band = {.left = 7, .right = 28},
                               .title_col = 7,
                               .title = " Program speed select "};

// Whether the current device takes an algorithm (0 Normal, 1 Intelligent, 2 Quick
// pulse): the catalogue's rule, which the command line asks too.
bool speed_allowed(int algorithm) { return algorithm_allowed(chosen_row(), algorithm); }

struct speed_choice {
    int row;
    const char* text;
};

// Indexed by algorithm.
const speed_choice speed_choices[] = {
    {4, "0: Normal speed."},
    {5, "1: Intelligent. "},
    {6, "2: Quick pulse. "},
};

// The menu offers what the class offers; class 1 shows 1 for every code, as all
// its catalogue rows have code 0.
bool speed_shown(int algorithm) {
    return algorithm == algorithm_intelligent ? card_state.device.dev_class <= 2 : speed_allowed(algorithm);
}

}  // namespace

void speed_select() {
    if (card_state.device.dev_class == 3 || card_state.device.dev_class == 4) return;
    dialog_window window(speed_window);
    for (int a = 0; a < 3; ++a)
        if (speed_shown(a)) scr_puts_at(speed_choices[a].row, 7, speed_choices[a].text);
    scr_puts_at(8, 7, "<CR> Back to main menu.");
    for (;;) {
        scr_goto(10, 7);
        scr_puts("Select number:");
        const int k = kbd_getkey() & 0xFF;
        if (k == key::enter || k == key::esc) return;
        if (k < '0' || k > '2') continue;
        const int algorithm = k - '0';
        if (speed_allowed(algorithm)) {
            set_chosen_algorithm(algorithm);
            select_chosen_device();
            scr_putc(static_cast<char>(k));
        }
        show_speed();
        show_vpp();
        vpp_select();
    }
}

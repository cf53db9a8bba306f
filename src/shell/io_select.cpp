// The card address: fixed at 2A0, shown and not changed.
#include "console/dialog_window.h"
#include "console/keyboard.h"
#include "console/screen.h"
#include "shell/setup_dialogs.h"

void io_select() {
    dialog_window window({2, 1, 15, 36, 4, 8, " I/O address select \n\n", true, 8, 27});
    scr_puts_at(4, 7, "I/O address is 2A0,");
    scr_puts_at(5, 11, "Can not be changed.");
    scr_puts_at(13, 7, "<CR> Back to main menu.");
    for (;;) {
        const std::uint16_t k = kbd_getkey();
        if (k == key::enter || k == key::esc) return;
    }
}

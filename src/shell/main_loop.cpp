#include "shell/main_loop.h"

#include "card/card.h"
#include "console/keyboard.h"
#include "console/screen.h"
#include "platform/dirs.h"
#include "shell/app_state.h"
#include "shell/key_actions.h"
#include "shell/menu_bar.h"
#include "shell/settings.h"
#include "shell/startup.h"
#include "shell/status_panel.h"
#include "selftest/selftest.h"

namespace {

// The save area of the quit dialog, kept until the program ends when the user quits.
save_area quit_saved;

// The chosen row becomes the card's device: TYPE shows it, the working range is
// fitted to it, SPEED, VPP (and its level on the latch) and PROM show it, the
// buffer fields follow with a fresh checksum, and the socket is wired for it.
void device_chosen() {
    select_chosen_device();
    show_type();
    fit_buffer_range(buffer_state.buf_capacity);
    show_speed();
    show_vpp();
    vpp_select();
    show_prom();
    buffer_state.checksum_stale = 1;
    show_buffer();
    socket_configure();
}

// What the screen needs after an action; false when the user confirmed the quit.
bool apply(reaction r) {
    if (r & react_maker) show_maker();
    if (r & react_device) device_chosen();
    if (r & react_checksum) show_checksum();
    if (r & react_type_picker) {
        // The next poll of the menu bar opens the Type picker by itself.
        kbd_push_back('t');
        kbd_state.key_pushed_back = 1;
    }
    return !(r & react_quit);
}

}  // namespace

void (*main_loop_observer)() = nullptr;

void main_loop() {
    alt_x_action = test_menu;
    for (;;) {
        if (main_loop_observer) main_loop_observer();
        menu_bar_poll();
        if (!apply(react_to_key(menu_state.last_key))) return;
    }
}

bool quit_dialog() {
    quit_saved = save_area_alloc(2, 1, 16, 42);
    scr_save(2, 1, 16, 42, quit_saved.get());
    scr_attr_run(0, 41, 5, 0x4F, 0x70);
    if (screen_state.colour_display) {
        scr_attr_rect(9, 7, 11, 42, 0x07);
        scr_attr_rect(2, 1, 16, 42, 0x1F);
    } else {
        for (int r = 2; r <= 16; ++r)
            for (int c = 1; c <= 42; ++c) scr_put_cell(r, c, 0xB2, 0x07);
        for (int r = 9; r <= 11; ++r)
            for (int c = 6; c <= 41; ++c) scr_put_cell(r, c, 0xB0, 0x07);
    }
    scr_clear(8, 4, 10, 39);
    scr_box(8, 4, 10, 39, 0);
    scr_goto(9, 5);
    scr_puts("Do you really want to quit (y/n)?");
    scr_attr_rect(8, 4, 10, 39, 0x3F);
    std::uint16_t k = kbd_getkey();
    if (k == 'Y' || k == 'y' || k == ' ') return true;
    scr_restore(2, 1, 16, 42, quit_saved.get());
    quit_saved.reset();
    scr_clear(8, 4, 10, 39);
    return false;
}

void shutdown() {
    if (quit_saved) scr_restore(2, 1, 16, 42, quit_saved.get());
    quit_saved.reset();
    scr_goto(0, 0);
    scr_clear(0, 0, 24, 79);
    scr_attr_rect(0, 0, 24, 79, 0x07);
    platform::set_current_drive(startup_dir.saved_drive);
    if (startup_dir.saved_dir[0]) platform::change_dir(startup_dir.saved_dir);
    // A file that cannot be written is left as it was; the program still ends normally.
    write_settings(settings_file_name);
}

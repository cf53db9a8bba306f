// The state of programmer, each part kept by its owner: the card's address and
// the device its socket is set up for, the keyboard's push-back flags, the
// display kind, the working range, the buffer, the running operation, the menus, the device
// chosen in them and the start-up directory.
// The shell sees them all through this header.
#pragma once

#include "buffer/buffer.h"
#include "buffer/work_range.h"
#include "card/card.h"
#include "console/keyboard.h"
#include "console/screen.h"
#include "files/startup_dir.h"
#include "operations/op_state.h"
#include "shell/device_choice.h"
#include "shell/menu_state.h"

// Puts every record back to its initial value (a fresh program run). The one
// list of them: start-up runs it, and so does every test that wants a fresh
// program under it, whatever layer it tests.
inline void app_state_reset() {
    card_state.reset();
    kbd_state.reset();
    screen_state.reset();
    work_range.reset();
    buffer_state.reset();
    op_state.reset();
    menu_state.reset();
    device_choice.reset();
    startup_dir.reset();
}

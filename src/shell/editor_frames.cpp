// The Edit pull-down's frames: the whole screen saved around the editor and
// around the buffer listing.
#include "console/screen.h"
#include "editor/editor.h"
#include "shell/setup_dialogs.h"

namespace {

// Runs a view over the whole screen and puts the screen back afterwards.
void with_screen_saved(void (*view)()) {
    save_area saved = save_area_alloc(0, 0, 24, 79);
    scr_save(0, 0, 24, 79, saved.get());
    view();
    scr_restore(0, 0, 24, 79, saved.get());
}

}  // namespace

void open_editor() {
    with_screen_saved([] { edit_command_loop(); });
}

void open_buffer_display() {
    with_screen_saved([] { display_buffer(); });
}

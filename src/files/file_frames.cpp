#include "files/file_frames.h"

#include "console/dialog_window.h"
#include "console/screen.h"
#include "files/load_dialog.h"
#include "files/save_dialog.h"

void open_load_dialog() {
    save_area left = save_area_alloc(0, 0, 24, 40);
    save_area right = save_area_alloc(11, 40, 24, 79);
    scr_save(0, 0, 24, 40, left.get());
    scr_save(11, 40, 24, 79, right.get());
    load_dialog();
    scr_restore(11, 40, 24, 79, right.get());
    scr_restore(0, 0, 24, 40, left.get());
}

void open_save_dialog() {
    dialog_window window({2, 1, 15, 36, 0, 8, " Save buffer to file ", false});
    save_dialog();
}

void open_file_list() {
    dialog_window window({2, 1, 22, 59, 0, 19, " Load file information ", true});
    show_file_list();
}


// The browser's key loop: moving the highlight through the listing with its
// scrolling rules, entering directories, choosing drives, picking a file.
#include "files/browser.h"

#include "console/keyboard.h"
#include "console/screen.h"
#include "platform/dirs.h"

namespace {

constexpr std::uint16_t plain = 0x3F, lit = 0x11F;
constexpr int page = 9;
constexpr int mid_row = 12;  // page moves above or below it scroll differently

const char* const browser_command_line = "Command:Tab PgUp PgDn Up Down Esc Enter Drive-letter";

int top_index() { return dir_sel - (dir_row - dir_first_row); }

void scroll_list_up() { scr_scroll_up(dir_first_row, 8, dir_last_row, 36); }
void scroll_list_down() { scr_scroll_down(dir_first_row, 8, dir_last_row, 36); }

// The record that was highlighted plain on the row where it now stands, the new
// dir_sel highlighted on dir_row.
void redraw_highlight(int old_sel) {
    int old_row = dir_row + (old_sel - dir_sel);
    if (old_row >= dir_first_row && old_row <= dir_last_row) show_dir_entry(old_sel, old_row, plain);
    show_dir_entry(dir_sel, dir_row, lit);
}

void key_up() {
    if (dir_sel == 0) return;
    --dir_sel;
    if (dir_row == dir_first_row) {
        scroll_list_down();
        show_dir_entry(dir_sel, dir_first_row, lit);
        show_dir_entry(dir_sel + 1, dir_first_row + 1, plain);
    } else {
        show_dir_entry(dir_sel, dir_row - 1, lit);
        show_dir_entry(dir_sel + 1, dir_row, plain);
        --dir_row;
    }
}

void key_down() {
    if (dir_sel >= dir_count() - 1) return;
    ++dir_sel;
    if (dir_row == dir_last_row) {
        scroll_list_up();
        show_dir_entry(dir_sel, dir_last_row, lit);
        show_dir_entry(dir_sel - 1, dir_last_row - 1, plain);
    } else {
        show_dir_entry(dir_sel, dir_row + 1, lit);
        show_dir_entry(dir_sel - 1, dir_row, plain);
        ++dir_row;
    }
}

// Scrolls the window down by lines, drawing each record that enters on the top row.
void scroll_in_above(int lines) {
    int top = top_index();
    for (int i = 1; i <= lines; ++i) {
        scroll_list_down();
        show_dir_entry(top - i, dir_first_row, plain);
    }
}

// Scrolls the window up by lines, drawing each record that enters on the bottom row.
void scroll_in_below(int lines) {
    int bottom = top_index() + (dir_last_row - dir_first_row);
    for (int i = 1; i <= lines; ++i) {
        scroll_list_up();
        show_dir_entry(bottom + i, dir_last_row, plain);
    }
}

void key_page_up() {
    if (dir_row == dir_first_row && dir_sel == 0) return;
    int old_sel = dir_sel, top = top_index();
    if (dir_row >= mid_row) {
        dir_sel -= page;
        dir_row -= page;
    } else if (top == 0) {
        dir_sel = 0;
        dir_row = dir_first_row;
    } else if (top >= page) {
        scroll_in_above(page);
        dir_sel -= page;
    } else {
        scroll_in_above(top);
        dir_sel = 0;
        dir_row = dir_first_row;
    }
    redraw_highlight(old_sel);
}

void key_page_down() {
    if (dir_sel >= dir_count() - 1) return;
    int old_sel = dir_sel, after = dir_count() - dir_sel - 1;
    if (dir_row < mid_row && after >= page) {
        dir_sel += page;
        dir_row += page;
    } else if (dir_row < mid_row || dir_count() < dir_last_row - dir_first_row + 1) {
        dir_sel = dir_count() - 1;
        dir_row += after;
    } else {
        int below = after - (dir_last_row - dir_row);
        if (below >= page) {
            scroll_in_below(page);
            dir_sel += page;
        } else {
            scroll_in_below(below);
            dir_sel = dir_count() - 1;
            dir_row = dir_last_row;
        }
    }
    redraw_highlight(old_sel);
}

void show_first_record() {
    dir_sel = 0;
    dir_row = dir_first_row;
    show_dir_entry(0, dir_first_row, lit);
}

// Enters a subdirectory. One that cannot be entered or cannot be read leaves the
// program where it was, and that directory is listed again.
void enter_directory(const dir_entry& e) {
    char before[4096];
    bool known = platform::get_current_dir(browse_drive, before, sizeof before) == 0;
    std::string target = platform::native_path(browse_dir.c_str()) + e.real_name;
    if (platform::change_dir(target.c_str()) == 0) {
        std::vector<platform::dir_listing_entry> probe;
        if (!platform::list_directory(".", probe) && known) platform::change_dir(("/" + std::string(before)).c_str());
    }
    read_directory(1);
    show_first_record();
}

void choose_drive(char letter) {
    browse_drive = letter;
    char dir[4096];
    if (platform::get_current_dir(browse_drive, dir, sizeof dir) != 0)
        browse_drive = last_good_drive;
    else
        platform::set_current_drive(browse_drive);
    last_good_drive = browse_drive;
    dir_sel = 0;
    dir_row = dir_first_row;
    scr_clear(dir_first_row, 8, dir_first_row, 38);
    scr_attr_rect(dir_first_row, 8, dir_last_row, 38, plain);
    scr_puts_attr(dir_first_row, 8, "Reading diskette now ... ", 0x3F);
    read_directory(1);
}

void enter_browser() {
    cursor_hide();
    scr_clear(23, 0, 23, 79);
    scr_puts_attr(23, 0, browser_command_line, 0x1F);
    scr_box(0, 0, 22, 39, 1);
    show_dir_entry(dir_sel, dir_row, lit);
}

}  // namespace

int browse_files() {
    enter_browser();
    for (;;) {
        std::uint16_t k = kbd_read_bios();
        if (k == key::esc) return -1;
        if (k == '\t') {
            scr_box(0, 0, 22, 39, 0);
            scr_clear(23, 0, 23, 79);
            scr_puts_attr(23, 0, "Command:Tab Esc Enter ", 0x3F);
            show_dir_entry(dir_sel, dir_row, plain);
            return -2;
        }
        if (k == key::enter) {
            const dir_entry& e = *dir_entries[dir_sel];
            // The "FILE NOT FOUND" line names no file: there is nothing to pick.
            if (e.attribute == not_found_marker) continue;
            if (is_dir_record(e)) {
                enter_directory(e);
                continue;
            }
            scr_box(0, 0, 22, 39, 0);
            show_dir_entry(dir_sel, dir_row, plain);
            return dir_sel;
        }
        if (k == key::up) key_up();
        else if (k == key::down) key_down();
        else if (k == key::page_up) key_page_up();
        else if (k == key::page_down) key_page_down();
        else if (k < 0x100 && ((k >= 'A' && k <= 'Z') || (k >= 'a' && k <= 'z'))) {
            choose_drive(static_cast<char>(k >= 'a' ? k - 'a' + 'A' : k));
            show_dir_entry(dir_sel, dir_row, lit);
        }
    }
}

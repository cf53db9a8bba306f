// The working range: buffer start and end, and where in the device the range begins.
#include "catalogue/catalogue.h"
#include "console/dialog_window.h"
#include "console/keyboard.h"
#include "console/screen.h"
#include "shell/app_state.h"
#include "shell/setup_dialogs.h"
#include "shell/status_panel.h"

namespace {

const dialog_spec modify_window{.body = {.top = 2, .left = 1, .bottom = 12, .right = 36},
                                .style = 4,
                                .blank_body = false,
                                .title_band = {.left = 7, .right = 28},
                                .title_col = 7,
                                .title = " Modify memory buffer "};

// What one field's entry was.
enum class entry { value, empty, esc, bad };

struct field_answer {
    entry kind;
    std::uint32_t value;
};

// Asks one field on its row: blanks the answer cells, writes the label, reads up
// to six characters from column 26.
field_answer ask_field(int row, const char* label) {
    scr_clear(row, 26, row, 31);
    scr_puts_at(row, 5, label);
    scr_goto(row, 26);
    char text[7];
    line_input(text, sizeof text);
    if (text[0] == 0x1B) return {entry::esc, 0};
    if (text[0] == 0) return {entry::empty, 0};
    if (is_hex_text(text) != 0) return {entry::bad, 0};
    return {entry::value, hex_long(text)};
}

// Each field returns true when the dialog goes on to the next, false when the
// user left it with ESC.
bool ask_start() {
    for (;;) {
        field_answer a = ask_field(4, "Buffer start address:");
        if (a.kind == entry::esc) return false;
        if (a.kind == entry::empty) return true;
        if (a.kind == entry::value && a.value < buffer_state.buf_capacity) {
            work_range.buf_start = a.value;
            return true;
        }
    }
}

bool ask_end() {
    for (;;) {
        field_answer a = ask_field(5, "Buffer end   address:");
        if (a.kind == entry::esc || a.kind == entry::empty) {
            // A new start above the old end forces a new end.
            if (work_range.buf_end < work_range.buf_start) continue;
            return a.kind == entry::empty;
        }
        if (a.kind == entry::value && a.value < buffer_state.buf_capacity && a.value >= work_range.buf_start) {
            work_range.buf_end = a.value;
            return true;
        }
    }
}

bool ask_prom_start() {
    for (;;) {
        field_answer a = ask_field(6, "PROM   start address:");
        if (a.kind == entry::esc) return false;
        if (a.kind == entry::empty) return true;
        if (a.kind == entry::value && a.value < card_state.device.size) {
            work_range.prom_start = a.value;
            return true;
        }
    }
}

// The three fields in turn; false when ESC ended them.
bool ask_range() { return ask_start() && ask_end() && ask_prom_start(); }

}  // namespace

int is_hex_text(const char* text) {
    for (; *text; ++text)
        if (hex_digit_value(*text) < 0) return 1;
    return 0;
}

void modify_buffer() {
    dialog_window window(modify_window);
    for (;;) {
        const bool completed = ask_range();
        buffer_state.checksum_stale = 1;
        show_buffer();
        show_prom();
        if (!completed) return;
        scr_puts_at(8, 5, "<CR> Back to main menu.");
        scr_puts_at(10, 5, "Press any key to continue");
        const std::uint16_t k = kbd_getkey();
        if (k == key::enter || k == key::esc) return;
        scr_clear(4, 5, 10, 31);
        scr_attr_rect(4, 5, 10, 31, 0x3F);
    }
}

// The common test frame: rows 13-24 cleared and boxed, the test's texts, and the
// step loop driven by the technician's keys.
#include "selftest/test_frame.h"

#include "console/keyboard.h"
#include "console/screen.h"
#include "selftest/selftest.h"

int test_step = 0;

namespace {

constexpr int frame_bottom = 24, frame_right = 78, area_right = 79;
constexpr int title_col = 5;

void clear_test_area() { scr_clear(test_frame_top, 0, frame_bottom, area_right); }

void draw_frame(const test_frame_text& t) {
    clear_test_area();
    scr_box(test_frame_top, 0, frame_bottom, frame_right, 0);
    scr_goto(test_frame_top, title_col);
    scr_puts(t.title);
    for (int i = 0; i < t.line_count; ++i) frame_text(t.lines[i].row, t.lines[i].text);
}

bool leaves(std::uint16_t k) { return k == key::esc || k == key::enter || k == key::line_feed; }

}  // namespace

void frame_text(int row, const char* text) {
    scr_goto(row, test_text_col);
    scr_puts(text);
}

void run_test(const test_procedure& t) {
    draw_frame(t.text);
    if (t.begin) t.begin();
    test_step = 0;
    for (;;) {
        t.show_step(test_step);
        std::uint16_t k = kbd_getkey();
        if (leaves(k)) break;
        if (k == 's' || k == 'S') test_step = (test_step + 1) % t.text.step_count;
    }
    t.leave();
    clear_test_area();
}

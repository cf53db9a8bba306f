// The frame and step loop that every test shares.
#pragma once

#include "selftest/test_tables.h"

struct test_procedure {
    const test_frame_text& text;
    void (*begin)();              // before step 0; may be null
    void (*show_step)(int step);  // writes the step's text and puts the card into its state
    void (*leave)();              // puts the card back into a known state
};

// Draws the frame, then shows step after step until ESC, Enter or line feed:
// 'S' moves on (after the last step to step 0), any other key repeats the step.
void run_test(const test_procedure& t);

// Writes text at row, column 2 of the frame, leaving the cursor after it.
void frame_text(int row, const char* text);

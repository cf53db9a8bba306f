// The screen texts of the test menu and of each test, and every step as data: the
// line the technician reads and the value the step puts on the card. A test of the
// simulated card walks the same tables against the levels on the socket pins.
#pragma once

#include <cstdint>

// A value written straight to a port: (its shadow AND keep) OR set.
struct port_value {
    std::uint8_t keep;
    std::uint8_t set;
    std::uint8_t from(std::uint8_t shadow) const { return static_cast<std::uint8_t>((shadow & keep) | set); }
};

// A text at a row, column 2 of the test frame.
struct frame_line {
    int row;
    const char* text;
};

// The fixed part of a test's screen; the last line written leaves the cursor
// where the ADDR test's first "  Wait..." appears.
struct test_frame_text {
    const char* title;  // row 13, column 5
    const frame_line* lines;
    int line_count;
    int step_count;
};

constexpr int test_frame_top = 13;
constexpr int test_text_col = 2;

// VCC test: the latch value routes pins 26, 23 and 1; the last step raises VCC.
struct vcc_step {
    const char* line;
    port_value latch;
    bool vcc_raised;
};
// VPP test: the voltage line, the regulator line, and the latch value with the
// VPP level code and pins 1 and 23 on the rail.
struct vpp_step {
    const char* volts;
    const char* regulator;
    port_value latch;
};
// CE and OE tests: the line and the value for port A.
struct port_a_step {
    const char* line;
    port_value a;
};
// DATA test: the line and the byte on port B.
struct data_step {
    const char* line;
    std::uint8_t byte;
};
// ADDR test: the line and the number of counter steps after a clear.
struct addr_step {
    const char* line;
    std::uint32_t count;
};

constexpr int vcc_step_count = 5, vpp_step_count = 4, ce_step_count = 2, oe_step_count = 2,
              data_step_count = 8, addr_step_count = 16;

// The rows of the step lines.
constexpr int step_row = 15;
constexpr int oe_step_row = 16;
constexpr int vpp_regulator_row = 16;

extern const vcc_step vcc_steps[vcc_step_count];
extern const vpp_step vpp_steps[vpp_step_count];
extern const port_a_step ce_steps[ce_step_count];
extern const port_a_step oe_steps[oe_step_count];
extern const data_step data_steps[data_step_count];
extern const addr_step addr_steps[addr_step_count];

extern const test_frame_text vcc_frame, vpp_frame, ce_frame, oe_frame, data_frame, addr_frame;

// The ADDR test's "  Wait..." while the counter is stepped.
extern const char* const addr_wait_text;

// ---- the menu ----
struct menu_text {
    int row, col;
    const char* text;
};
extern const menu_text menu_fixed_texts[];
extern const int menu_fixed_text_count;
// The two boxes: rows and columns, style 1.
struct menu_box {
    int top, left, bottom, right;
};
extern const menu_box menu_boxes[2];
// Written from row 13, column 0, one line each.
extern const char* const menu_lines[8];
extern const char* const menu_prompt;  // row 22, column 0
constexpr int menu_lines_row = 13;
constexpr int menu_prompt_row = 22;

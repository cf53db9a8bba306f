// Every text of the test menu and its six tests, and every step's card value.
#include "selftest/test_tables.h"

namespace {

constexpr const char* measure_line = "Please measure the specified PIN NO. of test socket by DVM,";
constexpr const char* back_line = "Press key [ESC] or [RETURN] back to test menu.";

constexpr const char* vcc_ground = "Ground is on PIN #14 of test socket. Tolerance is +/- 0.2V.";
constexpr const char* vpp_ground = "Ground is on PIN #14 of test socket. Tolerance is +/- 0.4V.";
constexpr const char* plain_ground = "Ground is on PIN #14 of test socket.";
constexpr const char* logic_ground = "Ground is on PIN #14 of test socket. L:TTL LOW,  H:TTL HI";

constexpr const char* vcc_line_0 = "          5.00V   0V      0V      0V   ";
constexpr const char* vpp_line_0 = "          25.0V           25.0V";
constexpr const char* ce_line_0 = "          < 0.2V";
constexpr const char* oe_line_0 = "         < 0.2V";
constexpr const char* data_line_0 = "           L    H    H    H    H    H    H    H";
constexpr const char* addr_line_0 = "       H   L  L  L  L  L  L  L  L   L   L   L   L  L   L   L";

constexpr frame_line vcc_lines[] = {
    {14, "    PIN:  #28     #26     #23     #1   "},
    {15, vcc_line_0},
    {18, measure_line},
    {19, vcc_ground},
    {21, "Press key 'S' for next step.   Total: 5 steps"},
    {22, back_line},
};
// The VPP test has the regulator hint and moves the last three lines down a row.
constexpr frame_line vpp_lines[] = {
    {14, "    PIN:  #23             #1"},
    {15, vpp_line_0},
    {18, measure_line},
    {19, "and adjust specified VR."},
    {20, vpp_ground},
    {22, "Press key 'S' for next step.   Total: 4 steps"},
    {23, back_line},
};
constexpr frame_line ce_lines[] = {
    {14, "    PIN:  #20     of test socket"},
    {15, ce_line_0},
    {18, measure_line},
    {19, plain_ground},
    {21, "Press key 'S' for next step.   Total: 2 steps"},
    {22, back_line},
};
constexpr frame_line oe_lines[] = {
    {14, "    PIN:  #22     of test socket"},
    {15, "          Test socket"},
    {16, oe_line_0},
    {18, measure_line},
    {19, plain_ground},
    {21, "Press key 'S' for next step.   Total: 2 steps"},
    {22, back_line},
};
constexpr frame_line data_lines[] = {
    {14, "    PIN:  #11  #12  #13  #15  #16  #17  #18  #19"},
    {15, data_line_0},
    {18, measure_line},
    {19, logic_ground},
    {21, "Press key 'S' for next step.   Total: 8 steps"},
    {22, back_line},
};
constexpr frame_line addr_lines[] = {
    {14, "PIN:  #10 #9 #8 #7 #6 #5 #4 #3 #25 #24 #21 #23 #2 #26 #27 #1"},
    {15, addr_line_0},
    {18, measure_line},
    {19, logic_ground},
    {21, "Press key 'S' for next step.   Total: 16 steps"},
    {22, back_line},
};

template <int n>
constexpr test_frame_text frame(const char* title, const frame_line (&lines)[n], int steps) {
    return {title, lines, n, steps};
}

}  // namespace

const test_frame_text vcc_frame = frame("  VCC PIN testing  ", vcc_lines, vcc_step_count);
const test_frame_text vpp_frame = frame("  VPP PIN adjustment and testing  ", vpp_lines, vpp_step_count);
const test_frame_text ce_frame = frame("  CE PIN testing  ", ce_lines, ce_step_count);
const test_frame_text oe_frame = frame("  OE PIN testing  ", oe_lines, oe_step_count);
const test_frame_text data_frame = frame("  DATA PIN testing  ", data_lines, data_step_count);
const test_frame_text addr_frame = frame("  ADDR PIN testing  ", addr_lines, addr_step_count);

// Pins 28, 26, 23, 1. Clearing latch bits 2-5 puts pins 27, 1, 23 and 26 on
// address lines (all low after the counter clear); one bit then routes one pin.
const vcc_step vcc_steps[vcc_step_count] = {
    {vcc_line_0, {0xC3, 0x00}, false},
    {"          5.00V   5.00V   0V      0V   ", {0xE3, 0x20}, false},  // pin 26 on VCC
    {"          5.00V   0V      4.30V   0V   ", {0xD3, 0x10}, false},  // pin 23 on the idle VPP rail
    {"          5.00V   0V      0V      4.30V", {0xCB, 0x08}, false},  // pin 1 on the idle VPP rail
    {"          6.15V   0V      0V      5.45V", {0xCB, 0x08}, true},   // the same with VCC raised
};

// Pins 23 and 1 on the VPP rail (latch bits 3 and 4), level code in bits 0-1.
const vpp_step vpp_steps[vpp_step_count] = {
    {vpp_line_0, "         ADJ VR1          CHECK", {0xFF, 0x1B}},                                // 25 V
    {"          21.0V           21.0V", "         ADJ VR2          CHECK", {0xFE, 0x1A}},  // 21 V
    {"          13.0V           13.0V", "         ADJ VR3          CHECK", {0xFD, 0x19}},  // 13 V
    {"          12.5V           12.5V", "         ADJ VR4          CHECK", {0xFC, 0x18}},  // 12.5 V
};

const port_a_step ce_steps[ce_step_count] = {
    {ce_line_0, {0xFF, 0x80}},           // CE active: pin 20 low
    {"          > 4.0V", {0x7F, 0x00}},  // pin 20 high
};

const port_a_step oe_steps[oe_step_count] = {
    {oe_line_0, {0xF1, 0x01}},          // OE active: pin 22 low
    {"         > 4.0V", {0xF2, 0x02}},  // bit 1 holds pin 22 high
};

// Data line Di low, the other seven high.
const data_step data_steps[data_step_count] = {
    {data_line_0, 0xFE},
    {"           H    L    H    H    H    H    H    H", 0xFD},
    {"           H    H    L    H    H    H    H    H", 0xFB},
    {"           H    H    H    L    H    H    H    H", 0xF7},
    {"           H    H    H    H    L    H    H    H", 0xEF},
    {"           H    H    H    H    H    L    H    H", 0xDF},
    {"           H    H    H    H    H    H    L    H", 0xBF},
    {"           H    H    H    H    H    H    H    L", 0x7F},
};

// Address line Ai high, the other fifteen low: the counter holds 2 to the power i.
const addr_step addr_steps[addr_step_count] = {
    {addr_line_0, 0x0001},
    {"       L   H  L  L  L  L  L  L  L   L   L   L   L  L   L   L", 0x0002},
    {"       L   L  H  L  L  L  L  L  L   L   L   L   L  L   L   L", 0x0004},
    {"       L   L  L  H  L  L  L  L  L   L   L   L   L  L   L   L", 0x0008},
    {"       L   L  L  L  H  L  L  L  L   L   L   L   L  L   L   L", 0x0010},
    {"       L   L  L  L  L  H  L  L  L   L   L   L   L  L   L   L", 0x0020},
    {"       L   L  L  L  L  L  H  L  L   L   L   L   L  L   L   L", 0x0040},
    {"       L   L  L  L  L  L  L  H  L   L   L   L   L  L   L   L", 0x0080},
    {"       L   L  L  L  L  L  L  L  H   L   L   L   L  L   L   L", 0x0100},
    {"       L   L  L  L  L  L  L  L  L   H   L   L   L  L   L   L", 0x0200},
    {"       L   L  L  L  L  L  L  L  L   L   H   L   L  L   L   L", 0x0400},
    {"       L   L  L  L  L  L  L  L  L   L   L   H   L  L   L   L", 0x0800},
    {"       L   L  L  L  L  L  L  L  L   L   L   L   H  L   L   L", 0x1000},
    {"       L   L  L  L  L  L  L  L  L   L   L   L   L  H   L   L", 0x2000},
    {"       L   L  L  L  L  L  L  L  L   L   L   L   L  L   H   L", 0x4000},
    {"       L   L  L  L  L  L  L  L  L   L   L   L   L  L   L   H", 0x8000},
};

const char* const addr_wait_text = "  Wait...";

const menu_text menu_fixed_texts[] = {
    {0, 30, "Testing and alignment"},
    {1, 30, "====================="},
    {2, 12, "If there is any problem in EPROM reading,programming"},
    {3, 12, "or the hardware is not working correctly, please follow"},
    {4, 12, "the procedure listed below to see where the problem is."},
    {6, 38, "NOTE"},
    {7, 11, "Almost any problem can be solved by cleaning the contacts"},
    {8, 11, "on test socket,cable connector,PC slot."},
    {11, 13, "Do not place any EPROM into test socket during testing"},
};
const int menu_fixed_text_count = sizeof menu_fixed_texts / sizeof menu_fixed_texts[0];

const menu_box menu_boxes[2] = {{5, 10, 9, 70}, {10, 10, 12, 70}};

const char* const menu_lines[8] = {
    "     MENU.:\n",    "[1]: VCC PIN \n",  "[2]: VPP PIN \n",  "[3]: CE  PIN \n",
    "[4]: OE  PIN \n",  "[5]: DATA PIN\n",  "[6]: ADDR PIN\n",  "[ESC] or [RETURN] Back to main menu\n",
};
const char* const menu_prompt = "Pick up a number : ";

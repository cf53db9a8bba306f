// The test and alignment procedures: a menu of six guided checks that put the card
// into fixed states, one per step, and tell the technician which socket pins should
// now read which level on a voltmeter (and which regulator to adjust).
#pragma once

#include <cstdint>

// Saves the whole screen, runs the menu until ESC, Enter or line feed, and puts
// the screen back.
void test_menu();

// The six tests: each owns rows 13-24 while it runs and clears them when it ends.
void vcc_test();
void vpp_test();
void ce_test();
void oe_test();
void data_test();
void addr_test();

// count counter_step pulses.
void counter_steps(std::uint32_t count);

// The step of the running test, 0 to its step count - 1.
extern int test_step;

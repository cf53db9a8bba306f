// The two timer-tick hooks that show progress while long work runs: the address
// Program is working on in the COUNTER field, and a spinner beside CHECK SUM.
#pragma once

#include <cstdint>

// Video memory byte offset of the first COUNTER digit (row 10, column 73).
extern int counter_pos;
// Video memory byte offset of the spinner cell; set before the spinner is hooked.
extern int spinner_pos;
// Tick count of the spinner; never reset between uses.
extern std::uint16_t spinner_phase;

void tick_show_address();
void tick_spinner();

// The program's fatal end (no memory for a screen save area): unwinds to the
// program's entry, which gives the terminal and the card back and returns the status.
#pragma once

struct program_exit {
    int status;
};

[[noreturn]] inline void fatal_exit(int status) { throw program_exit{status}; }

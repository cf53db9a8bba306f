// The ways out that do not pass through the program's own ending: every signal
// whose default ends the process, and std::terminate, put the card into its
// idle state, give the terminal back and end the process as the signal would
// have. SIGWINCH asks for a redraw.
// The handlers use async-signal-safe calls only, so everything they need is
// prepared here beforehand.
#pragma once

#include <termios.h>

#include <initializer_list>
#include <string>

#include "platform/ports.h"

namespace platform {

// Installs the handlers; the card's emergency idle is called on a fatal signal,
// and a resize writes one byte to wake_fd (the write end of a pipe the key
// reader polls). Install before curses starts, so that curses leaves these
// signals to us.
void install_exit_signals(port_backend& ports, int wake_fd);
// Puts the handlers that were there before back.
void remove_exit_signals();

// The terminal is ours now: a fatal signal writes reset (leaving the alternate
// screen, showing the cursor, plain attributes) and sets saved back.
void note_terminal_taken(const termios& saved, const std::string& reset);
// The terminal is the user's again: a fatal signal leaves it alone.
void note_terminal_given_back();

// True once after each resize of the terminal.
bool take_resize_request();

// Terminal capabilities joined into one string to write at once. Absent ones
// (null, or curses' "cancelled" marker) are skipped, and terminfo delays
// ("$<5>") are dropped: a raw write must not print them.
std::string join_capabilities(std::initializer_list<const char*> capabilities);

}  // namespace platform

// The settings file "prgset.dat": four text lines (card address in hex, maker,
// type, algorithm). Read once at start-up, written once at quit.
#pragma once

// Applies every valid value of the file; missing, malformed or out-of-range values
// leave their setting as it was. False when the file cannot be opened.
bool read_settings(const char* path);

// Replaces the file atomically (a temporary file in the same directory, then a
// rename), so that a crash never leaves it broken or empty. False on failure.
bool write_settings(const char* path);

constexpr const char* settings_file_name = "prgset.dat";

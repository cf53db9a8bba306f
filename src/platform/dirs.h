// Drives and directories as the program knows them from DOS: one drive, C:, whose
// root is "/". Directories are given without drive and leading backslash.
#pragma once

#include <cstddef>

namespace platform {

// The current drive letter: always 'C'.
char get_current_drive();
// The current directory of the drive without the leading separator, written into
// buffer (size bytes). 0 on success, 21 when it cannot be read or does not fit.
int get_current_dir(char letter, char* buffer, std::size_t size);
// Makes the drive current: there is only one.
void set_current_drive(char letter);
// Changes the current directory; 0 on success.
int change_dir(const char* path);

}  // namespace platform

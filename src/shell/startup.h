// The program's entry: runs programmer on a platform and returns its exit status
// (0 after quit, 1 when the display cannot be used or memory for a save area is lacking).
#pragma once

#include <cstdint>

namespace platform {
class Platform;
}

int programmer_main(platform::Platform& p);

// Gets the image buffer: 1 MiB, halved after each failure down to 16 KiB, else none.
void allocate_buffer();
void free_buffer();

// The socket wired for the selected device (and, on the simulated card, a chip of
// that kind put into it).

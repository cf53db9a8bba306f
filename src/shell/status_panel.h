// The status panel on the right of the main screen: each field has its own refresh
// operation, called whenever the value behind it changes.
#pragma once

#include <cstdint>

extern const char* const vpp_texts[5];

void show_maker();
// Writes TYPE, takes dev_class and dev_code from the current row and, when the low
// byte of flag is 0, resets the working range to the device and the buffer.
void show_type(int flag);
// Computes vpp_index and keep_vcc_normal, writes VPP, puts the level on the latch.
void show_vpp();
void show_speed();
void show_prom();
void show_io_addr();
void show_counter();
// BUFF fields, then the checksum.
void show_buffer();
// Sums the working range again when the sum is stale ("Doing" and the spinner
// meanwhile) and writes CHECK SUM.
void show_checksum();
// After a maker or type choice: TYPE, SPEED, VPP, PROM, then the buffer fields with
// a fresh checksum.
void refresh_device_fields(int flag);

// Resets the working range: 0 .. device size - 1, clipped to the buffer with the
// "BUFFER NOT ENOUGH" warning.
void fit_buffer_range(std::uint32_t capacity);

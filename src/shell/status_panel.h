// The status panel on the right of the main screen: each field has its own refresh
// operation, called whenever the value behind it changes. The panel draws the
// chosen maker and type (device_choice) and the selected device's settings; it
// changes neither.
#pragma once

#include <cstdint>

extern const char* const vpp_texts[5];

void show_maker();
// Writes TYPE: the chosen row's name.
void show_type();
// Writes VPP: the text of the selected device's vpp_index.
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

// Resets the working range: 0 .. device size - 1, clipped to the buffer with the
// "BUFFER NOT ENOUGH" warning.
void fit_buffer_range(std::uint32_t capacity);

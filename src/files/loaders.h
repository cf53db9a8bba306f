// The image loaders: a raw binary placed at a load address, Intel HEX and Motorola
// S-records. Each reads a file already open for binary reading and stores every
// byte with buf_put; limit is the last valid buffer address.
#pragma once

#include <cstdint>
#include <cstdio>

// Set by the HEX loaders when a data byte's address lies beyond limit.
extern std::uint8_t hex_out_of_range;
// 1: unused bytes become 0x00, 2: 0xFF, 3: left as they are (HEX formats only).
extern int fill_choice;

// The last buffer address written: load address + bytes stored - 1.
std::uint32_t load_binary(std::FILE* file, std::uint32_t load_address, std::uint32_t limit);
// The highest buffer address written, 0 if none. File address
// file_start_segment * 16 is buffer address 0.
std::uint32_t load_intel_hex(std::FILE* file, std::uint32_t file_start_segment, std::uint32_t limit);
// The highest buffer address written, 0 if none. File address file_start_address
// is buffer address 0.
std::uint32_t load_motorola_s(std::FILE* file, std::uint32_t file_start_address, std::uint32_t limit);

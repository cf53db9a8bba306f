// Dealing a chunk of an image to its lanes, and weaving lanes back into a chunk.
#pragma once

#include <cstddef>

inline constexpr std::size_t lane_size = 512;
inline constexpr int lanes_max = 8;

struct lane_set {
    unsigned char bytes[lanes_max][lane_size];
    std::size_t count[lanes_max];
};

// Deals n bytes of a chunk (at most lanes × 512) to the lanes in units of
// `unit` bytes: unit 1 gives byte interleave, unit 2 the 16-bit word interleave.
void deal_chunk(const unsigned char* chunk, std::size_t n, int lanes, int unit, lane_set& set);

// How much of one merged chunk can be written from the lane counts.
std::size_t merged_length(const std::size_t* counts, int lanes);

// Writes the first `length` bytes of the byte-interleaved chunk.
void weave_chunk(const lane_set& set, int lanes, std::size_t length, unsigned char* chunk);

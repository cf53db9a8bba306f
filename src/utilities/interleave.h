// Dealing an image to its lanes, and weaving lanes back into an image.
#pragma once

#include <cstddef>

// The utilities move the image in chunks of one 512-byte lane fill per file.
// For speed they read and write many chunks at a time: a lane holds a batch
// of chunks, which changes nothing in the files, since only the last chunk of
// an input can be short.
inline constexpr std::size_t lane_size = 512;
inline constexpr std::size_t batch_chunks = 256;
inline constexpr std::size_t lane_capacity = lane_size * batch_chunks;
inline constexpr int lanes_max = 8;

struct lane_set {
    unsigned char bytes[lanes_max][lane_capacity];
    std::size_t count[lanes_max];
};

// Deals n bytes (at most lanes × lane_capacity) to the lanes in units of
// `unit` bytes: unit 1 gives byte interleave, unit 2 the 16-bit word interleave.
void deal_bytes(const unsigned char* image, std::size_t n, int lanes, int unit, lane_set& set);

// How much of one merged chunk can be written from the lane counts of that chunk.
std::size_t merged_length(const std::size_t* counts, int lanes);

// Writes `length` bytes of the byte interleave of the lanes, starting at byte
// `from` of each lane.
void weave_bytes(const lane_set& set, int lanes, std::size_t from, std::size_t length,
                 unsigned char* out);

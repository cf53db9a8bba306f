// The interleave itself, shared by the splitters and the mergers.
#include "utilities/interleave.h"

#include <algorithm>
#include <cstring>

// Lane k receives units k, k + lanes, k + 2 × lanes, … of the chunk. The last
// group may be incomplete: its bytes go to the lanes in order as far as they
// reach, so the first lanes of a short image get one unit (or byte) more.
void deal_chunk(const unsigned char* chunk, std::size_t n, int lanes, int unit, lane_set& set)
{
    const std::size_t group = static_cast<std::size_t>(lanes) * unit;
    const std::size_t full = n / group;
    for (int k = 0; k < lanes; ++k) {
        unsigned char* lane = set.bytes[k];
        const unsigned char* from = chunk + static_cast<std::size_t>(k) * unit;
        if (unit == 1) {
            for (std::size_t g = 0; g < full; ++g)
                lane[g] = from[g * group];
        } else {
            for (std::size_t g = 0; g < full; ++g)
                std::memcpy(lane + g * unit, from + g * group, unit);
        }
        set.count[k] = full * unit;
    }
    for (std::size_t i = full * group; i < n; ++i) {
        const std::size_t k = (i - full * group) / unit;
        set.bytes[k][set.count[k]++] = chunk[i];
    }
}

// The first file sets the length. When a later file ran short, the chunk ends
// where the splitters would have ended it: after the first file's last byte if
// the 2nd differs, after the 2nd's if the 3rd differs, and so on. On top of
// that the chunk never reaches a byte that a file did not deliver, so a set
// the splitters cannot make gives only bytes that were read, and never a
// negative length.
std::size_t merged_length(const std::size_t* counts, int lanes)
{
    long long length = static_cast<long long>(lanes) * counts[0];
    for (int k = 1; k < lanes; ++k) {
        if (counts[k] != counts[0]) {
            length -= lanes - k;
            break;
        }
    }
    for (int k = 0; k < lanes; ++k)
        length = std::min(length, static_cast<long long>(lanes * counts[k] + k));
    return length < 0 ? 0 : static_cast<std::size_t>(length);
}

void weave_chunk(const lane_set& set, int lanes, std::size_t length, unsigned char* chunk)
{
    for (int k = 0; k < lanes; ++k) {
        const unsigned char* lane = set.bytes[k];
        for (std::size_t at = k, j = 0; at < length; at += lanes, ++j)
            chunk[at] = lane[j];
    }
}

// The interleave itself, shared by the splitters and the mergers.
#include "utilities/interleave.h"

#include <algorithm>

namespace {

// The full groups, with the shape known at compile time and in one pass over
// the image: the compiler then turns the gather and the scatter into wide
// shuffles, which keeps a split or merge close to the speed of a plain copy.
using lane_rows = unsigned char[lanes_max][lane_capacity];

template <int lanes, int unit>
void gather_groups(const unsigned char* __restrict image, std::size_t groups,
                   lane_rows& __restrict rows)
{
    for (std::size_t g = 0; g < groups; ++g)
        for (int k = 0; k < lanes; ++k)
            for (int b = 0; b < unit; ++b)
                rows[k][g * unit + b] = image[(g * lanes + k) * unit + b];
}

template <int lanes>
void scatter_groups(const lane_rows& __restrict rows, std::size_t from, std::size_t groups,
                    unsigned char* __restrict out)
{
    for (std::size_t g = 0; g < groups; ++g)
        for (int k = 0; k < lanes; ++k)
            out[g * lanes + k] = rows[k][from + g];
}

using gather_fn = void (*)(const unsigned char*, std::size_t, lane_rows&);
using scatter_fn = void (*)(const lane_rows&, std::size_t, std::size_t, unsigned char*);

struct interleave_shape {
    int lanes;
    int unit;
    gather_fn gather;
    scatter_fn scatter;
};

constexpr interleave_shape shapes[] = {
    {2, 1, gather_groups<2, 1>, scatter_groups<2>},
    {3, 1, gather_groups<3, 1>, scatter_groups<3>},
    {4, 1, gather_groups<4, 1>, scatter_groups<4>},
    {8, 1, gather_groups<8, 1>, scatter_groups<8>},
    {2, 2, gather_groups<2, 2>, nullptr},
};

const interleave_shape& shape_of(int lanes, int unit)
{
    for (const interleave_shape& shape : shapes) {
        if (shape.lanes == lanes && shape.unit == unit)
            return shape;
    }
    return shapes[0];  // not reached: every program's shape is in the table
}

}  // namespace

// Lane k receives units k, k + lanes, k + 2 × lanes, … of the image. The last
// group may be incomplete: its bytes go to the lanes in order as far as they
// reach, so the first lanes of a short image get one unit (or byte) more.
void deal_bytes(const unsigned char* image, std::size_t n, int lanes, int unit, lane_set& set)
{
    const interleave_shape& shape = shape_of(lanes, unit);
    const std::size_t group = static_cast<std::size_t>(lanes) * unit;
    const std::size_t full = n / group;
    shape.gather(image, full, set.bytes);
    for (int k = 0; k < lanes; ++k)
        set.count[k] = full * unit;
    for (std::size_t i = full * group; i < n; ++i) {
        const std::size_t k = (i - full * group) / unit;
        set.bytes[k][set.count[k]++] = image[i];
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

// Every lane up to the last complete group goes through the fast scatter; the
// few bytes of a trimmed last group are placed one by one.
void weave_bytes(const lane_set& set, int lanes, std::size_t from, std::size_t length,
                 unsigned char* out)
{
    const interleave_shape& shape = shape_of(lanes, 1);
    const std::size_t full = length / lanes;
    shape.scatter(set.bytes, from, full, out);
    for (std::size_t at = full * lanes; at < length; ++at)
        out[at] = set.bytes[at - full * lanes][from + full];
}

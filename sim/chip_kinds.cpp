// The parts behind every class and code of the catalogue, with their pin-outs
// in socket terms.
#include "sim/chip.h"

namespace sim {

namespace {

// 24-pin parts, chip pin n on socket pin n + 2: A0-A7 on chip pins 8-1, A8 on
// 23, A9 on 22, A10 on 19, CE 18, OE 20, VCC 24; pin 21 is VPP on the 2716,
// A11 on the 2732 and WE on the 2816.
constexpr int s24(int chip_pin) { return chip_pin + 2; }
constexpr pinout dip24_2716{
    {s24(8), s24(7), s24(6), s24(5), s24(4), s24(3), s24(2), s24(1), s24(23), s24(22), s24(19)},
    s24(24), s24(18), s24(20), 0};
constexpr pinout dip24_2732{{s24(8), s24(7), s24(6), s24(5), s24(4), s24(3), s24(2), s24(1),
                             s24(23), s24(22), s24(19), s24(21)},
                            s24(24), s24(18), s24(20), 0};
constexpr pinout dip24_2816{
    {s24(8), s24(7), s24(6), s24(5), s24(4), s24(3), s24(2), s24(1), s24(23), s24(22), s24(19)},
    s24(24), s24(18), s24(20), s24(21)};

// 28-pin EPROMs: A12 on pin 2, A13 on 26, A14 on 27 and A15 on 1 where the part
// is large enough to have them; pin 27 is the program strobe of the smaller ones.
constexpr pinout dip28_eprom{{10, 9, 8, 7, 6, 5, 4, 3, 25, 24, 21, 23, 2, 26, 27, 1}, 28, 20, 22, 0};
// The 27C513: fourteen address lines, the page register's strobe on pin 27.
constexpr pinout dip28_paged{{10, 9, 8, 7, 6, 5, 4, 3, 25, 24, 21, 23, 2, 26}, 28, 20, 22, 27};
// 28-pin EEPROMs: WE on pin 27, and on the 28256 A14 on pin 1.
constexpr pinout dip28_eeprom{{10, 9, 8, 7, 6, 5, 4, 3, 25, 24, 21, 23, 2, 26, 1}, 28, 20, 22, 27};

struct kind_range {
    int dev_class, first_code, last_code;
    const char* parts;
    chip_family family;
    const pinout* pins;
};

constexpr kind_range kind_ranges[] = {
    {0, 1, 2, "2716, 2716B", chip_family::eprom, &dip24_2716},
    {0, 3, 5, "2732, 2732A, 2732B", chip_family::eprom, &dip24_2732},
    {0, 6, 7, "2764, 2764A", chip_family::eprom, &dip28_eprom},
    {0, 8, 9, "27128, 27128A", chip_family::eprom, &dip28_eprom},
    {0, 10, 11, "27256", chip_family::eprom, &dip28_eprom},
    {0, 12, 13, "27512", chip_family::eprom, &dip28_eprom},
    {1, 1, 1, "27C513", chip_family::paged_eprom, &dip28_paged},
    {2, 1, 1, "87C64", chip_family::latched_eprom, &dip28_eprom},
    {2, 2, 2, "87C256, 87C257", chip_family::latched_eprom, &dip28_eprom},
    {3, 1, 2, "2816, 2816A", chip_family::eeprom, &dip24_2816},
    {3, 3, 3, "2817", chip_family::eeprom, &dip28_eeprom},
    {3, 4, 4, "2864", chip_family::eeprom, &dip28_eeprom},
    {3, 5, 5, "28256", chip_family::eeprom, &dip28_eeprom},
    {3, 6, 6, "38C32", chip_family::eeprom, &dip28_eeprom},
    {4, 1, 2, "NM27C16", chip_family::eprom, &dip24_2716},
    {4, 3, 4, "NM27C32", chip_family::eprom, &dip24_2732},
    {4, 5, 5, "NM27C64", chip_family::eprom, &dip28_eprom},
    {4, 6, 7, "NM27C128", chip_family::eprom, &dip28_eprom},
    {4, 8, 9, "NM27C256", chip_family::eprom, &dip28_eprom},
    {4, 10, 11, "NM27C512", chip_family::eprom, &dip28_eprom},
};

std::vector<chip_kind> expand_kinds() {
    std::vector<chip_kind> kinds;
    for (const kind_range& r : kind_ranges)
        for (int code = r.first_code; code <= r.last_code; ++code)
            kinds.push_back({r.dev_class, code, r.parts, r.family, r.pins, program_model_of(r.dev_class, code),
                             r.pins->vcc == s24(24) ? 24 : 28});
    return kinds;
}

}  // namespace

const std::vector<chip_kind>& chip_kinds() {
    static const std::vector<chip_kind> kinds = expand_kinds();
    return kinds;
}

const chip_kind* find_chip_kind(int dev_class, int code) {
    for (const chip_kind& k : chip_kinds())
        if (k.dev_class == dev_class && k.code == code) return &k;
    return nullptr;
}

}  // namespace sim

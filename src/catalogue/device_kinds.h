// The kinds of device the catalogue holds. A kind is one combination of class,
// code, algorithm and size; every catalogue row names its kind, so the numbers
// are written once here and the rows stay one line of label and kind each.
#pragma once

#include <cstdint>

#include "catalogue/catalogue.h"

enum device_kind : std::uint8_t {
    k01, k02, k03, k04, k05, k06, k07, k08, k09, k10,
    k11, k12, k13, k14, k15, k16, k17, k18, k19, k20,
    k21, k22, k23, k24, k25, k26, k27, k28, k29, k30,
    k31, k32, k33, k34, k35, k36, k37, k38,
    device_kind_count
};

struct device_kind_rec {
    std::int16_t dev_class;
    std::int16_t code;
    std::int16_t algorithm;
    std::uint32_t size;
};

// Indexed by device_kind.
inline constexpr device_kind_rec device_kinds[device_kind_count] = {
    // class 0: UV EPROMs, addressed through the counter
    {0, 1, algorithm_intelligent, 0x800},    // k01 2716 (25 V)
    {0, 2, algorithm_intelligent, 0x800},    // k02 2716B (12.5 V)
    {0, 3, algorithm_intelligent, 0x1000},   // k03 2732 (25 V)
    {0, 4, algorithm_intelligent, 0x1000},   // k04 2732A (21 V)
    {0, 5, algorithm_intelligent, 0x1000},   // k05 2732B (12.5 V)
    {0, 5, algorithm_quick_pulse, 0x1000},   // k06 27C32 (13 V)
    {0, 6, algorithm_intelligent, 0x2000},   // k07 2764 (21 V)
    {0, 7, algorithm_intelligent, 0x2000},   // k08 2764A, 27C64 (12.5 V)
    {0, 7, algorithm_quick_pulse, 0x2000},   // k09 27C64 (13 V)
    {0, 8, algorithm_intelligent, 0x4000},   // k10 27128 (21 V)
    {0, 9, algorithm_intelligent, 0x4000},   // k11 27128A, 27C128 (12.5 V)
    {0, 9, algorithm_quick_pulse, 0x4000},   // k12 27C128 (13 V)
    {0, 10, algorithm_quick_pulse, 0x8000},  // k13 27256 (12.75 V)
    {0, 11, algorithm_intelligent, 0x8000},  // k14 27256 (21 V)
    {0, 12, algorithm_quick_pulse, 0x10000}, // k15 27512 (12.75 V)
    {0, 13, algorithm_intelligent, 0x10000}, // k16 27512 (21 V)
    // class 1: the paged 27C513
    {1, 1, algorithm_quick_pulse, 0x10000},  // k17 27C513
    // class 2: 87C64, 87C256, 87C257
    {2, 1, algorithm_intelligent, 0x2000},   // k18 87C64
    {2, 2, algorithm_intelligent, 0x8000},   // k19 87C256, 87C257
    {2, 2, algorithm_quick_pulse, 0x8000},   // k20 87C257
    // class 3: EEPROMs
    {3, 1, algorithm_dont_care, 0x800},      // k21 2816 (21 V)
    {3, 2, algorithm_dont_care, 0x800},      // k22 2816A, 28C16
    {3, 3, algorithm_dont_care, 0x800},      // k23 2817, 28C17
    {3, 3, algorithm_dont_care, 0x2000},     // k24 52B33
    {3, 4, algorithm_dont_care, 0x2000},     // k25 2864, 28C64
    {3, 5, algorithm_dont_care, 0x8000},     // k26 28256, 28C256
    {3, 6, algorithm_dont_care, 0x1000},     // k27 38C32
    // class 4: the NS CMOS EPROMs
    {4, 1, algorithm_dont_care, 0x800},      // k28 NM27C16 (25 V)
    {4, 2, algorithm_dont_care, 0x800},      // k29 NM27C16B (12.75 V)
    {4, 3, algorithm_dont_care, 0x1000},     // k30 NM2732, NM27C32 (25 V)
    {4, 4, algorithm_dont_care, 0x1000},     // k31 NM27C32B (12.75 V)
    {4, 5, algorithm_dont_care, 0x2000},     // k32 NM27C64
    {4, 6, algorithm_dont_care, 0x4000},     // k33 NM27C128, NM27C128B
    {4, 7, algorithm_dont_care, 0x4000},     // k34 NM27CP128, NM27C128C
    {4, 8, algorithm_dont_care, 0x8000},     // k35 NM27C256, NM27CP256
    {4, 9, algorithm_dont_care, 0x8000},     // k36 NM27C256B, NM27C256C
    {4, 10, algorithm_dont_care, 0x10000},   // k37 NM27C512
    {4, 11, algorithm_dont_care, 0x10000},   // k38 NM27C512A
};

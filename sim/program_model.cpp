// The operating modes of every part the catalogue names, from the parts' data
// sheets, in socket terms (24-pin parts: chip pin n on socket pin n + 2).
#include "sim/program_model.h"

namespace sim {

namespace {

constexpr int ce = 20, oe = 22, pgm = 27, pin1 = 1, pin23 = 23;
constexpr pin_state lo(int pin) { return {pin, level::low}; }
constexpr pin_state hi(int pin) { return {pin, level::high}; }

constexpr std::uint64_t us = 1000, ms = 1000000;
// Programming levels: the 25 V and 21 V NMOS parts and the 12.5-13 V parts.
constexpr double v25_min = 24.0, v25_max = 26.0, v21_min = 20.0, v21_max = 22.0, v12_min = 12.0, v12_max = 14.0;
// The NMOS parts that program at 25 V or 21 V take one 50 ms pulse a byte (the
// 2716's programming procedure; the NTE2764's "one-pulse programming", 420 s for
// its 8192 bytes); nothing in their sheets makes a shorter one do. The 12.5 V
// generation takes 100 us pulses (Quick pulse); the NS CMOS parts their 0.5 ms ones.
constexpr std::uint64_t nmos_pulse = 50 * ms, fast_pulse = 100 * us, ns_pulse = 500 * us;
// The longest self-timed write cycle the data sheets give (Atmel AT28C256:
// "Page Write Cycle Time: 3 ms or 10 ms Maximum"); the shortest byte-load limit
// of a page (AT28C256: "Each successive byte must be written within 150 us").
constexpr std::uint64_t eeprom_cycle = 10 * ms, page_load_window = 150 * us;

// Absolute maximum ratings {VPP pin, OE, VCC, other pins}, by generation.
// 25 V NMOS (SGS-Thomson M2716: VPP -0.3 to 26.5 V, VCC and inputs -0.3 to 6 V).
constexpr pin_ratings r25{26.5, 6.0, 6.0, 6.0};
// 21 V NMOS (M2732A: VCC and inputs -0.6 to 6 V, VPP -0.6 to 22 V; NTE2764:
// VCC -0.6 to +6 V, VPP -0.6 to +22 V, inputs and outputs -0.6 to +6 V).
constexpr pin_ratings r21{22.0, 6.0, 6.0, 6.0};
// 12.5 V generation (SGS-Thomson M27512: VPP -0.6 to 14 V, VCC and inputs -0.6 to 6.5 V).
constexpr pin_ratings r12{14.0, 6.5, 6.5, 6.5};
// 5 V CMOS EEPROMs (Atmel AT28C256 and AT28C16: inputs -0.6 to 6.25 V, OE and A9
// -0.6 to 13.5 V).
constexpr pin_ratings r_eeprom{6.25, 13.5, 6.25, 6.25};

// 2716 and NM27C16: VPP on chip pin 21; the program pulse is CE high with OE high.
constexpr pin_states ce_high_pulse{hi(ce), hi(oe)};
constexpr pin_states ce_oe_low{lo(ce), lo(oe)};
// 2732, 27512, 27C513 and their NS kin: OE is the VPP pin; the pulse is CE low.
constexpr pin_states ce_low_only{lo(ce)};
// 2764, 27128, 87C64, NM27C64/128: PGM on pin 27 pulses low with CE low, OE high.
constexpr pin_states pgm_pulse{lo(ce), hi(oe), lo(pgm)};
constexpr pin_states pgm_verify{lo(ce), lo(oe), hi(pgm)};
// 27256, 87C256, NM27C256 (and the 2716B): CE is the program pulse with OE high;
// CE high with OE high is program inhibit. They verify with CE high and OE low
// while VPP stays up.
constexpr pin_states ce_low_pulse{lo(ce), hi(oe)};
constexpr pin_states ce_high_verify{hi(ce), lo(oe)};
// 28-pin EEPROMs: a write is CE low, OE high and WE (pin 27) low.
constexpr pin_states we_strobe{lo(ce), hi(oe), lo(pgm)};
constexpr pin_states none{};

using ws = write_style;

struct model_row {
    int dev_class, first_code, last_code;
    program_model model;
};

const model_row rows[] = {
    {0, 1, 1, {"2716", ws::eprom_cells, pin23, v25_min, v25_max, ce_high_pulse, ce_oe_low, nmos_pulse, 0, 0, r25}},
    // No data sheet of a "2716B" was found; the row is taken for a 12.5 V 2716
    // that programs like the 27256 family (see docs/chips.md, open).
    {0, 2, 2, {"2716B", ws::eprom_cells, pin23, v12_min, v12_max, ce_low_pulse, ce_high_verify, fast_pulse, 0, 0, r12}},
    {0, 3, 3, {"2732", ws::eprom_cells, oe, v25_min, v25_max, ce_low_only, none, nmos_pulse, 0, 0, r25}},
    {0, 4, 4, {"2732A", ws::eprom_cells, oe, v21_min, v21_max, ce_low_only, none, nmos_pulse, 0, 0, r21}},
    {0, 5, 5, {"2732B", ws::eprom_cells, oe, v12_min, v12_max, ce_low_only, none, fast_pulse, 0, 0, r12}},
    {0, 6, 6, {"2764", ws::eprom_cells, pin1, v21_min, v21_max, pgm_pulse, pgm_verify, nmos_pulse, 0, 0, r21}},
    {0, 7, 7, {"2764A", ws::eprom_cells, pin1, v12_min, v12_max, pgm_pulse, pgm_verify, fast_pulse, 0, 0, r12}},
    {0, 8, 8, {"27128", ws::eprom_cells, pin1, v21_min, v21_max, pgm_pulse, pgm_verify, nmos_pulse, 0, 0, r21}},
    {0, 9, 9, {"27128A", ws::eprom_cells, pin1, v12_min, v12_max, pgm_pulse, pgm_verify, fast_pulse, 0, 0, r12}},
    {0, 10, 10, {"27256", ws::eprom_cells, pin1, v12_min, v12_max, ce_low_pulse, ce_high_verify, fast_pulse, 0, 0, r12}},
    // The 21 V 27256 has the modes of its family: CE high is program inhibit.
    {0, 11, 11,
     {"27256 (21 V)", ws::eprom_cells, pin1, v21_min, v21_max, ce_low_pulse, ce_high_verify, nmos_pulse, 0, 0, r21}},
    {0, 12, 12, {"27512", ws::eprom_cells, oe, v12_min, v12_max, ce_low_only, none, fast_pulse, 0, 0, r12}},
    {0, 13, 13, {"27512 (21 V)", ws::eprom_cells, oe, v21_min, v21_max, ce_low_only, none, nmos_pulse, 0, 0, r21}},
    // The 27C513 programs only with its pin 1 high (the card's counter line A15).
    // No data sheet was found: this row is open (docs/chips.md).
    {1, 1, 1, {"27C513", ws::eprom_cells, oe, v12_min, v12_max, {lo(ce), hi(pin1)}, none, fast_pulse, 0, 0, r12}},
    {2, 1, 1, {"87C64", ws::eprom_cells, pin1, v12_min, v12_max, pgm_pulse, pgm_verify, fast_pulse, 0, 0, r12}},
    {2, 2, 2, {"87C256", ws::eprom_cells, pin1, v12_min, v12_max, ce_low_pulse, ce_high_verify, fast_pulse, 0, 0, r12}},
    // The 2816: a byte write is CE low, OE high and 21 V on chip pin 21 for 9-15 ms.
    {3, 1, 1, {"2816 (21 V)", ws::eeprom_pulse, pin23, v21_min, v21_max, ce_low_pulse, none, 9 * ms, 0, 0, r21}},
    // The 2816A types: WE is chip pin 21. Self-timed: the write cycle starts when
    // CE (or WE) rises and the part answers with data polling until it ends.
    {3, 2, 2, {"2816A", ws::eeprom_byte, 0, 0, 0, {lo(ce), hi(oe), lo(pin23)}, none, 0, eeprom_cycle, 0, r_eeprom}},
    {3, 3, 3, {"2817", ws::eeprom_byte, 0, 0, 0, we_strobe, none, 0, eeprom_cycle, 0, r_eeprom}},
    {3, 4, 4, {"2864", ws::eeprom_byte, 0, 0, 0, we_strobe, none, 0, eeprom_cycle, 0, r_eeprom}},
    {3, 5, 5, {"28256", ws::eeprom_page, 0, 0, 0, we_strobe, none, 0, eeprom_cycle, page_load_window, r_eeprom}},
    {3, 6, 6, {"38C32", ws::eeprom_byte, 0, 0, 0, we_strobe, none, 0, eeprom_cycle, 0, r_eeprom}},
    {4, 1, 1, {"NM27C16", ws::eprom_cells, pin23, v25_min, v25_max, ce_high_pulse, ce_oe_low, ns_pulse, 0, 0, r25}},
    {4, 2, 2, {"NM27C16B", ws::eprom_cells, pin23, v12_min, v12_max, ce_high_pulse, ce_oe_low, ns_pulse, 0, 0, r12}},
    {4, 3, 3, {"NM27C32", ws::eprom_cells, oe, v25_min, v25_max, ce_low_only, none, ns_pulse, 0, 0, r25}},
    {4, 4, 4, {"NM27C32B", ws::eprom_cells, oe, v12_min, v12_max, ce_low_only, none, ns_pulse, 0, 0, r12}},
    {4, 5, 7, {"NM27C64, NM27C128", ws::eprom_cells, pin1, v12_min, v12_max, pgm_pulse, pgm_verify, ns_pulse, 0, 0, r12}},
    {4, 8, 9, {"NM27C256", ws::eprom_cells, pin1, v12_min, v12_max, ce_low_pulse, ce_high_verify, ns_pulse, 0, 0, r12}},
    {4, 10, 11, {"NM27C512", ws::eprom_cells, oe, v12_min, v12_max, ce_low_only, none, ns_pulse, 0, 0, r12}},
};

const program_model seeq_52b13{"52B13/H", ws::eeprom_pulse, pin23, v21_min, v21_max, ce_low_pulse, none, 5 * ms, 0, 0, r21};

}  // namespace

const program_model* program_model_of(int dev_class, int code) {
    for (const model_row& r : rows)
        if (r.dev_class == dev_class && code >= r.first_code && code <= r.last_code) return &r.model;
    return nullptr;
}

const program_model& seeq_52b13_model() { return seeq_52b13; }

bool states_hold(const pin_states& states, const socket_lines& lines) {
    for (const pin_state& s : states) {
        if (s.pin == 0) break;
        if (lines.high(s.pin) != (s.want == level::high)) return false;
    }
    return true;
}

}  // namespace sim

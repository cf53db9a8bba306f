// What the card and the operations need to know of a device class and code, in
// one table looked up by the 1-based code the catalogue rows carry: the socket
// configuration, the lines an operation must hold, and the program loop.
#pragma once

#include <cstdint>

// The byte loops of the program pass, one per way a family takes its pulses.
enum class program_loop : std::uint8_t {
    none,
    eprom_ce_low,      // 2716B, 27256: VPP held, CE low pulse, pre-read
    eprom_pgm,         // 2764, 27128: VPP held, PGM pulse, pre-read
    eprom_vpp_pulsed,  // 2732, 27256 (21 V), 27512: VPP raised around every pulse
    eprom_ce_high,     // 2716 (25 V): CE high pulse
    paged_27c513,      // the 27C513 through its page register
    latched_pgm,       // 87C64
    latched_ce,        // 87C256, 87C257
    eeprom_2816,       // 2816 (21 V)
    eeprom_seeq,       // the SEEQ 52B13/H row: erase then write with 21 V pulses
    eeprom_we_pin23,   // 2816A types: WE on counter line A11
    eeprom_page,       // 28256 types: 64-byte pages
    eeprom_byte,       // 2817, 2864, 38C32: one strobe and its write cycle
    ns_pgm,            // NM27C64, NM27C128: 0.5 ms PGM pulses
    ns_ce,             // the other NS parts: 0.5 ms CE pulses
};

struct device_props {
    std::int8_t socket_config = -1;   // -1: none
    bool paged = false;               // 27C513: four 16 KB pages behind a page register
    bool banked = false;              // 28256 types: socket pin 1 is their A14 (the bank line)
    bool pin1_held_high = false;      // EEPROMs whose pin 1 is no address line: held high in reads
    bool a11_write_enable = false;    // 2816 types: counter line A11 is their WE, lifted in reads
    bool ce_high_pulse = false;       // NM27C16: the pulse is CE high
    bool program_dialog_verifies = false;  // Program follows the pass with a verify pass
    program_loop loop = program_loop::none;
};

// The properties of a class and 1-based code; a pair the catalogue does not have
// gets the empty row (no configuration, no loop).
const device_props& device_props_of(int dev_class, int code);
// The properties of the card's device (card_device_changed looked them up).
const device_props& current_props();

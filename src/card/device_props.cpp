#include "card/device_props.h"

#include "card/card.h"

namespace {

using pl = program_loop;

struct props_row {
    int dev_class, first_code, last_code;
    device_props props;
};

constexpr device_props eprom(int config, pl loop) {
    device_props p;
    p.socket_config = static_cast<std::int8_t>(config);
    p.loop = loop;
    return p;
}

constexpr device_props with(device_props p, bool device_props::*flag) {
    p.*flag = true;
    return p;
}

constexpr device_props eeprom(int config, pl loop, bool verifies) {
    device_props p = eprom(config, loop);
    p.pin1_held_high = true;
    p.program_dialog_verifies = verifies;
    return p;
}

constexpr device_props ns(int config, pl loop) {
    device_props p = eprom(config, loop);
    p.program_dialog_verifies = true;  // the NS loops do not read back
    return p;
}

const props_row rows[] = {
    {0, 1, 1, eprom(0, pl::eprom_ce_high)},
    {0, 2, 2, eprom(0, pl::eprom_ce_low)},
    {0, 3, 5, eprom(1, pl::eprom_vpp_pulsed)},
    {0, 6, 7, eprom(2, pl::eprom_pgm)},
    {0, 8, 9, eprom(3, pl::eprom_pgm)},
    {0, 10, 10, eprom(4, pl::eprom_ce_low)},
    {0, 11, 11, eprom(4, pl::eprom_vpp_pulsed)},
    {0, 12, 13, eprom(5, pl::eprom_vpp_pulsed)},
    // The 27C513 is one row whatever its code.
    {1, 0, 32767, with(eprom(6, pl::paged_27c513), &device_props::paged)},
    {2, 1, 1, eprom(2, pl::latched_pgm)},
    {2, 2, 2, eprom(4, pl::latched_ce)},
    {3, 1, 1, with(eeprom(7, pl::eeprom_2816, false), &device_props::a11_write_enable)},
    {3, 2, 2, with(eeprom(7, pl::eeprom_we_pin23, false), &device_props::a11_write_enable)},
    {3, 3, 4, eeprom(6, pl::eeprom_byte, true)},
    {3, 5, 5, [] {
         device_props p = eeprom(6, pl::eeprom_page, true);
         p.pin1_held_high = false;  // pin 1 is the part's A14
         p.banked = true;
         return p;
     }()},
    {3, 6, 6, eeprom(3, pl::eeprom_byte, false)},
    {4, 1, 2, with(ns(0, pl::ns_ce), &device_props::ce_high_pulse)},
    {4, 3, 4, ns(1, pl::ns_ce)},
    {4, 5, 5, ns(2, pl::ns_pgm)},
    {4, 6, 7, ns(3, pl::ns_pgm)},
    {4, 8, 9, ns(4, pl::ns_ce)},
    {4, 10, 11, ns(5, pl::ns_ce)},
};

const device_props no_device{};

}  // namespace

const device_props& device_props_of(int dev_class, int code) {
    for (const props_row& r : rows)
        if (r.dev_class == dev_class && code >= r.first_code && code <= r.last_code) return r.props;
    return no_device;
}

const device_props& current_props() { return card_state.props ? *card_state.props : no_device; }

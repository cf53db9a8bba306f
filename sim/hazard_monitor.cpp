#include "sim/hazard_monitor.h"

#include <algorithm>
#include <cstdio>

namespace sim {

namespace {

std::string text(const char* format, double value, int pin) {
    char s[96];
    std::snprintf(s, sizeof s, format, value, pin);
    return s;
}

// Whether a socket pin reaches a pin of the part: 24-pin parts sit in socket
// positions 3-26.
bool reaches_part(const chip& c, int pin) { return c.kind().package_pins == 28 || (pin >= 3 && pin <= 26); }

}  // namespace

void hazard_monitor::report(const std::string& what) {
    if (std::find(seen_.begin(), seen_.end(), what) == seen_.end()) seen_.push_back(what);
}

void hazard_monitor::check(const card_registers& r, const socket_lines& lines, chip* c, bool chip_drives,
                           const std::function<std::uint64_t()>& clock) {
    if (vpp_raised(r) && !socket_powered(r)) {
        report("VPP raised while VCC is off");
        if (c) c->damage();
    }
    check_contention(chip_drives && lines.card_drives_data, clock);
    if (!c) return;
    check_vpp_pins(r, lines, *c);
    if (!pulse_reported_ && c->longest_pulse_ns() > longest_pulse_ns) {
        pulse_reported_ = true;
        char s[64];
        std::snprintf(s, sizeof s, "a program pulse of %.1f ms", static_cast<double>(c->longest_pulse_ns()) / 1e6);
        report(s);
    }
}

void hazard_monitor::check_vpp_pins(const card_registers& r, const socket_lines& lines, chip& c) {
    const program_model* m = c.model();
    if (m && m->vpp_pin && lines.volts[m->vpp_pin] > m->vpp_max)
        report(text("VPP of %.1f V on pin %d, above the part's rating", lines.volts[m->vpp_pin], m->vpp_pin));
    if (!vpp_raised(r)) return;
    // Pins 1 and 23 carry the raised rail where the latch routes them there.
    constexpr struct {
        int pin;
        std::uint8_t bit;
    } routed[] = {{1, l_pin1_vpp}, {23, l_pin23_vpp}};
    for (const auto& p : routed) {
        if (!(r.latch & p.bit) || !reaches_part(c, p.pin) || (m && m->vpp_pin == p.pin)) continue;
        report(text("VPP of %.1f V on pin %d, which is not the part's VPP pin", lines.volts[p.pin], p.pin));
        c.damage();
    }
}

void hazard_monitor::check_contention(bool both_drive, const std::function<std::uint64_t()>& clock) {
    if (!both_drive && !contention_) return;
    const std::uint64_t now_ns = clock ? clock() : 0;
    if (both_drive && !contention_) {
        contention_ = true;
        contention_start_ = now_ns;
    }
    if (contention_ && !contention_reported_ && now_ns - contention_start_ > contention_ns) {
        contention_reported_ = true;
        report("the card and the chip drove the data lines at once");
    }
    if (!both_drive) contention_ = false;
}

}  // namespace sim

// The program pass: the row's pulse length and VCC level, the socket powered,
// the counter brought to prom_start, then the byte loop of the device's family
// inside one frame (the range, the key check, the error, the result).
#include "card/card.h"
#include "card/delays.h"
#include "card/pulse_watch.h"
#include "catalogue/catalogue.h"
#include "operations/operations.h"
#include "operations/program_frame.h"

program_loop program_loop_of(const device_settings& device) {
    const program_loop loop = device_props_of(device.dev_class, device.dev_code + 1).loop;
    if (loop == program_loop::eeprom_we_pin23 && device.part == platform::socket_part::seeq_52b13)
        return program_loop::eeprom_seeq;
    return loop;
}

program_loop current_program_loop() { return program_loop_of(card_state.device); }

namespace {

// The bytes of the range, buf_start to buf_end; ends at an error, ESC or the loop's word.
void run_bytes(program_pass& pass, const byte_loop& loop) {
    op_run& run = pass.run;
    const std::uint64_t end = run.ctx.range.buf_end;
    for (std::uint64_t a = run.ctx.range.buf_start; a <= end && !pass.leave_now;) {
        const auto address = static_cast<std::uint32_t>(a);
        op_progress(run, address);
        pass.read_back_seen = false;
        const std::uint32_t device_address = run.ctx.device_address_of(address);
        if (loop.keys == key_check_at::before_byte && op_poll_keys(run, address)) return;
        const bool written = loop.program(pass, device_address, run.ctx.get(address));
        // An EEPROM write pulse that ran grossly long fails its byte.
        if (!written || run.pulses.take_gross()) {
            // The page loop names the first byte of the page it could not write.
            if (!run.failed) program_error_at(pass, device_address);
            return;
        }
        if (pass.stop_seen) return;  // the loop saw ESC itself
        if (!loop.steps_itself && loop.keys == key_check_at::after_byte && op_poll_keys(run, address)) return;
        if (!loop.steps_itself) counter_step();
        if (loop.steps_itself && op_poll_keys(run, address)) return;
        op_progress(run, static_cast<std::uint32_t>(++a));
        if (loop.after_step && !loop.after_step(pass, device_address + 1)) return;
    }
}

}  // namespace

void program_error_at(program_pass& pass, std::uint32_t device_address) {
    const std::uint32_t a = pass.ctx().buffer_address_of(device_address);
    op_fail_at(pass.run, op_outcome::program_error, a, device_address, pass.ctx().get(a), pass.last_read_back,
               pass.read_back_seen);
}

const byte_loop& loop_of(program_loop loop) {
    using pl = program_loop;
    switch (loop) {
        case pl::eprom_ce_low: return loop_eprom_ce_low;
        case pl::eprom_pgm: return loop_eprom_pgm;
        case pl::eprom_vpp_pulsed: return loop_eprom_vpp_pulsed;
        case pl::eprom_ce_high: return loop_eprom_ce_high;
        case pl::paged_27c513: return loop_paged_27c513;
        case pl::latched_pgm: return loop_latched_pgm;
        case pl::latched_ce: return loop_latched_ce;
        case pl::eeprom_2816: return loop_eeprom_2816;
        case pl::eeprom_seeq: return loop_eeprom_seeq;
        case pl::eeprom_we_pin23: return loop_eeprom_we_pin23;
        case pl::eeprom_page: return loop_eeprom_page;
        case pl::eeprom_byte: return loop_eeprom_byte;
        case pl::ns_pgm: return loop_ns_pgm;
        case pl::ns_ce: return loop_ns_ce;
        case pl::none: break;
    }
    static const byte_loop nothing{.before = nullptr, .program = nullptr, .leave = nullptr,
                                   .keys = key_check_at::loop_itself, .steps_itself = false};
    return nothing;
}

namespace {

// The data sheets give the fast algorithms' pulses with a 5 % tolerance: "CE
// Program Pulse Width 95 105 us" (ST M27C256B; Atmel AT27C256R: "Program pulse
// width tolerance is 100us +/- 5%"), and 1 ms +/- 5 % for the Intelligent one. The
// card's table waits are fractions of a tick, 109.9 us and 1.099 ms, past both
// windows and with no combination inside 95-105 us, so these two pulses are
// waits of their own length. The Normal pulse keeps the table's 10 ms: no sheet in
// hand gives a 12.5 V part a 10 ms pulse and its tolerance.
constexpr std::uint64_t quick_pulse_ns = 100000, intelligent_pulse_ns = 1000000;
// The parts that take one pulse a byte (one_pulse_eprom) want 50 ms, 45-55 ms
// ("The SINGLE program pulse is nominally 50 mSec +/- 5 mSec", Hitachi HN462532;
// the 2716's and NMC27C16's 50 ms). Five table waits of 10 ms come to 54.9 ms and
// run past 55 ms with the waits' own lateness, so it is one wait of 50 ms.
constexpr std::uint64_t one_pulse_ns = 50000000;
constexpr std::int16_t nmc27c16b_code = 2;  // class 4

void quick_pulse() { delay_ns(quick_pulse_ns); }
void intelligent_pulse() { delay_ns(intelligent_pulse_ns); }
void one_pulse() { delay_ns(one_pulse_ns); }

pass_pulse pulse_of_row(const device_settings& device) {
    pass_pulse p;
    switch (device.algorithm) {
        case algorithm_normal: p.wait = delay_10ms, p.wait_ns = delay_nominal_ns(0); break;
        case algorithm_intelligent: p.wait = intelligent_pulse, p.wait_ns = intelligent_pulse_ns; break;
        default: p.wait = quick_pulse, p.wait_ns = quick_pulse_ns; break;
    }
    p.program = p.wait;
    p.program_ns = p.wait_ns;
    // The NS loops give every byte one pulse of 0.5 ms; the NMC27C16B its sheet's
    // "CE/PGM high pulse" of 100 us (95-105 us), the 25 V parts their 50 ms.
    if (device.dev_class == 4) {
        const bool b = device.dev_code + 1 == nmc27c16b_code;
        p.program = b ? quick_pulse : delay_500us;
        p.program_ns = b ? quick_pulse_ns : delay_nominal_ns(4);
    }
    if (device.one_pulse) p.program = one_pulse, p.program_ns = one_pulse_ns;
    return p;
}

}  // namespace

void pulse_wait(program_pass& pass) { pulse_waits(pass, 1); }

void program_pulse(program_pass& pass) {
    const timed_pulse timed(pass.run.pulses, pass.pulse.program_ns);
    pass.pulse.program();
}

// n waits in a row are one pulse, timed as one.
void pulse_waits(program_pass& pass, int n) {
    const timed_pulse timed(pass.run.pulses, pass.pulse.wait_ns * static_cast<std::uint64_t>(n > 0 ? n : 0));
    for (int i = 0; i < n; ++i) pass.pulse.wait();
}

int algorithm_first_count(const program_pass& pass) { return pass.ctx().device.algorithm == algorithm_normal ? 50 : 1; }

bool program_key_now(program_pass& pass) {
    if (op_poll_key_now(pass.run, keys_pushed_back)) pass.stop_seen = true;
    return pass.stop_seen;
}

bool pulse_until_match(program_pass& pass, const pulse_recipe& r, std::uint8_t byte, int first_count,
                       int pulse_limit) {
    int pulse_count = first_count;
    for (;;) {
        r.program_step(pass, byte);
        pass.last_read_back = r.read_back();
        pass.read_back_seen = true;
        if (pass.last_read_back == byte) break;
        const bool retry = pulse_count < pulse_limit;
        r.mismatch(retry);
        if (!retry) return false;
        ++pulse_count;
    }
    r.matched();
    if (pass.ctx().device.algorithm == algorithm_intelligent) r.overprogram(pass, byte, 3 * pulse_count);
    return true;
}

op_result program_device(op_context& ctx) {
    op_run run(ctx, op_stage::program);
    if (run.refused()) return run.so_far();
    program_pass pass(run, pulse_of_row(ctx.device));
    if (ctx.device.keep_vcc_normal == 1)
        vcc_normal();
    else
        vcc_high();
    counter_clear();
    socket_power_on();
    wait_units(200);
    advance_to_prom_start(ctx);
    op_progress(run, ctx.range.buf_start);
    const byte_loop& loop = loop_of(ctx.loop);
    if (loop.program) {
        if (loop.before) loop.before(pass);
        run_bytes(pass, loop);
        if (loop.leave) loop.leave(pass);
    }
    // Several loops leave the card driving the data bus; an unpowered chip must
    // not be fed through its data pins, so the bus is released before the supply
    // goes off. Not after: the 8255's mode write clears port A for a moment, and
    // with the supply off that would switch it on again.
    data_bus_input();
    socket_power_off();
    return run.finish();
}

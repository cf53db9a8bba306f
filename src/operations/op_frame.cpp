// The card steps every read-side engine shares: the start and end of a run, the
// walk of the counter to the first device address, the 28256 bank line, the
// 27C513 pages, the two byte loops and the key check.
#include "card/card.h"
#include "card/delays.h"
#include "operations/operations.h"
#include "platform/job_stops.h"

namespace {

constexpr std::uint32_t page_size = 0x4000;

}  // namespace

op_result check_range_fits(const op_context& ctx, op_stage stage) {
    op_result r;
    r.stage = stage;
    const std::uint32_t size = ctx.device.size;
    const std::uint64_t length = ctx.range_length();
    // An empty range touches nothing; a size never told cannot be checked.
    if (size == 0 || length == 0) return r;
    const std::uint64_t last = std::uint64_t{ctx.range.prom_start} + length - 1;
    if (last < size) return r;
    r.outcome = op_outcome::out_of_range;
    r.failed = true;
    r.chip_size = size;
    r.device_address = ctx.range.prom_start;
    r.buffer_address = ctx.range.buf_start;
    return r;
}

op_run::op_run(op_context& context, op_stage stage) : ctx(context) {
    result = check_range_fits(ctx, stage);
    if (result.outcome == op_outcome::out_of_range) {
        refused_ = true;
        ctx.report.finished(result);
        return;
    }
    ctx.report.started(stage);
}

op_result op_run::finish() {
    result.long_pulses = pulses.stats.long_pulses;
    result.longest_pulse_ns = pulses.stats.longest_ns;
    if (!failed) {
        if (result.differences != 0)
            result.outcome = op_outcome::mismatch;
        else if (result.stopped)
            result.outcome = op_outcome::stopped;
    }
    ctx.report.finished(result);
    return result;
}

void op_fail_at(op_run& run, op_outcome outcome, std::uint32_t a, std::uint32_t device_address,
                std::uint8_t expected, std::uint8_t found, bool found_known) {
    op_result& r = run.result;
    r.outcome = outcome;
    r.failed = true;
    r.buffer_address = a;
    r.device_address = device_address;
    r.expected = expected;
    r.found = found;
    r.found_known = found_known;
    run.failed = true;
    run.ctx.report.failure(r);
}

void op_difference(op_run& run, std::uint32_t a, std::uint32_t device_address, std::uint8_t expected,
                   std::uint8_t found) {
    op_result& r = run.result;
    if (r.differences++ == 0) {
        // The first difference is where the chip first departs from the buffer.
        r.buffer_address = a;
        r.device_address = device_address;
        r.expected = expected;
        r.found = found;
        r.found_known = true;
    }
    run.ctx.report.difference(device_address, found, a, expected);
}

void op_progress(op_run& run, std::uint32_t a) {
    run.at = a;
    run.ctx.report.progress(run.result.stage, a);
}

void op_prepare() {
    counter_clear();
    vcc_normal();
    socket_power_on();
    data_bus_input();
    wait_units(200);  // the socket supply settles
}

void bank_line(const op_context& ctx, std::uint32_t device_address) {
    // The 28256 types reach their A14 through socket pin 1.
    if (device_address == page_size - 1 && ctx.props.banked) pin1_vpp_on();
}

void advance_to_prom_start(const op_context& ctx) {
    // The counter can only be cleared and stepped: walk it up to the first address.
    for (std::uint32_t i = 0; i < ctx.range.prom_start; ++i) {
        counter_step();
        bank_line(ctx, i);
    }
}

void op_finish(const op_context& ctx) {
    if (ctx.props.banked) pin1_vpp_off();
    oe_off();
    ce_off();
    socket_power_off();
}

void op_pre_steps(const op_context& ctx) {
    // Pin 1 is no address line of these parts: hold it high through the VPP rail.
    if (ctx.props.pin1_held_high) pin1_vpp_on();
    // The 2816 types take A11 as write enable: 2048 steps lift it for the whole run.
    if (ctx.props.a11_write_enable) counter_advance_2k();
}

void before_pre_steps(op_run& run) { op_pre_steps(run.ctx); }
void before_oe_on(op_run&) { oe_on(); }

void page_select(std::uint8_t page, bool page_before_ce) {
    ce_off();
    oe_off();
    data_bus_output();
    if (page_before_ce) {
        data_write(page);
        ce_on();
    } else {
        ce_on();
        data_write(page);
    }
    pgm_on();
    pgm_off();
    ce_off();
    data_bus_input();
    ce_on();
    oe_on();
}

void paged_loop(op_run& run, byte_step step, bool oe_off_each_byte) {
    const work_range_t& range = run.ctx.range;
    pin1_vpp_on();
    const std::uint64_t count = run.ctx.range_length();
    std::uint64_t n = 0;
    bool stopped = false;
    // A prom_start of 0x10000 or more lies beyond the fourth page: nothing is read.
    for (std::uint32_t page = range.prom_start / page_size; page < 4 && !stopped; ++page) {
        run.page = static_cast<std::uint8_t>(page);
        while (n < count) {
            const auto a = static_cast<std::uint32_t>(range.buf_start + n);
            const auto device_address = static_cast<std::uint32_t>(range.prom_start + n);
            op_progress(run, a);
            if (!step(run, a, device_address)) {
                stopped = true;
                break;
            }
            counter_step();
            if (oe_off_each_byte) oe_off();
            ++n;
            if ((device_address + 1) % page_size == 0) break;
        }
        oe_off();
    }
    pin1_vpp_off();
}

void linear_loop(op_run& run, byte_step step) {
    const work_range_t& range = run.ctx.range;
    const std::uint64_t count = run.ctx.range_length();
    for (std::uint64_t n = 0; n < count; ++n) {
        const auto a = static_cast<std::uint32_t>(range.buf_start + n);
        const auto device_address = static_cast<std::uint32_t>(range.prom_start + n);
        op_progress(run, a);
        if (!step(run, a, device_address)) return;
        bank_line(run.ctx, device_address);
        counter_step();
    }
}

void op_run_class(op_run& run, const class_branch (&branches)[5], bool oe_off_each_byte) {
    const int c = run.ctx.device.dev_class;
    if (c < 0 || c > 4) return;
    if (run.ctx.props.paged) {
        paged_loop(run, branches[c].step, oe_off_each_byte);
        return;
    }
    if (branches[c].before) branches[c].before(run);
    linear_loop(run, branches[c].step);
}

op_result run_read_side(op_context& ctx, op_stage stage, const class_branch (&branches)[5], bool oe_off_each_byte) {
    op_run run(ctx, stage);
    if (run.refused()) return run.so_far();
    op_prepare();
    advance_to_prom_start(ctx);
    op_run_class(run, branches, oe_off_each_byte);
    op_finish(ctx);
    return run.finish();
}

bool op_poll_key_now(op_run& run, key_variation variation) {
    card_byte_boundary();
    // A job-control stop (Ctrl-Z) waits while the socket is powered: it ends the
    // operation as ESC does, and the program stops once the card is idle.
    if (!platform::job_stop_pending() && !run.ctx.report.stop_requested(variation)) return false;
    op_result& r = run.result;
    if (!r.stopped) {
        r.stopped = true;
        // Where the stage stops, unless a failure has said where already.
        if (!run.failed) {
            r.buffer_address = run.at;
            r.device_address = run.ctx.device_address_of(run.at);
        }
    }
    return true;
}

bool op_poll_keys(op_run& run, std::uint32_t address, key_variation variation) {
    card_byte_boundary();
    if ((address & 0xFF) != 0) return false;
    return op_poll_key_now(run, variation);
}

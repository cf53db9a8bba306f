// The frame every byte loop of the program pass runs in: the range walk with its
// progress, the key check, the error, the pulse waits of the row's algorithm and
// the pulse-and-read-back driver of the EPROM loops.
#pragma once

#include <cstdint>

#include "card/device_props.h"
#include "catalogue/device_settings.h"
#include "operations/operations.h"

// Where a loop looks for a typed key.
enum class key_check_at : std::uint8_t {
    before_byte,  // at the start of each byte, before it is programmed
    after_byte,   // after the byte, before the counter step
    loop_itself,  // the loop checks where it likes (the page loop at page ends)
};

// The pass's pulse, taken from the row once at its start: the pulse of its
// algorithm (the unit of the overprogram pulse too) and the program pulse of the
// byte loops, each with its nominal length.
struct pass_pulse {
    void (*wait)() = nullptr;
    void (*program)() = nullptr;
    std::uint64_t wait_ns = 0;
    std::uint64_t program_ns = 0;
};

// The 28256 page the page loop is loading.
struct page_load {
    bool open = false;
    std::uint32_t first_device = 0, last_device = 0;
    std::uint64_t last_strobe_ns = 0;
    bool window_missed = false;
};

// One program pass: its stage, its pulses and what its byte loop has seen. The
// loops get it as their first parameter.
struct program_pass {
    program_pass(op_run& r, pass_pulse p) : run(r), pulse(p) {}

    op_run& run;
    pass_pulse pulse;
    bool leave_now = false;  // the pass ends before the next byte
    bool stop_seen = false;  // a stop seen by the frame's key check or the loop's own
    // The byte that failed, as far as the loop's read-back saw it.
    std::uint8_t last_read_back = 0;
    bool read_back_seen = false;
    page_load page;

    const op_context& ctx() const { return run.ctx; }
};

// One byte loop: the steps around the bytes and the work of one byte.
struct byte_loop {
    void (*before)(program_pass& pass);  // before the first byte; may end the pass at once (leave_now)
    // Programs one byte at device_address; false reports "Program error at" there
    // unless the loop has reported an address of its own (program_error_at).
    bool (*program)(program_pass& pass, std::uint32_t device_address, std::uint8_t byte);
    void (*leave)(program_pass& pass);  // the leaving sequence: after the last byte, ESC or an error
    key_check_at keys;
    bool steps_itself = false;  // the loop gives the counter step (the NS loops)
    // After the counter step, with the next device address; false leaves the loop.
    bool (*after_step)(program_pass& pass, std::uint32_t next_device_address) = nullptr;
};

const byte_loop& loop_of(program_loop loop);
// The program loop of a device: its family's, or the SEEQ 52B13/H's own.
program_loop program_loop_of(const device_settings& device);
// The loop of the device the card is set up for.
program_loop current_program_loop();

// "Program error at" a device address, from a loop's leaving sequence.
void program_error_at(program_pass& pass, std::uint32_t device_address);

// ---- for the loops ----

// One pulse of the row's algorithm (10 ms, 1 ms or 100 us) and n of them in a row.
void pulse_wait(program_pass& pass);
void pulse_waits(program_pass& pass, int n);
// The program pulse of an EPROM loop: one pulse wait; for the parts that take one
// 50 ms pulse a byte (one_pulse_eprom), 50 ms; in the NS loops 0.5 ms or 50 ms.
void program_pulse(program_pass& pass);
// The report asked now whether to stop: true ends the pass (the dialogs: ESC;
// other keys are pushed back).
bool program_key_now(program_pass& pass);

// The EPROM pulse recipe: the program step, the read-back, what a mismatch and a
// match do, and the overprogram pulse of n waits.
struct pulse_recipe {
    void (*program_step)(program_pass& pass, std::uint8_t byte);
    std::uint8_t (*read_back)();
    void (*mismatch)(bool retry);
    void (*matched)();
    void (*overprogram)(program_pass& pass, std::uint8_t byte, int waits);
};
// Pulses until the byte reads back or the loop's pulse limit is reached; the
// Intelligent algorithm's overprogram pulse after a match. False: the byte failed.
bool pulse_until_match(program_pass& pass, const pulse_recipe& r, std::uint8_t byte, int first_count,
                       int pulse_limit);
// The initial pulse_count of the row's algorithm (50 Normal, 1 otherwise).
int algorithm_first_count(const program_pass& pass);

// The loops, by the family they program.
extern const byte_loop loop_eprom_ce_low, loop_eprom_pgm, loop_eprom_vpp_pulsed, loop_eprom_ce_high, loop_paged_27c513,
    loop_latched_pgm, loop_latched_ce;
extern const byte_loop loop_eeprom_2816, loop_eeprom_seeq, loop_eeprom_we_pin23, loop_eeprom_page, loop_eeprom_byte,
    loop_ns_pgm, loop_ns_ce;

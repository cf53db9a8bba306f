// What one device operation works with, gathered once before it starts: the
// range, the row's settings, the buffer and the report. Every engine and byte
// step takes its facts from here, so that two operations with two contexts share
// nothing but the card.
#pragma once

#include <cstdint>

#include "buffer/buffer.h"
#include "buffer/work_range.h"
#include "card/device_props.h"
#include "catalogue/catalogue.h"
#include "catalogue/device_settings.h"
#include "operations/op_report.h"

struct op_context {
    op_report& report;
    buffer_state_t& buffer;
    work_range_t range{};
    device_props props{};
    // The row as selected: its class picks the byte loops, its algorithm sets the
    // pulses of the program pass, keep_vcc_normal whether Program raises VCC, its
    // size bounds the range (0: never told, so no range check).
    device_settings device{};
    program_loop loop = program_loop::none;

    std::uint8_t get(std::uint32_t a) const { return buf_get(buffer, a); }
    void put(std::uint32_t a, std::uint8_t byte) { buf_put(buffer, a, byte); }
    // Number of bytes in the range buf_start .. buf_end (0 when it is empty).
    std::uint64_t range_length() const {
        if (range.buf_end < range.buf_start) return 0;
        return std::uint64_t{range.buf_end} - range.buf_start + 1;
    }
    std::uint32_t device_address_of(std::uint32_t a) const { return a - range.buf_start + range.prom_start; }
    std::uint32_t buffer_address_of(std::uint32_t device_address) const {
        return device_address - range.prom_start + range.buf_start;
    }
};

// The context of the device the card is set up for, the working range and the
// image buffer, as the menus and the command line have set them.
op_context context_of_selection(op_report& report);

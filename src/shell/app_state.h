// The one global record of programmer: the card address, the menu state, the
// selected device, the working range, the buffer and the state of a running
// operation. Every subsystem reads and writes these fields by name.
#pragma once

#include <cstdint>

constexpr int maker_count_max = 36;

struct app_state_t {
    std::uint16_t io_base = 0x2A0;

    // menu state
    std::int16_t menu_choice = 0;
    std::int16_t current_menu = 0;
    std::int16_t menu_item[5] = {0, 0, 0, 0, 0};
    std::uint16_t last_key = 0;
    std::uint8_t menu_open = 0;
    std::uint8_t key_pushed_back = 0;

    // the selection
    std::int16_t maker_index = 0;
    std::int16_t type_index[maker_count_max] = {};
    std::int16_t dev_class = 0;
    std::int16_t dev_code = 0;
    std::int16_t vpp_index = 0;
    std::int16_t keep_vcc_normal = 0;

    // the working range
    std::uint32_t buf_start = 0;
    std::uint32_t buf_end = 0;
    std::uint32_t prom_start = 0;

    // the buffer
    std::uint8_t* buf_base = nullptr;
    std::uint32_t buf_request = 0x100000;
    std::uint32_t buf_capacity = 0x100000;
    std::uint16_t buf_checksum = 0;
    std::uint16_t checksum_stale = 0;

    // a running device operation
    std::uint8_t op_key_state = 0;  // 0 none, 1 a key was pushed back, 2 ESC
    std::int16_t op_ok = 0;
    std::int16_t op_error_shown = 0;
    std::uint32_t addr_counter = 0;  // read by the COUNTER hook on the ticker thread: use std::atomic_ref
    std::uint8_t page = 0;

    std::int16_t colour_display = 1;

    // the start-up drive and directory
    char saved_drive = 'C';
    char saved_dir[4097] = "\\";
};

extern app_state_t app_state;

// Puts every field back to its initial value (a fresh program run).
void app_state_reset();

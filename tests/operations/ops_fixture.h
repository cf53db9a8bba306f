// The bench every operations test stands on: the headless platform with a
// snapshot of the screen at every key the program waits for, the simulated card
// with a chip of the chosen kind in its socket, and a 1 MiB buffer.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "card/card.h"
#include "card/delays.h"
#include "catalogue/catalogue.h"
#include "operations/panel_refresh.h"
#include "platform/headless.h"
#include "shell/status_panel.h"
#include "shell/app_state.h"
#include "sim/sim_card.h"

struct screen_shot {
    std::vector<std::string> rows;
    std::vector<std::string> attrs;  // one byte per cell
    std::size_t bells;
    std::string text(int row, int col, int length) const { return rows[row].substr(col, length); }
    std::uint8_t attr(int row, int col) const { return static_cast<std::uint8_t>(attrs[row][col]); }
};

// Takes a picture of the screen whenever the program waits for a typed key, so a
// test can read what a dialog showed after a run, before the next key changes it.
class snapshot_platform : public platform::headless_platform {
  public:
    std::vector<screen_shot> shots;
    std::uint16_t wait_key() override {
        screen_shot s{{}, {}, bells.size()};
        for (int r = 0; r < platform::screen_rows; ++r) {
            s.rows.push_back(row_text(r));
            std::string a;
            for (int c = 0; c < platform::screen_cols; ++c) a += static_cast<char>(video.attr(r, c));
            s.attrs.push_back(a);
        }
        shots.push_back(std::move(s));
        return headless_platform::wait_key();
    }
};

// A device kind as the card sees it.
struct chip_type {
    int dev_class;
    int code;
    std::uint32_t size;
};

inline std::string kind_name(const chip_type& k) {
    return "class" + std::to_string(k.dev_class) + "_code" + std::to_string(k.code) + "_" +
           std::to_string(k.size / 1024) + "K";
}

// Chip contents that differ between neighbours and between pages and banks, so a
// byte read from a wrong address or page shows.
inline std::uint8_t pattern(std::uint32_t device_address) {
    return static_cast<std::uint8_t>((device_address * 2654435761u) >> 24);
}

constexpr std::uint16_t esc_key = 0x1B, enter_key = 0x0D;

class ops_test : public ::testing::Test {
  protected:
    snapshot_platform p;
    sim::sim_card card;
    std::vector<std::uint8_t> buffer = std::vector<std::uint8_t>(0x100000, 0x00);
    // Virtual time that covers one run of any test here, settling wait included.
    static constexpr std::uint64_t run_ns = 1500000000;

    void SetUp() override {
        app_state_reset();
        panel_refresh = {show_counter, show_checksum};  // as the shell installs them
        delay_reset();
        platform::set_platform(&p);
        p.backend = &card;
        card.set_clock([this] { return p.now(); });
        buffer_state.buf_base = buffer.data();
        buffer_state.buf_capacity = static_cast<std::uint32_t>(buffer.size());
        card_init();
    }

    void TearDown() override {
        // Whatever happened in the run, the socket is left unpowered with VPP off
        // and the data bus released.
        EXPECT_FALSE(card.socket_powered());
        EXPECT_FALSE(card.vpp_raised());
        EXPECT_FALSE(card.data_bus_is_output());
        // ... and nothing happened that would harm a real chip or the card.
        for (const std::string& h : card.hazards().seen()) ADD_FAILURE() << "hazard: " << h;
        platform::set_platform(nullptr);
    }

  private:
    std::uint64_t next_key_ns_ = 0;

  protected:

    // A kind by class, code and size alone, programmed with Intelligent pulses and
    // VPP and VCC left as they start.
    void select(const chip_type& k) {
        card_device_changed({.dev_class = static_cast<std::int16_t>(k.dev_class),
                             .dev_code = static_cast<std::int16_t>(k.code - 1),
                             .algorithm = algorithm_intelligent,
                             .size = k.size});
        socket_configure();
        ASSERT_NE(card.socket_chip(), nullptr) << kind_name(k);
    }

    // A catalogue row as the menus choose it, with its own algorithm or the one
    // given: its settings, the chip of its kind in the socket and the socket
    // configured.
    void select_row(int maker, int type, int algorithm = -1) {
        const device_rec& row = catalogue_row(maker, type);
        card_device_changed(select_device(maker, type, algorithm < 0 ? row.algorithm : algorithm));
        socket_configure();
        vpp_select();
        ASSERT_NE(card.socket_chip(), nullptr) << row.label;
    }

    std::vector<std::uint8_t>& chip() { return card.socket_chip()->bytes(); }

    void fill_chip_with_pattern() {
        auto& cells = chip();
        for (std::uint32_t d = 0; d < cells.size(); ++d) cells[d] = pattern(d);
    }

    void set_range(std::uint32_t buf_start, std::uint32_t prom_start, std::uint32_t length) {
        work_range.buf_start = buf_start;
        work_range.prom_start = prom_start;
        work_range.buf_end = buf_start + length - 1;
    }

    // The buffer holds what the chip holds over the range.
    void copy_chip_to_buffer() {
        auto& cells = chip();
        for (std::uint32_t a = work_range.buf_start; a <= work_range.buf_end; ++a)
            buffer[a] = cells[(work_range.prom_start + a - work_range.buf_start) % cells.size()];
    }

    std::string text(int row, int col, int length) const { return p.text_at(row, col, length); }

    // Types a key once the runs before it are over. A key typed at once is waiting
    // from the start and the running engine's key check would take it.
    void type_later(std::uint16_t key, int runs = 1) {
        next_key_ns_ = std::max(next_key_ns_, p.now()) + static_cast<std::uint64_t>(runs) * run_ns;
        p.type_at(next_key_ns_, key);
    }

    // Port writes to one port, in order.
    std::vector<std::uint8_t> writes_to(std::uint16_t port) const {
        std::vector<std::uint8_t> v;
        for (const auto& w : card.port_writes())
            if (w.port == port) v.push_back(w.value);
        return v;
    }
};

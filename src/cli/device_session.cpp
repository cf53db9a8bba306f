#include "cli/device_session.h"

#include <cstdlib>

#include "buffer/buffer.h"
#include "buffer/work_range.h"
#include "card/card.h"
#include "card/delays.h"
#include "catalogue/catalogue.h"
#include "catalogue/device_settings.h"
#include "cli/card_choice.h"
#include "cli/cli_signals.h"
#include "console/keyboard.h"
#include "operations/op_state.h"
#include "sim/sim_card.h"

namespace cli {

namespace {

constexpr std::uint32_t buffer_size = 0x100000;

std::string setting(const std::string& given, const char* variable) {
    if (!given.empty()) return given;
    const char* v = std::getenv(variable);
    return v ? v : "";
}

}  // namespace

device_session::~device_session() { (void)close(); }

std::optional<failure> device_session::open(const cli_options& o, sim::chip_file_use use) {
    use_ = use;
    const std::string card = setting(o.card, "PROGRAMMER_CARD");
    const std::string chip = setting(o.chip, "PROGRAMMER_CHIP");
    const std::string time_word = setting(o.sim_time, "PROGRAMMER_SIM_TIME");
    const time_choice time = choose_time(time_word, o.sim_time.empty() ? "PROGRAMMER_SIM_TIME" : "--sim-time", card);
    if (!time.error.empty()) return failure{exit_usage, time.error};
    if (given_card_) {
        used_card_ = given_card_;
    } else {
        opened_card c =
            open_card(card, "--card or PROGRAMMER_CARD", chip, o.chip.empty() ? "PROGRAMMER_CHIP" : "--chip", use);
        if (!c.backend) return failure{exit_card, c.error};
        sim_ = c.sim;
        card_ = std::move(c.backend);
    }
    if (!used_card_) used_card_ = card_.get();
    platform_ = std::make_unique<platform::batch_platform>(*used_card_, time.kind);
    // The simulated card times its strobes on the run's clock, a test's card too.
    if (auto* s = sim_ ? sim_ : dynamic_cast<sim::sim_card*>(used_card_))
        s->set_clock([p = platform_.get()] { return p->clock_ns(); });
    platform::set_platform(platform_.get());
    install_stop_signals(*used_card_);
    return std::nullopt;
}

std::optional<failure> device_session::select(const device_match& m, std::optional<int> algorithm) {
    // A fresh run of the records the engines read, as the full-screen start-up has them.
    card_state.reset();
    kbd_state.reset();
    work_range.reset();
    buffer_state.reset();
    op_state.reset();
    delay_reset();
    // As the speed dialog does: for this run only, never into prgset.dat.
    const device_settings device = select_device(
        m.maker_index, m.row_index, algorithm.value_or(catalogue_row(m.maker_index, m.row_index).algorithm));
    buffer_state.buf_base = platform_->alloc_block(buffer_size);
    if (!buffer_state.buf_base) return failure{exit_card, "no memory for the buffer of 1 MiB"};
    buffer_state.buf_request = buffer_state.buf_capacity = buffer_size;
    card_init();
    started_ = true;
    // After card_init, as the start-up has it: the card starts as for no device.
    card_device_changed(device);
    socket_configure();
    vpp_select();
    if (used_card_->wants_delay_calibration()) delay_calibrate();
    return std::nullopt;
}

std::optional<failure> device_session::change_chip_file(const std::string& path) {
    sim::sim_card* s = sim_ ? sim_ : dynamic_cast<sim::sim_card*>(used_card_);
    if (!s) return failure{exit_usage, "--chip names a chip file per chip only on the simulated card (--card sim)"};
    // The chip now in the socket was written back when its supply went off.
    if (!s->chip_file_status().ok)
        return failure{exit_card, s->chip_file_status().message + "; the last chip of this run is not in its file"};
    sim::chip_file_result usable = sim::check_chip_file(path, use_);
    if (!usable.ok)
        return failure{exit_card, "chip file " + path + ": " + usable.message +
                                      "; name files that can be read and written, or created"};
    if (sim::chip_file_result locked = s->change_chip_file(path); !locked.ok)
        return failure{exit_card, locked.message + "; wait for that program to finish or name other chip files"};
    card_device_changed(card_state.device);
    if (!s->chip_file_status().ok) return failure{exit_card, s->chip_file_status().message};
    return std::nullopt;
}

std::optional<failure> device_session::close() {
    std::optional<failure> result;
    if (closed_) return result;
    if (started_) {
        card_idle();
        started_ = false;
    }
    if (sim_ && !sim_->chip_file_status().ok)
        result = failure{exit_card, sim_->chip_file_status().message + "; the chip of this run is not in the file"};
    if (buffer_state.buf_base && platform_) platform_->free_block(buffer_state.buf_base);
    buffer_state.buf_base = nullptr;
    if (platform_ && !closed_) remove_stop_signals();
    // A card that outlives the session keeps no clock of a platform that is gone.
    if (auto* s = sim_ ? nullptr : dynamic_cast<sim::sim_card*>(used_card_)) s->set_clock({});
    closed_ = true;
    return result;
}

}  // namespace cli

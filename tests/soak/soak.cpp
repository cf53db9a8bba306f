#include "soak.h"

#include <array>
#include <optional>
#include <random>
#include <stdexcept>
#include <vector>

#include "console/screen.h"
#include "platform/headless.h"
#include "shell/main_loop.h"
#include "shell/startup.h"
#include "sim/sim_card.h"

namespace {

struct soak_failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Thrown when the stream has given all its keys: the soak is over.
struct soak_done {};

// The keys a user can type, in groups drawn with these weights: what opens and
// answers dialogs (letters, Enter, ESC) more often than the rest.
constexpr std::uint16_t scan(int code) { return static_cast<std::uint16_t>(code << 8); }

std::vector<std::uint16_t> range(std::uint16_t first, std::uint16_t last, std::uint16_t step = 1) {
    std::vector<std::uint16_t> keys;
    for (unsigned k = first; k <= last; k += step) keys.push_back(static_cast<std::uint16_t>(k));
    return keys;
}

struct key_group {
    int weight;
    std::vector<std::uint16_t> keys;
};

std::vector<key_group> key_groups() {
    std::vector<std::uint16_t> alt;  // Alt+letter: the letter's scan code
    for (int code : {0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0x1E, 0x1F, 0x20,
                     0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x2C, 0x2D, 0x2E, 0x2F, 0x30, 0x31, 0x32})
        alt.push_back(scan(code));
    std::vector<std::uint16_t> letters = range('a', 'z');
    for (std::uint16_t k : range('A', 'Z')) letters.push_back(k);
    return {
        {30, letters},
        {6, {'b', 'r', 'v', 'p', 'a', 'c', 'd', 'y', 'Y'}},  // the function bar and its answer
        {10, range('0', '9')},
        {14, {0x0D}},
        {8, {0x1B}},
        {12, {scan(0x48), scan(0x50), scan(0x4B), scan(0x4D)}},             // arrows
        {5, {scan(0x49), scan(0x51), scan(0x47), scan(0x4F), scan(0x52), scan(0x53)}},  // PgUp PgDn Home End Ins Del
        {5, range(scan(0x3B), scan(0x44), 0x100)},                             // F1-F10
        {5, alt},
        {6, range(0x01, 0x1F)},                                                // control characters
        {5, {' ', '.', ',', '/', '\\', ':', '-', '+', '*', '?', '=', '"', 0x7F, 0x82, 0xE1}},
    };
}

// The cells of the main screen that every dialog must leave as it found them:
// the frame lines, the banner, the work panel, and the characters of the menu
// and function bars (whose attributes show the highlight).
struct frame_cell {
    int row, col;
    bool attribute_too;
};

std::vector<frame_cell> frame_cells() {
    std::vector<frame_cell> cells;
    auto add = [&](int row, int col, bool attribute_too) { cells.push_back({row, col, attribute_too}); };
    for (int c = 0; c < 80; ++c) {
        add(0, c, false);
        add(23, c, false);
        for (int r : {1, 17, 22}) add(r, c, true);
    }
    for (int r = 2; r <= 21; ++r) {
        add(r, 0, true);
        add(r, 79, true);
        if (r < 17) add(r, 43, true);
    }
    for (int c = 44; c <= 78; ++c)
        for (int r : {2, 3, 4, 8}) add(r, c, true);
    for (int r = 9; r <= 16; ++r) add(r, 61, true);
    for (int r = 2; r <= 16; ++r)
        for (int c = 1; c <= 42; ++c) add(r, c, true);
    return cells;
}

// Virtual time a single key may take at most: long enough for Program of the
// largest chip with the slowest algorithm, short of a program that never asks
// for a key again.
constexpr std::uint64_t hang_ns = 6ull * 3600 * 1000000000ull;

class soak_platform : public platform::headless_platform {
  public:
    soak_platform(std::uint64_t seed, std::uint64_t keys, sim::sim_card& card)
        : random_(seed), keys_left_(keys), card_(card), groups_(key_groups()), cells_(frame_cells()) {
        quantum_ns = 20000;
        backend = &card;
        for (const key_group& g : groups_) total_weight_ += g.weight;
        plan_next_key();
    }

    std::uint16_t wait_key() override {
        ++presents;
        if (keys_left_ == 0) throw soak_done{};
        while (now() < next_at_) clock_ns();
        return take_key();
    }
    bool key_waiting() override {
        watch_time();
        return keys_left_ > 0 && now() >= next_at_;
    }
    std::uint64_t clock_ns() override {
        std::uint64_t t = headless_platform::clock_ns();
        watch_time();
        // Operations wait on the clock while the socket is powered: count them.
        const bool powered = card_.socket_powered();
        if (powered && !was_powered_) ++power_ups;
        was_powered_ = powered;
        return t;
    }

    // At every return to the main loop.
    void check_main_loop() {
        ++visits;
        if (card_.socket_powered()) fail("the socket is powered at the main loop");
        if (card_.vpp_raised()) fail("VPP is raised at the main loop");
        if (card_.data_bus_is_output()) fail("the data bus is an output at the main loop");
        if (!reference_) {
            reference_.emplace();
            for (const frame_cell& c : cells_) reference_->push_back(cell(c));
        }
        for (std::size_t i = 0; i < cells_.size(); ++i) {
            if (cell(cells_[i]) != (*reference_)[i])
                fail("the main frame is damaged at row " + std::to_string(cells_[i].row) + ", column " +
                     std::to_string(cells_[i].col));
        }
        check_page();
    }
    void check_page() const {
        if (scr_off_page_writes != 0) fail("a write off the 80 x 25 page");
    }
    void new_run() { reference_.reset(); }

    [[noreturn]] void fail(const std::string& what) const {
        throw soak_failure(what + " (after key " + std::to_string(keys_read) + ", last keys" + recent_keys() + ")");
    }

    std::uint64_t keys_read = 0;
    std::uint64_t visits = 0;
    std::uint64_t power_ups = 0;

  private:
    std::uint16_t take_key() {
        std::uint16_t key = next_key_;
        --keys_left_;
        ++keys_read;
        last_key_at_ = now();
        recent_[keys_read % recent_.size()] = key;
        plan_next_key();
        return key;
    }

    // The next key and when it is typed: mostly at once, sometimes while the
    // program works (an operation then sees it waiting).
    void plan_next_key() {
        std::uint64_t pick = random_() % total_weight_;
        const key_group* group = &groups_.front();
        for (const key_group& g : groups_) {
            if (pick < static_cast<std::uint64_t>(g.weight)) {
                group = &g;
                break;
            }
            pick -= g.weight;
        }
        next_key_ = group->keys[random_() % group->keys.size()];
        const std::uint64_t gap_ms = random_() % 4 == 0 ? random_() % 200 : 0;
        next_at_ = now() + gap_ms * 1000000;
    }

    void watch_time() const {
        if (now() - last_key_at_ > hang_ns) fail("no key asked for in six hours of virtual time: a hang");
    }

    std::uint16_t cell(const frame_cell& c) const {
        std::uint16_t v = video.ch(c.row, c.col);
        if (c.attribute_too) v = static_cast<std::uint16_t>(v | video.attr(c.row, c.col) << 8);
        return v;
    }

    std::string recent_keys() const {
        std::string text;
        const std::uint64_t n = std::min<std::uint64_t>(keys_read, recent_.size());
        for (std::uint64_t i = keys_read + 1 - n; i <= keys_read; ++i) {
            char hex[8];
            std::snprintf(hex, sizeof hex, " %04X", recent_[i % recent_.size()]);
            text += hex;
        }
        return text;
    }

    std::mt19937_64 random_;
    std::uint64_t keys_left_;
    sim::sim_card& card_;
    std::vector<key_group> groups_;
    std::uint64_t total_weight_ = 0;
    std::vector<frame_cell> cells_;
    std::optional<std::vector<std::uint16_t>> reference_;
    std::uint16_t next_key_ = 0;
    std::uint64_t next_at_ = 0;
    std::uint64_t last_key_at_ = 0;
    std::array<std::uint16_t, 16> recent_{};
    bool was_powered_ = false;
};

soak_platform* observed = nullptr;

void observe_main_loop() { observed->check_main_loop(); }

}  // namespace

soak_result run_soak(std::uint64_t seed, std::uint64_t keys) {
    sim::sim_card_options options;
    options.chip_path = "chip.bin";
    options.record_writes = false;
    sim::sim_card card(options);
    soak_platform p(seed, keys, card);
    observed = &p;
    main_loop_observer = observe_main_loop;
    scr_off_page_writes = 0;
    soak_result r;
    try {
        try {
            for (;;) {
                p.new_run();
                ++r.runs;
                const int status = programmer_main(p);
                // Only a quit ends a run here; anything else is a fault.
                if (status != 0) p.fail("the program ended with status " + std::to_string(status));
            }
        } catch (const soak_done&) {
        }
        p.check_page();
    } catch (const soak_failure& e) {
        r.ok = false;
        r.failure = e.what();
    }
    r.keys = p.keys_read;
    r.main_loop_visits = p.visits;
    r.power_ups = p.power_ups;
    main_loop_observer = nullptr;
    observed = nullptr;
    return r;
}

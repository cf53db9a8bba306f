// Video memory: the 80 x 25 text page, one character byte and one attribute byte
// per cell, written exactly as the original wrote screen memory. The cells are
// atomics because the timer-tick hooks write them from the ticker thread.
#pragma once

#include <atomic>
#include <cstdint>

namespace platform {

constexpr int screen_rows = 25;
constexpr int screen_cols = 80;
constexpr int screen_bytes = screen_rows * screen_cols * 2;

class video_memory {
  public:
    video_memory() { clear(); }

    std::uint8_t byte(int offset) const { return bytes_[offset].load(std::memory_order_relaxed); }
    void set_byte(int offset, std::uint8_t v) {
        bytes_[offset].store(v, std::memory_order_relaxed);
        changes_.fetch_add(1, std::memory_order_release);
    }

    std::uint8_t ch(int row, int col) const { return byte(offset(row, col)); }
    std::uint8_t attr(int row, int col) const { return byte(offset(row, col) + 1); }
    void set_ch(int row, int col, std::uint8_t c) { set_byte(offset(row, col), c); }
    void set_attr(int row, int col, std::uint8_t a) { set_byte(offset(row, col) + 1, a); }

    static constexpr int offset(int row, int col) { return (row * screen_cols + col) * 2; }
    static constexpr bool on_page(int row, int col) {
        return row >= 0 && row < screen_rows && col >= 0 && col < screen_cols;
    }

    // Bumped by every write; the presenter redraws when it moved.
    std::uint64_t changes() const { return changes_.load(std::memory_order_acquire); }

    void clear() {
        for (int i = 0; i < screen_bytes; i += 2) {
            bytes_[i].store(' ', std::memory_order_relaxed);
            bytes_[i + 1].store(0x07, std::memory_order_relaxed);
        }
        changes_.fetch_add(1);
    }

  private:
    std::atomic<std::uint8_t> bytes_[screen_bytes];
    std::atomic<std::uint64_t> changes_{0};
};

}  // namespace platform

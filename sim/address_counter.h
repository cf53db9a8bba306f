// The card's 16-bit address counter: the program can only clear it and step it.
#pragma once

#include <cstdint>

namespace sim {

class address_counter {
  public:
    // The two control lines from port C. The clear input is a level: while it is
    // high the counter stays at 0 and ignores the clock. The clock counts on its
    // rising edge and wraps at 16 bits.
    void drive(bool clock_line, bool clear_line) {
        if (clear_line)
            value_ = 0;
        else if (clock_line && !clock_)
            ++value_;
        clock_ = clock_line;
    }
    std::uint16_t value() const { return value_; }

  private:
    std::uint16_t value_ = 0;
    bool clock_ = false;
};

}  // namespace sim

// The chip families, each with the read behaviour of its parts. Programming
// acts through pins_changed: the part's program model (program_model.h) says
// which pin states write, and the family says where (its page, its latch).
#pragma once

#include "sim/chip.h"

namespace sim {

// UV EPROMs (2716 to 27512) and the NS CMOS EPROMs: the byte at the address
// pins appears while the chip is powered and CE and OE are both low.
class eprom : public chip {
  public:
    using chip::chip;
    std::optional<std::uint8_t> output(const socket_lines& lines) const override;
};

// The 27C513: 64 KiB seen as four 16 KiB pages. The page register takes D0-D1
// at the end of a low pulse on pin 27 while CE is low and OE high; it starts at
// page 0 whenever the chip's supply comes up.
class paged_eprom : public chip {
  public:
    using chip::chip;
    void pins_changed(const socket_lines& lines) override;
    std::optional<std::uint8_t> output(const socket_lines& lines) const override;
    int page() const { return page_; }

  protected:
    std::uint32_t program_address(const socket_lines& lines) const override;

  private:
    int page_ = 0;
    bool was_powered_ = false;
    bool strobe_was_low_ = false;
};

// The 87C64, 87C256 and 87C257: an address latch that is open while CE is high
// and holds the address from CE's falling edge on, so a byte is read by pulsing
// CE with OE held low.
class latched_eprom : public chip {
  public:
    using chip::chip;
    void pins_changed(const socket_lines& lines) override;
    std::optional<std::uint8_t> output(const socket_lines& lines) const override;

  protected:
    std::uint32_t program_address(const socket_lines&) const override { return latched_; }

  private:
    std::uint32_t latched_ = 0;
};

// EEPROMs from the 2816 to the 28256 and the 38C32: reading wants WE high as
// well as CE and OE low. On the 2816 types WE is socket pin 23 (counter A11);
// on the 28-pin parts it is pin 27, the card's strobe.
class eeprom : public chip {
  public:
    using chip::chip;
    std::optional<std::uint8_t> output(const socket_lines& lines) const override;
};

}  // namespace sim

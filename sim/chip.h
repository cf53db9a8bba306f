// A chip in the socket. It sees only the socket's pins: its address comes from
// the levels on its own address pins, so a wrong socket configuration or a
// missed counter step reads the wrong byte, and it drives the data lines only
// when its supply, its enables and its own conditions are right.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "sim/socket_lines.h"

namespace sim {

// A package's pins in socket terms. 24-pin parts sit in socket positions 3-26,
// so chip pin n is socket pin n + 2 (their VCC pin 24 lands on socket pin 26).
struct pinout {
    std::array<int, 16> address;  // socket pin of A0, A1, ...; 0 past the last line
    int vcc;
    int ce;
    int oe;
    int we;  // the write enable or page strobe; 0 for none
};

enum class chip_family { eprom, paged_eprom, latched_eprom, eeprom };

// One class/code pair of the catalogue and the part it stands for.
struct chip_kind {
    int dev_class;
    int code;
    const char* parts;
    chip_family family;
    const pinout* pins;
};

// The kind of a class and 1-based code, or nullptr for a pair the catalogue
// does not have.
const chip_kind* find_chip_kind(int dev_class, int code);
// Every kind, for tests that walk the catalogue.
const std::vector<chip_kind>& chip_kinds();

// The socket addresses 64 KiB at most; a larger size is cut to that.
constexpr std::uint32_t max_chip_size = 0x10000;

class chip {
  public:
    chip(const chip_kind& kind, std::uint32_t size);
    virtual ~chip() = default;
    chip(const chip&) = delete;
    chip& operator=(const chip&) = delete;

    // Every change of the socket's lines comes through here: address latches,
    // the page register and program pulses act on the edges they see.
    virtual void pins_changed(const socket_lines& lines);
    // The byte the chip drives onto D0-D7 now, if it drives them.
    virtual std::optional<std::uint8_t> output(const socket_lines& lines) const = 0;

    const chip_kind& kind() const { return kind_; }
    std::uint32_t size() const { return static_cast<std::uint32_t>(bytes_.size()); }
    // The cells, for tests and the chip file.
    std::vector<std::uint8_t>& bytes() { return bytes_; }
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }
    // The chip's VCC level, as its outputs drive high.
    double supply_volts(const socket_lines& lines) const { return lines.volts[kind_.pins->vcc]; }

  protected:
    bool powered(const socket_lines& lines) const;
    // CE and OE both low on a powered chip: the read condition every family shares.
    bool read_enabled(const socket_lines& lines) const;
    // The address on the chip's own address pins.
    std::uint32_t address(const socket_lines& lines) const;
    std::uint8_t cell(std::uint32_t address) const { return bytes_[address % bytes_.size()]; }
    int address_lines() const { return address_lines_; }

  private:
    const chip_kind& kind_;
    std::vector<std::uint8_t> bytes_;
    int address_lines_;
};

// A new, erased chip of a kind; nullptr for no kind or a size of 0.
std::unique_ptr<chip> make_chip(int dev_class, int code, std::uint32_t size);

}  // namespace sim

#include "platform/isa_ports.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <sys/io.h>
#define HAVE_PORT_IO 1
#endif

namespace platform {

#ifdef HAVE_PORT_IO

namespace {

class isa_card final : public port_backend {
  public:
    explicit isa_card(std::uint16_t base) : base_(base) {}
    void out8(std::uint16_t port, std::uint8_t value) override { outb(value, port); }
    std::uint8_t in8(std::uint16_t port) override { return inb(port); }
    // Socket unpowered, VPP off, lines inactive: port A 0x30, port C 0x10.
    void emergency_idle() override {
        outb(0x30, base_);
        outb(0x10, static_cast<unsigned short>(base_ + 2));
    }

  private:
    std::uint16_t base_;
};

bool drop_privileges(std::string& error) {
    // The port permission stays with the process; nothing else needs root.
    if (setgid(getgid()) != 0 || setuid(getuid()) != 0) {
        error = std::string("cannot drop privileges: ") + std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace

std::unique_ptr<port_backend> open_isa_card(std::uint16_t base, std::string& error) {
    if (ioperm(base, 5, 1) != 0) {
        char where[32];
        std::snprintf(where, sizeof where, "%03XH-%03XH", base, base + 4);
        error = std::string("cannot reach the programmer card's ports ") + where + ": " + std::strerror(errno) +
                " (run as root or with CAP_SYS_RAWIO, or use PROGRAMMER_CARD=sim)";
        return nullptr;
    }
    if (!drop_privileges(error)) return nullptr;
    return std::make_unique<isa_card>(base);
}

#else

std::unique_ptr<port_backend> open_isa_card(std::uint16_t, std::string& error) {
    error = "the ISA card needs x86 port I/O, which this machine does not have; use PROGRAMMER_CARD=sim";
    return nullptr;
}

#endif

}  // namespace platform

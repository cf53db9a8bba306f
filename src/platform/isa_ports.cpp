#include "platform/isa_ports.h"

#include <grp.h>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <sys/io.h>
#define HAVE_PORT_IO 1
#endif

namespace platform {

namespace {

// An id from a sudo variable; false when it is absent, not a plain number, or 0.
template <typename Id>
bool id_from_env(const char* name, Id& id) {
    const char* text = std::getenv(name);
    if (!text || !*text) return false;
    char* end = nullptr;
    errno = 0;
    unsigned long v = std::strtoul(text, &end, 10);
    if (errno || *end || v == 0 || v != static_cast<Id>(v)) return false;
    id = static_cast<Id>(v);
    return true;
}

}  // namespace

// The port permission stays with the process; nothing else needs root. The program
// becomes the user who started it: the real ids of a set-user-ID install, or the
// user behind sudo. A file capability would survive the change of ids, so every
// capability is cleared as well. Root that started it directly stays root.
bool drop_root_privileges(std::string& error) {
    uid_t uid = getuid();
    gid_t gid = getgid();
    if (uid == 0 && id_from_env("SUDO_UID", uid)) id_from_env("SUDO_GID", gid);
    if (uid == 0) return true;
    if (geteuid() == 0 && setgroups(0, nullptr) != 0) {
        error = std::string("cannot drop privileges: ") + std::strerror(errno);
        return false;
    }
    if (setresgid(gid, gid, gid) != 0 || setresuid(uid, uid, uid) != 0) {
        error = std::string("cannot drop privileges: ") + std::strerror(errno);
        return false;
    }
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct none[2] = {};
    if (syscall(SYS_capset, &header, none) != 0) {
        error = std::string("cannot drop capabilities: ") + std::strerror(errno);
        return false;
    }
    return true;
}

#ifdef HAVE_PORT_IO

namespace {

class isa_card final : public port_backend {
  public:
    explicit isa_card(std::uint16_t base) : base_(base) {}
    void out8(std::uint16_t port, std::uint8_t value) override { outb(value, port); }
    std::uint8_t in8(std::uint16_t port) override { return inb(port); }
    void emergency_idle() override {
        for (const port_offset_write& w : emergency_idle_writes)
            outb(w.value, static_cast<unsigned short>(base_ + w.offset));
    }

  private:
    std::uint16_t base_;
};

}  // namespace

std::unique_ptr<port_backend> open_isa_card(std::uint16_t base, std::string& error) {
    if (ioperm(base, 5, 1) != 0) {
        char where[32];
        std::snprintf(where, sizeof where, "%03XH-%03XH", base, base + 4);
        error = std::string("cannot reach the programmer card's ports ") + where + ": " + std::strerror(errno) +
                " (run as root or with CAP_SYS_RAWIO, or use PROGRAMMER_CARD=sim)";
        return nullptr;
    }
    if (!drop_root_privileges(error)) return nullptr;
    return std::make_unique<isa_card>(base);
}

#else

std::unique_ptr<port_backend> open_isa_card(std::uint16_t, std::string& error) {
    error = "the ISA card needs x86 port I/O, which this machine does not have; use PROGRAMMER_CARD=sim";
    return nullptr;
}

#endif

}  // namespace platform

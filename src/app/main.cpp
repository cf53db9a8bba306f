// programmer on Linux: choose the card backend, take the terminal, run.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "platform/isa_ports.h"
#include "platform/linux_platform.h"
#include "shell/startup.h"
#include "sim/sim_card.h"

namespace {

constexpr std::uint16_t card_base = 0x2A0;

// The backend PROGRAMMER_CARD names: sim (the default) or isa. Null with a message
// on standard error when it cannot start; the terminal is not touched yet then.
std::unique_ptr<platform::port_backend> open_card() {
    const char* choice = std::getenv("PROGRAMMER_CARD");
    if (!choice || !*choice || std::strcmp(choice, "sim") == 0)
        return std::make_unique<sim::sim_card>(std::getenv("PROGRAMMER_CHIP"));
    if (std::strcmp(choice, "isa") == 0) {
        std::string error;
        auto card = platform::open_isa_card(card_base, error);
        if (!card) std::fprintf(stderr, "programmer: %s\n", error.c_str());
        return card;
    }
    std::fprintf(stderr, "programmer: PROGRAMMER_CARD is \"%s\"; it must be \"sim\" or \"isa\"\n", choice);
    return nullptr;
}

}  // namespace

int main() {
    auto card = open_card();
    if (!card) return 1;
    platform::linux_platform p(*card);
    // The simulated card times its strobes and write cycles on the program's clock.
    if (auto* sim = dynamic_cast<sim::sim_card*>(card.get())) sim->set_clock([&p] { return p.clock_ns(); });
    return programmer_main(p);
}

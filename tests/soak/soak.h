// The random-key soak: a seeded stream of keys drives the whole program headless
// on the simulated card with a chip file. It must never crash, hang, write off
// the 80 x 25 page, leave the card powered when the main loop is reached again,
// or leave the main frame damaged there. A confirmed quit starts the program again.
#pragma once

#include <cstdint>
#include <string>

struct soak_result {
    bool ok = true;
    std::string failure;        // what went wrong, and where
    std::uint64_t keys = 0;     // keys the program read
    std::uint64_t runs = 0;     // program starts (a quit starts it again)
    std::uint64_t main_loop_visits = 0;
    std::uint64_t power_ups = 0;  // times an operation powered the socket
};

// Runs the program for `keys` keys of the stream of `seed`, in the current
// directory (which receives the chip file and the settings).
soak_result run_soak(std::uint64_t seed, std::uint64_t keys);

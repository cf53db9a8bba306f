// The device the user chose in the Mfr and Type menus: the maker, the row of each
// maker, and the algorithm each row is programmed with for the rest of the run.
// The speed dialog and the settings file change a row's algorithm; rows they
// never touched keep the catalogue's.
#pragma once

#include <cstdint>
#include <map>
#include <utility>

#include "catalogue/catalogue.h"

struct device_choice_t {
    std::int16_t maker_index = 0;
    std::int16_t type_index[maker_count] = {};
    // (maker, row) -> algorithm, for the rows whose algorithm was changed.
    std::map<std::pair<int, int>, std::int16_t> changed_algorithms;

    void reset() { *this = device_choice_t{}; }
};

inline device_choice_t device_choice;

// The chosen maker's chosen row.
int chosen_type();
const device_rec& chosen_row();
// The algorithm of the chosen row, and a new one for it.
std::int16_t chosen_algorithm();
void set_chosen_algorithm(int algorithm);
// The chosen row with its algorithm turned into the settings of a device
// (select_device), which the card is told it now has (card_device_changed).
void select_chosen_device();

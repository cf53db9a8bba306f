#include "shell/device_choice.h"

#include "card/card.h"
#include "catalogue/device_settings.h"

int chosen_type() { return device_choice.type_index[device_choice.maker_index]; }

const device_rec& chosen_row() { return catalogue_row(device_choice.maker_index, chosen_type()); }

std::int16_t chosen_algorithm() {
    const auto changed = device_choice.changed_algorithms.find({device_choice.maker_index, chosen_type()});
    return changed != device_choice.changed_algorithms.end() ? changed->second : chosen_row().algorithm;
}

void set_chosen_algorithm(int algorithm) {
    device_choice.changed_algorithms[{device_choice.maker_index, chosen_type()}] = static_cast<std::int16_t>(algorithm);
}

void select_chosen_device() {
    card_device_changed(select_device(device_choice.maker_index, chosen_type(), chosen_algorithm()));
}

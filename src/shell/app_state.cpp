#include "shell/app_state.h"

app_state_t app_state;

void app_state_reset() { app_state = app_state_t{}; }

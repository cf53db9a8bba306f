// The runs the operation dialogs start on Y: each engine with the lines and the
// bell its dialog shows around it.
#pragma once

void blank_check_run();
void read_run();
void verify_run();
void compare_run();
void program_run();
void auto_run();

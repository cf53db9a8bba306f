// The main loop: one key from the menu bar, then the action it chose.
#pragma once

// Runs until the quit confirmation is accepted.
void main_loop();
// Called each time the main loop is about to read its next key, when set: the
// soak test checks the card and the main frame there.
extern void (*main_loop_observer)();
// The quit confirmation; true when the user wants to quit.
bool quit_dialog();
// The end of a run: screen blanked, start-up directory again, settings written.
void shutdown();

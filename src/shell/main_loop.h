// The main loop: one key from the menu bar, then the action it chose.
#pragma once

// Runs until the quit confirmation is accepted.
void main_loop();
// The quit confirmation; true when the user wants to quit.
bool quit_dialog();
// The end of a run: screen blanked, start-up directory again, settings written.
void shutdown();

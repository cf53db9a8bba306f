// The Setup pull-down's own dialogs (the programming algorithm of the current
// row, the card address, the working range) and the File menu's DOS shell.
#pragma once

// 0 when every character is a hex digit (an empty text passes), else 1.
int is_hex_text(const char* text);

void speed_select();
void io_select();
void modify_buffer();

// The Edit pull-down: the editor and the buffer listing over the whole screen.
void open_editor();
void open_buffer_display();

// Hands the terminal to the command interpreter (COMSPEC, else SHELL) until the
// user leaves it; the screen comes back exactly as it was.
void run_command_shell();

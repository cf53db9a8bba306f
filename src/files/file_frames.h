// The File menu's frames: each saves the screen its dialog uses, runs it and puts
// the screen back.
#pragma once

void open_load_dialog();
void open_save_dialog();
void open_file_list();

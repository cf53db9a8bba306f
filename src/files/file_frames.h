// The File menu's frames: each saves the screen its dialog uses, runs it and puts
// the screen back.
#pragma once

void open_load_dialog();
void open_save_dialog();
void open_file_list();
// File items 0-2 (load, save, file list); other items are not handled here.
void open_file_command(int item);

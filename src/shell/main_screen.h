#pragma once

// The fixed frame of the main screen: work panel, status panel, banner, menu bar
// row, message box and function-bar row.
void draw_main_screen();

constexpr const char* version_text = "V3.0 for Linux";  // 14 characters at (3, 64)

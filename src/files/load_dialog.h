// The load dialog: a file name typed or picked in the browser, its format, its
// address and, for the HEX formats, what becomes of the bytes it does not cover.
#pragma once

#include <string>

void load_dialog();

// The path the load dialog opens for file_name: a picked name or a bare typed name
// in the listed directory (browse_dir), a typed name with a drive or a directory
// as it stands.
std::string load_path();

// What the load and save dialogs share: the file name field and the ring of the
// last loaded files.
#pragma once

#include <cstdint>

// At most this many characters are typed into file_name; a name picked in the
// browser is the file's real name and may be longer.
constexpr int file_name_typed_max = 25;
extern char file_name[256];
// The name came from the browser: it is opened in the listed directory as it
// stands, whatever characters it holds.
extern bool file_name_picked;

struct file_list_entry {
    char name[32];
    std::uint32_t start;
    std::uint32_t end;
};
constexpr int file_list_size = 15;
extern file_list_entry file_list[file_list_size];
extern int file_list_next;     // the slot the next load fills
extern int file_list_wrapped;  // 1 once the ring has been filled

// The file state as a fresh program run finds it.
void file_state_reset();

// The file browser: the left half of the screen while the load dialog is open. It
// shows the drive letters, the search pattern of the current directory and a
// scrolling list of its entries, and lets the user walk the directories and pick a
// file.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The attribute byte of the single record that stands for an empty listing.
constexpr std::uint8_t not_found_marker = 0x40;
constexpr int dir_entries_max = 1202;
constexpr int dir_first_row = 3, dir_last_row = 20;

// One listed entry: the find record from the attribute byte on, plus the name the
// file really has (the shown name is cut to 8.3 size with a '~').
struct dir_entry {
    std::uint8_t attribute = 0;
    std::uint16_t time = 0, date = 0;
    std::uint32_t size = 0;
    char name[13] = {};
    std::string real_name;
};

extern char browse_drive;
extern char last_good_drive;
// Drive, ":\", the current directory and a closing '\' unless it is the root.
extern std::string browse_dir;
extern std::vector<std::unique_ptr<dir_entry>> dir_entries;
extern int dir_sel;  // the highlighted record
extern int dir_row;  // the row it stands on (3..20)

inline int dir_count() { return static_cast<int>(dir_entries.size()); }
// Attribute exactly 0x10 or 0x12: a directory; anything else but the marker is a file.
bool is_dir_record(const dir_entry& e);

// Draws the file panel for browse_drive; -1 when its current directory cannot be read.
int read_directory(int active);
// The browser's key loop: -1 for ESC, -2 for Tab, or the index of the picked file.
int browse_files();
// 0 and the record filled, non-zero when no further entry matches the pattern.
int next_dir_entry(const char* pattern, dir_entry& record);
void show_dir_entry(int index, int row, std::uint16_t attribute);
void draw_drive_column();

// The name as the 12-column list shows it: as it stands when it fits, otherwise
// cut with a '~', keeping a short extension ("firmware_v2.hex" is "firmwar~.hex").
std::string shown_name(const std::string& name);
// The browser as a fresh program run finds it.
void browser_reset();

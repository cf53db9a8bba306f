#include "platform/dirs.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <ctime>

namespace platform {

char get_current_drive() { return 'C'; }

int get_current_dir(char letter, char* buffer, std::size_t size) {
    if (letter != 'C' && letter != 'c') return 15;
    char path[4096];
    if (getcwd(path, sizeof path) == nullptr) return 21;
    const char* rest = path[0] == '/' ? path + 1 : path;
    if (std::strlen(rest) + 1 > size) return 21;
    std::strcpy(buffer, rest);
    return 0;
}

void set_current_drive(char) {}

int change_dir(const char* path) { return chdir(path) == 0 ? 0 : -1; }

std::string native_path(const char* dos_name) {
    std::string path = dos_name;
    if (path.size() >= 2 && path[1] == ':') {
        // C: is the only drive; a name on any other cannot be opened.
        if (path[0] != 'C' && path[0] != 'c') return std::string();
        path.erase(0, 2);
    }
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

void dos_date_time(long long seconds, std::uint16_t& date, std::uint16_t& time) {
    std::time_t t = static_cast<std::time_t>(seconds);
    std::tm local{};
    if (localtime_r(&t, &local) == nullptr || local.tm_year < 80) {
        date = (1 << 5) | 1;  // 1 January 1980
        time = 0;
        return;
    }
    if (local.tm_year > 80 + 127) {
        date = static_cast<std::uint16_t>((127 << 9) | (12 << 5) | 31);
        time = static_cast<std::uint16_t>((23 << 11) | (59 << 5) | 29);
        return;
    }
    date = static_cast<std::uint16_t>(((local.tm_year - 80) << 9) | ((local.tm_mon + 1) << 5) | local.tm_mday);
    time = static_cast<std::uint16_t>((local.tm_hour << 11) | (local.tm_min << 5) | (local.tm_sec / 2));
}

namespace {

// Directories before files; "." and ".." before both.
int group_of(const dir_listing_entry& e) {
    if (e.name == ".") return 0;
    if (e.name == "..") return 1;
    return (e.attribute & attr_directory) ? 2 : 3;
}

dir_listing_entry entry_of(int dir_fd, const char* name) {
    dir_listing_entry e{attr_archive, 0, 0, 0, name};
    struct stat st{};
    // A link shows what it points to; a broken one shows as an empty file.
    if (fstatat(dir_fd, name, &st, 0) != 0 && fstatat(dir_fd, name, &st, AT_SYMLINK_NOFOLLOW) != 0) return e;
    if (S_ISDIR(st.st_mode)) {
        e.attribute = attr_directory;
    } else {
        e.size = st.st_size > 0xFFFFFFFFLL ? 0xFFFFFFFFu : static_cast<std::uint32_t>(st.st_size);
    }
    if (name[0] == '.' && std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0) e.attribute |= attr_hidden;
    dos_date_time(st.st_mtime, e.date, e.time);
    return e;
}

}  // namespace

bool list_directory(const char* native_dir, std::vector<dir_listing_entry>& out) {
    out.clear();
    DIR* d = opendir(native_dir);
    if (d == nullptr) return false;
    struct stat root{}, here{};
    const bool at_root = stat("/", &root) == 0 && fstat(dirfd(d), &here) == 0 && root.st_dev == here.st_dev &&
                         root.st_ino == here.st_ino;
    while (const dirent* ent = readdir(d)) {
        bool dot = std::strcmp(ent->d_name, ".") == 0 || std::strcmp(ent->d_name, "..") == 0;
        if (dot && at_root) continue;  // DOS shows no "." and ".." in a root directory
        out.push_back(entry_of(dirfd(d), ent->d_name));
    }
    closedir(d);
    std::sort(out.begin(), out.end(), [](const dir_listing_entry& a, const dir_listing_entry& b) {
        int ga = group_of(a), gb = group_of(b);
        return ga != gb ? ga < gb : a.name < b.name;
    });
    return true;
}

}  // namespace platform

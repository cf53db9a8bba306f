#include "platform/dirs.h"

#include <unistd.h>

#include <cstring>

namespace platform {

char get_current_drive() { return 'C'; }

int get_current_dir(char, char* buffer, std::size_t size) {
    char path[4096];
    if (getcwd(path, sizeof path) == nullptr) return 21;
    const char* rest = path[0] == '/' ? path + 1 : path;
    if (std::strlen(rest) + 1 > size) return 21;
    std::strcpy(buffer, rest);
    return 0;
}

void set_current_drive(char) {}

int change_dir(const char* path) { return chdir(path) == 0 ? 0 : -1; }

}  // namespace platform

#include "shell/settings.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "catalogue/catalogue.h"
#include "shell/app_state.h"

namespace {

// Reads one line of the file; false at the end. Overlong lines are cut (their
// number can then not be valid anyway, the rest of the line is skipped).
bool next_line(std::FILE* f, char* line, std::size_t size) {
    if (!std::fgets(line, static_cast<int>(size), f)) return false;
    if (!std::strchr(line, '\n')) {
        int c;
        while ((c = std::fgetc(f)) != EOF && c != '\n') {
        }
    }
    return true;
}

// A number at the start of the line, as scanf reads it: leading blanks, a sign,
// digits; what follows the digits is ignored. False when there is no number or it
// does not fit.
bool parse_number(const char* line, int base, long& value) {
    errno = 0;
    char* end = nullptr;
    value = std::strtol(line, &end, base);
    if (end == line || errno == ERANGE) return false;
    return value >= INT_MIN && value <= INT_MAX;
}

}  // namespace

bool read_settings(const char* path) {
    std::FILE* f = std::fopen(path, "r");
    if (!f) return false;
    char line[4][64] = {};
    int lines = 0;
    while (lines < 4 && next_line(f, line[lines], sizeof line[lines])) ++lines;
    std::fclose(f);

    // Line 1, the card address, is not applied: the card sits at 2A0H. Each later
    // line is checked against the range it must lie in, the type against the row
    // count of the maker that is current by then.
    long v;
    if (lines > 1 && parse_number(line[1], 10, v) && v >= 0 && v < maker_count)
        app_state.maker_index = static_cast<std::int16_t>(v);
    int maker = app_state.maker_index;
    if (lines > 2 && parse_number(line[2], 10, v) && v >= 0 && v < maker_type_count[maker])
        app_state.type_index[maker] = static_cast<std::int16_t>(v);
    if (lines > 3 && parse_number(line[3], 10, v) && v >= 0 && v <= 3)
        current_row().algorithm = static_cast<std::int16_t>(v);
    return true;
}

bool write_settings(const char* path) {
    std::string tmp = std::string(path) + ".XXXXXX";
    int fd = mkstemp(tmp.data());
    if (fd < 0) return false;
    std::FILE* f = fdopen(fd, "w");
    if (!f) {
        close(fd);
        unlink(tmp.c_str());
        return false;
    }
    int maker = app_state.maker_index;
    bool ok = std::fprintf(f, "%X\n%d\n%d\n%d\n", app_state.io_base, maker, app_state.type_index[maker],
                           current_row().algorithm) > 0;
    ok = std::fflush(f) == 0 && ok;
    ok = fsync(fileno(f)) == 0 && ok;
    ok = std::fclose(f) == 0 && ok;
    // mkstemp makes the file private; the settings file is an ordinary one.
    if (ok) {
        mode_t mask = umask(0);
        umask(mask);
        ok = chmod(tmp.c_str(), 0666 & ~mask) == 0;
    }
    if (ok) ok = std::rename(tmp.c_str(), path) == 0;
    if (!ok) unlink(tmp.c_str());
    return ok;
}

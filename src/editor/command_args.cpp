// The argument fields of an editor command line.
#include <cstring>

#include "console/keyboard.h"
#include "editor/editor.h"

namespace {

bool is_separator(char c) { return c == ',' || c == '.' || c == ' '; }
bool is_blank(char c) { return c == ' ' || c == '\t'; }

// Copies one field up to the end of the text or its separator; what does not fit
// is cut off and clears fits. Returns where the field ended (at the separator,
// or the end).
const char* copy_field(const char* p, char* field, std::size_t size, bool& fits) {
    std::size_t n = 0;
    for (; *p && !is_separator(*p); ++p) {
        if (n + 1 < size)
            field[n++] = *p;
        else
            fits = false;
    }
    field[n] = 0;
    return p;
}

// After a separator: skips it and the blanks and tabs behind it.
const char* next_field(const char* p) {
    if (*p) ++p;
    while (is_blank(*p)) ++p;
    return p;
}

}  // namespace

bool split_args(const char* text, char* first_arg, char* second_arg, char* third_arg) {
    first_arg[0] = second_arg[0] = third_arg[0] = 0;
    bool fits = true;
    const char* p = text;
    while (is_blank(*p)) ++p;
    if (!*p) return fits;
    p = copy_field(p, first_arg, first_arg_size, fits);
    if (!*p) return fits;
    p = next_field(p);
    if (!*p) return fits;
    p = copy_field(p, second_arg, second_arg_size, fits);
    if (!*p) return fits;
    p = next_field(p);
    if (!*p) return fits;
    copy_field(p, third_arg, third_arg_size, fits);
    return fits;
}

void hex_pairs_to_bytes(const char* text, std::uint8_t* bytes, std::size_t count) {
    for (std::size_t k = 0; k < count; ++k) {
        const char pair[3] = {text[2 * k], text[2 * k + 1], 0};
        bytes[k] = static_cast<std::uint8_t>(hex_word(pair));
    }
}

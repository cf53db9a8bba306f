// File names and the bank size text.
#include "utilities/utility.h"

// Everything before the first full stop, directory part included: the default
// names sit beside the first file.
std::string base_name(const std::string& name)
{
    return name.substr(0, name.find('.'));
}

// A name cut short would be the name of another file.
bool take_field(const char* text, std::string& field)
{
    const std::string given(text);
    if (given.size() > name_field_size) {
        put_text(text_name_too_long);
        return false;
    }
    field = given;
    return true;
}

// Every decimal digit counts and everything else is skipped, so "64K" is 64 and
// "1 2" is 12. The value stops growing at 65535 rather than wrapping round: a
// long digit string must not come out as a small size that looks valid.
unsigned parse_decimal(const std::string& text)
{
    unsigned value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            continue;
        value = value * 10 + static_cast<unsigned>(c - '0');
        if (value > 0xFFFF)
            value = 0xFFFF;
    }
    return value;
}

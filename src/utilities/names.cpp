// File names and the bank size text.
#include "utilities/utility.h"

// Everything before the first full stop, directory part included: the default
// names sit beside the first file.
std::string base_name(const std::string& name)
{
    return name.substr(0, name.find('.'));
}

std::string cut_to_field(const char* text)
{
    return std::string(text).substr(0, name_field_size);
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

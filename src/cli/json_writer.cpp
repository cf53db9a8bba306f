#include "cli/json_writer.h"

#include <cmath>
#include <cstdio>

namespace cli {

void json_writer::quoted(std::string_view s) {
    out_.push_back('"');
    for (unsigned char c : s) {
        switch (c) {
            case '"': out_ += "\\\""; break;
            case '\\': out_ += "\\\\"; break;
            case '\n': out_ += "\\n"; break;
            case '\r': out_ += "\\r"; break;
            case '\t': out_ += "\\t"; break;
            default:
                if (c < 0x20) {
                    char esc[8];
                    std::snprintf(esc, sizeof esc, "\\u%04x", c);
                    out_ += esc;
                } else {
                    out_.push_back(static_cast<char>(c));
                }
        }
    }
    out_.push_back('"');
}

// The comma before every member but the first, and the key inside an object.
void json_writer::key(std::string_view k) {
    if (!first_.empty()) {
        if (!first_.back()) out_.push_back(',');
        first_.back() = false;
    }
    if (!k.empty()) {
        quoted(k);
        out_.push_back(':');
    }
}

json_writer& json_writer::open(std::string_view k, char bracket) {
    key(k);
    out_.push_back(bracket);
    first_.push_back(true);
    return *this;
}

json_writer& json_writer::close(char bracket) {
    out_.push_back(bracket);
    first_.pop_back();
    return *this;
}

json_writer& json_writer::begin_object(std::string_view k) { return open(k, '{'); }
json_writer& json_writer::end_object() { return close('}'); }
json_writer& json_writer::begin_array(std::string_view k) { return open(k, '['); }
json_writer& json_writer::end_array() { return close(']'); }

json_writer& json_writer::string(std::string_view k, std::string_view value) {
    key(k);
    quoted(value);
    return *this;
}

json_writer& json_writer::number(std::string_view k, double value) {
    key(k);
    if (!std::isfinite(value)) {
        out_ += "null";
        return *this;
    }
    char text[40];
    std::snprintf(text, sizeof text, "%.6g", value);
    out_ += text;
    return *this;
}

json_writer& json_writer::integer(std::string_view k, std::int64_t value) {
    key(k);
    out_ += std::to_string(value);
    return *this;
}

json_writer& json_writer::boolean(std::string_view k, bool value) {
    key(k);
    out_ += value ? "true" : "false";
    return *this;
}

json_writer& json_writer::null(std::string_view k) {
    key(k);
    out_ += "null";
    return *this;
}

json_writer& json_writer::hex(std::string_view k, std::uint32_t value, int digits) {
    char text[16];
    std::snprintf(text, sizeof text, "%0*X", digits, value);
    return string(k, text);
}

}  // namespace cli

// Reads a test's screen the way the technician does: the pin numbers on the pin
// line, and under each of them the level a step line tells him to measure.
#pragma once

#include <cctype>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

// A "#N" on the pin line and the columns it covers.
struct pin_on_screen {
    int pin;
    int first, last;
};

inline std::vector<pin_on_screen> pins_on(const std::string& row) {
    std::vector<pin_on_screen> pins;
    for (std::size_t i = row.find('#'); i != std::string::npos; i = row.find('#', i + 1)) {
        std::size_t end = i + 1;
        while (end < row.size() && std::isdigit(static_cast<unsigned char>(row[end]))) ++end;
        if (end > i + 1) pins.push_back({std::atoi(row.c_str() + i + 1), int(i), int(end) - 1});
    }
    return pins;
}

// A run of text on a step line; two spaces or more part one run from the next.
struct run_on_screen {
    std::string text;
    int first, last;
};

inline std::vector<run_on_screen> runs_on(const std::string& row) {
    std::vector<run_on_screen> runs;
    std::size_t i = 0;
    while (i < row.size()) {
        if (row[i] == ' ') {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < row.size() && !(row[end] == ' ' && (end + 1 == row.size() || row[end + 1] == ' '))) ++end;
        runs.push_back({row.substr(i, end - i), int(i), int(end) - 1});
        i = end;
    }
    return runs;
}

// What a step line claims about one pin: a voltage within the stated tolerance,
// below or above a bound, or a TTL level.
struct level_claim {
    double low, high;  // the measured volts must lie in [low, high]
    std::string text;
    bool holds(double volts) const { return volts >= low && volts <= high; }
};

constexpr double ttl_low_max = 0.8, ttl_high_min = 2.0;

// "5.00V", "0V", "25.0V", "< 0.2V", "> 4.0V", "L" or "H"; anything else is no claim.
inline std::optional<level_claim> claim_of(const std::string& text, double tolerance) {
    if (text == "L") return level_claim{-1e9, ttl_low_max, text};
    if (text == "H") return level_claim{ttl_high_min, 1e9, text};
    const char* p = text.c_str();
    char bound = 0;
    if ((text.rfind("< ", 0) == 0 || text.rfind("> ", 0) == 0)) bound = text[0], p += 2;
    char* end = nullptr;
    double v = std::strtod(p, &end);
    if (end == p || std::string(end) != "V") return std::nullopt;
    if (bound == '<') return level_claim{-1e9, v, text};
    if (bound == '>') return level_claim{v, 1e9, text};
    return level_claim{v - tolerance, v + tolerance, text};
}

// The "Tolerance is +/- x.xV." of a ground line, 0 when the screen states none.
inline double tolerance_in(const std::string& row) {
    std::size_t at = row.find("+/- ");
    return at == std::string::npos ? 0.0 : std::strtod(row.c_str() + at + 4, nullptr);
}

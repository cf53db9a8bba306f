// Console side of the utilities: plain text out, whole lines in.
#include "utilities/utility.h"

#include <cstdio>

void put_text(const char* text)
{
    std::fputs(text, stdout);
}

// Writes a prompt or summary: "%d" becomes the number, each "%s" the next value.
// The names are the user's text, so they never reach printf as a format.
void put_filled(const char* format, std::span<const std::string> values, int number)
{
    std::size_t next = 0;
    for (const char* p = format; *p != '\0'; ++p) {
        if (p[0] == '%' && p[1] == 's') {
            if (next < values.size())
                std::fputs(values[next++].c_str(), stdout);
            ++p;
        } else if (p[0] == '%' && p[1] == 'd') {
            std::printf("%d", number);
            ++p;
        } else {
            std::putchar(*p);
        }
    }
}

// Reads one line into the field. A carriage return before the line end (a
// script written on DOS) is not part of the name. Returns false at the end of
// input, so that a script that runs out of answers ends the program instead of
// looping, and for a line longer than a field holds: cut short, it would name
// another file.
bool read_line(std::string& field)
{
    std::fflush(stdout);
    std::string line;
    int c = std::getchar();
    if (c == EOF) {
        put_text("\n");
        return false;
    }
    bool too_long = false;
    for (; c != EOF && c != '\n'; c = std::getchar()) {
        if (line.size() <= name_field_size)
            line.push_back(static_cast<char>(c));
        else
            too_long = true;
    }
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    if (too_long || line.size() > name_field_size) {
        put_text(text_name_too_long);
        return false;
    }
    field = line;
    return true;
}

bool ask_until_given(const char* prompt, std::string& field)
{
    do {
        put_text(prompt);
        if (!read_line(field))
            return false;
    } while (field.empty());
    return true;
}

bool ask_first_name(const char* prompt, std::string& field)
{
    return ask_until_given(prompt, field);
}

// The field holds its default; an empty line keeps it.
bool ask_named_output(const char* prompt, std::string& field, int number)
{
    const std::string shown[] = {field};
    put_filled(prompt, shown, number);
    std::string line;
    if (!read_line(line))
        return false;
    if (!line.empty())
        field = line;
    return true;
}

bool ask_bank_size(std::string& field)
{
    return ask_until_given("Each file size is (K Bytes in decimal): ", field);
}

// A small JSON writer: objects, arrays, strings, numbers, booleans and null,
// written in order with the commas and escapes in place.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace cli {

class json_writer {
  public:
    json_writer& begin_object(std::string_view key = {});
    json_writer& end_object();
    json_writer& begin_array(std::string_view key = {});
    json_writer& end_array();

    json_writer& string(std::string_view key, std::string_view value);
    json_writer& number(std::string_view key, double value);
    json_writer& integer(std::string_view key, std::int64_t value);
    json_writer& boolean(std::string_view key, bool value);
    json_writer& null(std::string_view key);
    // A hex number as a string ("0x7FFF"), as the program prints addresses.
    json_writer& hex(std::string_view key, std::uint32_t value, int digits = 5);

    // The text so far; complete once every object and array is closed.
    const std::string& text() const { return out_; }

  private:
    void key(std::string_view k);
    json_writer& open(std::string_view k, char bracket);
    json_writer& close(char bracket);
    void quoted(std::string_view s);

    std::string out_;
    std::vector<bool> first_;  // per open container: nothing written in it yet
};

}  // namespace cli

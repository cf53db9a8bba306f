// The printer of the editor's P command: "|command" pipes the lines to a
// command, anything else names a file the lines are appended to.
#pragma once

#include <memory>
#include <string>

namespace platform {

class printer_stream {
  public:
    virtual ~printer_stream() = default;
    // False once the printer has failed; nothing more reaches it then.
    virtual bool write(const std::string& text) = 0;
    // Ends the listing: the file closed, or the command's input closed and the
    // command waited for. False when that failed or the command ended badly.
    virtual bool close() = 0;
};

// The printer a spec names; null when it cannot be opened.
std::unique_ptr<printer_stream> open_printer_spec(const std::string& spec);

// PROGRAMMER_PRINTER when set, else "|lpr" where lpr is on the PATH, else the
// fallback file.
std::string printer_spec(const std::string& fallback_file);

}  // namespace platform

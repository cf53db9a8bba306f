// The editor's side of the printer: one listing from open to finish, and the
// message when the printer cannot be had or fails on the way.
#pragma once

#include <memory>
#include <string>

#include "platform/printer.h"

class printer_output {
  public:
    printer_output();  // opens the printer; says so when it cannot
    ~printer_output();
    printer_output(const printer_output&) = delete;
    printer_output& operator=(const printer_output&) = delete;

    bool ready() const { return stream_ != nullptr; }
    // False (the message given, the printer dropped) when the printer failed.
    bool send(const std::string& text);
    // Ends the listing; a printer that fails here is reported too.
    void finish();

  private:
    void failed();
    std::unique_ptr<platform::printer_stream> stream_;
};

// Shown when the printer cannot be opened or fails.
constexpr const char* printer_error_text = "\nPrinter error.\n";

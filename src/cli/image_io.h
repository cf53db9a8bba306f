// Image files in and out for the command line: read whole (a file or standard
// input), recognised by content, put into the buffer by the program's own loaders
// with a record of the addresses the file covered; written beside their name and
// renamed when complete, or to standard output.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/cli_options.h"
#include "files/image_formats.h"

namespace cli {

constexpr std::uint32_t image_space = 0x100000;  // the buffer's 1 MiB

struct loaded_image {
    std::string name;
    image_format format = image_format::binary;
    std::uint64_t file_bytes = 0;        // the size of the file
    std::uint64_t data_bytes = 0;        // the bytes its data covers
    std::vector<address_range> ranges;   // the addresses it covers, ascending
    // image_space bytes: the data, the fill elsewhere.
    std::unique_ptr<std::uint8_t[]> bytes;
    // What a lenient load read past, one line each for standard error.
    std::vector<std::string> warnings;
};

// Loads path ("-" standard input). format_word: "" to take the format from the
// name's extension (.hex .ihx .ihex, .s19 .s28 .s37 .srec .mot, .bin .rom .img)
// and from the content only for other names, else bin, hex, srec (and the output
// words). The addresses the file does not cover hold fill. A HEX file with lines
// its format does not allow is refused unless lenient, which puts each into
// warnings instead.
std::optional<failure> load_image(const std::string& path, const std::string& format_word,
                                  std::uint32_t load_address, std::uint8_t fill, loaded_image& out,
                                  bool lenient = false);

// How an output must come through a crash of the machine just after it was written.
enum class output_kept {
    // Nothing else holds it (a chip's read-out, the report of a run): flushed to
    // the disk before it takes the name, so that the name holds the old file or
    // the whole new one whenever the machine stops.
    flushed,
    // Made again from an input that stays (a conversion): not flushed, as objcopy
    // and srec_cat do not flush theirs. A failure still leaves no half file; after
    // a crash the name may hold the old file or a new one not whole, made again
    // by running the conversion again.
    remade_from_input,
};

// Writes text to path ("-" standard output): into a file beside it, renamed over
// it once all is written, so that a failure leaves no half file.
std::optional<failure> write_whole(const std::string& path, std::string_view text,
                                   output_kept kept = output_kept::flushed);

// The output format of a name, or of --format when given.
std::optional<failure> output_format_of(const std::string& path, const std::string& format_word,
                                        output_format& out);

// The bytes of a loaded image from the lowest address it covers to its highest,
// where they lie: its gaps hold the fill it was loaded with (empty: no data).
std::string_view binary_bytes(const image_view& image);

// The text of an image in a format. header_text goes into an S-record's S0.
std::optional<failure> image_text(const image_view& image, const output_format& format,
                                  const std::string& header_text, std::uint8_t gap_fill, std::string& out);

}  // namespace cli

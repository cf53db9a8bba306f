// convert and erase: the two commands that touch no card.
#include <sys/stat.h>

#include <cstring>

#include "cli/commands.h"
#include "cli/device_pick.h"
#include "cli/image_io.h"
#include "cli/named_files.h"
#include "sim/chip_file.h"

namespace cli {

namespace {

std::string base_name(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

int failed(const failure& f) {
    say(f.message);
    return f.status;
}

bool a_chip_size(std::uint64_t size) {
    for (int m = 0; m < maker_count; ++m)
        for (int r = 0; r < maker_table[m].count; ++r)
            if (catalogue_row(m, r).size == size) return true;
    return false;
}

}  // namespace

int run_convert(const cli_options& o) {
    if (o.operands.size() != 2) {
        say("convert takes IN and OUT (- for standard input or output); see programmer --help");
        return exit_usage;
    }
    const std::string& in = o.operands[0];
    const std::string& out = o.operands[1];
    const std::vector<named_file> files{{"IN", in, file_use::reads}, {"OUT", out, file_use::writes}};
    if (auto f = check_no_clash(files)) return failed(*f);
    if (auto f = check_writable(files)) return failed(*f);
    output_format format;
    if (auto f = output_format_of(out, o.out_format, format)) return failed(*f);
    const std::uint8_t gap = o.fill == fill_mode::zeros ? 0x00 : 0xFF;
    loaded_image image;
    if (auto f = load_image(in, o.in_format, o.load_address, gap, image, o.lenient))
        return failed(*f);
    for (const std::string& w : image.warnings) say(w);
    const image_view view{image.bytes.get(), 0, image.ranges};
    // A binary image is written from the loaded block as it lies: its gaps hold
    // the fill already.
    if (format.format == image_format::binary) {
        if (auto f = write_whole(out, binary_bytes(view), output_kept::remade_from_input)) return failed(*f);
        return exit_done;
    }
    std::string text;
    if (auto f = image_text(view, format, in == "-" ? "stdin" : base_name(in), gap, text)) return failed(*f);
    if (auto f = write_whole(out, text, output_kept::remade_from_input)) return failed(*f);
    return exit_done;
}

// The UV lamp of the simulated chip: every cell of the chip file reads FF again.
int run_erase(const cli_options& o) {
    std::string chip = o.chip;
    if (chip.empty() && o.operands.size() == 1) chip = o.operands[0];
    if (chip.empty()) {
        say("erase needs --chip FILE, the simulated chip's file; a real chip goes under a UV lamp");
        return exit_usage;
    }
    std::uint64_t size = 0;
    if (!o.device.empty()) {
        picked_device picked;
        if (auto f = pick_device(o.device, o.maker, picked)) return failed(*f);
        size = catalogue_row(picked.row.maker_index, picked.row.row_index).size;
        if (auto f = check_chip_file_size("--chip", chip, static_cast<std::uint32_t>(size), row_title(picked.row)))
            return failed(*f);
    } else {
        struct stat st{};
        if (stat(chip.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size == 0) {
            say("cannot tell the chip's size from " + chip + "; give the device with -d");
            return exit_usage;
        }
        size = static_cast<std::uint64_t>(st.st_size);
        // A file of no chip's size is something else (an image, most likely).
        if (!a_chip_size(size))
            return failed({exit_card, "--chip " + chip + " holds " + std::to_string(size) +
                                          " bytes, the size of no chip in the catalogue: it is not a chip file; "
                                          "name the chip's own file, or give the device with -d"});
    }
    if (size > image_space) size = image_space;
    sim::chip_file_result usable = sim::check_chip_file(chip);
    if (!usable.ok) return failed({exit_card, "chip file " + chip + ": " + usable.message});
    sim::chip_file_result r = sim::store_chip_file(chip, std::vector<std::uint8_t>(size, 0xFF));
    if (!r.ok) return failed({exit_card, "chip file " + chip + ": " + r.message});
    return exit_done;
}

}  // namespace cli

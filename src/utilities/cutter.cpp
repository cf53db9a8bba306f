// The bank cutters: consecutive banks of K kilobytes, the last file taking the rest.
#include "utilities/utility.h"

namespace {

constexpr std::size_t cut_chunk = 1024;

void cut_all(FILE* input, std::vector<FILE*>& outputs, unsigned bank_kb)
{
    static unsigned char chunk[cut_chunk];
    std::size_t n = cut_chunk;
    // A short chunk is the end of the input: the banks after it stay empty.
    for (FILE* bank : outputs) {
        for (unsigned i = 0; i < bank_kb && n == cut_chunk; ++i) {
            n = read_chunk(input, chunk, cut_chunk);
            write_bytes(bank, chunk, n);
        }
    }
    while (n == cut_chunk) {
        n = read_chunk(input, chunk, cut_chunk);
        write_bytes(outputs.back(), chunk, n);
    }
}

}  // namespace

int run_bank_cutter(const utility_program& program, int argc, char** argv)
{
    if (answered_help(program.usage, argc, argv))
        return status_ok;
    if (!run_dialogue(program, argc, argv))
        return status_failed;
    return run_one_input(fields.first, fields.names, false, program.success,
                         [](FILE* input, std::vector<FILE*>& outputs) -> const char* {
                             cut_all(input, outputs, fields.bank_kb);
                             return nullptr;
                         });
}

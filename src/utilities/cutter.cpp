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
    if (!run_dialogue(program, argc, argv))
        return status_failed;
    std::vector<FILE*> inputs;
    std::vector<FILE*> outputs;
    FILE* input = open_input(fields.first);
    if (input == nullptr)
        return fail_run(inputs, outputs, text_not_found);
    inputs.push_back(input);
    if (!create_outputs(fields.names, false, outputs))
        return fail_run(inputs, outputs, text_directory_error);
    cut_all(input, outputs, fields.bank_kb);
    return finish_run(inputs, outputs, program.success);
}

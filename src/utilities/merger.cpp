// The mergers: byte-interleaved parts woven back into one image.
#include "utilities/interleave.h"
#include "utilities/utility.h"

namespace {

void merge_all(std::vector<FILE*>& inputs, FILE* output)
{
    const int lanes = static_cast<int>(inputs.size());
    static unsigned char chunk[lanes_max * lane_size];
    static lane_set set;
    std::size_t length = 0;
    do {
        for (int k = 0; k < lanes; ++k)
            set.count[k] = read_chunk(inputs[k], set.bytes[k], lane_size);
        length = merged_length(set.count, lanes);
        weave_chunk(set, lanes, length, chunk);
        write_bytes(output, chunk, length);
        // A chunk cut short means a file has ended; going on would put the
        // next chunk's bytes in the wrong places.
    } while (set.count[0] == lane_size && length == lanes * lane_size);
}

}  // namespace

// The inputs are opened first so that a missing one leaves no output behind.
int run_merger(const utility_program& program, int argc, char** argv)
{
    if (!run_dialogue(program, argc, argv))
        return status_failed;
    std::vector<FILE*> inputs;
    std::vector<FILE*> outputs;
    for (std::size_t i = 0; i < fields.names.size(); ++i) {
        FILE* input = open_input(fields.names[i]);
        if (input == nullptr)
            return fail_run(inputs, outputs, program.files[i].not_found);
        inputs.push_back(input);
    }
    const std::string output_name[] = {fields.first};
    if (!create_outputs(output_name, true, outputs))
        return fail_run(inputs, outputs, text_directory_error);
    merge_all(inputs, outputs.front());
    return finish_run(inputs, outputs, program.success);
}

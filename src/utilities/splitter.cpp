// The interleave splitters: one input dealt chunk by chunk to its lane files.
#include "utilities/interleave.h"
#include "utilities/utility.h"

namespace {

// Reads a batch of chunks (lanes × 512 bytes each) at a time; a short read is
// the end of the input.
void split_all(FILE* input, std::vector<FILE*>& outputs, int lanes, int unit)
{
    const std::size_t batch = static_cast<std::size_t>(lanes) * lane_capacity;
    static unsigned char image[lanes_max * lane_capacity];
    static lane_set set;
    std::size_t n = 0;
    do {
        n = read_chunk(input, image, batch);
        deal_bytes(image, n, lanes, unit, set);
        for (int k = 0; k < lanes; ++k)
            write_bytes(outputs[k], set.bytes[k], set.count[k]);
    } while (n == batch);
}

}  // namespace

// split16 gives up at the first output that cannot be created; the byte
// splitters try them all before they say so.
int run_splitter(const utility_program& program, int lanes, int unit, bool stop_at_first,
                 int argc, char** argv)
{
    if (answered_help(program.usage, argc, argv))
        return status_ok;
    if (!run_dialogue(program, argc, argv))
        return status_failed;
    use_unbuffered_streams();
    return run_one_input(fields.first, fields.names, stop_at_first, program.success,
                         [&](FILE* input, std::vector<FILE*>& outputs) -> const char* {
                             split_all(input, outputs, lanes, unit);
                             return nullptr;
                         });
}

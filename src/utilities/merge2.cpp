// Merge 2 files to 1: even and odd bytes woven back into one image.
#include "utilities/utility.h"

namespace {

const file_slot byte_inputs[] = {
    {".EVN", "Input even file name[%s]: ", "Input even file not found!\n"},
    {".ODD", "Input odd file name[%s]: ", "Input odd file not found!\n"},
};

const utility_program merge2_program = {
    "\n***** MERGE 2 FILES TO 1  V3.0 *****\n\n",
    "Output source file name: ",
    false,
    byte_inputs,
    "File will be merge %s,%s\n",
    "Mergeing now.....\n",
    "OK\n",
    "Usage: merge2 [output [even [odd]]]\n"
    "Weaves the bytes of an even and an odd file into output. Names not given are asked;\n"
    "Enter keeps the default shown (output name up to its first full stop, then .EVN, .ODD).\n",
};

}  // namespace

int main(int argc, char** argv)
{
    return run_merger(merge2_program, argc, argv);
}

// Merge 4 files to 1: the four files of the 4 ways splitter woven back into one image.
#include "utilities/utility.h"

namespace {

const utility_program merge4_program = {
    "\n***** MERGE 4 FILES TO 1  V3.0 *****\n\n",
    "Output source file name: ",
    false,
    numbered_inputs,
    "File will be merge %s,%s,%s,%s\n",
    "Mergeing now.....\n",
    "OK\n",
    "Usage: merge4 [output [1st [2nd [3rd [4th]]]]]\n"
    "Weaves the bytes of four files, as split4 writes them, into output. Names not given\n"
    "are asked; Enter keeps the default shown (output name up to its first full stop, then\n"
    ".1st .. .4th).\n",
};

}  // namespace

int main(int argc, char** argv)
{
    return run_merger(merge4_program, argc, argv);
}

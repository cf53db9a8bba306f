// 3 ways file splitter: the image dealt byte by byte to 3 files, one per chip.
#include "utilities/utility.h"

namespace {

const utility_program split3_program = {
    "\n***** 3 WAYS FILE SPLITTER V3.0 *****\n\n",
    "Input source file name: ",
    false,
    std::span(numbered_outputs, 3),
    "File will be split to %s,%s,%s\n",
    "3 ways splitting now...\n",
    "Ok\n",
    "Usage: split3 [input [1st [2nd [3rd]]]]\n"
    "Deals the bytes of input in turn to three files. Names not given are asked;\n"
    "Enter keeps the default shown (input name up to its first full stop, then .1st, .2nd, .3rd).\n",
};

}  // namespace

int main(int argc, char** argv)
{
    return run_splitter(split3_program, 3, 1, false, argc, argv);
}

// 4 ways file splitter: the image dealt byte by byte to 4 files, one per chip.
#include "utilities/utility.h"

namespace {

const utility_program split4_program = {
    "\n***** 4 WAYS FILE SPLITTER V3.0 *****\n\n",
    "Input source file name: ",
    false,
    std::span(numbered_outputs, 4),
    "File will be split to %s,%s,%s,%s\n",
    "4 ways splitting now...\n",
    "Ok\n",
    "Usage: split4 [input [1st [2nd [3rd [4th]]]]]\n"
    "Deals the bytes of input in turn to four files. Names not given are asked;\n"
    "Enter keeps the default shown (input name up to its first full stop, then .1st .. .4th).\n",
};

}  // namespace

int main(int argc, char** argv)
{
    return run_splitter(split4_program, 4, 1, false, argc, argv);
}

// 8 ways file splitter: the image dealt byte by byte to 8 files, one per chip.
#include "utilities/utility.h"

namespace {

const utility_program split8_program = {
    "\n***** 8 WAYS FILE SPLITTER V3.0 *****\n\n",
    "Input source file name: ",
    false,
    std::span(numbered_outputs, 8),
    "File will be split to :\n  %s,%s,%s,%s\n  %s,%s,%s,%s\n",
    "8 ways splitting now...\n",
    "Ok\n",
    "Usage: split8 [input [1st .. [8th]]]\n"
    "Deals the bytes of input in turn to eight files. Names not given are asked;\n"
    "Enter keeps the default shown (input name up to its first full stop, then .1st .. .8th).\n",
};

}  // namespace

int main(int argc, char** argv)
{
    return run_splitter(split8_program, 8, 1, false, argc, argv);
}

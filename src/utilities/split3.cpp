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
};

}  // namespace

int main(int argc, char** argv)
{
    return run_splitter(split3_program, 3, 1, false, argc, argv);
}

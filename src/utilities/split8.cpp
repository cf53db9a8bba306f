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
};

}  // namespace

int main(int argc, char** argv)
{
    return run_splitter(split8_program, 8, 1, false, argc, argv);
}

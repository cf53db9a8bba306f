// 4 banks file cutter: three banks of K kilobytes, the fourth bank and any rest
// to the fourth file.
#include "utilities/utility.h"

namespace {

const utility_program bankcut4_program = {
    "\n***** 4 BANKS FILE CUTTER V3.0 *****\n\n",
    "Input source file name: ",
    true,
    std::span(numbered_outputs, 4),
    nullptr,
    "4 banks cutting now...\n",
    "Ok\n",
};

}  // namespace

int main(int argc, char** argv)
{
    return run_bank_cutter(bankcut4_program, argc, argv);
}

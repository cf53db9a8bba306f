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
    "Usage: bankcut4 [input [size [1st [2nd [3rd [4th]]]]]]\n"
    "Cuts input into banks of size kilobytes (1 to 32767); the 4th file takes the 4th bank\n"
    "and all the rest. What is not given is asked; Enter keeps the default name shown\n"
    "(input name up to its first full stop, then .1st .. .4th).\n",
};

}  // namespace

int main(int argc, char** argv)
{
    return run_bank_cutter(bankcut4_program, argc, argv);
}

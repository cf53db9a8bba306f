// 2 banks file cutter: the first K kilobytes to the low file, the rest to the high file.
#include "utilities/utility.h"

namespace {

const file_slot bank_outputs[] = {
    {".LO", "Output  low bank file name[%s]: ", nullptr},
    {".HI", "Output high bank file name[%s]: ", nullptr},
};

const utility_program bankcut2_program = {
    "\n***** 2 BANKS FILE CUTTER V3.0 *****\n\n",
    "Input source file name: ",
    true,
    bank_outputs,
    nullptr,
    "2 banks cutting now...\n",
    "Ok\n",
    "Usage: bankcut2 [input [size [low [high]]]]\n"
    "Writes the first size kilobytes (1 to 32767) of input to the low file and the rest to\n"
    "the high file. What is not given is asked; Enter keeps the default name shown (input\n"
    "name up to its first full stop, then .LO, .HI).\n",
};

}  // namespace

int main(int argc, char** argv)
{
    return run_bank_cutter(bankcut2_program, argc, argv);
}

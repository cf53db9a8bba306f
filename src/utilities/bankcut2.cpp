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
};

}  // namespace

int main(int argc, char** argv)
{
    return run_bank_cutter(bankcut2_program, argc, argv);
}

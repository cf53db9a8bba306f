// 2 ways 16 bit file splitter: 16-bit words dealt alternately to an even and an
// odd file, each word's two bytes kept in their order.
#include "utilities/utility.h"

namespace {

const file_slot word_outputs[] = {
    {".EVN", "Output even file name[%s]: ", nullptr},
    {".ODD", "Output odd file name[%s]: ", nullptr},
};

const utility_program split16_program = {
    "\n***** 2 WAYS 16 Bit FILE SPLITTER V3.0 *****\n\n",
    "Input source file name: ",
    false,
    word_outputs,
    "File will be split to %s,%s in 16 bit\n",
    "2 ways 16 bit splitting now...\n",
    "Ok\n",
    "Usage: split16 [input [even [odd]]]\n"
    "Deals the 16-bit words of input alternately to an even and an odd file. Names not\n"
    "given are asked; Enter keeps the default shown (input name up to its first full stop,\n"
    "then .EVN, .ODD).\n",
};

}  // namespace

int main(int argc, char** argv)
{
    return run_splitter(split16_program, 2, 2, true, argc, argv);
}

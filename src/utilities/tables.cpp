// The numbered files and their texts. The ordinal ending is "st" for every
// number: the prompts read "Output 2st", "Output 3st" and so on.
#include "utilities/utility.h"

const file_slot numbered_outputs[8] = {
    {".1st", "Output %dst file name[%s]: ", nullptr},
    {".2nd", "Output %dst file name[%s]: ", nullptr},
    {".3rd", "Output %dst file name[%s]: ", nullptr},
    {".4th", "Output %dst file name[%s]: ", nullptr},
    {".5th", "Output %dst file name[%s]: ", nullptr},
    {".6th", "Output %dst file name[%s]: ", nullptr},
    {".7th", "Output %dst file name[%s]: ", nullptr},
    {".8th", "Output %dst file name[%s]: ", nullptr},
};

const file_slot numbered_inputs[4] = {
    {".1st", "Input %dst file name[%s]: ", "Input 1st file not found!\n"},
    {".2nd", "Input %dst file name[%s]: ", "Input 2nd file not found!\n"},
    {".3rd", "Input %dst file name[%s]: ", "Input 3rd file not found!\n"},
    {".4th", "Input %dst file name[%s]: ", "Input 4th file not found!\n"},
};

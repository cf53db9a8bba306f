// Running a utility as a user would, in a temporary directory of its own.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_dir.h"

using bytes = std::vector<unsigned char>;

struct program_run {
    int status = -1;     // exit status, or minus the signal number
    std::string output;  // everything written to standard output
};

// The nine programs by name.
const char* program_path(const std::string& name);

// Runs `path` with `args`, feeding `input` as standard input, which then ends.
program_run run_program(const std::string& path, const std::vector<std::string>& args,
                        const std::string& input, const std::filesystem::path& dir);

// `count` bytes that differ from those of any other seed, so that a byte in the
// wrong place shows.
bytes pattern(std::size_t count, unsigned seed = 1);

// The lanes of an image as the splitters must deal them: unit k of every group
// of `lanes` units goes to lane k.
std::vector<bytes> reference_lanes(const bytes& image, int lanes, int unit);

// The byte interleave of `parts`, for as long as every part has its byte.
bytes reference_weave(const std::vector<bytes>& parts);

class utility_test : public ::testing::Test {
protected:
    program_run run(const std::string& program, const std::vector<std::string>& args,
                    const std::string& input = "");
    void put(const std::string& name, const bytes& content);
    bytes get(const std::string& name);
    bool exists(const std::string& name);
    std::vector<std::string> listing();  // names in the directory, sorted

    const temp_dir tmp{"utilities_test"};
    const std::filesystem::path& dir = tmp.path();
};

// A test folder of its own with the programmer binary run in it as a script runs
// it: no chip file and no card taken from the environment of the test run.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "process_runner.h"
#include "support/temp_dir.h"

class programmer_in_a_folder : public ::testing::Test {
  protected:
    explicit programmer_in_a_folder(const char* folder_name) : tmp{folder_name} {}

    void SetUp() override {
        unsetenv("PROGRAMMER_CHIP");
        unsetenv("PROGRAMMER_CARD");
    }
    process_result programmer(std::vector<std::string> args, const std::string& stdin_path = "/dev/null") {
        args.insert(args.begin(), PROGRAMMER_BIN);
        return run_process(args, dir.string(), stdin_path);
    }

    // The folder's files: written, a random one made, read back.
    void write_file(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        std::ofstream(dir / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    std::vector<std::uint8_t> random_file(const std::string& name, std::size_t size, unsigned seed) {
        std::mt19937 gen(seed);
        std::vector<std::uint8_t> bytes(size);
        for (auto& b : bytes) b = static_cast<std::uint8_t>(gen());
        write_file(name, bytes);
        return bytes;
    }
    std::string text_of(const std::string& name) const { return file_text((dir / name).string()); }
    std::vector<std::uint8_t> bytes_of(const std::string& name) const {
        const std::string t = text_of(name);
        return {t.begin(), t.end()};
    }

    const temp_dir tmp;
    const std::filesystem::path& dir = tmp.path();
};

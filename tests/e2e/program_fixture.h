// Runs the whole programmer headless in a temporary directory: scripted keys,
// virtual clock, a port backend of the test's choosing.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/headless.h"
#include "shell/startup.h"
#include "support/temp_dir.h"

class program_test : public ::testing::Test {
  protected:
    platform::headless_platform p;
    const temp_dir tmp{"programmer-e2e"};
    const std::filesystem::path& dir = tmp.path();
    std::filesystem::path previous_dir;

    void SetUp() override {
        previous_dir = std::filesystem::current_path();
        std::filesystem::current_path(dir);
    }
    void TearDown() override { std::filesystem::current_path(previous_dir); }

    // Runs the program; a script that runs out ends the run with status -1.
    int run() {
        try {
            return programmer_main(p);
        } catch (const platform::script_exhausted&) {
            return -1;
        }
    }

    void quit() { p.type("qy"); }

    void write_file(const std::string& name, const std::string& text) { std::ofstream(dir / name) << text; }
    std::string read_file(const std::string& name) {
        std::ifstream f(dir / name);
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    }
    std::string text(int row, int col, int length) const { return p.text_at(row, col, length); }
};

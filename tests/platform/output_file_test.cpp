// The one recipe that replaces a file: a new file beside it, renamed over it once
// whole. Each refusal and failure names its cause in error(), and leaves the old
// file as it was with nothing beside it.
#include "platform/file_io.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>

#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

std::string text_of(const fs::path& p) {
    std::ifstream in(p);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::size_t entries_of(const fs::path& dir) {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
}

struct refusal_case {
    const char* name;
    platform::output_rules rules;
    bool read_only_file;  // else the name lies in a folder that does not exist
    bool opens;
    int error;
    friend void PrintTo(const refusal_case& c, std::ostream* os) { *os << c.name; }
};

class output_file_open : public ::testing::TestWithParam<refusal_case> {};

TEST_P(output_file_open, refuses_with_its_cause_or_replaces_the_file) {
    const refusal_case& c = GetParam();
    const temp_dir tmp("programmer-out");
    const fs::path target = c.read_only_file ? tmp.path() / "image.bin" : tmp.path() / "none" / "image.bin";
    if (c.read_only_file) {
        std::ofstream(target) << "old";
        fs::permissions(target, fs::perms::owner_read | fs::perms::group_read);
    }
    platform::output_file out;
    ASSERT_EQ(out.open(target.c_str(), c.rules), c.opens);
    EXPECT_EQ(out.error(), c.error);
    if (c.opens) {
        ASSERT_EQ(out.write("new", 3), 3u);
        ASSERT_TRUE(out.commit()) << out.error();
        EXPECT_EQ(text_of(target), "new");
    } else if (c.read_only_file) {
        EXPECT_EQ(text_of(target), "old");
    }
    if (c.read_only_file) EXPECT_EQ(entries_of(tmp.path()), 1u) << "nothing left beside";
}

const refusal_case refusal_cases[] = {
    {"read_only_file_refused_for_the_full_screen_save", {}, true, false, EACCES},
    // The command line: the folder may be written, so the file may be replaced.
    {"read_only_file_replaced_when_the_system_lets_it", {.refuse_read_only = false}, true, true, 0},
    {"missing_folder", {}, false, false, ENOENT},
};

INSTANTIATE_TEST_SUITE_P(cases, output_file_open, ::testing::ValuesIn(refusal_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// /dev/full takes the write in place and refuses every byte: the failure is told
// by write, commit and error, never as success.
TEST(output_file_write, a_device_that_refuses_the_bytes_fails_the_commit_with_its_cause) {
    platform::output_file out;
    ASSERT_TRUE(out.open("/dev/full", {.flush = false})) << out.error();
    EXPECT_LT(out.write("new", 3), 3u);
    EXPECT_FALSE(out.commit());
    EXPECT_EQ(out.error(), ENOSPC);
}

}  // namespace

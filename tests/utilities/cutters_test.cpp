// The bank cutters and the 256 KB separator: where each cut falls.
#include "run_program.h"

namespace {

constexpr std::size_t kb = 1024;

struct cut_case {
    const char* program;
    const char* size;
    std::size_t length;
    std::vector<std::size_t> sizes;
};

const cut_case cut_cases[] = {
    {"bankcut2", "64", 100 * kb, {64 * kb, 36 * kb}},
    {"bankcut2", "64", 64 * kb, {64 * kb, 0}},
    {"bankcut2", "64", 10 * kb, {10 * kb, 0}},
    {"bankcut2", "1", 1, {1, 0}},
    {"bankcut2", "3", 0, {0, 0}},
    {"bankcut4", "32", 200 * kb, {32 * kb, 32 * kb, 32 * kb, 104 * kb}},
    {"bankcut4", "32", 70 * kb, {32 * kb, 32 * kb, 6 * kb, 0}},
    {"bankcut4", "2", 8 * kb, {2 * kb, 2 * kb, 2 * kb, 2 * kb}},
    {"bankcut4", "2", 2 * kb + 1, {2 * kb, 1, 0, 0}},
};

TEST_F(utility_test, bank_cutters_cut_consecutive_banks)
{
    for (const cut_case& c : cut_cases) {
        SCOPED_TRACE(std::string(c.program) + " " + c.size + " of " + std::to_string(c.length));
        const bytes image = pattern(c.length);
        put("in.bin", image);
        std::vector<std::string> args = {"in.bin", c.size};
        for (std::size_t k = 0; k < c.sizes.size(); ++k)
            args.push_back("bank" + std::to_string(k));
        const program_run r = run(c.program, args);
        ASSERT_EQ(r.status, 0) << r.output;
        std::size_t at = 0;
        for (std::size_t k = 0; k < c.sizes.size(); ++k) {
            const bytes got = get("bank" + std::to_string(k));
            ASSERT_EQ(got.size(), c.sizes[k]) << "bank " << k;
            EXPECT_EQ(got, bytes(image.begin() + at, image.begin() + at + got.size()));
            at += got.size();
        }
    }
}

TEST_F(utility_test, romsep_cuts_at_256_kb)
{
    const std::size_t first = 262144;
    for (const std::size_t length : {first, first + 1, first + 4096, first + 5000}) {
        SCOPED_TRACE(length);
        const bytes image = pattern(length);
        put("in.bin", image);
        const program_run r = run("romsep", {}, "in.bin\na\nb\n");
        ASSERT_EQ(r.status, 0) << r.output;
        EXPECT_EQ(get("a"), bytes(image.begin(), image.begin() + first));
        EXPECT_EQ(get("b"), bytes(image.begin() + first, image.end()));
    }
}

TEST_F(utility_test, romsep_refuses_less_than_256_kb)
{
    put("in.bin", pattern(262144 - 1));
    const program_run r = run("romsep", {}, "in.bin\na\nb\n");
    EXPECT_EQ(r.status, 1);
    const std::string refusal = "2 ways seperating now ...\nBe sure your source file is large than 2M bits.";
    EXPECT_EQ(r.output.substr(r.output.size() - std::min(r.output.size(), refusal.size())), refusal);
    EXPECT_EQ(listing(), std::vector<std::string>{"in.bin"});  // no output left behind
}

}  // namespace

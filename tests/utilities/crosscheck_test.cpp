// The interleaving checked against an independent tool: srec_cat's -split and
// -unsplit filters from the srecord package.
#include "run_program.h"

#include <cstdlib>
#include <sstream>

namespace {

std::string find_srec_cat()
{
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path != nullptr ? path : "");
    for (std::string dir; std::getline(dirs, dir, ':');) {
        const std::filesystem::path candidate = std::filesystem::path(dir) / "srec_cat";
        if (access(candidate.c_str(), X_OK) == 0)
            return candidate.string();
    }
    return {};
}

class crosscheck_test : public utility_test {
protected:
    void SetUp() override
    {
        utility_test::SetUp();
        srec_cat = find_srec_cat();
        if (srec_cat.empty())
            GTEST_SKIP() << "srec_cat not found (Debian package srecord): no independent check";
    }

    // srec_cat IN -binary -split MULTIPLE OFFSET WIDTH -o OUT -binary
    void srec_split(const std::string& in, int multiple, int offset, int width,
                    const std::string& out)
    {
        const program_run r = run_program(srec_cat,
                                          {in, "-binary", "-split", std::to_string(multiple),
                                           std::to_string(offset), std::to_string(width), "-o",
                                           out, "-binary"},
                                          "", dir);
        ASSERT_EQ(r.status, 0);
    }

    std::string srec_cat;
};

// Lengths that leave incomplete groups and span several chunks.
const std::size_t lengths[] = {1, 7, 4097, 3 * 4096 + 5};

TEST_F(crosscheck_test, splitters_match_srec_cat_split)
{
    struct row {
        const char* program;
        int lanes;
        int unit;
    };
    for (const row& p : {row{"split3", 3, 1}, row{"split4", 4, 1}, row{"split8", 8, 1},
                         row{"split16", 2, 2}}) {
        for (const std::size_t length : lengths) {
            SCOPED_TRACE(std::string(p.program) + " of " + std::to_string(length));
            put("in.bin", pattern(length, static_cast<unsigned>(length)));
            std::vector<std::string> args = {"in.bin"};
            for (int k = 0; k < p.lanes; ++k)
                args.push_back("ours" + std::to_string(k));
            ASSERT_EQ(run(p.program, args).status, 0);
            for (int k = 0; k < p.lanes; ++k) {
                const std::string theirs = "theirs" + std::to_string(k);
                srec_split("in.bin", p.lanes * p.unit, k * p.unit, p.unit, theirs);
                EXPECT_EQ(get("ours" + std::to_string(k)), get(theirs)) << "lane " << k;
            }
        }
    }
}

TEST_F(crosscheck_test, mergers_match_srec_cat_unsplit)
{
    for (const int lanes : {2, 4}) {
        for (const std::size_t length : lengths) {
            SCOPED_TRACE(std::to_string(lanes) + " files of " + std::to_string(length));
            put("in.bin", pattern(length, static_cast<unsigned>(length) + 1));
            std::vector<std::string> ours = {"ours.bin"};
            std::vector<std::string> theirs;
            for (int k = 0; k < lanes; ++k) {
                const std::string part = "part" + std::to_string(k);
                srec_split("in.bin", lanes, k, 1, part);
                ours.push_back(part);
                for (const std::string& a : {part, std::string("-binary"), std::string("-unsplit"),
                                             std::to_string(lanes), std::to_string(k),
                                             std::string("1")})
                    theirs.push_back(a);
            }
            theirs.insert(theirs.end(), {"-o", "theirs.bin", "-binary"});
            ASSERT_EQ(run_program(srec_cat, theirs, "", dir).status, 0);
            ASSERT_EQ(run(lanes == 2 ? "merge2" : "merge4", ours).status, 0);
            EXPECT_EQ(get("ours.bin"), get("theirs.bin"));
            EXPECT_EQ(get("ours.bin").size(), length);
        }
    }
}

}  // namespace

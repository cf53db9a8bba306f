// A utility never destroys the files it is given: an output that is an input or
// another output is refused, and a run that fails leaves every file as it was.
#include "run_program.h"

#include <sys/stat.h>
#include <unistd.h>

#include <map>

namespace {

namespace fs = std::filesystem;
using names = std::vector<std::string>;

struct clash_case {
    const char* what;
    const char* program;
    names args;
    std::string input;
    std::string message_start;
};

void PrintTo(const clash_case& c, std::ostream* os)
{
    *os << c.what;
}

std::string case_name(const ::testing::TestParamInfo<clash_case>& info)
{
    return info.param.what;
}

class clash_test : public utility_test, public ::testing::WithParamInterface<clash_case> {
protected:
    // The files the cases spell in their different ways.
    void SetUp() override
    {
        utility_test::SetUp();
        put("game.1st", pattern(100, 1));
        put("r.EVN", pattern(50, 2));
        put("r.ODD", pattern(50, 3));
        put("in", pattern(300 * 1024, 4));
        put("out", pattern(20, 5));
        fs::create_symlink("in", dir / "link");
        fs::create_hard_link(dir / "in", dir / "hard");
        fs::create_directory(dir / "sub");
    }

    std::map<std::string, bytes> contents()
    {
        std::map<std::string, bytes> all;
        for (const std::string& name : listing())
            if (fs::is_regular_file(dir / name))
                all[name] = get(name);
        return all;
    }
};

// Nothing is written, nothing created, and the message names both spellings.
TEST_P(clash_test, is_refused_before_any_file_is_touched)
{
    const clash_case& c = GetParam();
    const auto before = contents();
    const names listed = listing();
    const program_run r = run(c.program, c.args, c.input);
    EXPECT_EQ(r.status, 1);
    const std::size_t at = r.output.rfind(c.message_start);
    ASSERT_NE(at, std::string::npos) << r.output;
    EXPECT_TRUE(r.output.ends_with("!\n")) << r.output;
    EXPECT_EQ(r.output.find('\n', at), r.output.size() - 1) << "one line: " << r.output;
    EXPECT_EQ(listing(), listed);
    EXPECT_EQ(contents(), before);
}

INSTANTIATE_TEST_SUITE_P(
    utilities, clash_test,
    ::testing::Values(
        // Enter at every prompt: the default 1st name is the input's own.
        clash_case{"default_output_is_the_input", "split3", {"game.1st"}, "\n\n\n",
                   "Output file game.1st is the input file game.1st"},
        clash_case{"two_lanes_to_one_new_file", "split4", {"in", "a", "a", "b", "b"}, "",
                   "Output files a and a are one file"},
        clash_case{"new_file_spelled_two_ways", "split16", {"in", "sub/x", "sub/../sub/x"}, "",
                   "Output files sub/x and sub/../sub/x are one file"},
        clash_case{"merger_output_is_an_input", "merge2", {"./r.EVN", "r.EVN", "r.ODD"}, "",
                   "Output file ./r.EVN is the input file r.EVN"},
        clash_case{"symlink_to_the_input", "bankcut2", {"in", "64", "lo", "link"}, "",
                   "Output file link is the input file in"},
        clash_case{"hard_link_to_the_input", "split8", {"in", "a", "b", "c", "d", "e", "f", "g", "hard"},
                   "", "Output file hard is the input file in"},
        clash_case{"existing_output_twice", "bankcut4", {"in", "8", "out", "b", "c", "./out"}, "",
                   "Output files out and ./out are one file"},
        clash_case{"romsep_output_is_the_input", "romsep", {}, "in\nx\n./in\n",
                   "Output file ./in is the input file in"},
        clash_case{"merge4_output_is_its_4th_input", "merge4", {"out", "r.EVN", "r.EVN", "r.ODD", "out"}, "",
                   "Output file out is the input file out"}),
    case_name);

bytes text(const std::string& t)
{
    return bytes(t.begin(), t.end());
}

// A failure after the dialogue (an output that cannot be created, a full disk,
// a short romsep input) keeps every existing output as it was and leaves no new
// file behind.
TEST_F(utility_test, a_failed_run_leaves_every_file_as_it_was)
{
    put("in", pattern(10));
    struct failure {
        const char* program;
        names args;
        std::string input;
        std::string output_end;
    };
    const failure failures[] = {
        {"split4", {"in", "a", "nodir/b", "c", "d"}, "", "Directory error"},
        {"split4", {"in", "a", "/dev/full", "c", "d"}, "", "Output file write error!\n"},
        {"romsep", {}, "in\na\nc\n", "Be sure your source file is large than 2M bits."},
        {"bankcut2", {"in", "1", "a", "nodir/c"}, "", "Directory error"},
    };
    for (const failure& f : failures) {
        SCOPED_TRACE(std::string(f.program) + " " + ::testing::PrintToString(f.args));
        if (f.args.size() > 2 && f.args[2] == "/dev/full" && !fs::exists("/dev/full"))
            continue;
        put("a", text("old a"));
        put("c", text("old c"));
        const program_run r = run(f.program, f.args, f.input);
        EXPECT_EQ(r.status, 1);
        EXPECT_TRUE(r.output.ends_with(f.output_end)) << r.output;
        EXPECT_EQ(listing(), (names{"a", "c", "in"}));
        EXPECT_EQ(get("a"), text("old a"));
        EXPECT_EQ(get("c"), text("old c"));
    }
}

// An existing output is replaced whole and keeps its permissions; one behind a
// symlink is written through it, the link staying a link; a device is written
// as it stands. No file of the work is left beside them.
TEST_F(utility_test, outputs_take_their_place_when_complete)
{
    const bytes image = pattern(9);
    put("in", image);
    put("even", text("a longer old even file"));
    fs::permissions(dir / "even", fs::perms(0640));
    put("target", text("old odd"));
    fs::create_symlink("target", dir / "odd");
    const std::vector<bytes> lanes = reference_lanes(image, 2, 2);

    program_run r = run("split16", {"in", "even", "odd"});
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(get("even"), lanes[0]);
    EXPECT_EQ(fs::status(dir / "even").permissions(), fs::perms(0640));
    EXPECT_TRUE(fs::is_symlink(dir / "odd"));
    EXPECT_EQ(get("target"), lanes[1]);
    EXPECT_EQ(listing(), (names{"even", "in", "odd", "target"}));

    r = run("merge2", {"/dev/null", "even", "odd"});
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(listing(), (names{"even", "in", "odd", "target"}));
}

}  // namespace

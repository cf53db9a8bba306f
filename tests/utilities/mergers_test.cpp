// The mergers: undoing the byte splitters, and sets the splitters cannot make.
#include "run_program.h"

namespace {

// Lengths at and around the mergers' input chunk (512 per file) and the
// splitter's chunk (2048), where a chunk boundary can lose or repeat a byte.
// 524288 + 5 crosses the first batch of chunks that the programs move at once
// (128 KB a lane).
const std::size_t round_trip_lengths[] = {0,    1,    2,    3,    4,    5,    10,
                                          511,  1023, 1024, 1025, 2047, 2048, 2049,
                                          4095, 4096, 4097, 8192 + 3, 524288 + 5};

TEST_F(utility_test, merge4_undoes_split4)
{
    for (const std::size_t length : round_trip_lengths) {
        SCOPED_TRACE(length);
        const bytes image = pattern(length, static_cast<unsigned>(length) + 7);
        put("in.bin", image);
        ASSERT_EQ(run("split4", {"in.bin", "p1", "p2", "p3", "p4"}).status, 0);
        const program_run r = run("merge4", {"out.bin", "p1", "p2", "p3", "p4"});
        ASSERT_EQ(r.status, 0) << r.output;
        EXPECT_EQ(get("out.bin"), image);
    }
}

// No utility here writes even and odd byte files; the reference deals them.
TEST_F(utility_test, merge2_undoes_an_even_odd_split)
{
    for (const std::size_t length : round_trip_lengths) {
        SCOPED_TRACE(length);
        const bytes image = pattern(length, static_cast<unsigned>(length) + 3);
        const std::vector<bytes> parts = reference_lanes(image, 2, 1);
        put("x.EVN", parts[0]);
        put("x.ODD", parts[1]);
        const program_run r = run("merge2", {"x.bin"}, "\n\n");
        ASSERT_EQ(r.status, 0) << r.output;
        EXPECT_EQ(get("x.bin"), image);
    }
}

TEST_F(utility_test, merge2_does_not_undo_split16)
{
    const bytes image = pattern(16);
    put("in.bin", image);
    ASSERT_EQ(run("split16", {"in.bin", "e", "o"}).status, 0);
    ASSERT_EQ(run("merge2", {"out.bin", "e", "o"}).status, 0);
    const bytes got = get("out.bin");
    EXPECT_EQ(got.size(), image.size());
    EXPECT_NE(got, image);
    EXPECT_EQ(got, reference_weave({get("e"), get("o")}));
}

// Sets no splitter makes: the first file sets the length, the output holds only
// bytes that were read, in their places, and stops where a later file ran out.
TEST_F(utility_test, mergers_on_sets_the_splitters_cannot_make)
{
    struct row {
        std::vector<std::size_t> sizes;
        std::size_t length;
    };
    const row rows[] = {
        {{0, 3}, 0},                       // would be 2 × 0 − 1 bytes
        {{3, 4}, 5},                       // the odd file's last byte is past the even one's
        {{3, 1}, 3},                       // the odd file ends two bytes early
        {{600, 20}, 41},                   // ...and in an earlier chunk
        {{0, 5, 5, 5}, 0},                 // would be 4 × 0 − 3 bytes
        {{10, 2, 10, 10}, 9},
        {{1500, 100, 1500, 1500}, 401},
        {{5, 5, 5, 9}, 19},                // a longer 4th file trims as a shorter one would
        {{5, 5, 4, 5}, 18},                // a later file longer than the one before
        {{1024, 1024, 1024, 512}, 2048 + 3},
        {{512, 1000}, 1024},               // the odd file's 2nd chunk meets an empty even one
    };
    for (const row& r : rows) {
        SCOPED_TRACE(::testing::PrintToString(r.sizes));
        const std::string program = r.sizes.size() == 2 ? "merge2" : "merge4";
        std::vector<std::string> args = {"out.bin"};
        std::vector<bytes> parts;
        for (std::size_t k = 0; k < r.sizes.size(); ++k) {
            parts.push_back(pattern(r.sizes[k], static_cast<unsigned>(k) + 11));
            args.push_back("p" + std::to_string(k));
            put(args.back(), parts.back());
        }
        const program_run run_result = run(program, args);
        ASSERT_EQ(run_result.status, 0) << run_result.output;
        const bytes got = get("out.bin");
        const bytes woven = reference_weave(parts);
        ASSERT_EQ(got.size(), r.length);
        EXPECT_EQ(got, bytes(woven.begin(), woven.begin() + r.length));
    }
}

}  // namespace

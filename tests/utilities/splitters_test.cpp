// The interleave splitters: lengths and contents of every lane, chunk after chunk.
#include "run_program.h"

namespace {

struct split_case {
    const char* program;
    int lanes;
    int unit;
    std::size_t length;
    std::vector<std::size_t> sizes;  // expected lane sizes, where worked out by hand
};

// The lengths sit at and around the chunk sizes (lanes × 512), where a lane
// fill ends and the next read starts.
const split_case split_cases[] = {
    {"split4", 4, 1, 10, {3, 3, 2, 2}},
    {"split3", 3, 1, 7, {3, 2, 2}},
    {"split3", 3, 1, 1536, {512, 512, 512}},
    {"split3", 3, 1, 1536 * 2 + 5, {1026, 1026, 1025}},
    {"split4", 4, 1, 0, {0, 0, 0, 0}},
    {"split4", 4, 1, 2047, {512, 512, 512, 511}},
    {"split4", 4, 1, 2049 + 4096, {1537, 1536, 1536, 1536}},
    {"split8", 8, 1, 4097, {513, 512, 512, 512, 512, 512, 512, 512}},
    {"split8", 8, 1, 4096 * 3 - 1, {}},
    {"split16", 2, 2, 6, {4, 2}},
    {"split16", 2, 2, 7, {4, 3}},  // byte 6 opens word 3, an odd word
    {"split16", 2, 2, 0, {0, 0}},
    {"split16", 2, 2, 1024 * 3 + 3, {1538, 1537}},
    {"split16", 2, 2, 1024 + 2, {514, 512}},
    // Past the first batch of chunks the programs read at once (128 KB a lane).
    {"split4", 4, 1, 524288 + 3, {131073, 131073, 131073, 131072}},
    {"split8", 8, 1, 1048576 + 1,
     {131073, 131072, 131072, 131072, 131072, 131072, 131072, 131072}},
    {"split16", 2, 2, 262144 + 3, {131074, 131073}},
};

TEST_F(utility_test, splitters_deal_every_byte_to_its_lane)
{
    for (const split_case& c : split_cases) {
        SCOPED_TRACE(std::string(c.program) + " of " + std::to_string(c.length) + " bytes");
        const bytes image = pattern(c.length, static_cast<unsigned>(c.length));
        put("in.bin", image);
        std::vector<std::string> args = {"in.bin"};
        for (int k = 0; k < c.lanes; ++k)
            args.push_back("out" + std::to_string(k));
        const program_run r = run(c.program, args);
        ASSERT_EQ(r.status, 0) << r.output;
        const std::vector<bytes> lanes = reference_lanes(image, c.lanes, c.unit);
        for (int k = 0; k < c.lanes; ++k) {
            const bytes got = get("out" + std::to_string(k));
            if (!c.sizes.empty()) {
                EXPECT_EQ(got.size(), c.sizes[k]) << "lane " << k;
            }
            EXPECT_EQ(got, lanes[k]) << "lane " << k;
        }
    }
}

// Words 0 and 2 (b0 b1 b4 b5) are even, word 1 (b2 b3) odd; b6 alone opens
// word 3, which is odd, so it goes to the odd file.
TEST_F(utility_test, split16_keeps_word_bytes_in_order)
{
    put("in.bin", {0, 1, 2, 3, 4, 5, 6});
    ASSERT_EQ(run("split16", {"in.bin", "e", "o"}).status, 0);
    EXPECT_EQ(get("e"), (bytes{0, 1, 4, 5}));
    EXPECT_EQ(get("o"), (bytes{2, 3, 6}));
}

}  // namespace

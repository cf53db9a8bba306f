#include <filesystem>

#include <sys/stat.h>

#include <functional>

#include "program_fixture.h"
#include "shell/app_state.h"

namespace {

using quitting = program_test;

TEST_F(quitting, y_Y_and_space_quit_and_write_the_settings_file) {
    for (std::uint16_t k : {std::uint16_t('y'), std::uint16_t('Y'), std::uint16_t(' ')}) {
        std::filesystem::remove(dir / "prgset.dat");
        platform::headless_platform q;
        q.type('Q');
        q.then([&] {
            EXPECT_EQ(q.text_at(9, 5, 33), "Do you really want to quit (y/n)?");
            EXPECT_EQ(q.video.attr(0, 41), 0x4F);  // Quit title lit
            EXPECT_EQ(q.video.attr(9, 20), 0x3F);
            EXPECT_EQ(q.video.ch(8, 4), 0xDA);
        });
        q.type(k);
        EXPECT_EQ(programmer_main(q), 0);
        EXPECT_EQ(read_file("prgset.dat"), "2A0\n0\n0\n1\n");
        // The screen is blanked with attribute 7 before the end.
        EXPECT_EQ(q.video.ch(0, 1), ' ');
        EXPECT_EQ(q.video.attr(12, 50), 0x07);
    }
}

TEST_F(quitting, n_enter_and_esc_return_to_the_main_loop_with_the_panel_restored) {
    for (std::uint16_t k : {std::uint16_t('n'), std::uint16_t(0x0D), std::uint16_t(0x1B)}) {
        platform::headless_platform q;
        std::string before;
        q.then([&] { before = q.text_at(12, 0, 43); });
        q.type('q');
        q.type(k);
        q.then([&] {
            EXPECT_EQ(q.text_at(12, 0, 43), before);
            EXPECT_EQ(q.video.attr(12, 20), 0x7F);
            EXPECT_EQ(q.text_at(9, 5, 33), std::string(33, ' '));
        });
        q.type("qy");
        EXPECT_EQ(programmer_main(q), 0);
    }
}

TEST_F(quitting, settings_file_round_trip) {
    write_file("prgset.dat", "2A0\n1\n16\n0\n");  // AMD/MMI "H.27C256   12.75V", switched to Normal
    p.then([&] {
        EXPECT_EQ(text(5, 45, 19), "Mfr.: AMD/MMI      ");
        EXPECT_EQ(text(6, 45, 12), "TYPE: 27C256");
        EXPECT_EQ(text(7, 45, 17), "SPEED:Normal     ");
        EXPECT_EQ(text(6, 65, 11), "VPP: 12.5 V");
        EXPECT_EQ(text(16, 44, 16), "PROM   END:07FFF");
    });
    quit();
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(read_file("prgset.dat"), "2A0\n1\n16\n0\n");
}

TEST_F(quitting, bad_settings_values_keep_their_defaults) {
    struct {
        const char* file;
        const char* written;
    } cases[] = {
        {"", "2A0\n0\n0\n1\n"},
        {"3F0\n", "2A0\n0\n0\n1\n"},                  // another address still gives 2A0
        {"2A0\n36\n0\n1\n", "2A0\n0\n0\n1\n"},         // no maker 36
        {"2A0\n7\n1\n1\n", "2A0\n7\n0\n1\n"},          // HYUNDAI has one row
        {"2A0\n0\n3\n4\n", "2A0\n0\n3\n1\n"},          // no algorithm 4
        {"2A0\n25\n", "2A0\n25\n0\n1\n"},             // two lines: maker, its first row
        {"2A0\nabc\n-1\nx\n", "2A0\n0\n0\n1\n"},
        {"2A0\n99999999999999999999\n2\n0\n", "2A0\n0\n2\n0\n"},  // maker too big
        {"garbage\n 3 \n+2\n2\n", "2A0\n3\n2\n2\n"},
    };
    for (auto& c : cases) {
        write_file("prgset.dat", c.file);
        platform::headless_platform q;
        q.type("qy");
        EXPECT_EQ(programmer_main(q), 0) << c.file;
        EXPECT_EQ(read_file("prgset.dat"), c.written) << c.file;
    }
}

TEST_F(quitting, settings_go_to_the_start_up_directory) {
    std::filesystem::create_directory(dir / "elsewhere");
    p.then([&] { std::filesystem::current_path(dir / "elsewhere"); });
    quit();
    EXPECT_EQ(run(), 0);
    EXPECT_TRUE(std::filesystem::exists(dir / "prgset.dat"));
    EXPECT_FALSE(std::filesystem::exists(dir / "elsewhere" / "prgset.dat"));
    EXPECT_EQ(std::filesystem::current_path(), dir);
}

TEST_F(quitting, settings_that_cannot_be_written_still_end_with_status_0) {
    // A directory where the file should go: the write fails whatever the user's rights.
    std::filesystem::create_directory(dir / "prgset.dat");
    quit();
    EXPECT_EQ(run(), 0);
    EXPECT_TRUE(std::filesystem::is_directory(dir / "prgset.dat"));
    auto entries = std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator());
    EXPECT_EQ(entries, 1) << "no temporary file is left behind";
}

TEST_F(quitting, an_unknown_start_directory_never_sends_the_settings_to_the_root) {
    ASSERT_FALSE(std::filesystem::exists("/prgset.dat")) << "a stray file would hide the fault";
    std::filesystem::create_directory(dir / "gone");
    std::filesystem::current_path(dir / "gone");
    std::filesystem::remove(dir / "gone");  // getcwd fails from here on
    quit();
    EXPECT_EQ(run(), 0);
    EXPECT_FALSE(std::filesystem::exists("/prgset.dat"));
}

TEST_F(quitting, settings_file_is_replaced_atomically) {
    // A reader never sees a partial file: after the write no temporary is left and the
    // file is a new one (rename), not the old one truncated.
    write_file("prgset.dat", "2A0\n2\n0\n1\n");
    auto links_before = std::filesystem::hard_link_count(dir / "prgset.dat");
    std::filesystem::create_hard_link(dir / "prgset.dat", dir / "old-link");
    quit();
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(read_file("old-link"), "2A0\n2\n0\n1\n");  // the old file was not rewritten in place
    EXPECT_EQ(read_file("prgset.dat"), "2A0\n2\n0\n1\n");
    EXPECT_EQ(std::filesystem::hard_link_count(dir / "prgset.dat"), links_before);
    int files = 0;
    for (auto& e : std::filesystem::directory_iterator(dir)) files += e.is_regular_file();
    EXPECT_EQ(files, 2);
}

// Only a regular file is read, and only its start: a FIFO, /dev/zero behind a
// symlink or a huge file neither hold the start up nor feed it for ever. A FIFO
// or device gives the defaults; a long file gives its first lines.
TEST_F(quitting, settings_are_read_only_from_the_start_of_a_regular_file) {
    struct {
        const char* what;
        std::function<void(const std::filesystem::path&)> make;
        const char* written;
    } cases[] = {
        {"fifo", [](const std::filesystem::path& f) { ASSERT_EQ(mkfifo(f.c_str(), 0600), 0); }, "2A0\n0\n0\n1\n"},
        {"/dev/zero behind a symlink",
         [](const std::filesystem::path& f) { std::filesystem::create_symlink("/dev/zero", f); }, "2A0\n0\n0\n1\n"},
        {"huge file",
         [](const std::filesystem::path& f) {
             std::ofstream(f) << "2A0\n0\n2\n" << std::string(1 << 20, '1') << "\n";
         },
         "2A0\n0\n2\n1\n"},
    };
    for (auto& c : cases) {
        std::filesystem::remove(dir / "prgset.dat");
        c.make(dir / "prgset.dat");
        platform::headless_platform q;
        q.type("qy");
        EXPECT_EQ(programmer_main(q), 0) << c.what;
        EXPECT_EQ(read_file("prgset.dat"), c.written) << c.what;
    }
}

}  // namespace

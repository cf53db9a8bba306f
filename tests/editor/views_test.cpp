// The buffer listing of the Edit menu, the printer and the "." command.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "console/keyboard.h"
#include "editor/printer_output.h"
#include "editor_fixture.h"
#include "buffer/buffer.h"
#include "buffer/work_range.h"
#include "support/temp_dir.h"

namespace {

using views = editor_test;

TEST_F(views, display_buffer_without_a_buffer_shows_only_the_heading) {
    buffer_state.buf_capacity = 0;
    p.type('x');
    EXPECT_EQ(display_buffer(), 'x');
    EXPECT_EQ(row(0), "Press <ESC> to terminate display");
    EXPECT_EQ(row(1), "");
    EXPECT_EQ(row(2).substr(0, 25), "Press any key to continue");
    EXPECT_EQ(p.video.attr(20, 20), 0x3F);
}

TEST_F(views, display_buffer_lists_the_working_range) {
    work_range.buf_start = 0x25;
    work_range.buf_end = 0x40;
    p.then([] {});  // the closing key comes only when the listing waits for it
    p.type('x');
    display_buffer();
    EXPECT_EQ(listed_lines(), lines_from(0x20, 3));
    EXPECT_EQ(row(5), "Press any key to continue");

    p.type(key::esc);  // typed during the listing: it stops after the first line
    p.then([] {});
    p.type('x');
    display_buffer();
    EXPECT_EQ(listed_lines(), lines_from(0x20, 1));
}

// ---- printing ----

class printing : public editor_test {
  protected:
    const temp_dir tmp{"programmer-print"};
    const std::filesystem::path& dir = tmp.path();
    std::string saved_printer;
    bool had_printer = false;
    void SetUp() override {
        editor_test::SetUp();
        if (const char* v = std::getenv("PROGRAMMER_PRINTER")) had_printer = true, saved_printer = v;
        p.real_printer = true;
    }
    void TearDown() override {
        if (had_printer)
            setenv("PROGRAMMER_PRINTER", saved_printer.c_str(), 1);
        else
            unsetenv("PROGRAMMER_PRINTER");
    }
    std::string file_text(const std::filesystem::path& f) {
        std::ifstream in(f);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

TEST_F(printing, lines_are_appended_to_the_named_file) {
    const auto file = dir / "listing.txt";
    setenv("PROGRAMMER_PRINTER", file.c_str(), 1);
    buffer[0x10] = 'H';
    command("P 10,2F");
    EXPECT_EQ(row(1), "Press <ESC> to terminate printing");
    const std::string once = "\n" + dump_line(0x10) + "\n" + dump_line(0x20) + "\n";
    EXPECT_EQ(file_text(file), once);
    command("P 10,2F");
    EXPECT_EQ(file_text(file), once + once);
    EXPECT_FALSE(shows("Printer error."));
}

TEST_F(printing, a_command_gets_the_lines_on_its_input) {
    const auto file = dir / "piped.txt";
    setenv("PROGRAMMER_PRINTER", ("|cat > '" + file.string() + "'").c_str(), 1);
    command("P 0,F");
    EXPECT_EQ(file_text(file), "\n" + dump_line(0) + "\n");
    EXPECT_FALSE(shows("Printer error."));
}

TEST_F(printing, a_printer_that_fails_or_cannot_open_is_reported) {
    for (std::string spec : {std::string("|exit 3"), std::string("|"), (dir / "no" / "such" / "dir").string(), dir.string()}) {
        setenv("PROGRAMMER_PRINTER", spec.c_str(), 1);
        command("P 0,FFFF");
        EXPECT_TRUE(shows("Printer error.")) << spec;
    }
}

TEST_F(printing, a_named_pipe_without_a_reader_is_refused_at_once) {
    const auto fifo = dir / "fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    setenv("PROGRAMMER_PRINTER", fifo.c_str(), 1);
    command("P 0,F");
    EXPECT_TRUE(shows("Printer error."));
}

TEST_F(printing, a_command_that_goes_away_mid_way_is_a_failure_not_an_end) {
    // head reads one line and ends: the rest of the megabyte meets a closed pipe.
    setenv("PROGRAMMER_PRINTER", "|head -c 1 >/dev/null", 1);
    command("P 0,FFFFF");
    EXPECT_TRUE(shows("Printer error."));
}

TEST_F(printing, esc_stops_after_the_current_line) {
    p.real_printer = false;
    p.type(key::esc);
    command("P 0,FFFF");
    EXPECT_EQ(p.printed, "\n" + dump_line(0) + "\n");
}

TEST_F(printing, without_a_choice_the_file_in_the_start_directory_or_lpr) {
    unsetenv("PROGRAMMER_PRINTER");
    const char* path_before = std::getenv("PATH");
    const std::string saved_path = path_before ? path_before : "";
    // A PATH of two directories, an lpr stand-in in the second one only, or none.
    std::filesystem::create_directories(dir / "bin1");
    std::filesystem::create_directories(dir / "bin2");
    const std::string two_dirs = (dir / "bin1").string() + ":" + (dir / "bin2").string();
    setenv("PATH", two_dirs.c_str(), 1);
    EXPECT_EQ(platform::printer_spec((dir / "printer.txt").string()), (dir / "printer.txt").string()) << "no lpr";
    std::ofstream(dir / "bin2" / "lpr") << "#!/bin/sh\ncat >/dev/null\n";
    std::filesystem::permissions(dir / "bin2" / "lpr", std::filesystem::perms::owner_all);
    EXPECT_EQ(platform::printer_spec((dir / "printer.txt").string()), "|lpr") << "lpr in the second directory";
    std::filesystem::permissions(dir / "bin2" / "lpr", std::filesystem::perms::owner_read);
    EXPECT_EQ(platform::printer_spec((dir / "printer.txt").string()), (dir / "printer.txt").string())
        << "an lpr that cannot be run is none";
    setenv("PATH", saved_path.c_str(), 1);
    setenv("PROGRAMMER_PRINTER", "|cat", 1);
    EXPECT_EQ(platform::printer_spec("x"), "|cat");
}

// ---- the "." command ----

class dot_command : public printing {
  protected:
    std::filesystem::path previous;
    void SetUp() override {
        printing::SetUp();
        previous = std::filesystem::current_path();
        std::filesystem::current_path(dir);
    }
    void TearDown() override {
        std::filesystem::current_path(previous);
        printing::TearDown();
    }
    void script(const std::string& name, const std::string& body) {
        std::ofstream(dir / name) << "#!/bin/sh\n" << body;
        std::filesystem::permissions(dir / name, std::filesystem::perms::owner_all);
    }
};

TEST_F(dot_command, runs_a_program_with_its_words_and_the_screen_stays) {
    script("hello.sh", "echo \"$0:$1:$2:$3\"\n");
    p.program_runner = [&](const std::vector<std::string>& argv) { return p.run_captured(argv); };
    command("?");
    const std::string before = screen_text();
    run_edit_command(". ./hello.sh one,two\tthree");
    EXPECT_EQ(p.program_output, "./hello.sh:one:two:three\n");
    EXPECT_FALSE(shows("File not found"));
    // The page as it was, the cursor one line on.
    EXPECT_EQ(screen_text().substr(0, 200), before.substr(0, 200));
}

TEST_F(dot_command, a_missing_program_and_no_search_of_the_path) {
    p.program_runner = [&](const std::vector<std::string>& argv) { return p.run_captured(argv); };
    for (const char* line : {". nothing-here", ". sh -c true", ".   ,  x"}) {
        command(line);
        EXPECT_EQ(row(2), "File not found or Argument error") << line;
    }
    EXPECT_TRUE(p.program_runs.empty());
}

TEST_F(dot_command, a_name_without_extension_tries_com_exe_then_bat_through_the_interpreter) {
    script("tool.exe", "true\n");
    script("job.bat", "true\n");
    setenv("COMSPEC", "/bin/sh", 1);
    command(".tool a");
    command(". job b c");
    ASSERT_EQ(p.program_runs.size(), 2u);
    EXPECT_EQ(p.program_runs[0], (std::vector<std::string>{"tool.exe", "a"}));
    EXPECT_EQ(p.program_runs[1], (std::vector<std::string>{"/bin/sh", "job.bat", "b", "c"}));
    unsetenv("COMSPEC");
}

}  // namespace

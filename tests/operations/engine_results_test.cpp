// The engines without a screen: what each returns and tells its report, with
// nothing written to video memory and no key read; and the refusal of a range
// that runs past the chip, in the engines and in every dialog.
#include <cstring>
#include <string>
#include <vector>

#include "buffer/buffer.h"
#include "operations/engines.h"
#include "operations/operations.h"
#include "ops_fixture.h"

namespace {

// A report that keeps what it is told, as a program without a screen would.
struct recording_report : op_report {
    std::vector<op_stage> started_stages;
    std::vector<op_result> failures, finishes;
    std::vector<std::uint32_t> addresses;
    std::vector<std::uint32_t> differing;  // device addresses
    std::vector<std::uint32_t> lines;      // device addresses of dump lines
    int stop_after_checks = -1;            // the key check at which to stop; -1 never
    int checks = 0;

    void started(op_stage s) override { started_stages.push_back(s); }
    void progress(op_stage, std::uint32_t a) override { addresses.push_back(a); }
    void failure(const op_result& r) override { failures.push_back(r); }
    void finished(const op_result& r) override { finishes.push_back(r); }
    void difference(std::uint32_t d, std::uint8_t, std::uint32_t, std::uint8_t) override { differing.push_back(d); }
    void dump_line(std::uint32_t d, const std::uint8_t*, int) override { lines.push_back(d); }
    bool stop_requested(key_variation) override { return checks++ == stop_after_checks; }
};

// The first catalogue row whose label names the part.
std::pair<int, int> row_named(const char* part) {
    for (int m = 0; m < maker_count; ++m)
        for (int t = 0; t < maker_type_count[m]; ++t)
            if (std::strstr(catalogue_row(m, t).label, part)) return {m, t};
    ADD_FAILURE() << "no row " << part;
    return {0, 0};
}

class engine_results : public ops_test {
  protected:
    recording_report report;
    std::vector<std::uint8_t> screen_before;

    void SetUp() override {
        ops_test::SetUp();
        const auto [maker, type] = row_named("27C256");
        select_row(maker, type);
        ASSERT_EQ(chip().size(), 0x8000u);
        set_range(0x100, 0x1000, 0x300);  // across 256-address key checks
        fill_chip_with_pattern();
        copy_chip_to_buffer();
        for (int i = 0; i < platform::screen_bytes; ++i) screen_before.push_back(p.video.byte(i));
    }

    void TearDown() override {
        // No engine writes the screen or reads a key.
        for (int i = 0; i < platform::screen_bytes; ++i)
            if (p.video.byte(i) != screen_before[static_cast<std::size_t>(i)]) {
                ADD_FAILURE() << "video memory written at byte " << i;
                break;
            }
        ops_test::TearDown();
    }
    std::uint32_t device(std::uint32_t a) const { return a - work_range.buf_start + work_range.prom_start; }
    // An engine on the selected device, with this report.
    op_result run(op_result (*engine)(op_context&)) {
        op_context ctx = context_of_selection(report);
        return engine(ctx);
    }
};

TEST_F(engine_results, a_finished_run_reports_its_stage_and_every_address) {
    const op_result r = run(verify_device);
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(r.stage, op_stage::verify);
    EXPECT_EQ(report.started_stages, std::vector<op_stage>{op_stage::verify});
    ASSERT_EQ(report.addresses.size(), 0x300u);
    EXPECT_EQ(report.addresses.front(), 0x100u);
    EXPECT_EQ(report.addresses.back(), 0x3FFu);
    ASSERT_EQ(report.finishes.size(), 1u);
    EXPECT_TRUE(report.failures.empty());
}

TEST_F(engine_results, a_failure_says_where_with_the_expected_and_found_byte) {
    const std::uint32_t a = 0x100 + 0x123;
    buffer[a] = static_cast<std::uint8_t>(chip()[device(a)] ^ 0x24);
    const op_result v = run(verify_device);
    EXPECT_EQ(v.outcome, op_outcome::mismatch);
    EXPECT_EQ(v.buffer_address, a);
    EXPECT_EQ(v.device_address, 0x1123u);
    EXPECT_EQ(v.expected, buffer[a]);
    EXPECT_EQ(v.found, chip()[0x1123]);
    EXPECT_TRUE(v.found_known);
    ASSERT_EQ(report.failures.size(), 1u);
    EXPECT_EQ(report.addresses.back(), a) << "no byte after the difference";

    const op_result b = run(blank_check);
    EXPECT_EQ(b.outcome, op_outcome::not_blank);
    EXPECT_EQ(b.device_address, 0x1000u);
    EXPECT_EQ(b.expected, 0xFF);
    EXPECT_EQ(b.found, chip()[0x1000]);
}

TEST_F(engine_results, compare_counts_every_difference_and_names_the_first) {
    for (std::uint32_t a : {0x180u, 0x181u, 0x3FFu}) buffer[a] ^= 0x01;
    const op_result r = run(compare_device);
    EXPECT_EQ(r.outcome, op_outcome::mismatch);
    EXPECT_EQ(r.differences, 3u);
    EXPECT_EQ(r.device_address, 0x1080u);
    EXPECT_EQ(report.differing, (std::vector<std::uint32_t>{0x1080, 0x1081, 0x12FF}));
}

TEST_F(engine_results, a_stop_from_the_report_ends_the_run_where_it_was) {
    report.stop_after_checks = 1;  // the key check at the second 256-address line
    const op_result r = run(read_device);
    EXPECT_EQ(r.outcome, op_outcome::stopped);
    EXPECT_TRUE(r.stopped);
    EXPECT_EQ(r.buffer_address, 0x200u);
    EXPECT_EQ(r.device_address, 0x1100u);
    EXPECT_EQ(report.addresses.back(), 0x200u);
}

TEST_F(engine_results, a_program_error_names_the_byte_the_chip_would_not_take) {
    // The chip holds 0x00 where the buffer asks for 0xFF: no pulse can set bits.
    std::fill(chip().begin(), chip().end(), 0xFF);
    chip()[0x1010] = 0x00;
    std::fill(buffer.begin() + 0x100, buffer.begin() + 0x400, 0xFF);
    buffer[0x110] = 0x5A;
    const op_result r = run(program_device);
    EXPECT_EQ(r.outcome, op_outcome::program_error);
    EXPECT_EQ(r.device_address, 0x1010u);
    EXPECT_EQ(r.expected, 0x5A);
    EXPECT_TRUE(r.found_known);
    EXPECT_EQ(r.found, 0x00);
}

TEST_F(engine_results, auto_programs_nothing_on_a_chip_that_is_not_blank) {
    const op_result r = run(auto_chain);
    EXPECT_EQ(r.stage, op_stage::blank_check);
    EXPECT_EQ(r.outcome, op_outcome::not_blank);
    EXPECT_EQ(report.started_stages, std::vector<op_stage>{op_stage::blank_check});
    EXPECT_TRUE(card.socket_chip()->pulses().empty());
}

TEST_F(engine_results, display_gives_the_lines_the_range_touches) {
    set_range(0x108, 0x1008, 0x10);  // two 16-byte buffer lines
    const op_result r = run(display_device);
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(report.lines, (std::vector<std::uint32_t>{0x1008, 0x1018}));
}

// An engine takes its range and buffer from the context it is given, never from
// the program's own: a read into a buffer of its own leaves the program's buffer
// and checksum alone, and two contexts verify each against its own bytes.
TEST_F(engine_results, each_context_carries_its_own_range_and_buffer) {
    const op_context selection = context_of_selection(report);
    std::vector<std::uint8_t> own(0x100, 0x00);
    buffer_state_t own_buffer{.buf_base = own.data(), .buf_request = 0x100, .buf_capacity = 0x100};
    op_context first{.report = report, .buffer = own_buffer, .range = {.buf_start = 0, .buf_end = 0xFF, .prom_start = 0x2000},
                     .props = selection.props,
                     .device = selection.device, .loop = selection.loop};
    op_context second = context_of_selection(report);
    const std::vector<std::uint8_t> program_buffer = buffer;
    buffer_state.checksum_stale = 0;

    EXPECT_TRUE(read_device(first).ok());
    EXPECT_TRUE(std::equal(own.begin(), own.end(), chip().begin() + 0x2000));
    EXPECT_EQ(own_buffer.checksum_stale, 1);
    EXPECT_EQ(buffer, program_buffer);
    EXPECT_EQ(buffer_state.checksum_stale, 0);

    own[0x10] ^= 0x01;
    const op_result r = verify_device(first);
    EXPECT_EQ(r.outcome, op_outcome::mismatch);
    EXPECT_EQ(r.device_address, 0x2010u);
    EXPECT_TRUE(verify_device(second).ok());
}

// ---- a range whose last chip address lies past the chip ----

struct refusal_case {
    const char* name;
    op_result (*engine)(op_context&);
    op_stage stage;
};

const refusal_case refusal_cases[] = {
    {"blank_check", blank_check, op_stage::blank_check},
    {"read", read_device, op_stage::read},
    {"verify", verify_device, op_stage::verify},
    {"program", program_device, op_stage::program},
    {"program_and_verify", program_and_verify, op_stage::program},
    {"auto", auto_chain, op_stage::blank_check},
    {"compare", compare_device, op_stage::compare},
    {"display", display_device, op_stage::display},
};

class range_past_the_chip : public engine_results, public ::testing::WithParamInterface<refusal_case> {};

TEST_P(range_past_the_chip, is_refused_with_the_chip_size_before_the_card_is_touched) {
    set_range(0, 0x10, 0x8000);  // 0-7FFF from chip address 10: the last byte would be 1000F
    const std::vector<std::uint8_t> chip_before = chip();
    card.clear_port_writes();
    const op_result r = run(GetParam().engine);
    EXPECT_EQ(r.outcome, op_outcome::out_of_range);
    EXPECT_EQ(r.stage, GetParam().stage);
    EXPECT_EQ(r.chip_size, 0x8000u);
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(card.port_writes().empty());
    EXPECT_TRUE(report.started_stages.empty());
    ASSERT_EQ(report.finishes.size(), 1u);
    EXPECT_EQ(report.finishes[0].outcome, op_outcome::out_of_range);
    EXPECT_EQ(chip(), chip_before);
}

INSTANTIATE_TEST_SUITE_P(every_engine, range_past_the_chip, ::testing::ValuesIn(refusal_cases),
                         [](const ::testing::TestParamInfo<refusal_case>& i) { return std::string(i.param.name); });

// The last byte on the chip's last address is the largest range that runs.
TEST_F(engine_results, a_range_that_ends_on_the_last_chip_byte_runs) {
    set_range(0, 0x10, 0x8000 - 0x10);
    copy_chip_to_buffer();
    EXPECT_TRUE(run(verify_device).ok());
    EXPECT_EQ(report.addresses.size(), 0x8000u - 0x10);
}

// ---- the refusal in the dialogs ----

struct dialog_case {
    const char* name;
    void (*dialog)();
};

const dialog_case dialog_cases[] = {
    {"blank_check", blank_check_dialog}, {"read", read_dialog},       {"verify", verify_dialog},
    {"program", program_dialog},         {"auto", auto_dialog},       {"compare", compare_dialog},
};

class dialog_refusal : public ops_test, public ::testing::WithParamInterface<dialog_case> {};

TEST_P(dialog_refusal, says_the_range_runs_past_the_chip_and_its_size) {
    const auto [maker, type] = row_named("27C256");
    select_row(maker, type);
    set_range(0, 0x10, 0x8000);
    std::fill(chip().begin(), chip().end(), 0xFF);
    std::fill(buffer.begin(), buffer.begin() + 0x8000, 0x11);
    card.clear_port_writes();
    p.type('y');
    type_later(enter_key);
    GetParam().dialog();
    ASSERT_GE(p.shots.size(), 2u);
    const screen_shot& after = p.shots[1];
    EXPECT_EQ(after.text(5, 11, 23), "Range beyond chip end !");
    EXPECT_EQ(after.text(6, 11, 25), "Chip size: 32K (to 07FFF)");
    EXPECT_EQ(after.bells, 3u) << "beep_alert, not the bell of success";
    EXPECT_TRUE(card.port_writes().empty());
    EXPECT_EQ(std::count(chip().begin(), chip().end(), 0xFF), 0x8000);
}

INSTANTIATE_TEST_SUITE_P(every_dialog, dialog_refusal, ::testing::ValuesIn(dialog_cases),
                         [](const ::testing::TestParamInfo<dialog_case>& i) { return std::string(i.param.name); });

}  // namespace

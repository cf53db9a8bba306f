// The chip kept in a file: read when the chip is put in, written back when the
// socket supply goes off, never past the device's size, never crashing.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "card_driver.h"

namespace {

namespace fs = std::filesystem;

sim::sim_card_options with_file(const fs::path& path) {
    sim::sim_card_options o;
    o.chip_path = path;
    return o;
}

struct chip_file : ::testing::Test {
    fs::path dir;
    fs::path path;
    void SetUp() override {
        char name[] = "/tmp/sim_chip_file_XXXXXX";
        ASSERT_NE(::mkdtemp(name), nullptr);
        dir = name;
        path = dir / "chip.bin";
    }
    void TearDown() override { fs::remove_all(dir); }

    void write_file(const std::vector<std::uint8_t>& bytes) {
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    std::vector<std::uint8_t> read_file() {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // One operation's worth of socket supply: on, then off.
    static void operation(card_driver& d) {
        d.op_prepare();
        d.op_finish();
    }
};

TEST_F(chip_file, a_short_file_fills_the_start_and_leaves_the_rest_erased) {
    write_file({0x00, 0x11, 0x22});
    sim::sim_card card(with_file(path));
    card.device_selected(0, 1, 0x800);
    auto& cells = card.socket_chip()->bytes();
    EXPECT_EQ(cells[0], 0x00);
    EXPECT_EQ(cells[2], 0x22);
    EXPECT_EQ(cells[3], 0xFF);
    EXPECT_EQ(cells[0x7FF], 0xFF);
    EXPECT_TRUE(card.chip_file_status().ok);
}

TEST_F(chip_file, a_missing_file_gives_an_erased_chip_and_appears_after_an_operation) {
    sim::sim_card card(with_file(path));
    card_driver d{card};
    d.card_init();
    d.select_device(0, 6, 0x2000, 2);
    EXPECT_TRUE(card.chip_file_status().ok);
    EXPECT_FALSE(fs::exists(path));
    card.socket_chip()->bytes()[0x1FFF] = 0x42;
    operation(d);
    auto file = read_file();
    ASSERT_EQ(file.size(), 0x2000u);
    EXPECT_EQ(file[0x1FFF], 0x42);
    EXPECT_EQ(file[0], 0xFF);
}

TEST_F(chip_file, write_back_covers_the_device_and_leaves_a_longer_file_tail_alone) {
    std::vector<std::uint8_t> old(0x10000, 0x33);
    write_file(old);
    sim::sim_card card(with_file(path));
    card_driver d{card};
    d.card_init();
    d.select_device(0, 1, 0x800, 0);
    EXPECT_EQ(card.socket_chip()->bytes()[0x7FF], 0x33);
    card.socket_chip()->bytes()[0] = 0x00;
    operation(d);
    auto file = read_file();
    ASSERT_EQ(file.size(), 0x10000u);
    EXPECT_EQ(file[0], 0x00);
    EXPECT_EQ(file[1], 0x33);
    EXPECT_EQ(file[0x800], 0x33);
    EXPECT_EQ(file[0xFFFF], 0x33);
}

TEST_F(chip_file, the_file_is_written_only_when_the_supply_goes_off) {
    sim::sim_card card(with_file(path));
    card_driver d{card};
    d.card_init();
    d.select_device(0, 6, 0x2000, 2);
    d.op_prepare();
    EXPECT_FALSE(fs::exists(path));
    d.socket_power_off();
    EXPECT_TRUE(fs::exists(path));
}

TEST_F(chip_file, an_unreadable_file_is_reported_and_never_written_over) {
    fs::create_directory(path);
    sim::sim_card card(with_file(path));
    card_driver d{card};
    d.card_init();
    d.select_device(0, 6, 0x2000, 2);
    EXPECT_FALSE(card.chip_file_status().ok);
    EXPECT_NE(card.chip_file_status().message.find(path.string()), std::string::npos);
    EXPECT_EQ(card.socket_chip()->bytes(), std::vector<std::uint8_t>(0x2000, 0xFF));
    operation(d);
    EXPECT_FALSE(card.chip_file_status().ok);
    EXPECT_TRUE(fs::is_directory(path));
}

TEST_F(chip_file, a_failed_write_is_reported_and_the_card_goes_on) {
    fs::path nowhere = dir / "missing" / "chip.bin";
    sim::sim_card card(with_file(nowhere));
    card_driver d{card};
    d.card_init();
    d.select_device(0, 6, 0x2000, 2);
    EXPECT_TRUE(card.chip_file_status().ok);
    card.socket_chip()->bytes()[0] = 0x5A;
    operation(d);
    EXPECT_FALSE(card.chip_file_status().ok);
    EXPECT_NE(card.chip_file_status().message.find("missing"), std::string::npos);
    d.op_prepare();
    d.oe_on(), d.ce_on();
    EXPECT_EQ(d.data_read(), 0x5A);
    d.op_finish();
}

TEST_F(chip_file, the_programs_constructor_takes_the_environment_value_and_keeps_no_record) {
    write_file({0x12});
    sim::sim_card card(path.c_str());
    card_driver d{card};
    d.card_init();
    d.select_device(0, 6, 0x2000, 2);
    EXPECT_EQ(card.socket_chip()->bytes()[0], 0x12);
    operation(d);
    EXPECT_EQ(read_file().size(), 0x2000u);
    EXPECT_TRUE(card.port_writes().empty());

    sim::sim_card in_memory(static_cast<const char*>(nullptr));
    in_memory.device_selected(0, 6, 0x2000);
    EXPECT_EQ(in_memory.socket_chip()->bytes()[0], 0xFF);
}

}  // namespace

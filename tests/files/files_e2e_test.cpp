// The whole program, headless: load a binary, an Intel HEX with extended linear
// address records and an S-record file through the File menu, save ranges, compare
// the files, and list the loads.
#include <random>

#include "console/keyboard.h"
#include "e2e/program_fixture.h"

namespace {

// A small Intel HEX writer: 16-byte data records, a type 04 record at every 64 KiB.
std::string intel_hex_of(const std::string& bytes) {
    std::string out;
    char line[64];
    auto record = [&](unsigned type, unsigned offset, const unsigned char* data, unsigned n) {
        unsigned sum = n + (offset >> 8) + (offset & 0xFF) + type;
        int len = std::snprintf(line, sizeof line, ":%02X%04X%02X", n, offset, type);
        for (unsigned i = 0; i < n; ++i) len += std::snprintf(line + len, sizeof line - len, "%02X", data[i]), sum += data[i];
        std::snprintf(line + len, sizeof line - len, "%02X\n", (0x100 - (sum & 0xFF)) & 0xFF);
        out += line;
    };
    for (std::size_t a = 0; a < bytes.size(); a += 16) {
        if (a % 0x10000 == 0) {
            unsigned char upper[2] = {static_cast<unsigned char>(a >> 24), static_cast<unsigned char>(a >> 16)};
            record(4, 0, upper, 2);
        }
        unsigned n = static_cast<unsigned>(std::min<std::size_t>(16, bytes.size() - a));
        record(0, a & 0xFFFF, reinterpret_cast<const unsigned char*>(bytes.data() + a), n);
    }
    record(1, 0, nullptr, 0);
    return out;
}

// S3 records with four-byte addresses from base on.
std::string s37_of(const std::string& bytes, std::uint32_t base) {
    std::string out = "S00600004844521B\n";
    char line[80];
    for (std::size_t a = 0; a < bytes.size(); a += 16) {
        unsigned n = static_cast<unsigned>(std::min<std::size_t>(16, bytes.size() - a));
        std::uint32_t address = base + static_cast<std::uint32_t>(a);
        unsigned sum = n + 5 + (address >> 24) + ((address >> 16) & 0xFF) + ((address >> 8) & 0xFF) + (address & 0xFF);
        int len = std::snprintf(line, sizeof line, "S3%02X%08X", n + 5, address);
        for (unsigned i = 0; i < n; ++i) {
            len += std::snprintf(line + len, sizeof line - len, "%02X", static_cast<unsigned char>(bytes[a + i]));
            sum += static_cast<unsigned char>(bytes[a + i]);
        }
        std::snprintf(line + len, sizeof line - len, "%02X\n", ~sum & 0xFF);
        out += line;
    }
    return out + "S70500000000FA\n";
}

class file_menu : public program_test {};

TEST_F(file_menu, load_three_formats_save_ranges_and_list_the_loads) {
    std::mt19937 random(11);
    std::string image;
    for (int i = 0; i < 0x12000; ++i) image += static_cast<char>(random());
    write_file("rom.bin", image);
    write_file("rom.hex", intel_hex_of(image));
    write_file("rom.s37", s37_of(image, 0x40000));

    std::string checksum_before;
    std::vector<std::string> main_screen;
    p.then([&] {
        checksum_before = text(16, 73, 5);
        for (int r = 0; r < 25; ++r) main_screen.push_back(p.row_text(r));
    });
    p.type('f');
    p.type(key::enter);  // Load file to buffer
    p.then([&] {
        EXPECT_EQ(text(11, 41, 8), " LOAD : ");
        EXPECT_EQ(text(3, 8, 1), ".") << "the directory panel";
    });
    p.type("rom.hex\ri\r1");
    p.then([&] { EXPECT_EQ(text(17, 41, 26), "Ok !   END ADDR. :  11FFF "); });
    p.type(' ');
    // Each format lands in a range of its own, so that each is compared on its own.
    p.type("rom.s37\rm1C000\r3");
    p.then([&] { EXPECT_EQ(text(17, 41, 26), "Ok !   END ADDR. :  35FFF "); });
    p.type(' ');
    p.type("rom.bin\rb50000\r");
    p.then([&] { EXPECT_EQ(text(17, 41, 26), "Ok !   END ADDR. :  61FFF "); });
    p.type(key::enter);
    p.then([&] {
        for (int r = 0; r < 25; ++r)
            if (r != 16) {
                EXPECT_EQ(p.row_text(r), main_screen[r]) << "row " << r << " is given back";
            }
        EXPECT_NE(text(16, 73, 5), checksum_before) << "CHECK SUM follows the load";
    });

    p.type('f');
    p.type(key::down);
    p.type(key::enter);  // Save buffer to file
    p.then([&] { EXPECT_EQ(text(2, 8, 21), " Save buffer to file "); });
    p.type("hex_part.bin\r0\r11FFF\r");
    p.type(' ');  // another save
    p.type("s37_part.bin\r24000\r35FFF\r");
    p.type(' ');
    p.type("bin_part.bin\r50000\r61FFF\r");
    p.then([&] { EXPECT_EQ(text(9, 2, 4), "Ok !"); });
    p.type(key::enter);

    p.type('f');
    p.type(key::down);
    p.type(key::enter);  // list file Information
    p.then([&] {
        EXPECT_EQ(text(2, 19, 23), " Load file information ");
        EXPECT_EQ(text(4, 2, 23), "00000---11FFF : rom.hex");
        EXPECT_EQ(text(5, 2, 23), "00000---35FFF : rom.s37");
        EXPECT_EQ(text(6, 2, 23), "50000---61FFF : rom.bin");
        EXPECT_EQ(text(7, 2, 16), "00000---00000 : ");
    });
    p.type(' ');
    quit();
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(p.keys_left(), 0u);
    EXPECT_EQ(read_file("hex_part.bin"), image);
    EXPECT_EQ(read_file("s37_part.bin"), image);
    EXPECT_EQ(read_file("bin_part.bin"), image);
}

}  // namespace

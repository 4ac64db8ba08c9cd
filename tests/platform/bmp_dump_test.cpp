/*
 * Draws pixels straight into the planes of vga, has write_screen_dump write them to a file and
 * decodes the bytes by hand. The fixture gives each test an empty temporary directory and a reset
 * vga, so a test can compare the whole directory listing with the names it expects. The other
 * tests cover an existing target, a missing folder and a target that is a directory.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/host.h"
#include "platform/vga.h"

namespace {

namespace fs = std::filesystem;

// Bit p of the value goes to plane p, and eight pixels share a byte with the leftmost in the top
// bit. For x = 3 and value 9 the mask is 0x10, set in planes 0 and 3 and cleared in planes 1 and
// 2.
void put_pixel(int x, int y, uint8_t value) {
    const int offset = y * VGA_BYTES_PER_LINE + x / 8;
    for (int p = 0; p < 4; ++p) {
        const uint8_t bit = static_cast<uint8_t>(0x80 >> (x & 7));
        if (value >> p & 1) vga.planes[p][offset] |= bit;
        else vga.planes[p][offset] &= static_cast<uint8_t>(~bit);
    }
}

std::vector<uint8_t> read_bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Little-endian. The top byte is widened to unsigned before the shift, since 0x80 or more shifted
// by 24 does not fit an int. Nothing checks the range, so the caller must know the size first.
uint32_t u32(const std::vector<uint8_t>& b, size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | uint32_t(b[at + 3]) << 24;
}
uint16_t u16(const std::vector<uint8_t>& b, size_t at) { return static_cast<uint16_t>(b[at] | b[at + 1] << 8); }

// The order is whatever the file system gives, so compare it directly only where a single name is
// expected.
std::vector<std::string> names_in(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
    return names;
}

class BmpDumpTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "bmp_dump_test.XXXXXX").string();
        // mkdtemp overwrites the X's in place, so dir can be taken from pattern only after this
        // call.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        vga_reset();
    }
    void TearDown() override {
        fs::remove_all(dir);
        vga_reset();
    }
    fs::path dir;
};

TEST_F(BmpDumpTest, WritesFourBitBottomUpBitmapOfThePlanes) {
    put_pixel(0, 0, 1);
    put_pixel(3, 0, 9);
    put_pixel(638, 479, 14);
    put_pixel(5, 10, 7);
    // Three different components show both the channel order and the scaling: 31 of 63 becomes 125
    // of 255.
    vga.dac.colours[6] = {63, 0, 31};
    const fs::path path = dir / "screen.bmp";
    ASSERT_TRUE(write_screen_dump(path.string()));

    const std::vector<uint8_t> b = read_bytes(path);
    // 14 + 40 bytes of headers and 16 palette entries of 4 bytes make 118; 480 rows of 320 bytes
    // make 153600. This must be an ASSERT, because the lines below index without checks.
    ASSERT_EQ(b.size(), 118u + 153600u);
    EXPECT_EQ(b[0], 'B');
    EXPECT_EQ(b[1], 'M');
    EXPECT_EQ(u32(b, 2), b.size());
    EXPECT_EQ(u32(b, 6), 0u);
    EXPECT_EQ(u32(b, 10), 118u);
    EXPECT_EQ(u32(b, 14), 40u);
    EXPECT_EQ(u32(b, 18), 640u);
    EXPECT_EQ(u32(b, 22), 480u);
    EXPECT_EQ(u16(b, 26), 1);
    EXPECT_EQ(u16(b, 28), 4);
    EXPECT_EQ(u32(b, 30), 0u);
    EXPECT_EQ(u32(b, 34), 153600u);
    EXPECT_EQ(u32(b, 46), 16u);
    EXPECT_EQ(u32(b, 50), 16u);

    auto palette = [&](int i) { return std::vector<uint8_t>(b.begin() + 54 + 4 * i, b.begin() + 58 + 4 * i); };
    EXPECT_EQ(palette(15), (std::vector<uint8_t>{255, 255, 255, 0}));
    EXPECT_EQ(palette(1), (std::vector<uint8_t>{170, 0, 0, 0}));    // blue 42
    EXPECT_EQ(palette(8), (std::vector<uint8_t>{85, 85, 85, 0}));   // 21
    EXPECT_EQ(palette(6), (std::vector<uint8_t>{125, 0, 255, 0}));  // B,G,R of (63, 0, 31)

    // The file's first row is the screen's last.
    auto row = [&](int y) { return 118 + static_cast<size_t>(479 - y) * 320; };
    // Two pixels share a byte, the left one in the high nibble: x = 0 gives 0x10, while x = 3 is
    // the low nibble of byte 1. x = 638 is the high nibble of byte 319.
    EXPECT_EQ(b[row(0)], 0x10);
    EXPECT_EQ(b[row(0) + 1], 0x09);
    EXPECT_EQ(b[row(479) + 319], 0xE0);
    EXPECT_EQ(b[row(10) + 2], 0x07);
    EXPECT_EQ(b[row(11) + 2], 0x00);
}

TEST_F(BmpDumpTest, ReplacesAnExistingFile) {
    const fs::path path = dir / "screen.bmp";
    std::ofstream(path) << "old";
    ASSERT_TRUE(write_screen_dump(path.string()));
    EXPECT_EQ(fs::file_size(path), 118u + 153600u);
    // The listing also shows that no temporary file stayed beside the result.
    EXPECT_EQ(names_in(dir), std::vector<std::string>{"screen.bmp"});
}

TEST_F(BmpDumpTest, FailsWithoutLeavingFiles) {
    EXPECT_FALSE(write_screen_dump((dir / "missing" / "screen.bmp").string()));

    // A directory in the way: the rename fails, the directory and its
    // contents stay and the temporary file goes.
    const fs::path busy = dir / "busy.bmp";
    fs::create_directory(busy);
    std::ofstream(busy / "keep") << "x";
    EXPECT_FALSE(write_screen_dump(busy.string()));
    EXPECT_TRUE(fs::exists(busy / "keep"));
    EXPECT_EQ(names_in(dir), std::vector<std::string>{"busy.bmp"});
}

}  // namespace

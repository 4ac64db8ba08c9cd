// plexo2.cfg as a table of files, each field brought within its model's
// range; the file written whole or not at all; the page corner of the
// printer dialog's OK.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "docs/docs.h"
#include "docs/printing.h"
#include "platform/dos.h"

namespace {

// Puts plexo2.cfg files into a temporary home directory, has read_write_printer_config read or
// write them, and compares the global printer_config or the file's bytes. Every test gets a new
// directory and the start configuration, and TearDown lifts any forced DOS failure before it
// removes the directory. The table of cases is built from the bytes of the start configuration
// with single fields replaced. The page corner test needs no file and works on a local
// configuration.
class PrinterConfigFile : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/plexo2_printer_config_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        home = pattern;
        setenv("PLEXO2_HOME", home.c_str(), 1);
        unsetenv("PLEXO2_DRIVES");
        dos_reset();
        printer_config = printer_config_start;
    }
    void TearDown() override {
        dos_fail_calls_from(0);
        printer_config = printer_config_start;
        std::filesystem::remove_all(home);
    }
    void write(const std::vector<uint8_t>& bytes) const {
        std::ofstream out(home + "/plexo2.cfg", std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // A file that cannot be opened gives an empty string, which no comparison with the thirteen
    // bytes can mistake for a written file.
    std::string contents() const {
        std::ifstream in(home + "/plexo2.cfg", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::string home;
};

struct ConfigCase {
    const char* what;
    std::vector<uint8_t> file;  // empty: no file
    PrinterConfig expected;     // page right and bottom not compared
};

// The start values and the start values as bytes.
constexpr PrinterConfig S = printer_config_start;
// The offsets used below are model 0, page size 2, resolution 4, portrait 6, port 7 and page
// corner 9. Fields are two bytes, low byte first, except the single byte for portrait.
const std::vector<uint8_t> start_bytes = {6, 0, 0, 0, 1, 0, 0xFF, 0, 0, 0xD7, 0xFE, 0x5C, 0xFE};

// Takes the bytes by value, so start_bytes is untouched and calls can be nested to change several
// fields. The field must fit inside the vector: nothing is appended.
std::vector<uint8_t> with(std::vector<uint8_t> bytes, size_t at, std::vector<uint8_t> field) {
    for (size_t i = 0; i < field.size(); i++) bytes[at + i] = field[i];
    return bytes;
}

// A model out of range goes to the nearest end, 9 to 7 and -3 to 0, but a page size, resolution or
// port out of range becomes 0, not the nearest value. The ranges of page size and resolution
// depend on the model, so size 3 is dropped on model 6 and kept on model 0. Any portrait byte but
// 0 reads as 255. A field cut short keeps its start value. The table uses start_bytes while it is
// initialised and must stay below it.
const ConfigCase config_cases[] = {
    {"missing", {}, S},
    {"the start values", start_bytes, S},
    {"short: the model and half the page size", {1, 0, 2}, {1, 0, 1, 255, 0, -297, -420, 0, 0}},
    {"model 9", with(start_bytes, 0, {9, 0}), {7, 0, 1, 255, 0, -297, -420, 0, 0}},
    {"model -3", with(start_bytes, 0, {0xFD, 0xFF}), {0, 0, 0, 255, 0, -297, -420, 0, 0}},
    {"A4 on the 9-pin, past the LaserJet's three sizes", with(start_bytes, 2, {3, 0}), {6, 0, 1, 255, 0, -297, -420, 0, 0}},
    {"A4 kept on the 9-pin", with(with(start_bytes, 0, {0, 0}), 2, {3, 0}), {0, 3, 0, 255, 0, -297, -420, 0, 0}},
    {"resolution 2 on the 24-pin", with(with(start_bytes, 0, {1, 0}), 4, {2, 0}), {1, 0, 0, 255, 0, -297, -420, 0, 0}},
    {"port 5, landscape 1", with(with(start_bytes, 7, {5, 0}), 6, {1}), {6, 0, 1, 255, 0, -297, -420, 0, 0}},
    {"landscape, LPT3, a corner of its own", with(with(with(start_bytes, 6, {0}), 7, {2, 0}), 9, {0x10, 0, 0xF0, 0xFF}),
     {6, 0, 1, 0, 2, 16, -16, 0, 0}},
    {"garbage", {0x41, 0x7A, 0x99, 0x80, 0x13, 0x37, 0x07, 0x70, 0x70, 0xFF, 0x7F, 0x00, 0x80},
     {7, 0, 0, 255, 0, -297, -420, 0, 0}},
};

}  // namespace

TEST_F(PrinterConfigFile, EachFieldReadIsWithinItsRangeAndTheRestKeepTheStartValues) {
    for (const ConfigCase& c : config_cases) {
        // Both the configuration and the file are reset for each case. Without that, the missing
        // file would show the values or the bytes of the case before.
        printer_config = printer_config_start;
        std::filesystem::remove(home + "/plexo2.cfg");
        if (!c.file.empty()) write(c.file);
        read_write_printer_config(PRINTER_CONFIG_READ);
        const PrinterConfig& r = printer_config;
        EXPECT_EQ(r.model, c.expected.model) << c.what;
        EXPECT_EQ(r.page_size, c.expected.page_size) << c.what;
        EXPECT_EQ(r.resolution, c.expected.resolution) << c.what;
        EXPECT_EQ(r.portrait, c.expected.portrait) << c.what;
        EXPECT_EQ(r.port, c.expected.port) << c.what;
        EXPECT_EQ(r.page_left, c.expected.page_left) << c.what;
        EXPECT_EQ(r.page_top, c.expected.page_top) << c.what;
    }
}

TEST_F(PrinterConfigFile, WritingGivesThirteenBytesAndAFailedWriteKeepsTheOldFile) {
    read_write_printer_config(PRINTER_CONFIG_WRITE);
    EXPECT_EQ(contents(), std::string(start_bytes.begin(), start_bytes.end()));
    // With another model the new bytes differ from the old ones, so the unchanged contents below
    // prove that the failed write did not touch the file.
    printer_config.model = PRINTER_EPSON_9;
    dos_fail_calls_from(3);  // the temporary file is created, its writes fail
    read_write_printer_config(PRINTER_CONFIG_WRITE);
    dos_fail_calls_from(0);
    EXPECT_EQ(contents(), std::string(start_bytes.begin(), start_bytes.end()));
}

TEST(PrinterPageCorner, TheDialogCentresThePageAndTurnsItInLandscape) {
    struct Case {
        int16_t model, page_size;
        uint8_t portrait;
        int16_t left, top, right, bottom;
    };
    const Case cases[] = {
        {PRINTER_LASERJET, 2, 255, -304, -417, 305, 417},  // A4: h = 834
        {PRINTER_LASERJET, 2, 0, -417, -304, 417, 305},
        {PRINTER_LASERJET, 0, 255, -304, -390, 305, 391},  // US Letter: h = 781
        {PRINTER_STYLUS_COLOR, 0, 255, -304, -384, 275, 385},  // 7.6 inches: m = 579
    };
    // The top is minus half the height, rounded towards zero, and the bottom is top plus height:
    // 781 gives -390 and 391. The left edge is -304 for each portrait case and the right edge
    // follows from the width, so 579 gives 275. Landscape exchanges the two pairs.
    for (const Case& c : cases) {
        PrinterConfig config = printer_config_start;
        config.model = c.model;
        config.page_size = c.page_size;
        config.portrait = c.portrait;
        centre_page_corner(&config);
        EXPECT_EQ(config.page_left, c.left) << c.model << " " << c.page_size;
        EXPECT_EQ(config.page_top, c.top) << c.model << " " << c.page_size;
        EXPECT_EQ(config.page_right, c.right) << c.model << " " << c.page_size;
        EXPECT_EQ(config.page_bottom, c.bottom) << c.model << " " << c.page_size;
    }
    EXPECT_EQ(page_height_units({PRINTER_LASERJET, 0, 1, 255, 0, 0, 0, 0, 0}), 781);
}

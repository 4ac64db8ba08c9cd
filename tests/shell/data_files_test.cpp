// The data files the build writes into the program's directory: the three
// bitmap fonts, the two icon files and the about-box picture, read back in
// the formats the program reads them in.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/keys.h"
#include "tools/icon_pack.h"

namespace {

std::vector<uint8_t> read_program_file(const char* name) {
    std::filesystem::path path = std::filesystem::path(PLEXO2_EXECUTABLE).parent_path() / name;
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

uint16_t u16(const std::vector<uint8_t>& b, size_t at) {
    return static_cast<uint16_t>(b[at] | b[at + 1] << 8);
}
uint32_t u32(const std::vector<uint8_t>& b, size_t at) {
    return u16(b, at) | uint32_t{u16(b, at + 2)} << 16;
}

// A font record as the program indexes it: words after the count, the strip
// after the 13 header words, then the location and offset/width tables.
struct Font {
    std::vector<uint16_t> w;
    int first = 0, last = 0, height = 0, row_words = 0, ascent = 0, descent = 0, leading = 0;
    size_t strip = 13, locations = 0, offset_widths = 0;

    int entries() const { return last - first + 3; }
    int index(uint8_t c) const { return c - first; }
    int advance(uint8_t c) const { return w[offset_widths + index(c)] & 0xFF; }
    bool pixel(int row, int column) const {
        return w[strip + static_cast<size_t>(row) * row_words + column / 16] >> (15 - column % 16) & 1;
    }
    int ink(uint8_t c) const {
        int n = 0;
        for (int row = 0; row < height; ++row)
            for (int x = w[locations + index(c)]; x < w[locations + index(c) + 1]; ++x) n += pixel(row, x);
        return n;
    }
    int text_width(const std::string& utf8) const {
        int width = 0;
        for (char ch : cp437_from_utf8(utf8)) {
            auto c = static_cast<uint8_t>(ch);
            if (c >= first && c <= last) width += advance(c);
        }
        return width;
    }
};

// Parses a font file by its own counts; a failure names what does not add up.
::testing::AssertionResult parse_font(const char* name, Font* f) {
    std::vector<uint8_t> bytes = read_program_file(name);
    if (bytes.size() < 28) return ::testing::AssertionFailure() << name << ": missing or short";
    const size_t n = u16(bytes, 0);
    if (bytes.size() != 2 + 2 * n) return ::testing::AssertionFailure() << name << ": " << bytes.size() << " bytes for N = " << n;
    for (size_t i = 0; i < n; ++i) f->w.push_back(u16(bytes, 2 + 2 * i));
    f->first = f->w[1];
    f->last = f->w[2];
    f->height = f->w[7];
    f->ascent = f->w[9];
    f->descent = f->w[10];
    f->leading = f->w[11];
    f->row_words = f->w[12];
    if (f->w[0] != 0x9000) return ::testing::AssertionFailure() << name << ": font type " << f->w[0];
    if (f->first > f->last) return ::testing::AssertionFailure() << name << ": first > last";
    f->locations = 13 + static_cast<size_t>(f->row_words) * f->height;
    f->offset_widths = f->locations + f->entries();
    if (n != f->offset_widths + f->entries())
        return ::testing::AssertionFailure() << name << ": N = " << n << ", the counts give " << f->offset_widths + f->entries();
    if (f->w[8] != f->offset_widths - 8) return ::testing::AssertionFailure() << name << ": width-table location " << f->w[8];
    if (f->height != f->ascent + f->descent) return ::testing::AssertionFailure() << name << ": height is not ascent + descent";
    for (int i = 0; i + 1 < f->entries(); ++i)
        if (f->w[f->locations + i] > f->w[f->locations + i + 1])
            return ::testing::AssertionFailure() << name << ": location table decreases at entry " << i;
    if (f->w[f->locations + f->entries() - 1] > f->row_words * 16)
        return ::testing::AssertionFailure() << name << ": glyphs run past the strip";
    return ::testing::AssertionSuccess();
}

constexpr const char* FONT_FILES[] = {"cursfont.fbf", "textfont.fbf", "sys_font.fbf"};

TEST(DataFiles, FontsParseByTheirOwnCountsAndCoverEveryCode) {
    for (const char* name : FONT_FILES) {
        SCOPED_TRACE(name);
        Font f;
        ASSERT_TRUE(parse_font(name, &f));
        // 7, 9 and 13 lie outside the range: never drawn, width 0.
        EXPECT_EQ(f.first, 0x20);
        EXPECT_EQ(f.last, 0xFE);
        EXPECT_LE(f.ascent + f.descent + f.leading, 15);
        EXPECT_GE(f.ascent, 10);
        for (int c = f.first; c <= f.last + 1; ++c) {  // every code and the missing-glyph box
            uint16_t ow = f.w[f.offset_widths + (c - f.first)];
            ASSERT_NE(ow, 0xFFFF) << "code " << c;
            EXPECT_GT(ow & 0xFF, 0) << "code " << c;
            if (c > 0x20 && c <= f.last) {
                EXPECT_GT(f.ink(static_cast<uint8_t>(c)), 0) << "blank glyph for code " << c;
            }
        }
        EXPECT_EQ(f.w[f.offset_widths + f.entries() - 1], 0xFFFF);
        EXPECT_EQ(f.ink(' '), 0);
    }
}

TEST(DataFiles, MenuFontIsHeavierThanTextFont) {
    Font text, menu;
    ASSERT_TRUE(parse_font("textfont.fbf", &text));
    ASSERT_TRUE(parse_font("sys_font.fbf", &menu));
    // Ink per pixel of the cells of the printable ASCII glyphs.
    auto density = [](const Font& f) {
        double ink = 0, area = 0;
        for (int c = 0x21; c < 0x7F; ++c) {
            ink += f.ink(static_cast<uint8_t>(c));
            area += f.advance(static_cast<uint8_t>(c)) * f.height;
        }
        return ink / area;
    };
    EXPECT_GT(density(menu), 1.4 * density(text));
}

TEST(DataFiles, TightDialogLabelsFitTheirRectanglesInFont2) {
    Font f;
    ASSERT_TRUE(parse_font("sys_font.fbf", &f));
    struct Label {
        const char* text;
        int room;  // pixel width of the item rectangle
    };
    const Label labels[] = {
        {"(escriba 8 caracteres)", 126},
        {"Nombre del archivo :", 140},
        {"No guardar", 87},
        {"Palabra de paso (opcional) :", 197},
        {"Ajustes originales", 124},
    };
    for (const Label& l : labels) EXPECT_LE(f.text_width(l.text), l.room) << l.text;
    EXPECT_GT(f.text_width("No guardar"), 0);
}

TEST(DataFiles, IconFilesHoldTheIconsTheTablesUse) {
    struct IconFile {
        const char* name;
        size_t icons;
    };
    for (IconFile file : {IconFile{"tools.ico", 66}, IconFile{"sett.ico", 26}}) {
        SCOPED_TRACE(file.name);
        std::vector<uint8_t> bytes = read_program_file(file.name);
        ASSERT_EQ(bytes.size(), 2 + file.icons * ICON_BYTES);
        EXPECT_EQ(u16(bytes, 0) * 4u, file.icons * ICON_BYTES);  // a count of 4-byte units
        for (size_t i = 0; i < file.icons; ++i) {
            const uint8_t* icon = bytes.data() + 2 + i * ICON_BYTES;
            bool drawn = false;
            for (int k = 0; k < ICON_BYTES; ++k) drawn |= icon[k] != 0;
            EXPECT_TRUE(drawn) << "icon " << i << " is blank";
        }
    }
    // The pointer (tool icon 0) has its tip, black, at column 4 of row 0:
    // the high nibble of byte 1 of the row, and nothing else in that row.
    std::vector<uint8_t> tools = read_program_file("tools.ico");
    ASSERT_GE(tools.size(), 2u + ICON_BYTES);
    const uint8_t* pointer = tools.data() + 2;
    const uint8_t row0[8] = {0x00, 0xF0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
    for (int k = 0; k < 8; ++k) EXPECT_EQ(pointer[k], row0[k]) << "byte " << k;
    EXPECT_EQ(icon16_pixel(pointer, 0, 4), 15);
    EXPECT_EQ(icon16_pixel(pointer, 1, 5), 15);
    EXPECT_EQ(icon16_pixel(pointer, 0, 3), 0);
}

TEST(DataFiles, IconPackingPutsPixelZeroInTheHighNibbleOfByteThree) {
    struct Case {
        int row, column;
        size_t byte;
        uint8_t value;
    };
    const Case cases[] = {
        {0, 0, 3, 0xF0},    // first pixel: most significant nibble of the first word
        {0, 1, 3, 0x0F},
        {0, 7, 0, 0x0F},    // last pixel of the word: its least significant nibble
        {0, 8, 7, 0xF0},    // the second word starts over
        {15, 15, 124, 0x0F},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "pixel (" << c.row << ", " << c.column << ")");
        IconPixels pixels{};
        pixels[c.row][c.column] = 15;
        PackedIcon packed = pack_icon16(pixels);
        for (size_t k = 0; k < packed.size(); ++k) EXPECT_EQ(packed[k], k == c.byte ? c.value : 0) << "byte " << k;
        EXPECT_EQ(icon16_pixel(packed.data(), c.row, c.column), 15);
    }
}

TEST(DataFiles, AboutPictureIsAnUncompressedFourBitBitmap) {
    std::vector<uint8_t> b = read_program_file("ACERCA_D.bmp");
    ASSERT_GE(b.size(), 118u);
    EXPECT_EQ(b[0], 'B');
    EXPECT_EQ(b[1], 'M');
    EXPECT_EQ(u32(b, 2), b.size());
    EXPECT_EQ(u32(b, 10), 118u);  // pixels right after the 16-entry colour table
    EXPECT_EQ(u32(b, 14), 40u);
    const uint32_t width = u32(b, 18), height = u32(b, 22);
    EXPECT_EQ(width % 8, 0u);
    EXPECT_LE(width, 640u);
    EXPECT_GE(height, 160u);  // room for the text lines drawn over it
    EXPECT_LE(height, 480u);
    EXPECT_EQ(u16(b, 26), 1);
    EXPECT_EQ(u16(b, 28), 4);
    EXPECT_EQ(u32(b, 30), 0u);
    ASSERT_EQ(b.size(), 118 + size_t{height} * width / 2);

    // The colour table shows what the program shows: index 0 black, 3 white.
    EXPECT_EQ(u32(b, 54 + 0 * 4), 0x000000u);
    EXPECT_EQ(u32(b, 54 + 3 * 4), 0xFFFFFFu);
    // The bands behind the text lines (baselines 100 and 116 in font 2, 174
    // at the bottom) are plain white, index 3, inside the border.
    auto index_at = [&](uint32_t x, uint32_t y) {
        uint8_t byte = b[118 + (height - 1 - y) * (width / 2) + x / 2];
        return x % 2 == 0 ? byte >> 4 : byte & 0x0F;
    };
    for (uint32_t y : {88u, 100u, 119u, height - 18, height - 6})
        for (uint32_t x = 8; x < width - 8; ++x) ASSERT_EQ(index_at(x, y), 3) << "(" << x << ", " << y << ")";
}

}  // namespace

/*
 * Checks text measuring, drawing and selection, and the readers of the font and icon files, with a
 * font drawn by hand. build_font lays the glyphs out as record words, font_file turns words into
 * file bytes, and SetUp writes three such files to a temporary folder that serves as drive C, from
 * which the program's own loader reads them. Drawing tests select a font, draw, and read the
 * screen back through picture and pixels_not_white. The selection, output scale, port and plot
 * hook are globals of the process, which is why SetUp and TearDown put them into a known state.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/dos.h"
#include "platform/vga.h"
#include "shell/toolbox/toolbox.h"
#include "shell/toolbox/toolbox_internal.h"

namespace {

// ------------------------------------------------------- a tiny test font

// A glyph drawn as rows of '#' (set) and '.' (clear).
struct Glyph {
    uint8_t code;
    int8_t offset;
    // How far the pen moves on, whatever the ink: '<' has a column but advances 0.
    uint8_t advance;
    // Otherwise HEIGHT strings of equal length, since the length of the first counts as the width
    // of the whole glyph.
    std::vector<std::string> rows;  // empty: no columns in the strip
};

// ASCENT and DESCENT together fill HEIGHT, so text with its baseline at y has its top row at y -
// 5.
constexpr int HEIGHT = 6, ASCENT = 5, DESCENT = 1, LEADING = 1, MAX_WIDTH = 8;
// The tab is the first code and the last glyph the last one, which leaves codes on both sides to
// test as out of range.
constexpr uint8_t FIRST = 9, LAST = 0xA0;

// In code order, as the strip holds them. The tab and the carriage return
// have ink so that drawing them would show.
const std::vector<Glyph> glyphs = {
    {'\t', 0, 7, {"##", "##", "##", "##", "##", "##"}},
    {'\r', 0, 4, {"#", "#", "#", "#", "#", "#"}},
    {' ', 0, 3, {}},
    {'<', -81, 0, {"#", ".", ".", ".", ".", "."}},  // left of the range mask's room
    {'A', 0, 5, {".##.", "#..#", "####", "#..#", "#..#", "...."}},
    {'I', 1, 3, {"#", "#", "#", "#", "#", "."}},
    {'M', 0, 8, {"#.....#", "##...##", "#.#.#.#", "#..#..#", "#.....#", "......."}},
    {'g', 0, 4, {"...", "###", "#.#", "###", "..#", "###"}},
    {0xA0, 0, 4, {"..#", ".#.", "###", "#.#", "###", "..."}},
};
// It lies inside the range, unlike codes that count nothing; the low byte of its entry makes the
// advance 255.
constexpr uint8_t MISSING = 'Z';  // entry 0xFFFF

// The font record (the words after N).
std::vector<uint16_t> build_font(uint16_t type = DRAWABLE_FONT_TYPE) {
    int columns = 0;
    for (const Glyph& g : glyphs) columns += g.rows.empty() ? 0 : static_cast<int>(g.rows[0].size());
    // The glyphs have 22 columns, so a row takes (22 + 15) / 16 = 2 words.
    int row_words = (columns + 15) / 16;
    std::vector<uint16_t> w(FONT_HEADER_WORDS, 0);
    w[FONT_TYPE] = type;
    w[FONT_FIRST_CHAR] = FIRST;
    w[FONT_LAST_CHAR] = LAST;
    w[FONT_MAX_WIDTH] = MAX_WIDTH;
    w[FONT_HEIGHT] = HEIGHT;
    w[FONT_ASCENT] = ASCENT;
    w[FONT_DESCENT] = DESCENT;
    w[FONT_LEADING] = LEADING;
    w[FONT_ROW_WORDS] = static_cast<uint16_t>(row_words);
    std::vector<uint16_t> strip(row_words * HEIGHT, 0);
    // 152 codes and two more entries, 154 in each table.
    int entries = LAST - FIRST + 3;
    std::vector<uint16_t> loc(entries, 0), ow(entries, 0);
    int column = 0;
    // next moves on only when the code of its glyph comes up, so a glyph out of code order would
    // keep itself and those after it out of the font. The loop runs one past LAST to write the
    // location where the last glyph ends.
    for (int code = FIRST, next = 0; code <= LAST + 1; code++) {
        // Codes without a glyph get a location too; it equals the one after it, which leaves them
        // no columns.
        loc[code - FIRST] = static_cast<uint16_t>(column);
        if (code == MISSING) ow[code - FIRST] = NO_GLYPH;
        if (next >= static_cast<int>(glyphs.size()) || glyphs[next].code != code) continue;
        const Glyph& g = glyphs[next++];
        // Offset in the high byte, advance in the low one. The cast to uint8_t stops a negative
        // offset from spreading its sign: -81 becomes 0xAF and the entry 0xAF00.
        ow[code - FIRST] = static_cast<uint16_t>(static_cast<uint8_t>(g.offset) << 8 | g.advance);
        for (int r = 0; r < HEIGHT && !g.rows.empty(); r++)
            for (size_t c = 0; c < g.rows[r].size(); c++)
                if (g.rows[r][c] == '#') {
                    int x = column + static_cast<int>(c);
                    // The leftmost pixel is the top bit of its word: column 17 is 0x4000 in the
                    // second word of the row.
                    strip[r * row_words + x / 16] |= static_cast<uint16_t>(0x8000 >> (x % 16));
                }
        column += g.rows.empty() ? 0 : static_cast<int>(g.rows[0].size());
    }
    loc[entries - 1] = static_cast<uint16_t>(column);
    w.insert(w.end(), strip.begin(), strip.end());
    w.insert(w.end(), loc.begin(), loc.end());
    w.insert(w.end(), ow.begin(), ow.end());
    return w;
}

// Word index of the location table, which follows the header and the strip; the table of offsets
// and advances comes after it.
int32_t locations_index(const std::vector<uint16_t>& w) { return FONT_HEADER_WORDS + w[FONT_ROW_WORDS] * HEIGHT; }

void write_bytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A font file: N, then the words, little-endian.
std::vector<uint8_t> font_file(const std::vector<uint16_t>& words, int32_t n) {
    // N is passed apart from the words so that a test can write a count that does not match them.
    std::vector<uint8_t> bytes = {static_cast<uint8_t>(n), static_cast<uint8_t>(n >> 8)};
    for (uint16_t v : words) {
        bytes.push_back(static_cast<uint8_t>(v));
        bytes.push_back(static_cast<uint8_t>(v >> 8));
    }
    return bytes;
}

// ---------------------------------------------------------------- fixture

constexpr uint8_t INK = 3;           // logical red
constexpr uint8_t INK_DEVICE = 12;   // colour_map[3]
constexpr uint8_t WHITE_DEVICE = 15;

// googletest makes a new object for each test, so the folder and the saved values belong to one
// test alone. The globals of the program outlive it, hence the work in TearDown.
class Fonts : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp replaces the six X in place, so the pattern has to be a writable array.
        char pattern[] = "/tmp/plexo2_fonts_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        for (const char* name : {"cursfont.fbf", "textfont.fbf", "sys_font.fbf"}) write_font(name, build_font());
        // The value is copied at once because setenv may invalidate the pointer from getenv. If
        // the variable was not set, saved_drives stays empty and TearDown unsets it again.
        if (const char* old = std::getenv("PLEXO2_DRIVES")) saved_drives = old;
        setenv("PLEXO2_DRIVES", ("C=" + folder).c_str(), 1);
        dos_reset();
        // Tests open files by bare name, so the current directory must be the folder.
        ASSERT_EQ(dos_chdir("C:\\"), 0);
        vga_reset();
        ASSERT_TRUE(raster_init());
        init_screen_port();
        clipping_enabled = 255;
        output_scale = 1;
        text_state.range_on = 0;
        // Must come before the load: with the pointers null, reading icons cannot free or replace
        // those of the program.
        set_aside_program_icons();
        // This succeeds although the folder holds no icon files: missing icons are left blank,
        // while a bad font makes the call fail.
        ASSERT_TRUE(init_fonts_and_icons());
        init_default_font();
        // Logical colour 0 shows as device 15, the white that picture and pixels_not_white take as
        // the background.
        fill_rect(COORD_SCREEN, {0, 0, 640, 480}, 0);
    }
    void TearDown() override {
        output_scale = 1;
        text_state.range_on = 0;
        // One test installs a recorder that writes to a vector of its own, and that vector is gone
        // by now.
        plot_hook_a = plot_cursor_a;
        put_back_program_icons();
        init_screen_port();
        if (saved_drives) setenv("PLEXO2_DRIVES", saved_drives->c_str(), 1);
        else unsetenv("PLEXO2_DRIVES");
        dos_reset();
        std::filesystem::remove_all(folder);
    }
    // The tool table of this process keeps pointers into the program's own
    // icons: the icons read here are others, freed when the test ends.
    void set_aside_program_icons() {
        program_icons = {tool_icons, tool_icon_count, setting_icons, setting_icon_count};
        tool_icons = setting_icons = nullptr;
        tool_icon_count = setting_icon_count = 0;
    }
    void put_back_program_icons() {
        // Frees what the test loaded. This has to happen before the saved pointers return, or the
        // program's own icons would be freed.
        mem_free(&tool_icons);
        mem_free(&setting_icons);
        tool_icons = program_icons.tools;
        tool_icon_count = program_icons.tool_count;
        setting_icons = program_icons.settings;
        setting_icon_count = program_icons.setting_count;
    }
    std::string path(const char* name) const { return folder + "/" + name; }
    void write_font(const char* name, const std::vector<uint16_t>& words) {
        write_bytes(path(name), font_file(words, static_cast<int32_t>(words.size())));
    }
    // '#' for a pixel in `device`, '.' for white, '?' for anything else.
    static std::vector<std::string> picture(int left, int top, int right, int bottom,
                                            uint8_t device = INK_DEVICE) {
        // right and bottom are exclusive: 13 to 26 gives rows of 13 characters.
        std::vector<std::string> rows;
        for (int y = top; y < bottom; y++) {
            std::string row;
            for (int x = left; x < right; x++) {
                uint8_t p = vga_pixel(x, y);
                row += p == device ? '#' : p == WHITE_DEVICE ? '.' : '?';
            }
            rows.push_back(row);
        }
        return rows;
    }
    static int pixels_not_white() {
        // Covers the whole screen, so a test that compares a small picture can also show that
        // nothing was drawn elsewhere.
        int n = 0;
        for (int y = 0; y < VGA_HEIGHT; y++)
            for (int x = 0; x < VGA_WIDTH; x++) n += vga_pixel(x, y) != WHITE_DEVICE;
        return n;
    }
    static void clear_screen() { fill_rect(COORD_SCREEN, {0, 0, 640, 480}, 0); }
    std::string folder;
    std::optional<std::string> saved_drives;
    struct {
        uint8_t* tools;
        int32_t tool_count;
        uint8_t* settings;
        int32_t setting_count;
    } program_icons{};  // the icons of the process, set aside during the test
};

// ----------------------------------------------------------------- widths

TEST_F(Fonts, WidthsComeFromTheTableAndCharactersAboveTheRangeCountNothing) {
    // The second case is 5 + 7 + 4 + 3 = 19. Literals are split after a hex escape where an A
    // follows, because A is a hex digit and would be taken into the escape.
    select_font(1, INK);
    struct Case {
        const char* text;
        int32_t width;
    } cases[] = {
        {"AI", 8},
        {"A\t\rI", 19},  // tab and return count their table widths
        {"\xA0" "A", 9},  // a character of 0x80 and up is unsigned
        {"Z", 255},       // no glyph
        {"\x07" "A\xC0", 5},  // below first and above last: nothing
        {"", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(text_width(c.text), c.width) << c.text;
    EXPECT_EQ(char_width('M'), 8);
    EXPECT_EQ(char_width(0xA0), 4);
    EXPECT_EQ(char_width(0xFF), 0);
    EXPECT_EQ(char_width(0), 0);
}

// The range includes `from` and excludes `to`. A return counts its table width of 4 and 3 more, so
// characters 1 and 2 give 4 + 4 + 6 = 14.
TEST_F(Fonts, SubstringWidthAddsThreePerCarriageReturnAndStopsAtTheEnd) {
    select_font(1, INK);
    const char* text = "A\r\rI";
    EXPECT_EQ(substring_width(text, 0, 4), 5 + 4 + 4 + 3 + 6);
    EXPECT_EQ(substring_width(text, 1, 3), 4 + 4 + 6);
    EXPECT_EQ(substring_width(text, 3, 99), 3);  // `to` past the end
    EXPECT_EQ(substring_width(text, 9, 12), 0);  // `from` past the end
    EXPECT_EQ(substring_width(text, 2, 2), 0);
    EXPECT_STREQ(text, "A\r\rI");
}

// --------------------------------------------------------------- drawing

TEST_F(Fonts, AStringSetsExactlyItsGlyphPixelsWithTheBaselineAtY) {
    select_font(0, INK);
    // Pens: A at 13, g at 18, a-acute at 22, I at 26 + 1.
    EXPECT_EQ(draw_text(COORD_LOCAL, 13, 20, "Ag\xA0I"), 5 + 4 + 4 + 3);
    std::vector<std::string> expected = {
        // 12    18  22   27
        "..##........#..#...",  // y 15
        ".#..#.###..#...#...",
        ".####.#.#.###..#...",
        ".#..#.###.#.#..#...",
        ".#..#...#.###..#...",
        "......###..........",  // y 20: the baseline row holds the descender
    };
    EXPECT_EQ(picture(12, 15, 31, 21), expected);
    // The set pixels of A, g, 0xA0 and I. The count over the whole screen rules out strays beside
    // the picture.
    EXPECT_EQ(pixels_not_white(), 12 + 12 + 10 + 5);
}

// The answer is the pen's movement, 5 + 3 = 8 for both strings. text_width does count tabs and
// returns and would give 30 for the second.
TEST_F(Fonts, TabsAndReturnsAreNotDrawnAndDoNotMoveThePen) {
    select_font(0, INK);
    EXPECT_EQ(draw_text(COORD_LOCAL, 13, 20, "AI"), 8);
    auto plain = picture(0, 0, 80, 30);
    clear_screen();
    EXPECT_EQ(draw_text(COORD_LOCAL, 13, 20, "\tA\r\tI\r"), 8);
    EXPECT_EQ(picture(0, 0, 80, 30), plain);
}

TEST_F(Fonts, EachScreenByteOfAGlyphRowIsOnePlotWithAllItsPixels) {
    std::vector<std::pair<int32_t, uint8_t>> plots;
    // Static, so that the lambda can reach the vector without a capture.
    static std::vector<std::pair<int32_t, uint8_t>>* seen;
    seen = &plots;
    plot_hook_a = [] { seen->emplace_back(raster.cell_a, raster.bit_a); };
    select_font(0, INK);
    draw_text(COORD_LOCAL, 5, 10, "M");  // columns 5..11: two screen bytes, row top 5
    // The cell is row * 80 + column / 8, and the mask has its leftmost pixel in the top bit. The
    // first row has pixels at columns 5 and 11, which gives 0x80 >> 5 = 0x04 and, in the next
    // byte, 0x80 >> 3 = 0x10. The blank sixth row of M makes no plot.
    std::vector<std::pair<int32_t, uint8_t>> expected = {
        {5 * 80, 0x04}, {5 * 80 + 1, 0x10},  // #.....#
        {6 * 80, 0x06}, {6 * 80 + 1, 0x30},  // ##...##
        {7 * 80, 0x05}, {7 * 80 + 1, 0x50},  // #.#.#.#
        {8 * 80, 0x04}, {8 * 80 + 1, 0x90},  // #..#..#
        {9 * 80, 0x04}, {9 * 80 + 1, 0x10},  // #.....#
    };
    EXPECT_EQ(plots, expected);
}

TEST_F(Fonts, MissingGlyphDrawsNothingAndAdvances255) {
    select_font(0, INK);
    EXPECT_EQ(draw_text(COORD_LOCAL, 0, 20, "ZI"), 255 + 3);
    EXPECT_EQ(picture(256, 15, 257, 20), std::vector<std::string>(5, "#"));
    EXPECT_EQ(pixels_not_white(), 5);
}

// The unclipped picture, then the same text clipped: inside the clip
// rectangle the pixels match, outside they stay white.
TEST_F(Fonts, ClippedTextShowsOnlyItsPartInsideAndStaysAligned) {
    struct Case {
        int32_t font, scale;
        Rect clip;
    } cases[] = {
        {0, 1, {0, 17, 640, 480}},   // starts above the clip
        {1, 2, {0, 33, 640, 480}},   // scaled, an odd number of rows above
        {1, 2, {0, 0, 640, 36}},     // bottom cuts the glyphs
        {0, 1, {15, 0, 26, 480}},    // left and right edges cut glyphs
        {0, 1, {40, 0, 640, 480}},   // the whole string left of the clip
    };
    for (const Case& c : cases) {
        // The scale has to be set first, because select_font works out the metrics from it.
        output_scale = static_cast<int16_t>(c.scale);
        select_font(c.font, INK);
        // Lifts the clip of the round before; otherwise the reference would be clipped too.
        init_screen_port();
        clear_screen();
        int16_t full = draw_text(COORD_LOCAL, 13, 40, "AMg\xA0");
        auto reference = picture(0, 0, 100, 60);
        clear_screen();
        Port port = {{0, 0, 640, 480}, c.clip};
        set_port(&port);
        // Clipping does not change the answer, even when the whole string lies left of the clip.
        EXPECT_EQ(draw_text(COORD_LOCAL, 13, 40, "AMg\xA0"), full);
        auto clipped = picture(0, 0, 100, 60);
        for (int y = 0; y < 60; y++)
            for (int x = 0; x < 100; x++) {
                // Right and bottom of the clip are exclusive, so a clip from 15 to 26 shows
                // columns 15 to 25.
                bool inside = x >= c.clip.left && x < c.clip.right && y >= c.clip.top && y < c.clip.bottom;
                ASSERT_EQ(clipped[y][x], inside ? reference[y][x] : '.')
                    << "font " << c.font << " clip top " << c.clip.top << " at " << x << "," << y;
            }
    }
}

// The top row is 20 - 5 = 15. As the bottom of the clip is exclusive, 15 shows nothing and the
// answer is 0, unlike text beside the clip, which still answers its advance. With 16 one row
// shows: two pixels of A and one of I.
TEST_F(Fonts, TextWhollyBelowTheClipDrawsNothingAndAnswersZero) {
    select_font(0, INK);
    Port port = {{0, 0, 640, 480}, {0, 0, 640, 15}};
    set_port(&port);
    EXPECT_EQ(draw_text(COORD_LOCAL, 13, 20, "AI"), 0);  // top row 15 = the clip bottom
    EXPECT_EQ(pixels_not_white(), 0);
    port.port_rect.bottom = 16;
    set_port(&port);
    EXPECT_EQ(draw_text(COORD_LOCAL, 13, 20, "AI"), 8);
    EXPECT_EQ(pixels_not_white(), 3);  // the top row of A and I
}

TEST_F(Fonts, ScreenCoordinatesIgnoreTheClipAndPortOffsetsMoveText) {
    select_font(0, INK);
    Port port = {{-100, -50, 540, 430}, {0, 0, 20, 20}};  // content at screen (100, 50)
    set_port(&port);
    draw_text(COORD_LOCAL, 2, 10, "I");  // screen column 103, rows 55..59
    EXPECT_EQ(picture(103, 55, 104, 60), std::vector<std::string>(5, "#"));
    draw_text(COORD_SCREEN, 300, 300, "I");  // outside the port, not clipped
    EXPECT_EQ(picture(301, 295, 302, 300), std::vector<std::string>(5, "#"));
    EXPECT_EQ(pixels_not_white(), 10);
}

TEST_F(Fonts, AFontOfAnotherTypeDrawsNothingButKeepsItsWidths) {
    write_font("textfont.fbf", build_font(0x9001));
    // The reader accepts this type, though drawing does not. Loading comes before select_font so
    // that the selection refers to the new record.
    ASSERT_TRUE(load_bitmap_fonts());
    select_font(1, INK);
    EXPECT_EQ(draw_text(COORD_LOCAL, 13, 20, "AI"), 0);
    EXPECT_EQ(pixels_not_white(), 0);
    EXPECT_EQ(text_width("AI"), 8);
}

// ------------------------------------------------------ selection, scale

TEST_F(Fonts, SelectingTheSameFontColourAndScaleKeepsTheMetrics) {
    select_font(1, INK);
    EXPECT_EQ(font_metrics.line_height, ASCENT + DESCENT + LEADING);
    font_metrics.ascent = 99;  // a recomputation would put it back
    select_font(1, INK);
    EXPECT_EQ(font_metrics.ascent, 99);
    // INK | 0x30 is 0x33, whose low four bits are 3 again, so nothing is recomputed.
    select_font(1, INK | 0x30);  // only the low four bits are the colour
    EXPECT_EQ(font_metrics.ascent, 99);
    select_font(1, 4);
    EXPECT_EQ(font_metrics.ascent, ASCENT);
    EXPECT_EQ(text_state.colour, 4);

    font_metrics.ascent = 99;
    // Font and colour stay the same here, so only the scale can bring the ascent from 99 to 10.
    output_scale = 2;  // the remembered scale no longer holds
    select_font(1, 4);
    EXPECT_EQ(font_metrics.ascent, 2 * ASCENT);
}

TEST_F(Fonts, OutputScaleTwoDoublesFontsZeroAndOneButNotFontTwo) {
    select_font(1, INK);
    draw_text(COORD_LOCAL, 20, 40, "AgI");
    auto small = picture(20, 35, 40, 41);
    clear_screen();

    output_scale = 2;
    select_font(1, INK);
    EXPECT_EQ(font_metrics.ascent, 2 * ASCENT);
    EXPECT_EQ(font_metrics.descent, 2 * DESCENT);
    EXPECT_EQ(font_metrics.leading, 2 * LEADING);
    EXPECT_EQ(font_metrics.max_width, 2 * MAX_WIDTH);
    EXPECT_EQ(font_metrics.line_height, 2 * (ASCENT + DESCENT + LEADING));
    EXPECT_EQ(text_width("AgI"), 24);
    EXPECT_EQ(draw_text(COORD_LOCAL, 20, 40, "AgI"), 24);
    auto big = picture(20, 30, 60, 42);
    // Both pictures begin at the top left of the text, at row 40 - 5 = 35 for scale one and 40 -
    // 10 = 30 for scale two, so halving x and y finds the matching small pixel.
    for (int y = 0; y < 12; y++)
        for (int x = 0; x < 40; x++) ASSERT_EQ(big[y][x], small[y / 2][x / 2]) << x << "," << y;
    clear_screen();

    // The output scale is still 2 here, yet font 2 gives the plain metrics and 5 + 4 + 3 = 12.
    select_font(2, INK);
    EXPECT_EQ(font_metrics.ascent, ASCENT);
    EXPECT_EQ(text_width("AgI"), 12);
    EXPECT_EQ(draw_text(COORD_LOCAL, 20, 40, "AgI"), 12);
    EXPECT_EQ(picture(20, 35, 40, 41), small);
    // Doubled text would reach up into rows 30 to 34; they have to stay white.
    EXPECT_EQ(picture(20, 30, 60, 35), std::vector<std::string>(5, std::string(40, '.')));
}

// ----------------------------------------------------------------- range

TEST_F(Fonts, TheRangeRedrawsOnlyItsColumnsInTheSecondColour) {
    select_font(0, INK);
    draw_text(COORD_LOCAL, 13, 20, "AM");
    auto first = picture(13, 15, 26, 21);
    text_state.range_on = 255;
    text_state.range_start = 3;
    // Counted from the starting pen and exclusive at the end: 13 + 3 = 16 up to, but not
    // including, 13 + 7 = 20.
    text_state.range_end = 7;  // columns 16..19
    select_font(0, 4);         // device 13
    draw_text(COORD_LOCAL, 13, 20, "AM");
    // The screen was not cleared, so the second text lies over the first. With 13 as the ink, '#'
    // is a pixel redrawn in the new colour and '?' one still in the old device colour 12.
    auto second = picture(13, 15, 26, 21, 13);
    for (int y = 0; y < 6; y++)
        for (int x = 0; x < 13; x++) {
            bool in_range = x >= 3 && x < 7;
            char want = first[y][x] == '#' ? (in_range ? '#' : '?') : '.';
            ASSERT_EQ(second[y][x], want) << x << "," << y;
        }
}

TEST_F(Fonts, PixelsBeyondTheRangeMaskAreOutOfRange) {
    select_font(0, INK);
    text_state.range_on = 255;
    text_state.range_start = -200;  // reaches past the 80 columns of room
    text_state.range_end = 5000;    // and past the mask's right end
    // '<' advances 0, so the answer is the 5 of A, which is drawn at 300 as if it stood alone.
    EXPECT_EQ(draw_text(COORD_LOCAL, 300, 20, "<A"), 5);
    EXPECT_EQ(vga_pixel(300 - 81, 15), WHITE_DEVICE);  // 81 left of the start
    EXPECT_EQ(pixels_not_white(), 12);                 // all of A
    // The same glyph does appear without the range, which shows that the range kept it away and
    // not its far offset.
    text_state.range_on = 0;
    draw_text(COORD_LOCAL, 300, 20, "<");
    EXPECT_EQ(vga_pixel(300 - 81, 15), INK_DEVICE);
}

// ----------------------------------------------------- reading the files

// A font file with one header word changed.
std::function<std::vector<uint8_t>(std::vector<uint16_t>)> with(int32_t word, int value) {
    // Captured by value, since the closure outlives this call. N is the true number of words, so
    // the changed header word is all that can make the reader refuse the file.
    return [word, value](std::vector<uint16_t> w) {
        w[word] = static_cast<uint16_t>(value);
        return font_file(w, static_cast<int32_t>(w.size()));
    };
}

TEST_F(Fonts, TheReaderRefusesAMalformedOrMissingFontNamingIt) {
    const std::string damaged = "plexo2: the font file textfont.fbf is damaged\n";
    const std::string unreadable = "plexo2: cannot read the font file textfont.fbf\n";
    struct Case {
        const char* what;
        // Makes the bytes of the file from a good record; null means that no file is written.
        std::function<std::vector<uint8_t>(std::vector<uint16_t>)> file;
        std::string message;
    } cases[] = {
        {"N one short",
         [](std::vector<uint16_t> w) { return font_file(w, static_cast<int32_t>(w.size()) - 1); }, damaged},
        {"N below the header", [](std::vector<uint16_t> w) { return font_file(w, 12); }, damaged},
        {"decreasing locations",
         [](std::vector<uint16_t> w) {
             // The entry of A becomes 9 while the one after it stays 8, so the locations step
             // back.
             std::swap(w[locations_index(w) + 'A' - FIRST], w[locations_index(w) + 'M' - FIRST]);
             return font_file(w, static_cast<int32_t>(w.size()));
         },
         damaged},
        {"location past the strip",
         [](std::vector<uint16_t> w) {
             // This is the closing entry. The strip has 2 * 16 = 32 columns, and the entry now
             // says 33.
             w[locations_index(w) + LAST - FIRST + 2] = static_cast<uint16_t>(w[FONT_ROW_WORDS] * 16 + 1);
             return font_file(w, static_cast<int32_t>(w.size()));
         },
         damaged},
        {"first above last",
         [](std::vector<uint16_t> w) {
             w[FONT_FIRST_CHAR] = LAST + 1;
             return font_file(w, static_cast<int32_t>(w.size()));
         },
         damaged},
        {"last above 255",
         [](std::vector<uint16_t> w) {
             w[FONT_LAST_CHAR] = 256;
             // 96 more codes in two tables need 192 words, so the 200 added keep the file from
             // being too short.
             w.resize(w.size() + 200, 0);  // room for the longer tables
             return font_file(w, static_cast<int32_t>(w.size()));
         },
         damaged},
        {"truncated",
         [](std::vector<uint16_t> w) {
             auto bytes = font_file(w, static_cast<int32_t>(w.size()));
             // N still promises every word, but the last three bytes are absent.
             bytes.resize(bytes.size() - 3);
             return bytes;
         },
         damaged},
        {"empty", [](std::vector<uint16_t>) { return std::vector<uint8_t>{}; }, damaged},
        {"missing", nullptr, unreadable},
        // Sizes a menu row or a line is made of, and the type, out of bounds.
        {"type of no font", with(FONT_TYPE, 0x1234), damaged},
        {"type just past the family", with(FONT_TYPE, 0xC000), damaged},
        {"ascent above the glyphs", with(FONT_ASCENT, HEIGHT + 1), damaged},
        {"descent above the glyphs", with(FONT_DESCENT, HEIGHT + 1), damaged},
        {"leading of 32767", with(FONT_LEADING, 32767), damaged},
        {"maximum width 0", with(FONT_MAX_WIDTH, 0), damaged},
        {"maximum width 256", with(FONT_MAX_WIDTH, 256), damaged},
    };
    for (const Case& c : cases) {
        // The file of the round before must go, or the missing case would find it.
        std::filesystem::remove(path("textfont.fbf"));
        if (c.file) write_bytes(path("textfont.fbf"), c.file(build_font()));
        testing::internal::CaptureStderr();
        EXPECT_FALSE(load_bitmap_fonts()) << c.what;
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.message) << c.what;
        // A refused file leaves the slot empty; the record read earlier is not kept.
        EXPECT_EQ(font_table[1], nullptr) << c.what;
    }
    // At their bounds they are read: the family's last type, a leading and
    // an ascent of the glyphs' height, the widest advance.
    for (auto file : {with(FONT_TYPE, 0xBFFF), with(FONT_LEADING, HEIGHT), with(FONT_ASCENT, HEIGHT),
                      with(FONT_MAX_WIDTH, 255)}) {
        write_bytes(path("textfont.fbf"), file(build_font()));
        EXPECT_TRUE(load_bitmap_fonts());
    }
    write_font("textfont.fbf", build_font());
    EXPECT_TRUE(load_bitmap_fonts());
}

// The file itself is sound here, so the reader has to tell a call that failed from a file that
// ended early.
TEST_F(Fonts, AReadErrorIsReportedAsUnreadableNotDamaged) {
    dos_fail_call(3);  // open, read N, then the first block read fails
    testing::internal::CaptureStderr();
    EXPECT_FALSE(init_fonts_and_icons());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "plexo2: cannot read the font file cursfont.fbf\n");
}

TEST_F(Fonts, AShortOrMissingIconFileGivesBlankIcons) {
    std::vector<uint8_t> bytes = {80, 0};  // 80 units = 320 bytes promised
    // The count is not part of the icons: byte 0 of the first icon is 0x11, so byte 5 is 0x16.
    for (int i = 0; i < 200; i++) bytes.push_back(static_cast<uint8_t>(0x11 + i));
    write_bytes(path("tools.ico"), bytes);
    testing::internal::CaptureStderr();
    ASSERT_TRUE(init_fonts_and_icons());
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "plexo2: the icon file tools.ico is short: 1 icons are read, the others are blank\n"
              "plexo2: cannot read the icon file sett.ico: its icons are blank\n");
    EXPECT_EQ(tool_icon_count, 1);
    EXPECT_EQ(icon_at(tool_icons, tool_icon_count, 0)[5], 0x16);
    EXPECT_EQ(setting_icons, nullptr);  // no sett.ico
    EXPECT_EQ(setting_icon_count, 0);
    const std::vector<uint8_t> blank(ICON_BYTES, 0);
    // An index past the end, a negative one and a null table each give ICON_BYTES zeros that can
    // be read, not a null pointer.
    for (const uint8_t* icon : {icon_at(tool_icons, tool_icon_count, 1), icon_at(tool_icons, tool_icon_count, -1),
                                icon_at(setting_icons, setting_icon_count, 0), icon_at(nullptr, 5, 0)})
        EXPECT_EQ(std::vector<uint8_t>(icon, icon + ICON_BYTES), blank);
}

TEST_F(Fonts, TheBlockReaderStopsAtTheEndOfTheFileAndReadsInChunks) {
    std::vector<uint8_t> data(250);
    // As 7 is odd, the 250 values all differ modulo 256, so a chunk put in the wrong place would
    // show.
    for (size_t i = 0; i < data.size(); i++) data[i] = static_cast<uint8_t>(i * 7 + 1);
    write_bytes(path("data.bin"), data);
    std::vector<uint8_t> block(1000, 0);

    int file = dos_open("data.bin", DOS_READ);
    ASSERT_GE(file, 0);
    EXPECT_EQ(read_file_into_block(block.data(), 1000, file), 250);
    EXPECT_TRUE(std::equal(data.begin(), data.end(), block.begin()));
    // Bytes beyond the end of the file are left as they were.
    EXPECT_EQ(block[250], 0);
    dos_close(file);

    file = dos_open("data.bin", DOS_READ);
    // The size asked for is a limit even when the file has more, and it need not be a whole number
    // of chunks.
    EXPECT_EQ(read_file_into_block(block.data(), 120, file), 120);
    dos_close(file);

    file = dos_open("data.bin", DOS_READ);
    // The count starts here, after the open: two reads of 100 bytes succeed, the third fails, and
    // the answer is the 200 bytes already read.
    dos_fail_call(3);  // the third chunk
    EXPECT_EQ(read_file_into_block(block.data(), 1000, file), 200);
    dos_close(file);
}

}  // namespace

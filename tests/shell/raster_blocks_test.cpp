/*
 * Checks, pixel by pixel, what the block drawing of the toolbox leaves on the screen: rectangles,
 * icons, planar pictures, and saved and restored areas. Most tests write a known picture straight
 * into the planes of vga, run one drawing call and compare the whole screen with a formula for the
 * expected colour. Expected values are device colours, while rectangles are asked for in logical
 * ones. The calls share the global state in raster, raster_buffers, the current port and the plot
 * hook, so the fixture sets it up before each test and puts back what tests replace.
 */
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "platform/extender.h"
#include "platform/vga.h"
#include "shell/toolbox/toolbox.h"

namespace {

// Logical colour 3 appears on the screen as device colour 12, so calls are given the first and
// comparisons use the second.
constexpr uint8_t RED_LOGICAL = 3;
constexpr uint8_t RED = 12;
constexpr uint8_t WHITE = 15;

// Writes the planes directly, so that a test's starting picture does not depend on the drawing
// code it checks. A byte holds eight pixels with the leftmost in the high bit: x 13, y 2 is cell 2
// * 80 + 1 = 161, bit 0x80 >> 5 = 0x04.
void set_pixel(int x, int y, uint8_t colour) {
    const int cell = y * VGA_BYTES_PER_LINE + x / 8;
    const auto bit = static_cast<uint8_t>(0x80 >> (x % 8));
    for (int p = 0; p < 4; ++p) {
        // The bit must also be cleared in the planes the colour lacks, or colour 1 written over 8
        // would read back as 9.
        if (colour & (1 << p)) vga.planes[p][cell] |= bit;
        else vga.planes[p][cell] &= static_cast<uint8_t>(~bit);
    }
}

// Every pixel a different neighbour: catches shifted, swapped or lost pixels.
uint8_t pattern_colour(int x, int y) { return static_cast<uint8_t>((x + 3 * y) % 16); }

void paint_pattern() {
    for (int y = 0; y < VGA_HEIGHT; ++y)
        for (int x = 0; x < VGA_WIDTH; ++x) set_pixel(x, y, pattern_colour(x, y));
}

// Plane p holds bit p of every pixel, so one colour needs just one byte value per plane: 12 is
// binary 1100, which fills planes 2 and 3 with 0xFF and planes 0 and 1 with 0.
void paint_screen(uint8_t colour) {
    for (int p = 0; p < 4; ++p) vga.planes[p].fill(colour & (1 << p) ? 0xFF : 0x00);
}

// Looks at the whole screen, so a stray pixel outside the drawn shape fails too. The assertion
// ends this function at the first wrong pixel, but the calling test carries on.
void expect_screen(const std::function<uint8_t(int, int)>& expected) {
    for (int y = 0; y < VGA_HEIGHT; ++y)
        for (int x = 0; x < VGA_WIDTH; ++x) ASSERT_EQ(vga_pixel(x, y), expected(x, y)) << "x " << x << " y " << y;
}

class RasterBlocks : public ::testing::Test {
  protected:
    void SetUp() override {
        vga_reset();
        init_screen_port();
        ASSERT_TRUE(raster_init());
    }
    // The hook and the current port are global; without this, a test's recorder or its own port
    // would stay in force after it ends.
    void TearDown() override {
        plot_hook_a = plot_cursor_a;
        set_port(&screen_port);
    }
};

// ---------------------------------------------------------------- rectangles

struct RectCase {
    const char* name;
    int16_t kind;
    int32_t left, top, right, bottom;
    std::function<bool(int, int)> drawn;
};

// Half-open range, matching the rectangles: the left and top edges belong to them, right and
// bottom do not.
bool in(int v, int from, int to) { return v >= from && v < to; }

TEST_F(RasterBlocks, RectangleKindsDrawTheirPixelsExactly) {
    // Columns 3 to 20 start and end inside a byte, while 10 to 12 need both edges masked in the
    // same byte. Empty rectangles draw nothing, yet the horizontal line has top equal to bottom
    // and still draws row 5.
    const std::vector<RectCase> cases = {
        {"fill", RECT_FILL, 3, 5, 21, 9, [](int x, int y) { return in(x, 3, 21) && in(y, 5, 9); }},
        {"fill in one cell", RECT_FILL, 10, 5, 13, 7, [](int x, int y) { return in(x, 10, 13) && in(y, 5, 7); }},
        {"fill of width 0", RECT_FILL, 8, 5, 8, 9, [](int, int) { return false; }},
        {"none", RECT_NONE, 3, 5, 21, 9, [](int, int) { return false; }},
        {"horizontal line", RECT_HLINE, 3, 5, 21, 5, [](int x, int y) { return in(x, 3, 21) && y == 5; }},
        {"vertical line", RECT_VLINE, 13, 5, 14, 9, [](int x, int y) { return x == 13 && in(y, 5, 9); }},
        {"frame", RECT_FRAME, 3, 5, 21, 9,
         [](int x, int y) {
             return in(x, 3, 21) && in(y, 5, 9) && (x == 3 || x == 20 || y == 5 || y == 8);
         }},
        {"frame one pixel wide", RECT_FRAME, 13, 5, 14, 9, [](int x, int y) { return x == 13 && in(y, 5, 9); }},
        {"frame of height 0", RECT_FRAME, 3, 5, 21, 5, [](int, int) { return false; }},
        // Off the top-left corner: only the right and bottom edges show.
        {"frame off screen", RECT_FRAME, -13, -5, 20, 10,
         [](int x, int y) { return (x == 19 && in(y, 0, 10)) || (y == 9 && in(x, 0, 20)); }},
        {"fill off screen", RECT_FILL, -13, -5, 20, 10, [](int x, int y) { return x < 20 && y < 10; }},
    };
    for (const RectCase& c : cases) {
        SCOPED_TRACE(c.name);
        paint_screen(0);
        draw_raster_rect(c.kind, COORD_SCREEN, c.left, c.top, c.right, c.bottom, RED_LOGICAL);
        expect_screen([&](int x, int y) { return c.drawn(x, y) ? RED : 0; });
    }
}

TEST_F(RasterBlocks, ClearDrawsWhiteWhateverTheColour) {
    draw_raster_rect(RECT_CLEAR, COORD_SCREEN, 4, 2, 30, 6, RED_LOGICAL);
    expect_screen([](int x, int y) { return in(x, 4, 30) && in(y, 2, 6) ? WHITE : 0; });
}

std::vector<std::pair<int32_t, uint8_t>> plots;
// The hook gets no arguments, so the recorder reads the cell and bit mask that the cursor holds at
// the moment of the call. It draws nothing.
void record_plot() { plots.emplace_back(raster.cell_a, raster.bit_a); }

// Each row of a frame is plotted once, byte by byte with its edge masks; a
// frame one pixel high is just its top row.
TEST_F(RasterBlocks, FrameRowsArePlottedOnce) {
    plot_hook_a = record_plot;
    draw_raster_rect(RECT_FRAME, COORD_SCREEN, 3, 5, 21, 6, RED_LOGICAL);
    // Row 5 starts at cell 5 * 80 = 400. Columns 3 to 7 give 0xFF >> 3 = 0x1F, columns 8 to 15 a
    // full byte, and columns 16 to 20 the five high bits, 0xF8.
    const std::vector<std::pair<int32_t, uint8_t>> one_row = {{400, 0x1F}, {401, 0xFF}, {402, 0xF8}};
    EXPECT_EQ(plots, one_row);

    // The recorder only appends, so the first frame's plots have to go before the second is
    // compared.
    plots.clear();
    draw_raster_rect(RECT_FRAME, COORD_SCREEN, 3, 5, 21, 7, RED_LOGICAL);
    const std::vector<std::pair<int32_t, uint8_t>> two_rows = {{400, 0x1F}, {401, 0xFF}, {402, 0xF8},
                                                               {480, 0x1F}, {481, 0xFF}, {482, 0xF8}};
    EXPECT_EQ(plots, two_rows);
}

// A port at (100, 100)-(200, 200): the fill is cut to it, while the frame
// keeps its corners outside and shows only the parts of its edges inside.
TEST_F(RasterBlocks, FrameCrossingTheClipKeepsItsSizeAndAFillIsClamped) {
    Port port{{0, 0, 640, 480}, {100, 100, 200, 200}};
    set_port(&port);
    auto inside_clip = [](int x, int y) { return in(x, 100, 200) && in(y, 100, 200); };

    draw_raster_rect(RECT_FILL, COORD_LOCAL, 50, 60, 150, 170, RED_LOGICAL);
    expect_screen([&](int x, int y) { return inside_clip(x, y) && x < 150 && y < 170 ? RED : 0; });

    paint_screen(0);
    draw_raster_rect(RECT_FRAME, COORD_LOCAL, 50, 60, 150, 170, RED_LOGICAL);
    // The left edge at 50 and the top edge at 60 lie outside the clip. What remains is column 149
    // from row 100 to 169 and row 169 from column 100 to 149; a frame cut to the clip first would
    // wrongly show edges at 100.
    expect_screen([&](int x, int y) { return inside_clip(x, y) && ((x == 149 && y < 170) || (y == 169 && x < 150)) ? RED : 0; });
}

TEST_F(RasterBlocks, InvertGivesTheComplementAndTwiceGivesBackTheColours) {
    paint_pattern();
    draw_raster_rect(RECT_INVERT, COORD_SCREEN, 3, 2, 37, 9, 0);
    expect_screen([](int x, int y) {
        const uint8_t c = pattern_colour(x, y);
        // Inverting flips all four plane bits, so device colour 5 becomes 10 and a second pass
        // gives 5 again.
        return in(x, 3, 37) && in(y, 2, 9) ? static_cast<uint8_t>(15 - c) : c;
    });
    draw_raster_rect(RECT_INVERT, COORD_SCREEN, 3, 2, 37, 9, 0);
    expect_screen(pattern_colour);
}

// The invert works on the screen itself: the clip mask applies, the target
// and the save-under do not.
TEST_F(RasterBlocks, InvertGoesStraightToTheScreenInsideTheClip) {
    // The clip starts at 20, in the middle of the cell for columns 16 to 23, so it must work by
    // bits and not by whole bytes.
    Port port{{0, 0, 640, 480}, {20, 0, 640, 480}};
    set_port(&port);
    raster.target = 2;
    raster.temporary = 255;
    draw_raster_rect(RECT_INVERT, COORD_LOCAL, 0, 0, 40, 3, 0);
    raster.temporary = 0;
    raster.target = 1;
    EXPECT_EQ(raster.cur_count, 0);
    // Cell 2 is the one the clip edge runs through; a drawing sent to target 2, the off-screen
    // copy, would have left bits in it.
    EXPECT_EQ(raster_buffers.screen_copy[2], 0u);
    expect_screen([](int x, int y) { return in(x, 20, 40) && in(y, 0, 3) ? WHITE : 0; });
}

TEST_F(RasterBlocks, ClearInTemporaryModeIsRecordedAsWhite) {
    paint_screen(RED);
    // The copy has to be taken after the red is painted, since it is the picture that temporary
    // drawing is taken back to.
    save_restore_screen(2);
    reset_temporary_drawing();
    raster.temporary = 255;
    draw_raster_rect(RECT_CLEAR, COORD_SCREEN, 16, 16, 48, 32, RED_LOGICAL);
    raster.temporary = 0;
    // Columns 16 to 47 are 4 whole cells on each of 16 rows, one recorded slot per cell. The
    // screen stays red until the flush.
    EXPECT_EQ(raster.cur_count, 4 * 16);
    expect_screen([](int, int) { return RED; });
    flush_temporary_drawing();
    expect_screen([](int x, int y) { return in(x, 16, 48) && in(y, 16, 32) ? WHITE : RED; });
}

// ---------------------------------------------------------------------- icons

// Row 0 holds logical colours 0..15 left to right, row 15 is all black,
// the rest logical 0. Pixel 0 is the high nibble of byte 3.
TEST_F(RasterBlocks, IconPixelsOfLogicalZeroTakeTheBackground) {
    std::array<uint8_t, 128> icon{};
    // Each group of four bytes is read from its last byte to its first, high nibble first: 0x01,
    // 0x23, 0x45, 0x67 give pixels 0 to 7, then 0x89 to 0xEF give 8 to 15.
    const uint8_t row0[8] = {0x67, 0x45, 0x23, 0x01, 0xEF, 0xCD, 0xAB, 0x89};
    std::copy(row0, row0 + 8, icon.begin());
    std::fill(icon.begin() + 15 * 8, icon.end(), 0xFF);
    constexpr uint8_t background = 7;
    paint_screen(RED);
    // Column 100 is four pixels into a cell, so each icon row is spread over three cells. The
    // background is compared as a device colour, without colour_map.
    draw_icon16(COORD_SCREEN, 100, 50, icon.data(), background);
    expect_screen([&](int x, int y) -> uint8_t {
        if (!in(x, 100, 116) || !in(y, 50, 66)) return RED;
        // Pixel 0 is left out because its logical colour is 0, which shows the background instead
        // of colour_map[0].
        if (y == 50 && x > 100) return colour_map[x - 100];
        if (y == 65) return colour_map[15];
        return background;
    });
}

// ------------------------------------------------------------------- pictures

TEST_F(RasterBlocks, PlanesToPixelsConvertsWholeGroups) {
    // Palette indexes 0..7 give device colours 0, 5, 2, 15, 3, 15, 15, 1.
    std::array<uint8_t, 6> buffer = {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB};
    planes_to_pixels(buffer.data(), 6);
    // Each output byte collects one bit of the eight device colours: bit 0 of 0, 5, 2, 15, 3, 15,
    // 15, 1 is 01011111, or 0x5F for plane 0. The last two bytes do not make a group of four and
    // stay as they were.
    const std::array<uint8_t, 6> expected = {0x5F, 0x3E, 0x56, 0x16, 0x89, 0xAB};
    EXPECT_EQ(buffer, expected);

    blit_planar_bitmap(0, 0, 8, 1, buffer.data());
    const uint8_t devices[8] = {0, 5, 2, 15, 3, 15, 15, 1};
    for (int x = 0; x < 8; ++x) EXPECT_EQ(vga_pixel(x, 0), devices[x]) << x;
}

// A 16 x 3 picture of solid groups, rows stored bottom-up: each group lands
// on its cell, x to the cell, and what falls off the screen is dropped
// without wrapping onto the next row.
TEST_F(RasterBlocks, BlitPlacesRowsBottomUpAndClipsToTheScreen) {
    constexpr int32_t width = 16, height = 3;
    // Gives 1 to 6, a different colour for each group and never 0, so a misplaced group cannot
    // pass for another or for the black screen.
    auto colour_of = [](int32_t row, int32_t group) { return static_cast<uint8_t>(1 + row * 2 + group); };
    std::vector<uint8_t> data;
    for (int32_t r = 0; r < height; ++r)
        for (int32_t g = 0; g < 2; ++g)
            for (int p = 0; p < 4; ++p) data.push_back(colour_of(r, g) & (1 << p) ? 0xFF : 0x00);

    struct Case {
        int32_t x, y;
    };
    for (const Case& c : {Case{13, 10}, Case{-5, 478}, Case{635, 100}, Case{-16, -1}, Case{8, -2}}) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        paint_screen(0);
        blit_planar_bitmap(c.x, c.y, width, height, data.data());
        // The shift rounds down where a division would round towards zero: -5 gives column -1, so
        // the second group lands on cell 0.
        const int32_t column = c.x >> 3;
        expect_screen([&](int x, int y) -> uint8_t {
            const int32_t row = c.y + height - 1 - y;
            const int32_t group = x / 8 - column;
            return in(row, 0, height) && in(group, 0, 2) ? colour_of(row, group) : 0;
        });
    }
}

// --------------------------------------------------------------- screen areas

TEST_F(RasterBlocks, ScreenCopyHoldsThePlanesInCellOrder) {
    set_pixel(0, 0, 1);
    set_pixel(15, 0, 8);
    set_pixel(639, 479, 6);
    save_restore_screen(2);
    // A copied cell has plane 0 in its top byte and plane 3 in its lowest. Colour 6 in the last
    // pixel sets planes 1 and 2, hence 0x00010100.
    EXPECT_EQ(raster_buffers.screen_copy[0], 0x80000000u);
    EXPECT_EQ(raster_buffers.screen_copy[1], 0x00000001u);
    EXPECT_EQ(raster_buffers.screen_copy[SCREEN_CELLS - 1], 0x00010100u);
}

class ScreenArea : public RasterBlocks {
  protected:
    // The first node is a member of the fixture, so only its bits are freed; the nodes after it
    // are freed whole. The next pointer is read before its node goes.
    void TearDown() override {
        ScreenSaveBlock* node = chain.next;
        while (node) {
            ScreenSaveBlock* next = node->next;
            mem_free(&node->bits);
            mem_free(&node);
            node = next;
        }
        mem_free(&chain.bits);
        RasterBlocks::TearDown();
    }
    static int chain_length(const ScreenSaveBlock* node) {
        int n = 0;
        for (; node; node = node->next) ++n;
        return n;
    }
    ScreenSaveBlock chain{};
};

TEST_F(ScreenArea, SavedRectangleComesBack) {
    paint_pattern();
    save_screen_area(COORD_SCREEN, {10, 10, 50, 30}, &chain);
    EXPECT_EQ(chain_length(&chain), 1);
    paint_screen(RED);
    restore_screen_area(&chain);
    // Corners included: column 50 and row 30 come back too.
    expect_screen([](int x, int y) { return x >= 10 && x <= 50 && y >= 10 && y <= 30 ? pattern_colour(x, y) : RED; });
}

// The whole screen is far beyond one block of the graphics library: it is
// saved in three bands of 160 rows and comes back exactly.
TEST_F(ScreenArea, LargeRectangleIsSavedInEqualBands) {
    paint_pattern();
    save_screen_area(COORD_SCREEN, {0, 0, 640, 480}, &chain);
    ASSERT_EQ(chain_length(&chain), 3);
    int16_t top = 0;
    for (const ScreenSaveBlock* node = &chain; node; node = node->next, top = static_cast<int16_t>(top + 160)) {
        EXPECT_EQ(node->top, top);
        EXPECT_EQ(node->left, 0);
        EXPECT_NE(node->bits, nullptr);
        EXPECT_EQ(node->in_use, 255);
    }
    paint_screen(RED);
    restore_screen_area(&chain);
    expect_screen(pattern_colour);
}

// After a tall save the chain is reused for a small one: the leftover bands
// keep their blocks for reuse but must not paint old pixels over new drawing.
TEST_F(ScreenArea, BandsOfAnEarlierTallerSaveAreNotRestored) {
    paint_pattern();
    save_screen_area(COORD_SCREEN, {0, 0, 640, 480}, &chain);
    // Only the first band is needed now, but the chain keeps its three nodes; in_use is what tells
    // the restore which of them count.
    save_screen_area(COORD_SCREEN, {10, 10, 50, 30}, &chain);
    ASSERT_EQ(chain_length(&chain), 3);
    EXPECT_EQ(chain.next->in_use, 0);
    EXPECT_EQ(chain.next->next->in_use, 0);
    EXPECT_NE(chain.next->bits, nullptr);
    paint_screen(RED);
    restore_screen_area(&chain);
    expect_screen([](int x, int y) { return x >= 10 && x <= 50 && y >= 10 && y <= 30 ? pattern_colour(x, y) : RED; });

    // A tall save again uses every node once more.
    save_screen_area(COORD_SCREEN, {0, 0, 640, 480}, &chain);
    EXPECT_EQ(chain.next->next->in_use, 255);
}

TEST_F(ScreenArea, BandWithoutMemoryIsNeitherSavedNorRestored) {
    // Empty reserve slots must be filled before failures are switched on, because these
    // allocations would fail as well.
    for (void*& slot : memory_reserve.reserve)
        if (!slot) slot = mem_alloc(RESERVE_BLOCK_SIZE);
    paint_pattern();
    extender_fail_all_allocations(true);
    save_screen_area(COORD_SCREEN, {10, 10, 50, 30}, &chain);
    extender_fail_all_allocations(false);
    EXPECT_EQ(chain.bits, nullptr);
    EXPECT_EQ(chain.capacity, 0u);
    paint_screen(RED);
    restore_screen_area(&chain);
    expect_screen([](int, int) { return RED; });
}

}  // namespace

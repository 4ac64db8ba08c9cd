// World-coordinate lines, markers, arrow heads, spans and frames, drawn into
// a window port at screen (100, 60) whose view is 320 x 240 local pixels.
#include <gtest/gtest.h>

#include "shell/toolbox/toolbox_internal.h"
#include "tests/support/program_screen.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/bgi.h"
#include "platform/vga.h"
#include "shell/toolbox/toolbox.h"
#include "view/primitives.h"
#include "view/view.h"

namespace {

constexpr uint8_t BLACK = 15;  // logical colours
constexpr uint8_t RED = 3;
constexpr int PORT_X = 100, PORT_Y = 60, VIEW_W = 320, VIEW_H = 240;

using Pixel = std::pair<int, int>;
using Pixels = std::set<Pixel>;

Port view_port;

// Tests that draw several cases call SetUp themselves between cases to get a blank screen and an
// empty parity map. TearDown doesn't run then, so a global changed inside a loop has to be put
// back by hand or by SetUp.
class WorldLines : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(set_up_white_screen());
        set_up_view_port(&view_port, PORT_X, PORT_Y, VIEW_W, VIEW_H);
        // 38400 bytes is one bit for each of 640 x 480 pixels. The edge-marking test inspects the
        // whole map, so bits left by an earlier drawing would be counted as its own.
        std::memset(raster.parity_map, 0, 38400);
    }
    // These globals outlive a test. Resetting them here also covers a test that an ASSERT ends
    // early, before its own resetting lines.
    void TearDown() override {
        raster.dash_on = 0;
        edge_marking = 0;
        printing = 0;
        output_scale = 1;
        set_port(&screen_port);
    }
    // Pixels of a device colour, in local coordinates, over the whole screen.
    static Pixels pixels_of(uint8_t logical) {
        Pixels found;
        uint8_t device = colour_map[logical];
        // The scan covers the full screen, not just the port, so a pixel drawn outside shows up
        // with a local x from -100 to -1 or from 320 to 539, and spoils an exact comparison of
        // sets.
        for (int y = 0; y < 480; y++)
            for (int x = 0; x < 640; x++)
                if (vga_pixel(x, y) == device) found.insert({x - PORT_X, y - PORT_Y});
        return found;
    }
    // Compares with device value 0 directly, where pixels_of goes through colour_map. The
    // coordinates must stay on the screen once the port origin is added.
    static bool black_at(int x, int y) { return vga_pixel(x + PORT_X, y + PORT_Y) == 0; }
};

// ------------------------------------------------------------- clipping

struct ClipCase {
    const char* what;
    int16_t kind;
    double x1, y1, x2, y2;
    // 255 when some part of the line is in the view, 0 when none is. With 0 the four expected
    // screen values are placeholders and aren't compared.
    uint8_t visible;
    int32_t sx1, sy1, sx2, sy2;
};

const double NaN = std::numeric_limits<double>::quiet_NaN();
const double INF = std::numeric_limits<double>::infinity();

// The first case has slope 30 / 150 = 0.2, so it meets x = 0 at y = 100 + 50 x 0.2 = 110. The
// borders at 320 and 240 count as reachable coordinates here. Ends keep the direction of the
// input: the steep upward line runs from (86, 240) to (110, 0), not the other way round.
const ClipCase clip_cases[] = {
    {"enters through the left", LINE_KIND_SEGMENT, -50, 100, 100, 130, 255, 0, 110, 100, 130},
    {"enters through the right", LINE_KIND_SEGMENT, 400, 50, 300, 70, 255, 320, 66, 300, 70},
    {"enters through the top", LINE_KIND_SEGMENT, 150, -40, 170, 60, 255, 158, 0, 170, 60},
    {"enters through the bottom", LINE_KIND_SEGMENT, 200, 300, 190, 200, 255, 194, 240, 190, 200},
    {"line border to border, steep, upwards", LINE_KIND_LINE, 100, 100, 101, 90, 255, 86, 240, 110, 0},
    {"line along the top edge", LINE_KIND_LINE, 5, 0, 6, 0, 255, 0, 0, 320, 0},
    {"line through a corner and across", LINE_KIND_LINE, 10, 10, 20, 20, 255, 0, 0, 240, 240},
    {"line touching only a corner", LINE_KIND_LINE, 0, 0, 10, -10, 0, 0, 0, 0, 0},
    {"line passing outside", LINE_KIND_LINE, 400, 0, 500, 100, 0, 0, 0, 0, 0},
    {"segment above the top", LINE_KIND_SEGMENT, 10, -5, 100, -1, 0, 0, 0, 0, 0},
    {"segment beyond the right", LINE_KIND_SEGMENT, 330, 10, 400, 200, 0, 0, 0, 0, 0},
    {"ray pointing away", LINE_KIND_RAY, -10, 100, -20, 100, 0, 0, 0, 0, 0},
    {"ray pointing in", LINE_KIND_RAY, -10, 100, -5, 100, 255, 0, 100, 320, 100},
    {"ray from inside to the border", LINE_KIND_RAY, 50, 60, 40, 50, 255, 50, 60, 0, 10},
    {"horizontal segment keeps its ends", LINE_KIND_SEGMENT, 30.4, 50, 10.2, 50, 255, 30, 50, 10, 50},
    {"vertical segment keeps its ends", LINE_KIND_SEGMENT, 70, 12.6, 70, 80.3, 255, 70, 13, 70, 80},
    {"far-off end points", LINE_KIND_SEGMENT, -1e12, 100.2, 1e12, 100.4, 255, 0, 100, 320, 100},
    {"both points equal", LINE_KIND_SEGMENT, 40, 40, 40, 40, 0, 0, 0, 0, 0},
    {"both points equal, line", LINE_KIND_LINE, 40, 40, 40, 40, 0, 0, 0, 0, 0},
    {"undefined coordinate", LINE_KIND_LINE, NaN, 40, 50, 60, 0, 0, 0, 0, 0},
    {"infinite coordinate", LINE_KIND_SEGMENT, 10, 10, INF, 60, 0, 0, 0, 0, 0},
};

TEST_F(WorldLines, ClipsAgainstTheView) {
    for (const ClipCase& c : clip_cases) {
        int32_t screen[4] = {};
        double line[4] = {};
        uint8_t visible = clip_world_line(c.x1, c.y1, c.x2, c.y2, screen, line, c.kind);
        EXPECT_EQ(visible, c.visible) << c.what;
        // The end points only mean something for a visible line. Skipping on either value also
        // keeps a wrong visibility from adding four more failures.
        if (visible == 0 || c.visible == 0) continue;
        EXPECT_EQ(screen[0], c.sx1) << c.what;
        EXPECT_EQ(screen[1], c.sy1) << c.what;
        EXPECT_EQ(screen[2], c.sx2) << c.what;
        EXPECT_EQ(screen[3], c.sy2) << c.what;
    }
}

// clip_world_line gives two results: screen holds the rounded, clipped ends, and line holds the
// unrounded line extended across the whole view along its longer axis. The rasteriser can then
// follow the true slope instead of one bent by rounded ends.
TEST_F(WorldLines, TheRealLineRunsAcrossTheMajorAxisAndSetsSteepness) {
    int32_t screen[4];
    double line[4];
    // x grows by 20 over 100 rows, or 0.2 a row, so the line is steep and is extended over y: 150
    // + 40 x 0.2 = 158 at the top and 150 + 280 x 0.2 = 206 at the bottom.
    ASSERT_EQ(clip_world_line(150, -40, 170, 60, screen, line, LINE_KIND_SEGMENT), 255);
    EXPECT_EQ(steep_line, 255);
    EXPECT_DOUBLE_EQ(line[0], 158);  // x at the top edge
    EXPECT_DOUBLE_EQ(line[1], 0);
    EXPECT_DOUBLE_EQ(line[2], 206);  // x at the bottom edge, beyond the segment
    EXPECT_DOUBLE_EQ(line[3], 240);

    // Here x is the longer axis, so the line is extended over x: 100 + 50 x 0.2 = 110 at the left
    // border and 100 + 370 x 0.2 = 174 at the right one.
    ASSERT_EQ(clip_world_line(-50, 100, 100, 130, screen, line, LINE_KIND_SEGMENT), 255);
    EXPECT_EQ(steep_line, 0);
    EXPECT_DOUBLE_EQ(line[0], 0);
    EXPECT_DOUBLE_EQ(line[1], 110);
    EXPECT_DOUBLE_EQ(line[2], 320);
    EXPECT_DOUBLE_EQ(line[3], 174);
}

TEST_F(WorldLines, APageLayoutHoldsTheViewBounds) {
    view_clip_held = 255;
    // The first two values bound x, so a horizontal line from -100 to 100 is cut to -20 .. 20. The
    // bounds deliberately differ from the port's, which shows which ones were used.
    view_clip = {-20, 20, -10, 10};
    int32_t screen[4];
    double line[4];
    ASSERT_EQ(clip_world_line(-100, 0, 100, 0, screen, line, LINE_KIND_SEGMENT), 255);
    EXPECT_EQ(screen[0], -20);
    EXPECT_EQ(screen[2], 20);
    // The hold has to be released before update_view_clip, which then takes the bounds from the
    // port again. view_clip stays in local coordinates, screen_clip in screen coordinates.
    view_clip_held = 0;
    update_view_clip();
    EXPECT_EQ(view_clip.right, VIEW_W);
    EXPECT_EQ(screen_clip.left, PORT_X);  // screen coordinates
    EXPECT_EQ(screen_clip.bottom, PORT_Y + VIEW_H);
}

// ------------------------------------------------------------ rasteriser

struct LineTable {
    double x1, y1, x2, y2;
    std::vector<Pixel> pixels;  // nearest pixels of the real line
};

TEST_F(WorldLines, PixelsAreThoseNearestTheRealLine) {
    const LineTable tables[] = {
        // Between the rounded ends (10, 10) and (20, 14) a line would end on row 14.
        {10.4, 10.4, 20.4, 13.6,
         {{10, 10}, {11, 11}, {12, 11}, {13, 11}, {14, 12}, {15, 12}, {16, 12}, {17, 13}, {18, 13}, {19, 13}, {20, 13}}},
        {30.3, 50.2, 45.6, 44.9,
         {{30, 50}, {31, 50}, {32, 50}, {33, 49}, {34, 49}, {35, 49}, {36, 48}, {37, 48}, {38, 48},
          {39, 47}, {40, 47}, {41, 46}, {42, 46}, {43, 46}, {44, 45}, {45, 45}, {46, 45}}},
        {60.2, 10.3, 64.9, 22.6,
         {{60, 10}, {60, 11}, {61, 12}, {61, 13}, {62, 14}, {62, 15}, {62, 16}, {63, 17}, {63, 18}, {64, 19},
          {64, 20}, {64, 21}, {65, 22}, {65, 23}}},
        {90.7, 30.4, 84.2, 41.3,
         {{91, 30}, {90, 31}, {90, 32}, {89, 33}, {89, 34}, {88, 35}, {87, 36}, {87, 37}, {86, 38}, {86, 39},
          {85, 40}, {84, 41}}},
        {100, 100, 106, 94, {{100, 100}, {101, 99}, {102, 98}, {103, 97}, {104, 96}, {105, 95}, {106, 94}}},
    };
    for (const LineTable& t : tables) {
        SetUp();
        ASSERT_EQ(draw_world_line(t.x1, t.y1, t.x2, t.y2, BLACK, 0, nullptr, LINE_KIND_SEGMENT), 255);
        // Comparing whole sets catches extra pixels as well as missing ones, which is why each
        // table needs its own blank screen.
        EXPECT_EQ(pixels_of(BLACK), Pixels(t.pixels.begin(), t.pixels.end())) << t.x1 << "," << t.y1;
    }
}

TEST_F(WorldLines, ALineIsClippedToThePort) {
    // The two points are one pixel apart, but LINE_KIND_LINE extends through both to the borders.
    // Clipping reports 320 as the right end, while the port's last drawable column is 319, so 320
    // pixels remain.
    ASSERT_EQ(draw_world_line(10, 100, 11, 100, RED, 0, nullptr, LINE_KIND_LINE), 255);
    Pixels red = pixels_of(RED);
    EXPECT_EQ(red.size(), static_cast<size_t>(VIEW_W));
    EXPECT_EQ(red.begin()->first, 0);
    EXPECT_EQ(red.rbegin()->first, VIEW_W - 1);
}

TEST_F(WorldLines, DashesFollowThePatternAndEndOff) {
    // The low byte is the number of pixels drawn and the high byte the length of the period.
    int16_t dash = 0x0503;  // 3 drawn of every 5
    ASSERT_EQ(draw_world_line(10, 20, 29, 20, BLACK, 0, &dash, LINE_KIND_SEGMENT), 255);
    std::string row;
    for (int x = 10; x < 30; x++) row += black_at(x, 20) ? '#' : '.';
    EXPECT_EQ(row, "###..###..###..###..");
    EXPECT_EQ(raster.dash_on, 0);

    // A pattern in force wins, and an invisible line still leaves it off.
    raster.dash_on = 0;
    set_dash_pattern(0x0201);
    // This segment lies wholly outside the view, so nothing is drawn and 0 comes back. The check
    // is that the early return still clears dash_on; otherwise the pattern would leak into the
    // next line drawn.
    EXPECT_EQ(draw_world_line(-50, -50, -40, -40, BLACK, 0, &dash, LINE_KIND_SEGMENT), 0);
    EXPECT_EQ(raster.dash_on, 0);
}

TEST_F(WorldLines, BrushesCrossTheLine) {
    // Thickness 1: a 3-pixel brush, horizontal on a steep line ...
    ASSERT_EQ(draw_world_line(50, 10, 50, 20, BLACK, 1, nullptr, LINE_KIND_SEGMENT), 255);
    // Thickness t gives a brush of 2t + 1 pixels centred on the line: 49 .. 51 for 1 here, and 48
    // .. 52 for 2 below. The loops reach past both sides to show that the brush stops there.
    for (int y = 10; y <= 20; y++)
        for (int x = 48; x <= 52; x++) EXPECT_EQ(black_at(x, y), x >= 49 && x <= 51) << x << "," << y;
    // ... vertical on a flat one.
    ASSERT_EQ(draw_world_line(100, 50, 110, 50, BLACK, 2, nullptr, LINE_KIND_SEGMENT), 255);
    for (int y = 46; y <= 54; y++) EXPECT_EQ(black_at(105, y), y >= 48 && y <= 52) << y;
}

TEST_F(WorldLines, ADrawingGoesToTheTargetsRowsAndWidth) {
    // A print band 400 pixels wide and 100 rows high, in the off-screen copy.
    set_port(&screen_port);
    raster.target = 2;
    // 400 pixels at 8 to a byte make 50 bytes a row. Target, row width and cell count are all set
    // before alloc_scanline_mask is called, and the same order is used when the screen's values
    // are put back at the end.
    raster.bytes_per_line = 50;
    raster.cell_count = 50 * 100;
    ASSERT_TRUE(alloc_scanline_mask());
    clipping_enabled = 0;
    // Each 32-bit cell holds 8 pixels with one byte per colour plane. All ones in every plane is
    // the blank state, so a cleared bit marks a drawn pixel.
    for (int32_t cell = 0; cell < 50 * 100; cell++) raster_buffers.screen_copy[cell] = 0xFFFFFFFFu;
    int32_t screen[4] = {300, 10, 390, 40};
    double line[4] = {300, 10, 390, 40};
    // draw_styled_line is called directly with ready-made ends, so the test chooses the plot hook
    // and edge marking itself.
    line_plot_hook = plot_hook_a;
    edge_marking = 255;
    draw_styled_line(screen, line, BLACK);
    edge_marking = 0;

    // Row 25 of the band holds x = 344 .. 346; plane 0 cleared is black.
    auto black_in_band = [](int x, int y) {
        // Plane 0 is the top byte of the cell, and the leftmost pixel is that byte's highest bit.
        // The line rises 30 rows in 90 columns, so y = 25 falls at x = 345, and the columns that
        // round to row 25 are 344, 345 and 346.
        return (raster_buffers.screen_copy[y * 50 + x / 8] >> 24 & (0x80 >> (x % 8))) == 0;
    };
    for (int x = 340; x < 350; x++) EXPECT_EQ(black_in_band(x, 25), x >= 344 && x <= 346) << x;
    int marked = 0, marked_here = 0;
    // The first count takes in the whole row, the second only columns 344 .. 347. Both being 1
    // means the row has a single mark and that it lies on the line or one pixel to its right.
    for (int i = 0; i < 50; i++) marked += __builtin_popcount(raster.parity_map[25 * 50 + i]);
    for (int x = 344; x <= 347; x++) marked_here += (raster.parity_map[25 * 50 + x / 8] >> (7 - x % 8)) & 1;
    EXPECT_EQ(marked, 1);
    EXPECT_EQ(marked_here, 1);
    // Cell 5000 is the first one after the band. The fill above stopped short of it, so it should
    // still hold 0.
    EXPECT_EQ(raster_buffers.screen_copy[50 * 100], 0u);  // nothing past the band
    EXPECT_TRUE(pixels_of(BLACK).empty());               // nor on the screen

    // Back to the screen's layout: 640 / 8 = 80 bytes a row and 80 x 480 = 38400 cells. TearDown
    // doesn't restore these fields.
    raster.target = 1;
    raster.bytes_per_line = 80;
    raster.cell_count = 38400;
    ASSERT_TRUE(alloc_scanline_mask());
}

// With edge marking a line toggles one parity bit on every row strictly
// between its end rows, on a pixel of its own on that row (or the next one
// along it).
TEST_F(WorldLines, EdgeMarkingTogglesOneBitPerInnerRow) {
    struct Edge {
        double x1, y1, x2, y2;
    };
    // The edges cover steep, flat, diagonal and vertical lines, lines drawn upwards or leftwards,
    // and fractional ends.
    const Edge edges[] = {{10, 10, 20, 30}, {10, 10, 40, 16}, {40, 70, 10, 60}, {60, 60, 70, 70},
                          {80, 10, 80, 30}, {100.3, 10.6, 140.8, 25.2}, {150, 50, 150.4, 12}};
    for (const Edge& e : edges) {
        SetUp();
        int32_t screen[4];
        double line[4];
        ASSERT_EQ(clip_world_line(e.x1, e.y1, e.x2, e.y2, screen, line, LINE_KIND_SEGMENT), 255);
        line_plot_hook = plot_hook_a;
        edge_marking = 255;
        draw_styled_line(screen, line, BLACK);
        edge_marking = 0;
        // The limits come from the rounded ends. For the edge from y = 10.6 to 25.2 these are rows
        // 11 and 25, so rows 12 .. 24 must have one bit each and the end rows none.
        int top = std::min(screen[1], screen[3]), bottom = std::max(screen[1], screen[3]);
        for (int y = 0; y < 480; y++) {
            std::vector<int> bits;
            for (int x = 0; x < 640; x++)
                if (raster.parity_map[y * 80 + x / 8] & (0x80 >> (x % 8))) bits.push_back(x - PORT_X);
            int local = y - PORT_Y;
            if (local <= top || local >= bottom) {
                EXPECT_TRUE(bits.empty()) << e.x1 << "," << e.y1 << " row " << local;
                continue;
            }
            // This has to be an ASSERT, because the next check reads bits[0]. It also rejects a
            // row toggled twice on different pixels.
            ASSERT_EQ(bits.size(), 1u) << e.x1 << "," << e.y1 << " row " << local;
            EXPECT_TRUE(black_at(bits[0], local) || black_at(bits[0] - 1, local) || black_at(bits[0] + 1, local))
                << e.x1 << "," << e.y1 << " row " << local;
        }
    }
}

TEST_F(WorldLines, RectangleSidesKeepAPatternInForce) {
    set_dash_pattern(0x0402);  // 2 drawn of every 4, put in force by the caller
    // One drawn of every one, a solid line. If it replaced the caller's pattern, there would be no
    // gaps to count.
    int16_t solid = 0x0101;
    draw_world_rect(20, 20, 60, 50, BLACK, 0, &solid);
    EXPECT_EQ(raster.dash_on, 0);
    int gaps[4] = {};
    // The corners are left out because two sides share them. Half of the 39 inner columns and of
    // the 29 inner rows are gaps, about 19 and 14, so a limit of 10 holds wherever the pattern
    // starts.
    for (int x = 21; x < 60; x++) gaps[0] += !black_at(x, 20), gaps[1] += !black_at(x, 50);
    for (int y = 21; y < 50; y++) gaps[2] += !black_at(20, y), gaps[3] += !black_at(60, y);
    for (int side = 0; side < 4; side++) EXPECT_GT(gaps[side], 10) << side;

    // Starts over with no pattern in force, so this time the rectangle's own argument decides the
    // dashes.
    SetUp();
    int16_t dashed = 0x0402;
    draw_world_rect(20, 20, 60, 50, BLACK, 0, &dashed);
    std::string top;
    for (int x = 20; x < 28; x++) top += black_at(x, 20) ? '#' : '.';
    EXPECT_EQ(top, "##..##..");  // each side starts the pattern afresh
    std::string left;
    for (int y = 20; y < 28; y++) left += black_at(20, y) ? '#' : '.';
    EXPECT_EQ(left, "##..##..");
}

// --------------------------------------------------------------- markers

TEST_F(WorldLines, AMarkerCentresOnTheNearestPixel) {
    // The point rounds to (50, 61), and the 3 x 3 square reaches one pixel to each side of it.
    draw_point_marker(50.4, 60.6, BLACK, point_marker_glyphs[1]);  // square
    Pixels expected;
    for (int y = 60; y <= 62; y++)
        for (int x = 49; x <= 51; x++) expected.insert({x, y});
    EXPECT_EQ(pixels_of(BLACK), expected);
}

TEST_F(WorldLines, MarkersOutsideTheViewUpToTheirMargin) {
    // Partly inside: only the part in the view.
    draw_point_marker(-2, 100, BLACK, point_marker_glyphs[2]);  // disc, columns -4 .. 0
    Pixels found = pixels_of(BLACK);
    // The loop below would pass on an empty set, so this makes sure that something was drawn.
    ASSERT_FALSE(found.empty());
    for (const Pixel& p : found) EXPECT_EQ(p.first, 0);

    // Without the port's clip the margin shows: 8 pixels beyond the right
    // side still draws, 9 does not.
    SetUp();
    // Set after SetUp, which prepares the port afresh. Only the marker's own margin test then
    // decides whether it is drawn.
    clipping_enabled = 0;
    draw_point_marker(VIEW_W + 8, 100, BLACK, point_marker_glyphs[4]);
    EXPECT_TRUE(black_at(VIEW_W + 8, 100));
    SetUp();
    clipping_enabled = 0;
    draw_point_marker(VIEW_W + 9, 100, BLACK, point_marker_glyphs[4]);
    EXPECT_TRUE(pixels_of(BLACK).empty());
    // Every ordered comparison with NaN is false, so a test that only asks whether the point is
    // too far out would let it through.
    draw_point_marker(NaN, 100, BLACK, point_marker_glyphs[4]);
    EXPECT_TRUE(pixels_of(BLACK).empty());
    // TearDown doesn't touch clipping_enabled, so it is switched back on here.
    clipping_enabled = 255;
}

// Scaling also applies to the glyph's distance from the centre: its left edge moves from 100 - 1
// to 100 - 2, and 3 columns become 6, giving 98 .. 103.
TEST_F(WorldLines, MarkersScaleWhilePrinting) {
    printing = 255;
    output_scale = 2;
    draw_point_marker(100, 100, BLACK, point_marker_glyphs[1]);  // 3 x 3 square, doubled
    Pixels expected;
    for (int y = 98; y < 104; y++)
        for (int x = 98; x < 104; x++) expected.insert({x, y});
    EXPECT_EQ(pixels_of(BLACK), expected);
}

TEST_F(WorldLines, ArrowHeadsPutTheirGlyphOnTheTip) {
    // Code 0 points right: its rightmost pixel is the tip.
    ASSERT_EQ(draw_arrow_head(100, 100, BLACK, 0, 0, 0), 255);
    Pixels expected = {{96, 98}, {97, 99}, {98, 99}, {97, 100}, {98, 100}, {99, 100}, {100, 100},
                       {97, 101}, {98, 101}, {96, 102}};
    EXPECT_EQ(pixels_of(BLACK), expected);

    // Code 4 points up: the bold glyph's top row holds the tip.
    SetUp();
    ASSERT_EQ(draw_arrow_head(100, 100, BLACK, 0, 4, 1), 255);
    Pixels bold = pixels_of(BLACK);
    ASSERT_FALSE(bold.empty());
    // Starts below any possible row, so the first pixel replaces it. The row check and the tip
    // check are both needed: one shows that nothing lies above the tip, the other that the tip
    // itself is drawn.
    int top = 1000;
    for (const Pixel& p : bold) top = std::min(top, p.second);
    EXPECT_EQ(top, 100);
    EXPECT_TRUE(bold.count({100, 100}));
}

TEST_F(WorldLines, ArrowHeadsRefuseTipsOutsideTheViewAndBadCodes) {
    // The limits differ by axis: rows 0 and 239 are refused, while column 320 is accepted and 321
    // is not.
    EXPECT_EQ(draw_arrow_head(100, 0, BLACK, 0, 0, 0), 0);           // on the top side
    EXPECT_EQ(draw_arrow_head(100, VIEW_H - 1, BLACK, 0, 0, 0), 0);  // bottom - 1
    EXPECT_EQ(draw_arrow_head(-2, 100, BLACK, 0, 0, 0), 0);
    EXPECT_EQ(draw_arrow_head(VIEW_W + 1, 100, BLACK, 0, 0, 0), 0);
    // Codes run from 0 to 15, the same range that direction_sector16 returns.
    EXPECT_EQ(draw_arrow_head(100, 100, BLACK, 0, 16, 0), 0);
    EXPECT_EQ(draw_arrow_head(100, 100, BLACK, 0, -1, 0), 0);
    EXPECT_TRUE(pixels_of(BLACK).empty());
    EXPECT_EQ(draw_arrow_head(VIEW_W, 100, BLACK, 0, 8, 0), 255);  // the right side itself is allowed
}

// An axis letter is its glyph drawn as a marker at the tip plus an offset
// that depends on the side of the view the tip lies on and on the code.
TEST_F(WorldLines, AxisLettersSitBesideTheTip) {
    const uint8_t x_glyph[8] = {0x00, 0x00, 0x1A, 0x0C, 0x08, 0x0C, 0x14, 0x26};
    const uint8_t y_glyph[8] = {0x32, 0x12, 0x0A, 0x0C, 0x0C, 0x08, 0x10, 0x20};
    struct LetterCase {
        int32_t x, y;
        uint8_t letter;
        int16_t code;
        // The sum of an offset for side and code and a correction for the letter: (-2, 3) for x,
        // (-2, 1) for y and r. So r on the left side gives (4, -12) + (-2, 1) = (2, -11), using
        // the shape of x but the correction of y.
        int dx, dy;  // the letter's drawing point from the tip
    };
    const LetterCase cases[] = {
        {150, 100, 'x', 0, 8, 13},          // inside, a code without an entry: (10, 10) + (-2, 3)
        {150, 100, 'y', 12, -8, -5},        // inside, code 12: (-6, -6) + (-2, 1)
        {VIEW_W - 2, 100, 'x', 0, -6, 11},  // right side, code 0: (-4, 8)
        {VIEW_W - 2, 100, 'x', 9, 8, 13},   // right side, code 9 has no entry there
        {150, 1, 'y', 4, 8, 9},             // top side, code 4: (10, 8)
        {1, 100, 'r', 8, 2, -11},           // left side, code 8: (4, -12); r is drawn as x
    };
    // Each case is drawn twice: once with its letter, once as a bare arrow head plus the letter as
    // a marker at the expected place. Equal pixels prove the position without spelling out the
    // arrow's shape.
    for (const LetterCase& c : cases) {
        SetUp();
        ASSERT_EQ(draw_arrow_head(c.x, c.y, BLACK, c.letter, c.code, 0), 255);
        Pixels with_letter = pixels_of(BLACK);
        SetUp();
        draw_arrow_head(c.x, c.y, BLACK, 0, c.code, 0);
        draw_point_marker(c.x + c.dx, c.y + c.dy, BLACK, c.letter == 'y' ? y_glyph : x_glyph);
        EXPECT_EQ(with_letter, pixels_of(BLACK)) << c.letter << " code " << c.code;
    }
    SetUp();
    // An unknown letter is left out, but the arrow head is still drawn.
    draw_arrow_head(150, 100, BLACK, 'q', 0, 0);
    Pixels unknown = pixels_of(BLACK);
    SetUp();
    draw_arrow_head(150, 100, BLACK, 0, 0, 0);
    EXPECT_EQ(unknown, pixels_of(BLACK));
}

TEST_F(WorldLines, DirectionSectors) {
    struct Sector {
        double dx, dy;
        int16_t code;
    };
    // y grows downwards, so negative dy points up and the codes run anticlockwise from the right.
    // The axis sectors end at a ratio of 1 to 5: (10, 1.9) is still 0 while (10, 2) is 15, yet (1,
    // -5) already counts as straight up. A zero or undefined direction gives 0.
    const Sector sectors[] = {
        {1, 0, 0},     {10, 1.9, 0},   {10, 2, 15},    {10, -2.1, 1},  {1, -1, 2},   {1, -2, 3},   {1, -5, 4},
        {0, -3, 4},    {-1, -5, 4},    {-1, -4.9, 5},  {-1, -1, 6},    {-1, -0.5, 7}, {-1, 0, 8},  {-1, 0.3, 9},
        {-1, 1, 10},   {-1, 2, 11},    {-1, 5, 12},    {0, 3, 12},     {1, 5, 12},   {1, 4, 13},   {1, 1, 14},
        {1, 0.5, 15},  {0, 0, 0},      {NaN, 1, 0},    {1, NaN, 0},
    };
    for (const Sector& s : sectors) EXPECT_EQ(direction_sector16(s.dx, s.dy), s.code) << s.dx << "," << s.dy;
}

// ----------------------------------------------------------------- spans

TEST_F(WorldLines, DottedSpansStartOnTheirParity) {
    // In both spans the drawn pixels have an odd x + y. On row 5 column 3 is therefore skipped and
    // the dots begin at 4; in column 30 they begin at row 3 itself.
    draw_horizontal_span(COORD_LOCAL, 3, 12, 5, BLACK, 1);
    std::string row;
    for (int x = 2; x < 14; x++) row += black_at(x, 5) ? '#' : '.';
    EXPECT_EQ(row, "..#.#.#.#...");  // 4, 6, 8, 10
    draw_vertical_span(COORD_LOCAL, 30, 3, 10, BLACK, 1);
    std::string column;
    for (int y = 2; y < 12; y++) column += black_at(30, y) ? '#' : '.';
    EXPECT_EQ(column, ".#.#.#.#..");  // 3, 5, 7, 9
}

TEST_F(WorldLines, SpansClipToThePortWithExclusiveEnds) {
    draw_horizontal_span(COORD_LOCAL, -20, 10, 7, BLACK, 0);
    draw_horizontal_span(COORD_LOCAL, 300, 400, 8, BLACK, 0);
    draw_horizontal_span(COORD_LOCAL, 5, 9, VIEW_H, BLACK, 0);  // the bottom is outside
    draw_vertical_span(COORD_LOCAL, VIEW_W, 0, 10, BLACK, 0);   // so is the right
    draw_vertical_span(COORD_LOCAL, 40, 230, 300, BLACK, 0);
    draw_horizontal_span(COORD_LOCAL, 50, 40, 20, BLACK, 0);    // reversed: nothing
    // What survives is 10 pixels on row 7, 20 on row 8 and 10 in column 40. The spans on the
    // bottom and right borders and the reversed one add nothing.
    Pixels expected;
    for (int x = 0; x < 10; x++) expected.insert({x, 7});
    for (int x = 300; x < VIEW_W; x++) expected.insert({x, 8});
    for (int y = 230; y < VIEW_H; y++) expected.insert({40, y});
    EXPECT_EQ(pixels_of(BLACK), expected);
}

TEST_F(WorldLines, SpansTakeTheirCoordinateSystem) {
    // Taking off the port's origin turns screen columns 110 .. 112 on row 64 into local (10 .. 12,
    // 4). Screen coordinates don't lift the clipping: the second span is on the screen but outside
    // the port, and stays undrawn.
    draw_horizontal_span(COORD_SCREEN, PORT_X + 10, PORT_X + 13, PORT_Y + 4, BLACK, 0);
    draw_vertical_span(COORD_SCREEN, 5, 5, 9, BLACK, 0);  // outside the port
    EXPECT_EQ(pixels_of(BLACK), (Pixels{{10, 4}, {11, 4}, {12, 4}}));
}

TEST_F(WorldLines, FramesAreFourSpans) {
    // Ends are exclusive, so the horizontal sides cover columns 10 .. 13 and the vertical ones
    // rows 20 .. 22. The corner (14, 23) belongs to neither and stays blank, while (10, 20) is
    // drawn by two spans.
    draw_frame_box(10, 20, 14, 23, BLACK, 0);
    Pixels expected = {{10, 20}, {11, 20}, {12, 20}, {13, 20}, {10, 23}, {11, 23}, {12, 23}, {13, 23},
                       {10, 21}, {10, 22}, {14, 20}, {14, 21}, {14, 22}};
    EXPECT_EQ(pixels_of(BLACK), expected);
}

}  // namespace

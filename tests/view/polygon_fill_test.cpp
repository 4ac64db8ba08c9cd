// Filled polygons: every pixel well inside takes the fill colour and every
// pixel well outside stays white, for convex and concave outlines, flat
// edges, extreme vertices, polygons cut by the view and polygons with many
// edges; the parity map is clear after each fill, a print band is filled in
// its own rows and width, and a polygon without room for its edges is
// outlined only.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/bgi.h"
#include "platform/extender.h"
#include "platform/vga.h"
#include "shell/toolbox/toolbox_internal.h"
#include "tests/support/program_screen.h"
#include "tests/view/figure_builder.h"
#include "view/operations.h"
#include "view/primitives.h"

namespace {

using namespace figure_builder;

constexpr uint8_t BLACK = 0, WHITE = 15;
constexpr uint8_t FILL = 3;

using Outline = std::vector<ValueRecord>;

// Even-odd inside test at a pixel's centre, and the distance to the outline.
bool inside(const Outline& v, double x, double y) {
    bool in = false;
    // j trails i and starts at the last vertex, so the closing edge counts too. The > tests put a
    // vertex on the row to one side, so the two edges sharing it do not both miscount it, and a
    // flat edge fails the first test, which keeps the division away from a zero height. In the
    // star case (320, 240) has two edges to its right, at x = 383 and 440: it toggles twice and is
    // outside.
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++)
        if ((v[i].y > y) != (v[j].y > y) && x < v[j].x + (v[i].x - v[j].x) * (y - v[j].y) / (v[i].y - v[j].y))
            in = !in;
    return in;
}

// Projects the point on each edge and clamps t to the edge's ends. For an edge from (0, 0) to (10,
// 0) and the point (13, 4), t = 1.3 becomes 1 and the distance is hypot(3, 4) = 5. A zero-length
// edge takes t = 0, which gives the distance to its vertex.
double distance_to_outline(const Outline& v, double x, double y) {
    double best = 1e300;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
        double ex = v[i].x - v[j].x, ey = v[i].y - v[j].y, len2 = ex * ex + ey * ey;
        double t = len2 > 0 ? std::clamp(((x - v[j].x) * ex + (y - v[j].y) * ey) / len2, 0.0, 1.0) : 0;
        best = std::min(best, std::hypot(x - v[j].x - t * ex, y - v[j].y - t * ey));
    }
    return best;
}

bool parity_map_clear() {
    for (int i = 0; i < raster.cell_count; i++)
        if (raster.parity_map[i]) return false;
    return true;
}

// Vertex 0 lies at angle 0, at (cx + r, cy); the test without room relies on this when it looks
// for the outline at (520, 240).
Outline regular(int n, double cx, double cy, double r) {
    Outline v;
    for (int i = 0; i < n; i++) v.push_back(at(cx + r * std::cos(2 * M_PI * i / n), cy + r * std::sin(2 * M_PI * i / n)));
    return v;
}

class PolygonFilling : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(set_up_white_screen());
        ASSERT_TRUE(start_figure());
    }
    // Allocation failure is global, so it is switched off here as well, for a test that stops
    // between arming and disarming it.
    void TearDown() override {
        extender_fail_all_allocations(false);
        memory_reserve.probing = 0;
    }
    static GeomObject* filled(const Outline& outline) {
        GeomObject* p = polygon(outline);
        p->style = 1;
        p->colour = FILL << 4 | 15;
        return p;
    }
    // Pixels farther than 1.5 from the outline, over the whole screen.
    static void expect_filled(const Outline& v, const char* what) {
        int wrong_inside = 0, wrong_outside = 0;
        for (int y = 0; y < 480; y++)
            for (int x = 0; x < 640; x++) {
                // Near the outline a pixel may carry the outline's own colour or be rounded to
                // either side, so neither answer is wrong there.
                if (distance_to_outline(v, x, y) <= 1.5) continue;
                uint8_t pixel = vga_pixel(x, y);
                if (inside(v, x, y)) wrong_inside += pixel != colour_map[FILL];
                else wrong_outside += pixel != WHITE;
            }
        EXPECT_EQ(wrong_inside, 0) << what << ": unfilled pixels inside";
        EXPECT_EQ(wrong_outside, 0) << what << ": fill outside";
    }
};

TEST_F(PolygonFilling, PixelsInsideAreFilledAndPixelsOutsideStayWhite) {
    struct Case {
        const char* what;
        Outline outline;
    } cases[] = {
        {"triangle", {at(100.3, 80.6), at(500.2, 140.4), at(260.7, 420.1)}},
        {"top and bottom vertices", {at(320, 20), at(420, 240), at(320, 460), at(220, 240)}},
        {"flat top and bottom", {at(100, 100), at(500, 100), at(560, 300), at(40, 300)}},
        {"staircase of flat edges", {at(100, 50), at(200, 50), at(200, 150), at(300, 150), at(300, 250), at(400, 250),
                                     at(400, 400), at(100, 400)}},
        {"notch from below with a flat top",
         {at(100, 100), at(500, 100), at(500, 400), at(350, 400), at(330, 250), at(270, 250), at(250, 400),
          at(100, 400)}},
        {"lobe with a flat bottom beside a deeper part",
         {at(100, 100), at(500, 100), at(500, 450), at(400, 450), at(350, 150), at(250, 250), at(150, 250)}},
        {"collinear flat edges", {at(100, 300), at(200, 300), at(300, 300), at(300, 400), at(100, 400)}},
        {"self-crossing star", {at(320, 40), at(440, 420), at(120, 180), at(520, 180), at(200, 420)}},
        {"cut by the left side", {at(-100, 100), at(200, 200), at(-100, 300)}},
        {"cut by the right side", {at(500, 50), at(800, 240), at(500, 430), at(600, 240)}},
        {"cut at the top and bottom", {at(200, -50), at(400, -50), at(450, 600), at(150, 600)}},
        {"around the whole view", {at(-100, -100), at(800, -100), at(800, 600), at(-100, 600)}},
        {"over 128 visible edges", regular(300, 320, 240, 200)},
        {"cut on every side", regular(7, 320, 240, 420)},
    };
    for (const Case& c : cases) {
        // Each case starts from white: ink left by the case before would count as fill outside.
        setfillstyle(SOLID_FILL, WHITE);
        bar(0, 0, 639, 479);
        draw_polygon(filled(c.outline));
        expect_filled(c.outline, c.what);
        EXPECT_TRUE(parity_map_clear()) << c.what;
    }
}

TEST_F(PolygonFilling, OutlineOnlyWhenNotFilledOrNotShownOrBlinking) {
    struct Case {
        const char* what;
        uint8_t style, fills, flags;
        uint8_t centre;
    } cases[] = {
        {"filled", 1, 255, OBJ_SHOWN, colour_map[FILL]},
        {"style 0", 0, 255, OBJ_SHOWN, WHITE},
        {"fills off", 1, 0, OBJ_SHOWN, WHITE},
        {"not shown", 1, 255, 0, WHITE},
    };
    for (const Case& c : cases) {
        setfillstyle(SOLID_FILL, WHITE);
        bar(0, 0, 639, 479);
        GeomObject* t = filled({at(100, 100), at(300, 100), at(200, 300)});
        t->style = c.style;
        t->flags = c.flags;
        tool_state.fills_enabled = c.fills;
        draw_polygon(t);
        // At row 150 the triangle runs from x = 125 to 275, so (200, 150) is well inside. The next
        // two points lie on the flat top edge and at the middle of the right edge: the outline is
        // due in every case, also when the object is not shown.
        EXPECT_EQ(vga_pixel(200, 150), c.centre) << c.what;
        EXPECT_EQ(vga_pixel(200, 100), BLACK) << c.what;
        EXPECT_EQ(vga_pixel(250, 200), BLACK) << c.what;
    }
    tool_state.fills_enabled = 255;
}

TEST_F(PolygonFilling, APolygonWithoutRoomForItsEdgesIsOutlined) {
    Outline many = regular(3000, 320, 240, 200);
    // Built before allocations start to fail, so the failure hits the drawing and not the
    // polygon's own creation.
    GeomObject* p = filled(many);
    memory_reserve.probing = 255;
    extender_fail_all_allocations(true);
    draw_polygon(p);
    extender_fail_all_allocations(false);
    memory_reserve.probing = 0;
    EXPECT_EQ(vga_pixel(320, 240), WHITE);
    EXPECT_EQ(vga_pixel(520, 240), BLACK);
    EXPECT_TRUE(parity_map_clear());

    // The same object is drawn again over its outline: the failed attempt must leave nothing
    // behind that blocks a later fill.
    draw_polygon(p);
    EXPECT_EQ(vga_pixel(320, 240), colour_map[FILL]) << "filled once there is room";
}

// A print band: 320 pixels (40 bytes) wide and 60 rows high, with its own
// parity map and a plot hook that sets the bits of the band. The map is
// followed by bytes that no fill may read or clear.
struct Band {
    static constexpr int32_t BYTES_PER_LINE = 40, ROWS = 60, CELLS = BYTES_PER_LINE * ROWS;
    std::vector<uint8_t> ink = std::vector<uint8_t>(CELLS);
    std::vector<uint8_t> parity = std::vector<uint8_t>(SCREEN_CELLS, 0xA5);
    // The leftmost pixel is the top bit of its byte: (160, 40) is bit 0x80 of byte 40 * 40 + 20 =
    // 1620. There is no range check, so x must stay in 0..319 and y in 0..59.
    bool set(int x, int y) const { return ink[y * BYTES_PER_LINE + x / 8] & (0x80 >> (x & 7)); }
};
// The plot hook takes no arguments, so it finds its band here; the pointer must be set before the
// hook is installed.
Band* band;

void plot_into_band() {
    RasterState& r = raster;
    if (r.cell_a < 0 || r.cell_a >= r.cell_count || r.mask_a < 0 || r.mask_a >= scanline_mask.size) return;
    uint8_t colour = r.colour;
    if (r.dash_on) {
        // With dash_len 2 and dash_period 4, counts 0 and 1 keep the colour while 2 and 3 become
        // 15, which erases below.
        if (r.dash_count_a >= r.dash_len) colour = 15;
        r.dash_count_a = (r.dash_count_a + 1) % r.dash_period;
    }
    uint8_t visible = scanline_mask.bytes[r.mask_a] & r.bit_a;
    // The band has one bit per pixel: 15 clears it and every other colour sets it. Where the mask
    // bit is 0, visible is 0 and the cell keeps its ink.
    if (colour == 15) band->ink[r.cell_a] &= static_cast<uint8_t>(~visible);
    else band->ink[r.cell_a] |= visible;
}

TEST_F(PolygonFilling, APrintBandIsFilledInItsOwnRowsAndWidth) {
    Band b;
    band = &b;
    // Only the band's own 2400 cells are zeroed; the 0xA5 behind them must survive the fill.
    std::memset(b.parity.data(), 0, Band::CELLS);
    uint8_t* screen_map = raster.parity_map;
    raster.parity_map = b.parity.data();
    raster.bytes_per_line = Band::BYTES_PER_LINE;
    raster.cell_count = Band::CELLS;
    ASSERT_TRUE(alloc_scanline_mask());
    clipping_enabled = 0;
    view_clip_held = 255;
    view_clip = {0, 319, 0, Band::ROWS - 1};
    plot_hook_a = plot_into_band;

    // Reaches far below the band.
    draw_polygon(filled({at(20, 10), at(300, 10), at(160, 400)}));

    // The raster state is put back before the checks, since raster.parity_map points into b, which
    // ends with this test.
    plot_hook_a = plot_cursor_a;
    view_clip_held = 0;
    clipping_enabled = 255;
    raster.parity_map = screen_map;
    raster.bytes_per_line = 80;
    raster.cell_count = SCREEN_CELLS;
    ASSERT_TRUE(alloc_scanline_mask());

    // At row 40 the sides lie at about x = 20 + 140 * 30 / 390 = 31 and at 289, so 160 is inside
    // while 15 and 300 are outside.
    EXPECT_TRUE(b.set(160, 40)) << "inside";
    EXPECT_TRUE(b.set(160, 59)) << "inside, on the band's last row";
    EXPECT_FALSE(b.set(15, 40)) << "outside";
    EXPECT_FALSE(b.set(300, 40)) << "outside";
    EXPECT_TRUE(std::all_of(b.parity.begin(), b.parity.begin() + Band::CELLS, [](uint8_t v) { return v == 0; }))
        << "the band's map is clear";
    EXPECT_TRUE(std::all_of(b.parity.begin() + Band::CELLS, b.parity.end(), [](uint8_t v) { return v == 0xA5; }))
        << "nothing beyond the band's map was touched";
}

}  // namespace

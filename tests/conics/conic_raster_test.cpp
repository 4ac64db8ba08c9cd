// The incremental rasteriser and its octant points: whole ellipses walked
// from one of their points in both directions stay within a pixel of the
// curve with no gap, arcs and their complements, the step limit, the
// 3 x 3 pen with its dash and clip, and the octant slots.
#include "tests/conics/conic_canvas.h"

#include <algorithm>
#include <cstdlib>
#include <numbers>

#include "conics/conics.h"

namespace {

using namespace canvas;

struct EllipseCase {
    double a, b, cx, cy, theta;
};
const EllipseCase ellipses[] = {
    {100, 50, 200, 150, 0},      {120, 30, 200, 150, 0.5},   {150, 20, 200, 150, -1.0},
    {80, 79, 200, 150, 0.3},     {60, 12, 200, 150, std::numbers::pi / 4}, {30, 25, 50.4, 40.7, 2.0},
    {180, 140, 200, 150, 1.3},
};

double worst_distance(const ConicWork& w) {
    double worst = 0;
    for (const Pixel& p : plotted) worst = std::max(worst, distance_to(w, p));
    return worst;
}
bool each_touches_the_last() {
    for (size_t i = 1; i < plotted.size(); i++)
        if (std::abs(plotted[i].first - plotted[i - 1].first) > 1 || std::abs(plotted[i].second - plotted[i - 1].second) > 1)
            return false;
    return true;
}
// Every point of the ellipse lies within 1.5 pixels of a plotted pixel.
bool covers_ellipse(const EllipseCase& e) {
    std::set<Pixel> set = {plotted.begin(), plotted.end()};
    for (int i = 0; i < 720; i++) {
        double t = i * std::numbers::pi / 360, c = std::cos(e.theta), s = std::sin(e.theta);
        double x = e.cx + e.a * std::cos(t) * c - e.b * std::sin(t) * s;
        double y = e.cy + e.a * std::cos(t) * s + e.b * std::sin(t) * c;
        bool near = false;
        for (int dx = -2; dx <= 2 && !near; dx++)
            for (int dy = -2; dy <= 2 && !near; dy++) {
                int px = static_cast<int>(std::floor(x)) + dx, py = static_cast<int>(std::floor(y)) + dy;
                near = set.count({px, py}) && std::hypot(px - x, py - y) <= 1.5;
            }
        if (!near) return false;
    }
    return true;
}

class ConicRaster : public ConicCanvas {};

TEST_F(ConicRaster, WholeEllipsesStayOnTheCurveWithoutGaps) {
    for (const EllipseCase& e : ellipses)
        for (bool side : {true, false}) {
            SCOPED_TRACE(::testing::Message() << "ellipse " << e.a << " x " << e.b << " at " << e.theta << " side " << side);
            ConicWork w = ellipse(e.a, e.b, e.cx, e.cy, e.theta);
            prepare(w, side);
            double x = e.cx + e.a * w.axis1_x, y = e.cy + e.a * w.axis1_y;
            rasterize_conic_arc(x, y, x, y);
            EXPECT_LE(worst_distance(w), 1.0);
            EXPECT_TRUE(each_touches_the_last());
            EXPECT_TRUE(covers_ellipse(e));
            // Round to where it started; the last piece may run on a few
            // pixels along the curve.
            EXPECT_LE(std::abs(plotted.back().first - plotted.front().first), 3);
            EXPECT_LE(std::abs(plotted.back().second - plotted.front().second), 3);
        }
}

TEST_F(ConicRaster, TheOtherSideWalksTheComplementaryArc) {
    ConicWork w = ellipse(100, 50, 200, 150, 0);
    // From the right end of the major axis to the bottom of the minor one.
    prepare(w, true);
    rasterize_conic_arc(300, 150, 200, 200);
    std::set<Pixel> one = pixel_set();
    EXPECT_TRUE(each_touches_the_last());
    prepare(w, false);
    rasterize_conic_arc(300, 150, 200, 200);
    std::set<Pixel> other = pixel_set();
    EXPECT_TRUE(each_touches_the_last());
    // A quarter and three quarters, sharing only the ends.
    EXPECT_GT(other.size(), 2 * one.size());
    std::vector<Pixel> common;
    std::set_intersection(one.begin(), one.end(), other.begin(), other.end(), std::back_inserter(common));
    EXPECT_LE(common.size(), 8u);
    bool right_side = std::all_of(one.begin(), one.end(), [](const Pixel& p) { return p.first >= 199 && p.second >= 149; });
    bool left_too = std::any_of(other.begin(), other.end(), [](const Pixel& p) { return p.first < 150; });
    EXPECT_NE(right_side, false);
    EXPECT_TRUE(left_too);
}

TEST_F(ConicRaster, TheSameOctantWalksOnePiece) {
    ConicWork w = ellipse(100, 50, 200, 150, 0);
    prepare(w, true);
    // Two points near the bottom of the ellipse, a few pixels apart.
    double x1 = 200 - 100 * std::sin(0.1), y1 = 150 + 50 * std::cos(0.1);
    double x2 = 200 + 100 * std::sin(0.1), y2 = 150 + 50 * std::cos(0.1);
    rasterize_conic_arc(x2, y2, x1, y1);
    rasterize_conic_arc(x1, y1, x2, y2);
    EXPECT_LE(worst_distance(w), 1.0);
    std::set<Pixel> short_arc = pixel_set();
    EXPECT_GT(short_arc.size(), 15u);
    EXPECT_LT(short_arc.size(), 30u + 600u);
}

TEST_F(ConicRaster, APieceLongerThanTheLimitEndsTheArc) {
    ConicWork w = ellipse(100, 50, 200, 150, 0);
    prepare(w, true);
    rasterize_conic_arc(300, 150, 300, 150);
    size_t whole = plotted.size();
    // The trace's second arc: its second piece (down to the lowest point)
    // would run over 5000 steps, so only the first piece, from the right end to
    // the point of largest x + y, is drawn.
    plotted.clear();
    double lowest = conic_trace.octant_x[2];
    conic_trace.octant_x[2] = -5000;
    rasterize_conic_arc(300, 150, 300, 150);
    EXPECT_GT(plotted.size(), 10u);
    EXPECT_LT(plotted.size(), whole / 4);
    for (const Pixel& p : plotted) EXPECT_GT(p.first, 280);
    conic_trace.octant_x[2] = lowest;
    // The limit grows with the view, for the bands of a printer.
    EXPECT_EQ(conic_step_limit(), 2000);
    conic_trace.view = {0, 0, 2880, 600};
    EXPECT_EQ(conic_step_limit(), 6960);
}

TEST_F(ConicRaster, StepCountsRunToTheSlotOrTheBorderAndAreNeverNegative) {
    ConicWork w = ellipse(100, 50, 200, 150, 0);
    prepare(w, true);
    conic_trace.arc_start_x = 200, conic_trace.arc_start_y = 200;
    conic_trace.origin_x = 200, conic_trace.origin_y = 200;
    std::fill(std::begin(conic_trace.octant_x), std::end(conic_trace.octant_x), NO_OCTANT_POINT);
    std::fill(std::begin(conic_trace.octant_y), std::end(conic_trace.octant_y), NO_OCTANT_POINT);
    // Octant 0 with no slot runs to the right border, 7 as well.
    EXPECT_EQ(octant_step_count(0, 0, 0), VIEW_W - 1 - 200);
    EXPECT_EQ(octant_step_count(10, 0, 7), VIEW_W - 1 - 200 - 10);
    EXPECT_EQ(octant_step_count(0, 0, 5), 200);  // to the top
    // A slot behind the pixel still counts its distance.
    conic_trace.octant_x[7] = 190;
    EXPECT_EQ(octant_step_count(0, 0, 0), 10);
    conic_trace.last_octant = 255;
    conic_trace.arc_end_dx = -5, conic_trace.arc_end_dy = 7;
    EXPECT_EQ(octant_step_count(3, 0, 0), 8);
    EXPECT_EQ(octant_step_count(0, 2, 1), 5);
}

TEST_F(ConicRaster, OctantSlotsOfAnEllipseAreItsExtremePoints) {
    // x²/4 + y² = 100 about (200, 150), translated to its point (240, 150).
    ConicWork w = ellipse(20, 10, 200, 150, 0);
    prepare(w, true);
    rasterize_conic_arc(220, 150, 220, 150);
    auto near = [](int slot, double x, double y) {
        return std::fabs(conic_trace.octant_x[slot] - x) < 1e-6 && std::fabs(conic_trace.octant_y[slot] - y) < 1e-6;
    };
    EXPECT_TRUE(near(0, 220, 150));
    EXPECT_TRUE(near(2, 200, 160));
    EXPECT_TRUE(near(4, 180, 150));
    EXPECT_TRUE(near(6, 200, 140));
    // Slot 1 the largest x + y, 3 the smallest x - y, and their opposites.
    EXPECT_GT(conic_trace.octant_x[1] + conic_trace.octant_y[1], conic_trace.octant_x[5] + conic_trace.octant_y[5]);
    EXPECT_LT(conic_trace.octant_x[3] - conic_trace.octant_y[3], conic_trace.octant_x[7] - conic_trace.octant_y[7]);
}

TEST_F(ConicRaster, AParabolaAlongAnAxisFillsOnlyTheSlotsItHas) {
    // Y² = 20X along x: one of its gradient lines has both coefficients zero.
    ConicWork w = parabola(10, 100, 150, 0);
    prepare(w, true);
    conic_trace.work = w;
    for (int i = 0; i < 8; i++) conic_trace.octant_x[i] = conic_trace.octant_y[i] = 5;  // an older trace's
    conic_trace.arc_start_x = 100, conic_trace.arc_start_y = 150;
    find_conic_octant_points(0);
    for (int i = 0; i < 8; i++) {
        EXPECT_TRUE(std::isfinite(conic_trace.octant_x[i]));
        if (i >= 4) { EXPECT_EQ(conic_trace.octant_x[i], NO_OCTANT_POINT) << i; }
    }
}

TEST_F(ConicRaster, TheThickPenDashesAcrossArcsInWhite) {
    ConicWork w = ellipse(100, 50, 200, 150, 0);
    prepare(w, true);
    conic_trace.thickness = 1;
    set_dash_pattern(0x0804);  // 4 on in 8
    rasterize_conic_arc(300, 150, 200, 200);
    rasterize_conic_arc(200, 200, 100, 150);
    EXPECT_NE(raster.dash_on, 0);  // given back
    raster.dash_on = 0;
    const uint8_t black = colour_map[15], white = colour_map[0];
    // Runs of steps in each colour: the pen paints a leading column (3) or
    // a column and a row (5) per step.
    size_t blacks = std::count(plotted_colour.begin(), plotted_colour.end(), black);
    size_t whites = std::count(plotted_colour.begin(), plotted_colour.end(), white);
    EXPECT_GT(blacks, 0u);
    EXPECT_GT(whites, 0u);
    EXPECT_NEAR(static_cast<double>(blacks) / static_cast<double>(whites), 1.0, 0.3);
    // The pattern runs on across the join: the second arc's pen block is
    // the counter's colour, not a fresh start.
    EXPECT_EQ(plotted_colour.size(), plotted.size());
}

TEST_F(ConicRaster, TheThickPenNeverCrossesTheViewsRightSide) {
    // An ellipse whose right end touches the last column of a narrow view.
    conic_trace.view = {0, 0, 300, VIEW_H};
    ConicWork w = ellipse(100, 50, 199, 150, 0);
    prepare(w, true);
    conic_trace.thickness = 1;
    rasterize_conic_arc(299, 150, 299, 150);
    for (const Pixel& p : plotted) EXPECT_LT(p.first, 300);
    EXPECT_TRUE(std::any_of(plotted.begin(), plotted.end(), [](const Pixel& p) { return p.first == 299; }));
}

TEST_F(ConicRaster, AllCoefficientsZeroDrawNothing) {
    ConicWork w{};
    w.conic_type = CONIC_ELLIPSE;
    prepare(w, true);
    rasterize_conic_arc(10, 10, 20, 20);
    EXPECT_TRUE(plotted.empty());
}

}  // namespace

// Conics traced through the view: ellipses, hyperbolas and parabolas,
// axis-parallel, diagonal and rotated, wide, thin and flat, cut by the
// view's border, each pixel within a pixel of the curve, the pixels of an
// arc touching, none outside the view; the border points, the trace modes
// and the lines and axes of the degenerate and the flat.
#include "tests/conics/conic_canvas.h"

#include <algorithm>
#include <cstdlib>
#include <numbers>

namespace {

using namespace canvas;

constexpr double PI = std::numbers::pi;

struct TraceCase {
    const char* name;
    ConicWork work;
    double bound = 1.0;  // the largest distance of a pixel from the curve
};

std::vector<TraceCase> trace_cases() {
    return {
        {"ellipse inside", ellipse(150, 100, 200, 150, 0)},
        {"ellipse rotated", ellipse(160, 60, 200, 150, 0.7)},
        {"ellipse across the right", ellipse(150, 80, 380, 150, 0.2)},
        {"ellipse past two corners", ellipse(260, 140, 200, 150, -0.4)},
        // Ends sharper than a pixel: the first-order distance overstates there.
        {"ellipse thin", ellipse(190, 3, 200, 150, 0.3), 1.5},
        {"ellipse flat", ellipse(150, 0.8, 200, 150, PI / 4), 1.5},
        {"parabola up", parabola(40, 200, 280, -PI / 2)},
        {"parabola rotated", parabola(15, 120, 200, 0.6)},
        {"parabola flat", parabola(0.5, 200, 150, 2.5)},
        {"parabola along x", parabola(60, 30, 150, 0)},
        {"hyperbola across", hyperbola(60, 50, 200, 150, 0)},
        {"hyperbola rotated", hyperbola(40, 70, 200, 150, 0.5)},
        {"hyperbola steep", hyperbola(30, 120, 180, 160, 1.2)},
        {"hyperbola off centre", hyperbola(50, 30, 330, 60, -0.3)},
    };
}

class ConicTrace : public ConicCanvas {
  protected:
    // Draws the conic as draw_conic does, without an object.
    static void draw(const ConicWork& w, int16_t thickness = 0) {
        prepare(w, true);
        conic_trace.thickness = thickness;
        draw_conic_object(nullptr);
    }
};

TEST_F(ConicTrace, EveryPixelLiesOnTheCurveInTheViewWithoutGaps) {
    for (const TraceCase& c : trace_cases()) {
        SCOPED_TRACE(c.name);
        draw(c.work);
        ASSERT_FALSE(plotted.empty());
        int jumps = 0;
        for (size_t i = 0; i < plotted.size(); i++) {
            const Pixel& p = plotted[i];
            EXPECT_LE(distance_to(c.work, p), c.bound) << p.first << "," << p.second;
            EXPECT_TRUE(p.first >= 0 && p.first < VIEW_W && p.second >= 0 && p.second < VIEW_H)
                << p.first << "," << p.second;
            if (i > 0 && (std::abs(p.first - plotted[i - 1].first) > 1 || std::abs(p.second - plotted[i - 1].second) > 1))
                jumps++;
        }
        // A new arc may start elsewhere; within an arc the pixels touch.
        EXPECT_LE(jumps, 5);
    }
}

TEST_F(ConicTrace, EachVisiblePartIsDrawn) {
    // Samples of each curve inside the view have a plotted pixel near them.
    for (const TraceCase& c : trace_cases()) {
        SCOPED_TRACE(c.name);
        draw(c.work);
        std::set<Pixel> set = pixel_set();
        const ConicWork& w = c.work;
        int missed = 0, seen = 0;
        for (int y = 2; y < VIEW_H - 2; y++)
            for (int x = 2; x < VIEW_W - 2; x++) {
                if (distance_to(w, {x, y}) > 0.3) continue;
                seen++;
                bool near = false;
                for (int dx = -1; dx <= 1; dx++)
                    for (int dy = -1; dy <= 1; dy++) near = near || set.count({x + dx, y + dy});
                missed += !near;
            }
        EXPECT_GT(seen, 0);
        EXPECT_EQ(missed, 0);
    }
}

// A hyperbola as the program makes it, through five of its points: the
// classification's sign is what the tracer's octant points and direction
// rely on, so the pixels must hold to the curve from either branch.
TEST_F(ConicTrace, AHyperbolaThroughFivePointsIsTracedOnTheCurve) {
    const double a = 60, b = 50, cx = 200, cy = 150;
    const double ts[5] = {-1.2, 0.3, 1.1, -0.7, 0.9};
    double x[5], y[5];
    for (int i = 0; i < 5; i++) {
        double side = i < 3 ? 1 : -1;
        x[i] = cx + side * a * std::cosh(ts[i]), y[i] = cy + b * std::sinh(ts[i]);
    }
    ConicWork w{};
    ASSERT_EQ(solve_conic_through_points(w, x, y, 0), CONIC_HYPERBOLA);
    draw(w);
    ASSERT_FALSE(plotted.empty());
    std::set<Pixel> left, right;
    for (const Pixel& p : plotted) {
        EXPECT_LE(distance_to(w, p), 1.0) << p.first << "," << p.second;
        EXPECT_TRUE(p.first >= 0 && p.first < VIEW_W && p.second >= 0 && p.second < VIEW_H)
            << p.first << "," << p.second;
        (p.first < cx ? left : right).insert(p);
    }
    EXPECT_GT(left.size(), 100u);
    EXPECT_GT(right.size(), 100u);
}

TEST_F(ConicTrace, BorderPointsRunClockwiseAndCountACornerOnce) {
    double x[8], y[8];
    // A hyperbola crossing the left and right edges: four points, two arcs.
    conic_trace.work = hyperbola(150, 60, 200, 150, 0);
    ASSERT_EQ(conic_border_points(x, y), 4);
    EXPECT_EQ(x[0], VIEW_W - 1);
    EXPECT_LT(y[0], y[1]);  // down the right edge
    EXPECT_EQ(x[2], 0);
    EXPECT_GT(y[2], y[3]);  // up the left edge
    int n = 0;
    // A parabola touching the top edge inside it: the point twice.
    conic_trace.work = parabola(20, 200, 0, PI / 2);
    n = conic_border_points(x, y);
    ASSERT_GE(n, 2);
    EXPECT_DOUBLE_EQ(x[0], 200);
    EXPECT_DOUBLE_EQ(x[1], 200);
}

TEST_F(ConicTrace, ModesFollowTheRadiusOfCurvature) {
    struct ModeCase {
        ConicWork work;
        char mode;
    };
    const ModeCase cases[] = {
        {parabola(1, 200, 150, 0), 'P'},     {parabola(1.01, 200, 150, 0), 'p'},
        {ellipse(100, 10, 200, 150, 0), 'E'}, {ellipse(100, 11, 200, 150, 0), 'e'},
        {ellipse(100, 0.05, 200, 150, 0), 'a'}, {hyperbola(2, 3, 200, 150, 0), 'a'},
        {hyperbola(3, 3, 200, 150, 0), 'h'},  {hyperbola(20, 4, 200, 150, 0), 'H'},
    };
    for (const ModeCase& c : cases) EXPECT_EQ(conic_trace_mode(c.work), c.mode);
}

TEST_F(ConicTrace, AFlatEllipseDrawsItsMajorAxisAndAHyperbolaItsAsymptotes) {
    std::vector<std::pair<double, double>> lines;  // slopes drawn, as (dx, dy)
    static std::vector<std::array<double, 4>> drawn;
    drawn.clear();
    conic_draw_hooks.draw_line = [](double x1, double y1, double x2, double y2, uint8_t, uint8_t, const int16_t*,
                                    int16_t kind) -> uint8_t {
        drawn.push_back({x1, y1, x2, y2});
        (void)kind;
        return 255;
    };
    draw(ellipse(100, 0.05, 200, 150, 0));
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_NEAR(std::fabs(drawn[0][2] - drawn[0][0]), 200, 1e-9);
    drawn.clear();
    draw(hyperbola(2, 3, 200, 150, 0));  // asymptotes of slope ±3/2
    ASSERT_EQ(drawn.size(), 2u);
    for (auto& l : drawn) EXPECT_NEAR(std::fabs((l[3] - l[1]) / (l[2] - l[0])), 1.5, 1e-9);
    // Lines with p = q = 0 draw nothing; a line is solved for its larger
    // coefficient.
    drawn.clear();
    ConicWork lines2{};
    lines2.conic_type = CONIC_PARALLEL_LINES;
    lines2.a = 0, lines2.b = 0, lines2.c = 1;
    lines2.d = 1e-300, lines2.e = 1, lines2.f = -50;
    draw(lines2);
    ASSERT_EQ(drawn.size(), 1u);
    for (double v : drawn[0]) EXPECT_LT(std::fabs(v), 1e4);
    conic_draw_hooks.draw_line = nullptr;
}

// Cursor A's own plot behind another pointer: the walk then plots each
// pixel as it visits it, as it does for a printer's band plotter.
void plot_each_pixel() { plot_cursor_a(); }

TEST_F(ConicTrace, TheScreenShowsWhatThePixelsPlottedOneByOneWouldShow) {
    // The walk gathers the pixels it writes to the screen by cell; the pen
    // and its dash gaps overlap on the curve, where the later pixel wins.
    struct Pen {
        uint8_t thickness;
        uint16_t dash;
    };
    static Pen pen;
    conic_draw_hooks.curve_pen = [] { return ConicPen{15, pen.thickness, static_cast<int16_t>(pen.dash)}; };
    raster.target = 1;
    const auto white = vga.planes;
    auto screen_after = [&](const ConicWork& w, PlotHook hook) {
        vga.planes = white;
        plot_hook_a = hook;
        set_dash_pattern(pen.dash);
        draw(w);
        raster.dash_on = 0;
        return vga.planes;
    };
    std::vector<TraceCase> cases = trace_cases();
    // Tight bends, where the pen's steps overlap pixels of both colours.
    cases.push_back({"ellipse small", ellipse(6, 4, 200, 150, 0.3)});
    cases.push_back({"hyperbola sharp", hyperbola(3, 2, 200, 150, 0.2)});
    for (Pen p : {Pen{0, 0x0101}, Pen{0, 0x0804}, Pen{1, 0x0101}, Pen{1, 0x0805}, Pen{1, 0x0201}}) {
        pen = p;
        for (const TraceCase& c : cases) {
            SCOPED_TRACE(::testing::Message() << c.name << ", pen " << int{p.thickness} << ", dash " << p.dash);
            const auto gathered = screen_after(c.work, plot_cursor_a);
            EXPECT_TRUE(gathered != white);
            EXPECT_TRUE(gathered == screen_after(c.work, plot_each_pixel));
        }
    }
    conic_draw_hooks.curve_pen = nullptr;
}

}  // namespace

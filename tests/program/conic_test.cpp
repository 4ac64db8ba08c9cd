// A conic as a user builds and works it: "Cónica" from the circles' pull-down through five whole-pixel
// points of an ellipse, its hint under the pointer, a line across it with
// "Punto(s) de intersección" at each crossing, a "Punto sobre objeto" on
// it, and drags of a defining point and of the line; the curve drawn
// through its five clicks, its rubber band following the pointer before
// the last one and gone with Esc, a drag that leaves no trail, three
// clicks on one line giving two lines across the window, and the rubber
// band of the pointer selecting the conic only when it holds it whole.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "tests/program/headless.h"
#include "tests/program/script_steps.h"

namespace {

constexpr int LEFT = 2, TOP = 70, RIGHT = 638, BOTTOM = 478;  // the drawing window's content
constexpr uint8_t POINT_COLOUR = 12, HINT_COLOUR = 9, CURVE_COLOUR = 9, PAPER = 15;

constexpr GroupItem CONIC_TOOL{CIRCLES_BUTTON, 94};
constexpr GroupItem POINT_ON_TOOL{POINTS_BUTTON, 76};

// The ellipse (x − 320)²/100² + (y − 270)²/60² = 1: its five parents, and
// four more of its whole-pixel points: two where the line through the
// centre along (20, 9) crosses it, one for the point on it and one to hover.
const std::array<Spot, 5> FIVE = {{{420, 270}, {220, 270}, {320, 210}, {320, 330}, {400, 234}}};
constexpr Spot CROSSING_A{400, 306}, CROSSING_B{240, 234}, ON_CURVE{240, 306}, CENTRE{320, 270};
constexpr Spot TOP_MOVED{320, 200}, LINE_CLEAR{320, 450};
const std::string rest = move_to({600, 460});

std::string drag_point(Spot from, Spot to) { return drag_along(from, {halfway(from, to), to}); }

std::string build_script() {
    std::string s = dismiss_about_box() + choose_from_group(CONIC_TOOL);
    for (Spot p : FIVE) s += click_at(p);
    s += escape_to_pointer() + rest + "dump resting\n" + move_to(ON_CURVE, 30) + "dump on_curve\n" + move_to({320, 250}, 30) + "dump off_curve\n";
    s += choose_quick(LINES_BUTTON) + click_at(CENTRE) + click_at({340, 279});
    s += choose_from_group(INTERSECTION_TOOL) + click_at(CROSSING_A) + click_at(CROSSING_B);
    s += choose_from_group(POINT_ON_TOOL) + click_at(ON_CURVE) + escape_to_pointer() + rest + "dump built\n";
    s += drag_point(FIVE[2], TOP_MOVED) + rest + "dump dragged\n";
    s += drag_point(CENTRE, LINE_CLEAR) + rest + "dump clear\n";
    s += drag_point(LINE_CLEAR, CENTRE) + rest + "dump back\n";
    return s;
}

// A point's 3 x 3 square on this pixel (the curve and a line drawn over it
// may hide a row and a column).
bool point_at(const ScreenDump& d, Spot s) {
    int n = 0;
    for (int y = s.y - 1; y <= s.y + 1; y++)
        for (int x = s.x - 1; x <= s.x + 1; x++) n += d.at(x, y) == POINT_COLOUR;
    return n >= 3;
}

// Every point square shown in the drawing window.
std::vector<Spot> points_shown(const ScreenDump& d) {
    std::vector<Spot> found;
    for (int y = TOP + 1; y < BOTTOM - 1; y++)
        for (int x = LEFT + 1; x < RIGHT - 1; x++)
            if (d.at(x, y) == POINT_COLOUR && point_at(d, {x, y}) && d.at(x - 1, y - 1) == POINT_COLOUR &&
                d.at(x + 1, y + 1) == POINT_COLOUR)
                found.push_back({x, y});
    return found;
}

// The conic through five points: its six coefficients (x², xy, y², x, y, 1)
// about CENTRE, by elimination with the constant term 1.
std::array<double, 6> conic_through(const std::array<Spot, 5>& p) {
    double m[5][6];
    for (int i = 0; i < 5; i++) {
        double x = p[i].x - CENTRE.x, y = p[i].y - CENTRE.y;
        double row[6] = {x * x, x * y, y * y, x, y, -1};
        for (int j = 0; j < 6; j++) m[i][j] = row[j];
    }
    for (int c = 0; c < 5; c++) {
        int best = c;
        for (int r = c + 1; r < 5; r++)
            if (std::fabs(m[r][c]) > std::fabs(m[best][c])) best = r;
        for (int j = 0; j < 6; j++) std::swap(m[c][j], m[best][j]);
        for (int r = 0; r < 5; r++) {
            if (r == c) continue;
            double f = m[r][c] / m[c][c];
            for (int j = 0; j < 6; j++) m[r][j] -= f * m[c][j];
        }
    }
    std::array<double, 6> k{};
    for (int i = 0; i < 5; i++) k[i] = m[i][5] / m[i][i];
    k[5] = 1;
    return k;
}

// About the distance of (x, y) from the conic.
double distance_from(const std::array<double, 6>& k, double x, double y) {
    x -= CENTRE.x, y -= CENTRE.y;
    double value = k[0] * x * x + k[1] * x * y + k[2] * y * y + k[3] * x + k[4] * y + k[5];
    double gx = 2 * k[0] * x + k[1] * y + k[3], gy = k[1] * x + 2 * k[2] * y + k[4];
    return std::fabs(value) / std::hypot(gx, gy);
}

// The pixels where the line through CENTRE along (20, 9) crosses the conic.
std::pair<Spot, Spot> crossings(const std::array<double, 6>& k) {
    double a = k[0] * 400 + k[1] * 180 + k[2] * 81, b = k[3] * 20 + k[4] * 9, c = k[5];
    double r = std::sqrt(b * b - 4 * a * c), t1 = (-b + r) / (2 * a), t2 = (-b - r) / (2 * a);
    auto at = [](double t) { return Spot{static_cast<int>(std::lround(CENTRE.x + 20 * t)), static_cast<int>(std::lround(CENTRE.y + 9 * t))}; };
    return {at(t1), at(t2)};
}

struct HintBox {
    int count = 0, left = 640, right = -1;
};

// The hint's pixels: in its colour where the screen at rest has another
// (the curve is drawn in the same colour).
HintBox hint_pixels(const ScreenDump& d, const ScreenDump& resting) {
    HintBox box;
    for (int y = TOP; y < BOTTOM; y++)
        for (int x = LEFT; x < RIGHT; x++)
            if (d.at(x, y) == HINT_COLOUR && resting.at(x, y) != HINT_COLOUR) box.count++, box.left = std::min(box.left, x), box.right = std::max(box.right, x);
    return box;
}

bool shows_point_near(const std::vector<Spot>& shown, Spot s) {
    for (Spot p : shown)
        if (std::abs(p.x - s.x) <= 1 && std::abs(p.y - s.y) <= 1) return true;
    return false;
}

TEST(Conic, BuiltHoveredIntersectedAndDragged) {
    ProgramRun run = run_headless(build_script());
    ASSERT_EQ(run.exit_code, 0) << run.output;
    ScreenDump resting, on, off, built, dragged, clear, back;
    ASSERT_TRUE(read_screen_dump(run, "resting", &resting));
    ASSERT_TRUE(read_screen_dump(run, "on_curve", &on));
    ASSERT_TRUE(read_screen_dump(run, "off_curve", &off));
    ASSERT_TRUE(read_screen_dump(run, "built", &built));
    ASSERT_TRUE(read_screen_dump(run, "dragged", &dragged));
    ASSERT_TRUE(read_screen_dump(run, "clear", &clear));
    ASSERT_TRUE(read_screen_dump(run, "back", &back));

    // "Este elipse" beside the pointer on the curve (59 pixels wide in the
    // hint's font); nothing off it.
    HintBox hint = hint_pixels(on, resting);
    EXPECT_GT(hint.count, 0);
    EXPECT_EQ(hint.right - hint.left + 1, 59);
    EXPECT_GT(hint.left, ON_CURVE.x);
    EXPECT_EQ(hint_pixels(off, resting).count, 0);

    for (Spot p : FIVE) EXPECT_TRUE(point_at(built, p)) << p.x << "," << p.y;
    EXPECT_TRUE(point_at(built, CROSSING_A));
    EXPECT_TRUE(point_at(built, CROSSING_B));
    EXPECT_TRUE(point_at(built, ON_CURVE));

    // The top parent pulled up: the crossings follow the conic, and the
    // point on it stays on it.
    std::array<Spot, 5> moved = FIVE;
    moved[2] = TOP_MOVED;
    std::array<double, 6> k = conic_through(moved);
    auto [a, b] = crossings(k);
    EXPECT_TRUE(point_at(dragged, a)) << a.x << "," << a.y;
    EXPECT_TRUE(point_at(dragged, b)) << b.x << "," << b.y;
    std::vector<Spot> shown = points_shown(dragged);
    int on_conic = 0;
    for (Spot p : shown) {
        bool known = p == a || p == b || p == CENTRE;
        for (Spot q : moved) known = known || p == q;
        if (!known) {
            on_conic++;
            EXPECT_LT(distance_from(k, p.x, p.y), 1.0) << p.x << "," << p.y;
        }
    }
    EXPECT_EQ(on_conic, 1);

    // The line pulled clear loses its two points; pulled back, it has them
    // again, each on its own crossing: the screen is as before.
    std::vector<Spot> cleared = points_shown(clear);
    EXPECT_FALSE(shows_point_near(cleared, a));
    EXPECT_FALSE(shows_point_near(cleared, b));
    EXPECT_EQ(cleared.size() + 2, shown.size());
    EXPECT_TRUE(back.pixels == dragged.pixels);
}

// ------------------------------------------------------ the tool at work

// The ellipse (x − 330)²/150² + (y − 280)²/90² = 1: five whole-pixel points
// of it, none at the ends of its axes, and those ends.
const std::array<Spot, 5> OWN = {{{420, 208}, {240, 208}, {240, 352}, {420, 352}, {450, 334}}};
const std::array<Spot, 4> AXIS_ENDS = {{{480, 280}, {180, 280}, {330, 190}, {330, 370}}};

std::string click_all(const std::array<Spot, 5>& points, size_t count = 5) {
    std::string s;
    for (size_t i = 0; i < count; i++) s += click_at(points[i]);
    return s;
}

ScreenDump dump_named(const ProgramRun& run, const std::string& name) {
    ScreenDump dump{};
    EXPECT_TRUE(read_screen_dump(run, name, &dump)) << name;
    return dump;
}

// The pixels of the drawing window in the curve's colour.
std::vector<Spot> curve_pixels(const ScreenDump& d) {
    std::vector<Spot> found;
    for (int y = TOP; y < BOTTOM; y++)
        for (int x = LEFT; x < RIGHT; x++)
            if (d.at(x, y) == CURVE_COLOUR) found.push_back({x, y});
    return found;
}

// The largest distance of a curve pixel from the conic.
double farthest_curve_pixel(const ScreenDump& d, const std::array<double, 6>& k) {
    double worst = 0;
    for (Spot p : curve_pixels(d)) worst = std::max(worst, distance_from(k, p.x, p.y));
    return worst;
}

int pixels_changed_in_drawing(const ScreenDump& a, const ScreenDump& b) {
    int n = 0;
    for (int y = TOP; y < BOTTOM; y++)
        for (int x = LEFT; x < RIGHT; x++) n += a.at(x, y) != b.at(x, y);
    return n;
}

TEST(Conic, FiveClicksDrawItsCurveAndADraggedParentLeavesNoTrail) {
    const std::vector<Spot> path = {{470, 320}, {500, 300}, {520, 250}, {470, 300}};
    ProgramRun run = run_headless(dismiss_about_box() + choose_from_group(CONIC_TOOL) + click_all(OWN) +
                                  escape_to_pointer() + rest + "dump built\n" + drag_along(OWN[4], path) + rest +
                                  "dump dragged\n" + regenerate_drawing() + "dump regenerated\n");
    ASSERT_EQ(run.exit_code, 0) << run.output;
    const ScreenDump built = dump_named(run, "built");
    for (Spot p : AXIS_ENDS) EXPECT_EQ(built.at(p.x, p.y), CURVE_COLOUR) << p.x << "," << p.y;
    for (Spot p : {Spot{330, 280}, Spot{330, 250}, Spot{300, 310}, Spot{100, 100}, Spot{330, 420}, Spot{560, 280}})
        EXPECT_EQ(built.at(p.x, p.y), PAPER) << p.x << "," << p.y;
    EXPECT_LE(farthest_curve_pixel(built, conic_through(OWN)), 1.0);

    std::array<Spot, 5> moved = OWN;
    moved[4] = path.back();
    const ScreenDump dragged = dump_named(run, "dragged");
    EXPECT_LE(farthest_curve_pixel(dragged, conic_through(moved)), 1.0) << "no trail of the curve";
    EXPECT_EQ(pixels_changed_in_drawing(dragged, dump_named(run, "regenerated")), 0);
}

TEST(Conic, WithFourPointsPickedTheCurveFollowsThePointerAndEscLeavesTheScreenAsBefore) {
    std::string script = dismiss_about_box() + choose_quick(POINTS_BUTTON) + click_all(OWN, 4) +
                         choose_from_group(CONIC_TOOL) + rest + "dump before\n" + click_all(OWN, 4);
    const Spot elsewhere{550, 300};
    script += move_to(OWN[4], 10) + "dump on_fifth\n" + move_to(elsewhere, 10) + "dump elsewhere\n" +
              escape_to_pointer() + rest + "dump escaped\n";
    ProgramRun run = run_headless(script);
    ASSERT_EQ(run.exit_code, 0) << run.output;

    const ScreenDump on_fifth = dump_named(run, "on_fifth");
    for (Spot p : AXIS_ENDS) EXPECT_EQ(on_fifth.at(p.x, p.y), CURVE_COLOUR) << p.x << "," << p.y;
    EXPECT_LE(farthest_curve_pixel(on_fifth, conic_through(OWN)), 1.0);

    std::array<Spot, 5> through = OWN;
    through[4] = elsewhere;
    const ScreenDump moved = dump_named(run, "elsewhere");
    EXPECT_GT(curve_pixels(moved).size(), 800u);
    EXPECT_LE(farthest_curve_pixel(moved, conic_through(through)), 1.0) << "the last curve taken back";
    EXPECT_EQ(moved.at(330, 190), PAPER);

    EXPECT_EQ(pixels_changed_in_drawing(dump_named(run, "before"), dump_named(run, "escaped")), 0);
}

TEST(Conic, ThreeOfItsPointsOnOneLineGiveTwoLinesAcrossTheWindow) {
    // y = 150, and y = 300 + (x − 250) / 10 through the last two.
    const std::array<Spot, 5> points = {{{200, 150}, {300, 150}, {400, 150}, {250, 300}, {450, 320}}};
    ProgramRun run = run_headless(dismiss_about_box() + choose_from_group(CONIC_TOOL) + click_all(points) +
                                  escape_to_pointer() + rest + "dump lines\n");
    ASSERT_EQ(run.exit_code, 0) << run.output;
    const ScreenDump lines = dump_named(run, "lines");
    auto inked_near = [&](int x, double y) {
        for (int dy = -1; dy <= 1; dy++)
            if (lines.at(x, static_cast<int>(std::lround(y)) + dy) == CURVE_COLOUR) return true;
        return false;
    };
    for (int x : {LEFT, RIGHT - 1}) {
        EXPECT_TRUE(inked_near(x, 150)) << x;
        EXPECT_TRUE(inked_near(x, 300 + (x - 250) / 10.0)) << x;
    }
}

// The conic dashed, so that its blink shows: the dash pattern crawls.
TEST(Conic, TheRubberBandSelectsItOnlyWhenItHoldsItWhole) {
    const std::string dashed = press_at({14, 106}, 12) + move_to({65, 103}) + release_at({65, 103});
    ProgramRun run = run_headless(dismiss_about_box() + show_side_bar() + choose_from_group(CONIC_TOOL) + dashed +
                                  click_all(OWN) + escape_to_pointer() + drag_along({150, 150}, {{300, 250}, {510, 400}}) +
                                  rest + "wait 5\ndump whole_1\nwait 5\ndump whole_2\n" + click_at({600, 100}) +
                                  drag_along({150, 150}, {{300, 250}, {400, 400}}) + rest +
                                  "wait 5\ndump cut_1\nwait 5\ndump cut_2\n");
    ASSERT_EQ(run.exit_code, 0) << run.output;
    // The curve's pixels that one frame has and the other has not.
    auto blinking = [&](const std::string& a, const std::string& b) {
        const ScreenDump one = dump_named(run, a), two = dump_named(run, b);
        int n = 0;
        for (int y = TOP; y < BOTTOM; y++)
            for (int x = LEFT; x < RIGHT; x++) n += (one.at(x, y) == CURVE_COLOUR) != (two.at(x, y) == CURVE_COLOUR);
        return n;
    };
    EXPECT_GT(blinking("whole_1", "whole_2"), 100);
    EXPECT_EQ(blinking("cut_1", "cut_2"), 0);
}

}  // namespace

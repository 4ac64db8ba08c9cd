// Loci and redefinition as a user works them: the tools chosen from the
// constructions group's pull-down, the figure built with clicks, and the
// drawing window then showing the locus, or the redefined point with what
// is built on it, pixel for pixel.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "tests/program/headless.h"
#include "tests/program/script_steps.h"

namespace {

// Device colours of the dumps.
constexpr uint8_t WHITE = 15;
constexpr uint8_t POINT_COLOUR = 12;
constexpr uint8_t LOCUS_COLOUR = 12;
constexpr uint8_t SEGMENT_COLOUR = 3;

// ------------------------------------------------------------ scripts

// The pointer rests on an empty corner, where no hint shows.
const std::string rest = move_to({600, 460});

constexpr GroupItem LOCUS_TOOL{CONSTRUCTIONS_BUTTON, 214};
constexpr GroupItem REDEFINE_TOOL{CONSTRUCTIONS_BUTTON, 238};

// The circle of centre (200, 250) through (260, 250): its centre a free
// point, its radius shown by the second click.
const std::string circle_of_radius_60 = choose_quick(CIRCLES_BUTTON) + click_at({200, 250}) + click_at({260, 250});
constexpr double CENTRE_X = 200, CENTRE_Y = 250, RADIUS = 60;

// Pressed on the point, the pop-up of the new definitions opens 10 pixels
// left of and above the pointer; the release on row 2 chooses "Punto sobre
// objeto".
std::string redefine_on_object(Spot p) {
    const Spot on_object{p.x + 30, p.y + 5};
    return choose_from_group(REDEFINE_TOOL) + move_to(p) + press_at(p) + move_to(on_object) + release_at(on_object);
}

// A free point dragged with the pointer tool, in two moves.
std::string drag_with_pointer(Spot from, Spot to) {
    return choose_quick(POINTER_BUTTON) + drag_along(from, {halfway(from, to), to});
}

// ------------------------------------------------------------ pictures

// Whether some pixel within `reach` of (x, y) has the colour.
bool colour_near(const ScreenDump& d, double x, double y, uint8_t colour, int reach = 1) {
    const int cx = static_cast<int>(std::lround(x)), cy = static_cast<int>(std::lround(y));
    for (int yy = cy - reach; yy <= cy + reach; yy++)
        for (int xx = cx - reach; xx <= cx + reach; xx++)
            if (d.at(xx, yy) == colour) return true;
    return false;
}

bool blank_near(const ScreenDump& d, double x, double y, int reach = 1) {
    const int cx = static_cast<int>(std::lround(x)), cy = static_cast<int>(std::lround(y));
    for (int yy = cy - reach; yy <= cy + reach; yy++)
        for (int xx = cx - reach; xx <= cx + reach; xx++)
            if (d.at(xx, yy) != WHITE) return false;
    return true;
}

// The point's mark: the eight pixels round its centre in the point colour,
// but where a segment drawn after it passes over them.
void expect_point_mark(const ScreenDump& d, double x, double y, const char* what) {
    const int cx = static_cast<int>(std::lround(x)), cy = static_cast<int>(std::lround(y));
    int marked = 0;
    for (int dy = -1; dy <= 1; dy++)
        for (int dx = -1; dx <= 1; dx++) {
            if (dx == 0 && dy == 0) continue;
            const uint8_t c = d.at(cx + dx, cy + dy);
            marked += c == POINT_COLOUR;
            EXPECT_TRUE(c == POINT_COLOUR || c == SEGMENT_COLOUR) << what << " at (" << cx + dx << ", " << cy + dy << ")";
        }
    EXPECT_GE(marked, 6) << what;
}

// Three points between the ends of a segment show its colour.
void expect_segment(const ScreenDump& d, double x1, double y1, double x2, double y2, const char* what) {
    for (double t : {0.25, 0.5, 0.75})
        EXPECT_TRUE(colour_near(d, x1 + t * (x2 - x1), y1 + t * (y2 - y1), SEGMENT_COLOUR)) << what << ", t " << t;
}

// ------------------------------------------------------------ the tests

// The point on the circle drives the midpoint of itself and a free point at
// (400, 250): the locus is the circle of half the radius about the middle
// of the two centres.
TEST(LocusTool, TheLocusOfAMidpointDrivenRoundACircleIsACircleOfHalfTheRadius) {
    const std::string script = dismiss_about_box() + circle_of_radius_60 + choose_quick(POINTS_BUTTON) +
                               click_at({260, 250}) + click_at({400, 250}) + choose_from_group(MIDPOINT_TOOL) +
                               click_at({260, 250}) + click_at({400, 250}) + choose_from_group(LOCUS_TOOL) +
                               click_at({330, 250}) + click_at({260, 250}) + rest + "dump locus\n";
    ProgramRun run = run_headless(script);
    ASSERT_EQ(run.exit_code, 0) << run.output;
    ScreenDump d;
    ASSERT_TRUE(read_screen_dump(run, "locus", &d));
    const double cx = (CENTRE_X + 400) / 2, cy = CENTRE_Y, r = RADIUS / 2;
    for (int k = 1; k < 8; k++) {
        const double angle = k * std::numbers::pi / 4;
        const double c = std::cos(angle), s = std::sin(angle);
        EXPECT_TRUE(colour_near(d, cx + r * c, cy - r * s, LOCUS_COLOUR)) << "on the locus, " << k * 45 << " degrees";
        EXPECT_TRUE(blank_near(d, cx + (r - 6) * c, cy - (r - 6) * s)) << "inside, " << k * 45 << " degrees";
        EXPECT_TRUE(blank_near(d, cx + (r + 6) * c, cy - (r + 6) * s)) << "outside, " << k * 45 << " degrees";
    }
    EXPECT_TRUE(blank_near(d, cx, cy, 3)) << "the centre";
    expect_point_mark(d, 330, 250, "the midpoint");
}

// A free point at (400, 150) with a segment to (400, 350), redefined as a
// point on the circle by a click at (260, 250); dragged to (300, 150) it
// stays on the circle, where the pointer's direction from the centre meets
// it, and the segment follows.
TEST(RedefineTool, APointRedefinedOnACircleCarriesItsSegmentAndStaysOnTheCircleWhenDragged) {
    const std::string script = dismiss_about_box() + circle_of_radius_60 + choose_quick(POINTS_BUTTON) +
                               click_at({400, 150}) + click_at({400, 350}) + choose_from_group(SEGMENT_TOOL) +
                               click_at({400, 150}) + click_at({400, 350}) + redefine_on_object({400, 150}) +
                               click_at({260, 250}) + rest + "dump redefined\n" +
                               drag_with_pointer({260, 250}, {300, 150}) + rest + "dump dragged\n";
    ProgramRun run = run_headless(script);
    ASSERT_EQ(run.exit_code, 0) << run.output;
    ScreenDump redefined, dragged;
    ASSERT_TRUE(read_screen_dump(run, "redefined", &redefined));
    ASSERT_TRUE(read_screen_dump(run, "dragged", &dragged));

    expect_point_mark(redefined, 260, 250, "the redefined point");
    expect_segment(redefined, 260, 250, 400, 350, "the segment from it");
    EXPECT_TRUE(blank_near(redefined, 400, 150, 2)) << "the old point";
    EXPECT_TRUE(blank_near(redefined, 400, 250, 2)) << "the old segment";

    const double length = std::hypot(300 - CENTRE_X, 150 - CENTRE_Y);
    const double qx = CENTRE_X + RADIUS * (300 - CENTRE_X) / length, qy = CENTRE_Y + RADIUS * (150 - CENTRE_Y) / length;
    expect_point_mark(dragged, qx, qy, "the dragged point");
    expect_segment(dragged, qx, qy, 400, 350, "the segment after the drag");
    EXPECT_FALSE(colour_near(dragged, 260, 250, POINT_COLOUR, 2)) << "nothing left where the point was";
    EXPECT_TRUE(blank_near(dragged, 300, 150, 2)) << "the point did not follow the pointer off the circle";
}

// The centre of the circle redefined as a point on that circle would be
// built on itself: the message box says so, and the figure stays as it was.
TEST(RedefineTool, TheCentreOfACircleCannotBeRedefinedOntoTheCircle) {
    const std::string script = dismiss_about_box() + circle_of_radius_60 + rest + "dump before\n" +
                               redefine_on_object({200, 250}) + click_at({200, 310}) + "click 320 240\nwait 30\n" +
                               rest + "dump after\n";
    ProgramRun run = run_headless(script);
    ASSERT_EQ(run.exit_code, 0) << run.output;
    EXPECT_NE(run.output.find("Esta redefinición es imposible."), std::string::npos) << run.output;
    ScreenDump before, after;
    ASSERT_TRUE(read_screen_dump(run, "before", &before));
    ASSERT_TRUE(read_screen_dump(run, "after", &after));
    int changed = 0;
    for (int y = 70; y < 478; y++)
        for (int x = 2; x < 638; x++) changed += before.at(x, y) != after.at(x, y);
    EXPECT_EQ(changed, 0);
    expect_point_mark(after, 200, 250, "the centre");
    EXPECT_FALSE(colour_near(after, 200, 310, POINT_COLOUR, 2)) << "no point left on the circle";
}

}  // namespace

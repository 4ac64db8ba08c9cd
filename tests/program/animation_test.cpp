// The animation tools as a user takes them from the tool bar: a point on an
// arc set moving by a spring, seen at many virtual times on the arc and
// turning at its ends, stopped by a click on the picture "Regenerar dibujo"
// gives; two springs of "Animación múltiple", one pulled again, started by
// Enter; and the springs taken off the screen by another tool.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/program/headless.h"
#include "tests/program/script_steps.h"

namespace {

constexpr uint8_t POINT = 12;
constexpr int LEFT = 2, TOP = 70, RIGHT = 638, BOTTOM = 478;

constexpr GroupItem ARC_TOOL{CIRCLES_BUTTON, 77}, POINT_ON_OBJECT_TOOL{POINTS_BUTTON, 77};
constexpr GroupItem ANIMATION_TOOL{LABELS_BUTTON, 170}, MULTIPLE_ANIMATION_TOOL{LABELS_BUTTON, 187};

// The arc from A over B to C: centre O, radius 100, the upper half turn.
constexpr Spot A{220, 300}, B{320, 200}, C{420, 300}, O{320, 300};
constexpr double RADIUS = 100;
// On the arc at 45 degrees from C.
constexpr Spot ON_ARC{391, 229};

const std::string put_pointer_away = move_to({600, 450});

// A press on `from` pulled quickly to `to` and let go there.
std::string pull_spring(Spot from, Spot to) {
    return move_to(from) + press_at(from, 1) + move_to(halfway(from, to), 1) + move_to(to, 2) + release_at(to, 3);
}

std::string arc_with_point() {
    return dismiss_about_box() + choose_from_group(ARC_TOOL) + click_at(A) + click_at(B) + click_at(C) +
           choose_from_group(POINT_ON_OBJECT_TOOL) + click_at(ON_ARC);
}

int pixels_changed(const ScreenDump& a, const ScreenDump& b, int top = TOP, int bottom = BOTTOM) {
    int n = 0;
    for (int i = top * 640; i < bottom * 640; i++) n += a.pixels[i] != b.pixels[i];
    return n;
}

struct Found {
    bool found;
    double x, y;
};

// The centre of the point-coloured pixels of the drawing that lie more
// than 4 pixels from every spot of `fixed`: the markers of the points
// that do not move.
Found moving_point(const ScreenDump& d, const std::vector<Spot>& fixed) {
    double sx = 0, sy = 0;
    int n = 0;
    for (int y = TOP; y < BOTTOM; y++)
        for (int x = LEFT; x < RIGHT; x++) {
            if (d.at(x, y) != POINT) continue;
            bool near_fixed = false;
            for (Spot f : fixed) near_fixed |= std::abs(x - f.x) <= 4 && std::abs(y - f.y) <= 4;
            if (near_fixed) continue;
            sx += x, sy += y, ++n;
        }
    if (n == 0) return {false, 0, 0};
    return {true, sx / n, sy / n};
}

// ------------------------------------------------------------ "Animación"

// Pulled to the left, the point goes towards C, turns there, runs back
// over B to A and turns again; at every dump it lies on the arc. A click
// stops it where it is, on the same picture as the figure redrawn.
TEST(AnimationProgram, PointOnArcRunsBetweenTheEndsUntilAClick) {
    constexpr int DUMPS = 40, TICKS_BETWEEN = 12;
    std::string script = arc_with_point() + choose_from_group(ANIMATION_TOOL) + pull_spring(ON_ARC, {291, 229}) +
                         move_to({600, 450}, 1);
    for (int k = 0; k < DUMPS; k++) script += "dump t" + std::to_string(k) + "\nwait " + std::to_string(TICKS_BETWEEN) + "\n";
    script += click_at({600, 450}) + "wait 5\ndump stopped\n" + regenerate_drawing() + "dump regenerated\n";
    const ProgramRun run = run_headless(script);
    ASSERT_EQ(run.exit_code, 0) << run.output;

    std::vector<double> angles;
    for (int k = 0; k < DUMPS; k++) {
        const Found p = moving_point(read_dump(run, "t" + std::to_string(k)), {A, B, C});
        if (!p.found) continue;  // passing over A, B or C
        EXPECT_NEAR(std::hypot(p.x - O.x, p.y - O.y), RADIUS, 2.0) << "dump " << k;
        EXPECT_LE(p.y, O.y + 1.0) << "dump " << k;  // on the upper half: never past the ends
        angles.push_back(std::atan2(O.y - p.y, p.x - O.x));
    }
    ASSERT_GE(angles.size(), DUMPS - 4u);
    // From 45 degrees down to C (0), up over B (90) towards A (180), back.
    int turns = 0;
    double lowest = angles[0], highest = angles[0];
    for (size_t k = 2; k < angles.size(); k++) {
        turns += (angles[k] - angles[k - 1]) * (angles[k - 1] - angles[k - 2]) < 0;
        lowest = std::min(lowest, angles[k]), highest = std::max(highest, angles[k]);
    }
    EXPECT_LT(angles[1], angles[0]) << "first towards C";
    EXPECT_GE(turns, 2);
    EXPECT_LT(lowest, 0.2);  // the samples come within 4 pixels of the ends
    EXPECT_GT(highest, 2.9);
    EXPECT_EQ(pixels_changed(read_dump(run, "stopped"), read_dump(run, "regenerated")), 0);
}

// ---------------------------------------------------- "Animación múltiple"

constexpr Spot ON_ARC_LEFT{249, 229};

std::string two_points_with_multiple_animation() {
    return arc_with_point() + click_at(ON_ARC_LEFT) + choose_from_group(MULTIPLE_ANIMATION_TOOL) + put_pointer_away +
           "dump before\n";
}

// Black pixels (the springs) in a rectangle of the screen.
int black_in(const ScreenDump& d, int left, int top, int right, int bottom) {
    int n = 0;
    for (int y = top; y < bottom; y++)
        for (int x = left; x < right; x++) n += d.at(x, y) == 0;
    return n;
}

// Two points on the arc, each with a spring; the first pulled again gets a
// new spring in place of its old one; Enter sets both moving, with no
// spring left on the screen.
TEST(AnimationProgram, MultipleAnimationKeepsOneSpringAPointAndStartsThemAll) {
    const std::string script = two_points_with_multiple_animation() + pull_spring(ON_ARC, {391, 289}) +
                               pull_spring(ON_ARC_LEFT, {249, 289}) + put_pointer_away + "dump two\n" +
                               pull_spring(ON_ARC, {451, 229}) + put_pointer_away + "dump again\n" +
                               press_key("Enter", 1) + "wait 40\ndump moving\n";
    const ProgramRun run = run_headless(script);
    ASSERT_EQ(run.exit_code, 0) << run.output;
    const ScreenDump before = read_dump(run, "before"), two = read_dump(run, "two"), again = read_dump(run, "again");

    // A spring is black dots below each point; pulled again, the first
    // point's spring points to the right instead.
    EXPECT_EQ(black_in(before, 380, 240, 400, 290), 0);
    EXPECT_GT(black_in(two, 380, 240, 400, 290), 20);
    EXPECT_GT(black_in(two, 238, 240, 260, 290), 20);
    EXPECT_EQ(black_in(again, 380, 240, 400, 290), 0) << "the old spring is gone";
    EXPECT_GT(black_in(again, 400, 220, 450, 240), 20) << "the new one";
    EXPECT_GT(black_in(again, 238, 240, 260, 290), 20) << "the other stays";

    // Both points left their places, each still on the arc.
    const ScreenDump moving = read_dump(run, "moving");
    for (Spot p : {ON_ARC, ON_ARC_LEFT}) EXPECT_NE(moving.at(p.x, p.y), POINT) << p.x;
    int off_arc = 0, on_arc = 0;
    for (int y = TOP; y < O.y - 3; y++)
        for (int x = LEFT; x < RIGHT; x++) {
            if (moving.at(x, y) != POINT || std::abs(x - B.x) + std::abs(y - B.y) <= 4) continue;
            (std::abs(std::hypot(x - O.x, y - O.y) - RADIUS) > 3 ? off_arc : on_arc)++;
        }
    EXPECT_EQ(off_arc, 0) << "point pixels off the arc";
    EXPECT_GE(on_arc, 2 * 5) << "two moving points";
    EXPECT_EQ(black_in(moving, LEFT, TOP, RIGHT, BOTTOM), 0) << "no spring while they move";
}

// Ctrl+C starts the springs as Enter does: it is not "Copiar" while they wait.
TEST(AnimationProgram, CtrlCStartsTheSpringsToo) {
    const std::string script = two_points_with_multiple_animation() + pull_spring(ON_ARC, {391, 289}) +
                               pull_spring(ON_ARC_LEFT, {249, 289}) + put_pointer_away +
                               press_key("Ctrl+C", 1) + "wait 40\ndump moving\n";
    const ProgramRun run = run_headless(script);
    ASSERT_EQ(run.exit_code, 0) << run.output;
    const ScreenDump moving = read_dump(run, "moving");
    for (Spot p : {ON_ARC, ON_ARC_LEFT}) EXPECT_NE(moving.at(p.x, p.y), POINT) << p.x;
    EXPECT_EQ(black_in(moving, LEFT, TOP, RIGHT, BOTTOM), 0) << "no spring while they move";
}

// Another tool takes the springs off: the drawing is as before the pulls.
TEST(AnimationProgram, AnotherToolTakesTheSpringsOff) {
    const std::string script = two_points_with_multiple_animation() + pull_spring(ON_ARC, {391, 289}) +
                               pull_spring(ON_ARC_LEFT, {249, 289}) + put_pointer_away + "dump pulled\n" +
                               escape_to_pointer() + put_pointer_away + "dump pointer\n";
    const ProgramRun run = run_headless(script);
    ASSERT_EQ(run.exit_code, 0) << run.output;
    EXPECT_GT(pixels_changed(read_dump(run, "before"), read_dump(run, "pulled")), 100);
    EXPECT_EQ(pixels_changed(read_dump(run, "before"), read_dump(run, "pointer")), 0);
}

}  // namespace

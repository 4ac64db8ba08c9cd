// Transformations as a user makes them: a triangle built with the tools and
// reflected in a line with "Simetría axial", its image drawn as the mirror
// picture of it, and the image following a vertex dragged with the pointer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/program/headless.h"
#include "tests/program/script_steps.h"

namespace {

// Device colours of the dumps: the start-up colour of points on the white
// drawing.
constexpr uint8_t WHITE = 15, POINT = 12;

// ------------------------------------------------------------ scripts

// "Recta", the face of its group, by a quick click; "Triángulo" pulled
// down from the same group; "Simetría axial", the face of its group.
const std::string line_tool = choose_quick(LINES_BUTTON);
const std::string triangle_tool = choose_from_group(TRIANGLE_TOOL);
const std::string reflection_tool = choose_quick(TRANSFORMATIONS_BUTTON);

// Pointer mode, with the pointer away from every object.
const std::string put_pointer_away = move_to({620, 460});
const std::string at_rest = escape_to_pointer() + put_pointer_away;

// ------------------------------------------------------------ the figure

// The mirror is the line x = 400, through D towards E (a click on empty
// space gives "Recta" its direction); the triangle ABC lies left of it,
// and the reflection sends (x, y) to (800 - x, y).
constexpr int MIRROR_X = 400;
constexpr Spot D{MIRROR_X, 90}, E{MIRROR_X, 450}, A{200, 150}, B{320, 190}, C{240, 330};
constexpr Spot ON_AB{260, 170}, ON_LINE{MIRROR_X, 300};
// Where A is dragged.
constexpr Spot A_MOVED{180, 110};

Spot mirrored(Spot s) { return {2 * MIRROR_X - s.x, s.y}; }

const std::string reflected_triangle = dismiss_about_box() + line_tool + click_at(D) + click_at(E) + triangle_tool +
                                       click_at(A) + click_at(B) + click_at(C) + reflection_tool + click_at(ON_AB) +
                                       click_at(ON_LINE) + at_rest + regenerate_drawing();

// ------------------------------------------------------------ pictures

// Pixels left of the mirror (from x `left` on, between the rows given)
// that differ from their mirror pixels right of it.
int mirror_differences(const ScreenDump& d, int left, int top, int bottom) {
    int n = 0;
    for (int y = top; y < bottom; y++)
        for (int x = left; x < MIRROR_X - 1; x++) n += d.at(x, y) != d.at(2 * MIRROR_X - x, y);
    return n;
}

// A point's marker of 3 x 3 pixels, crossed by the sides drawn after it.
void expect_marker_at(const ScreenDump& d, Spot p, uint8_t side) {
    int marker = 0;
    for (int dy = -1; dy <= 1; dy++)
        for (int dx = -1; dx <= 1; dx++) {
            const uint8_t pixel = d.at(p.x + dx, p.y + dy);
            EXPECT_TRUE(pixel == POINT || pixel == side) << "marker of (" << p.x << ", " << p.y << ") at " << dx << ", " << dy;
            marker += pixel == POINT;
        }
    EXPECT_GE(marker, 5) << "marker of (" << p.x << ", " << p.y << ")";
}

void expect_no_marker_at(const ScreenDump& d, Spot p) {
    for (int dy = -1; dy <= 1; dy++)
        for (int dx = -1; dx <= 1; dx++)
            EXPECT_EQ(d.at(p.x + dx, p.y + dy), WHITE) << "at (" << p.x << ", " << p.y << ")";
}

// The side from p to q drawn in `colour` at its quarter points.
void expect_side(const ScreenDump& d, Spot p, Spot q, uint8_t colour) {
    for (Spot s : {Spot{(3 * p.x + q.x) / 4, (3 * p.y + q.y) / 4}, Spot{(p.x + 3 * q.x) / 4, (p.y + 3 * q.y) / 4}})
        EXPECT_EQ(d.at(s.x, s.y), colour) << "side (" << p.x << ", " << p.y << ") - (" << q.x << ", " << q.y << ") at "
                                          << s.x << ", " << s.y;
}

// ------------------------------------------------------------ tests

// The image of the triangle is its mirror picture, pixel for pixel, with
// the vertices' markers and the triangle's colour; dragging A moves A's
// image with it while the drag goes on, and after the release the screen
// is what the whole figure redrawn shows.
TEST(Transformation, AReflectedTriangleFollowsAVertexDraggedWithThePointer) {
    const std::string drag = grab_at(A) + pull_to(A_MOVED) + "dump dragging\n" + let_go_at(A_MOVED) + put_pointer_away;
    ProgramRun run = run_headless(reflected_triangle + "dump reflected\n" + drag + "dump released\n" +
                                  regenerate_drawing() + "dump regenerated\n");
    ASSERT_EQ(run.exit_code, 0) << run.output;

    const ScreenDump reflected = read_dump(run, "reflected");
    const uint8_t side = reflected.at(ON_AB.x, ON_AB.y);
    ASSERT_NE(side, WHITE);
    EXPECT_EQ(mirror_differences(reflected, 170, 100, 360), 0);
    for (Spot v : {A, B, C}) expect_marker_at(reflected, mirrored(v), side);
    expect_side(reflected, mirrored(A), mirrored(B), side);

    for (const char* name : {"dragging", "released"}) {
        SCOPED_TRACE(name);
        const ScreenDump d = read_dump(run, name);
        expect_marker_at(d, A_MOVED, side);
        expect_marker_at(d, mirrored(A_MOVED), side);
        expect_no_marker_at(d, mirrored(A));
        expect_side(d, mirrored(A_MOVED), mirrored(B), side);
        expect_side(d, mirrored(C), mirrored(A_MOVED), side);
        EXPECT_EQ(mirror_differences(d, 170, 100, 360), 0);
    }
    const ScreenDump released = read_dump(run, "released");
    const ScreenDump regenerated = read_dump(run, "regenerated");
    EXPECT_EQ(released.pixels, regenerated.pixels);
}

}  // namespace

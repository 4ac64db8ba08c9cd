// A coordinate grid as a user builds it: the axes shown, a grid defined on
// them with its nodes at the ticks, a point put on a node, dragged to the
// nearest node however far the pointer is from it, and carried along with
// its coordinates when the axes' origin is dragged.
#include <gtest/gtest.h>

#include <string>

#include "tests/program/headless.h"
#include "tests/program/script_steps.h"

namespace {

// Device colours of the dumps: the start-up colours of grids and points on
// the white drawing.
constexpr uint8_t WHITE = 15, GRID = 7, POINT = 12;

// The axes' origin at start-up, and the tick step in pixels.
constexpr Spot ORIGIN{320, 274};
constexpr int STEP = 30;

// A press on `from` held and pulled to `to` by way of the spot half-way;
// the release is left to the test.
std::string pull_from(Spot from, Spot to) { return grab_at(from, 50) + pull_to(halfway(from, to)) + pull_to(to); }

const std::string show_axes = choose_from_group({APPEARANCE_BUTTON, 172});
const std::string grid_tool = choose_from_group({APPEARANCE_BUTTON, 208});
const std::string point_on_object_tool = choose_from_group({POINTS_BUTTON, 76});
const std::string pointer_tool = choose_quick(POINTER_BUTTON);
// Away from every object and from the grid's nodes, so that nothing is
// hovered.
const std::string put_pointer_away = move_to({605, 109});

Spot node(Spot origin, int i, int j) { return {origin.x + STEP * i, origin.y - STEP * j}; }

// A visible grid's node: the four pixels round it in the grid's colour, its
// centre white.
bool diamond_at(const ScreenDump& d, Spot n) {
    return d.at(n.x, n.y - 1) == GRID && d.at(n.x - 1, n.y) == GRID && d.at(n.x + 1, n.y) == GRID &&
           d.at(n.x, n.y + 1) == GRID && d.at(n.x, n.y) == WHITE;
}

// A point's square marker, 3 x 3 pixels.
bool point_at(const ScreenDump& d, Spot p) {
    for (int dy = -1; dy <= 1; dy++)
        for (int dx = -1; dx <= 1; dx++)
            if (d.at(p.x + dx, p.y + dy) != POINT) return false;
    return true;
}

int grid_pixels(const ScreenDump& d, int left, int top, int right, int bottom) {
    int n = 0;
    for (int y = top; y < bottom; y++)
        for (int x = left; x < right; x++) n += d.at(x, y) == GRID;
    return n;
}

TEST(Grid, NodesAtTheTicksAndAPointSnappingToTheNearestNodeAndFollowingItsAxes) {
    const Spot on_x_axis{395, ORIGIN.y};
    const Spot first{node(ORIGIN, 2, 1)};          // (380, 244)
    const Spot near_first{first.x + 3, first.y - 4};  // 7 pixels off
    const Spot pointer_end{433, 196};                 // 19 pixels from node (4, 3)
    const Spot moved_origin{ORIGIN.x + STEP / 2, ORIGIN.y + STEP / 2};
    ProgramRun run =
        run_headless(dismiss_about_box() + show_axes + grid_tool + click_at(on_x_axis) + put_pointer_away +
                     "dump grid\n" + point_on_object_tool + click_at(near_first) + put_pointer_away + "dump point\n" +
                     pointer_tool + pull_from(first, pointer_end) + "dump dragging\n" + let_go_at(pointer_end) +
                     put_pointer_away + "dump dragged\n" + pull_from(ORIGIN, moved_origin) + let_go_at(moved_origin) +
                     put_pointer_away + "dump moved\n");
    ASSERT_EQ(run.exit_code, 0) << run.output;
    ScreenDump grid, point, dragging, dragged, moved;
    ASSERT_TRUE(read_screen_dump(run, "grid", &grid));
    ASSERT_TRUE(read_screen_dump(run, "point", &point));
    ASSERT_TRUE(read_screen_dump(run, "dragging", &dragging));
    ASSERT_TRUE(read_screen_dump(run, "dragged", &dragged));
    ASSERT_TRUE(read_screen_dump(run, "moved", &moved));

    // Every node off the axes inside the drawing, and nothing else, in the
    // grid's colour; the axes' lines pass where their nodes would be.
    for (int i = -10; i <= 10; i++)
        for (int j = -6; j <= 6; j++) {
            const Spot n = node(ORIGIN, i, j);
            if (i != 0 && j != 0) EXPECT_TRUE(diamond_at(grid, n)) << "node " << i << "," << j;
            else EXPECT_NE(grid.at(n.x - 1, n.y), GRID) << "node " << i << "," << j << " on an axis";
        }
    EXPECT_EQ(grid_pixels(grid, 10, 80, 630, 470), 4 * 20 * 12);

    // Put on the node next to the click, the point covers it.
    EXPECT_TRUE(point_at(point, first));
    // Dragged, it is drawn on the nearest node to the pointer, then left
    // there; its first node shows again.
    const Spot landed = node(ORIGIN, 4, 3);  // (440, 184)
    EXPECT_TRUE(point_at(dragging, landed));
    EXPECT_FALSE(point_at(dragging, first));
    EXPECT_TRUE(point_at(dragged, landed));
    EXPECT_TRUE(diamond_at(dragged, first));

    // The origin dragged by half a step each way: the grid and the point,
    // 4 units right and 3 up, go with it.
    EXPECT_TRUE(point_at(moved, node(moved_origin, 4, 3)));
    EXPECT_FALSE(point_at(moved, landed));
    for (Spot n : {node(moved_origin, 1, 1), node(moved_origin, -3, -2), node(moved_origin, 4, 2)})
        EXPECT_TRUE(diamond_at(moved, n)) << n.x << "," << n.y;
    EXPECT_FALSE(diamond_at(moved, first));
    EXPECT_EQ(grid_pixels(moved, first.x - 5, first.y - 5, first.x + 6, first.y + 6), 0);
}

}  // namespace

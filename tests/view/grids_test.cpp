// Coordinate grids on the screen: cartesian and polar nodes at their exact
// pixels, thinning, hidden grids, the node under the pointer, and points on
// a grid that snap to the nearest node, follow their axes and keep the
// positions a figure file gave them.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "figure/method_operations.h"
#include "platform/bgi.h"
#include "platform/vga.h"
#include "tests/support/program_screen.h"
#include "tests/view/figure_builder.h"
#include "view/grids.h"
#include "view/hit_tests.h"
#include "view/operations.h"
#include "view/primitives.h"

namespace {

using namespace figure_builder;

constexpr uint8_t WHITE = 15;  // device colour
constexpr uint8_t GRID_COLOUR = 12;  // logical
constexpr int VIEW_W = 400, VIEW_H = 300;
constexpr int16_t GRID_METHOD = 6;  // of "Punto sobre objeto": the method [grid]
constexpr double PI = 3.141592653589793;

const uint8_t INK = colour_map[GRID_COLOUR];
constexpr Glyph diamond = {0x00, 0x00, 0x00, 0x08, 0x14, 0x08, 0x00, 0x00};

void clear_screen() {
    setfillstyle(SOLID_FILL, WHITE);
    bar(0, 0, 639, 479);
}

int nearest(double v) { return static_cast<int>(std::floor(v + 0.5)); }

// The visible node's diamond: the four pixels round the node, its centre
// left white.
bool diamond_at(double x, double y) {
    const int cx = nearest(x), cy = nearest(y);
    return vga_pixel(cx, cy - 1) == INK && vga_pixel(cx - 1, cy) == INK && vga_pixel(cx + 1, cy) == INK &&
           vga_pixel(cx, cy + 1) == INK && vga_pixel(cx, cy) == WHITE;
}
bool blank_at(double x, double y) {
    const int cx = nearest(x), cy = nearest(y);
    for (int dy = -1; dy <= 1; dy++)
        for (int dx = -1; dx <= 1; dx++)
            if (vga_pixel(cx + dx, cy + dy) != WHITE) return false;
    return true;
}

class Grids : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(set_up_white_screen());
        ASSERT_TRUE(start_figure());
        set_up_view_port(&port, 0, 0, VIEW_W, VIEW_H);
        output_scale = 1;
        printing = 0;
        snap_to_grid_active = 0xFF;
    }

    // Axes on an origin point with unit vectors u and v (graduation codes
    // in z), shown and computed.
    GeomObject* axes(double ox, double oy, ValueRecord u, ValueRecord v, uint8_t style = 0) {
        GeomObject* a = make_object(KIND_AXES, 0, {point(ox, oy)}, {at(ox, oy), u, v});
        a->style = style;
        update_object_flags(a);
        return a;
    }
    // The grid of the axes as its compute leaves it.
    GeomObject* grid_on(GeomObject* a) {
        GeomObject* g = make_object(KIND_GRID, 0, {a}, {at(0, 0), at(0, 0), at(0, 0)});
        g->colour = GRID_COLOUR;
        update_object_flags(g);
        return g;
    }
    // A grid with its records given as they are: O with the angular step,
    // U' and V' with the graduation code 1.
    GeomObject* grid_of(double ox, double oy, double ux, double uy, double vx, double vy, uint8_t style = 0,
                        double step = PI / 6) {
        GeomObject* a = make_object(KIND_AXES, 0, {point(ox, oy)}, {at(ox, oy), at(ux, uy, 1), at(vx, vy, 1)});
        GeomObject* g = make_object(KIND_GRID, 0, {a}, {at(ox, oy, step), at(ux, uy, 1), at(vx, vy, 1)});
        g->colour = GRID_COLOUR;
        g->style = style;
        return g;
    }
    // A point on the grid where the pointer put it, computed as its
    // creation does (record 1 apart from record 0: it has just been moved).
    GeomObject* point_on(GeomObject* grid, double x, double y) {
        GeomObject* p = make_object(KIND_PT_ON, GRID_METHOD, {grid}, {at(x, y), at(x + 1, y), at(0, 0)});
        update_object_flags(p);
        return p;
    }
    // The point dragged to (x, y) and recomputed, as a drag step does.
    static void drag(GeomObject* p, double x, double y) {
        p->values[0].x = x;
        p->values[0].y = y;
        update_object_flags(p);
    }
    static void expect_position(const GeomObject* p, double x, double y, const std::string& what) {
        ASSERT_EQ(p->flags & OBJ_MISSING, 0) << what;
        EXPECT_NEAR(p->values[0].x, x, 1e-9) << what;
        EXPECT_NEAR(p->values[0].y, y, 1e-9) << what;
    }
    Port port{};
};

// ========================================================= cartesian grids

TEST_F(Grids, CartesianNodesLieAtTheTicksAndOnTheAxesOnlyWhileTheAxesAreHidden) {
    GeomObject* a = axes(200, 150, at(30, 0), at(0, -30));
    GeomObject* g = grid_on(a);
    ASSERT_EQ(g->flags & OBJ_MISSING, 0);
    for (bool shown : {true, false}) {
        a->flags = shown ? OBJ_SHOWN : 0;
        clear_screen();
        grid_draw(g);
        const std::string what = shown ? "axes shown" : "axes hidden";
        for (double x : {20.0, 110.0, 170.0, 230.0, 380.0})
            for (double y : {30.0, 120.0, 180.0, 270.0}) EXPECT_TRUE(diamond_at(x, y)) << what << " " << x << "," << y;
        for (double x : {230.0, 20.0}) EXPECT_EQ(diamond_at(x, 150), !shown) << what << " on the first axis at " << x;
        for (double y : {240.0, 30.0}) EXPECT_EQ(diamond_at(200, y), !shown) << what << " on the second axis at " << y;
        EXPECT_TRUE(blank_at(215, 135)) << what << ": between nodes";
    }
}

TEST_F(Grids, ScaledAxesGiveANodeAtEveryTick) {
    // 100 pixels a unit: a tick every 0.5, 50 pixels apart.
    GeomObject* g = grid_on(axes(200, 150, at(100, 0), at(0, -100)));
    clear_screen();
    grid_draw(g);
    EXPECT_TRUE(diamond_at(250, 100));
    EXPECT_TRUE(diamond_at(100, 250));
    EXPECT_TRUE(blank_at(225, 125));
}

TEST_F(Grids, DenseColumnsAreThinnedToEveryFifth) {
    set_up_view_port(&port, 0, 0, 400, VIEW_H);
    GeomObject* g = grid_of(0, 150, 2, 0, 0, -30);  // columns 2 pixels apart
    g->parents[0]->flags = 0;                        // the axes hidden: column 0 drawn too
    clear_screen();
    grid_draw(g);
    for (int x = 4; x <= 64; x += 2) EXPECT_EQ(diamond_at(x, 120), x % 10 == 0) << "column at " << x;
}

TEST_F(Grids, AnObliqueLatticeDrawsEveryNodeIncludingThoseOnTheAxes) {
    GeomObject* a = axes(200, 150, at(30, 10), at(-10, 30));
    GeomObject* g = grid_on(a);
    ASSERT_EQ(g->flags & OBJ_MISSING, 0);
    clear_screen();
    grid_draw(g);
    for (int i = -5; i <= 5; i++)
        for (int j = -4; j <= 4; j++) {
            const double x = 200 + 30 * i - 10 * j, y = 150 + 10 * i + 30 * j;
            if (x < 2 || x > VIEW_W - 2 || y < 2 || y > VIEW_H - 2 || (i == 0 && j == 0)) continue;
            EXPECT_TRUE(diamond_at(x, y)) << "node " << i << "," << j;
        }
    EXPECT_TRUE(blank_at(215, 155));
}

TEST_F(Grids, AHiddenGridShowsASingleDotAtEachNode) {
    GeomObject* g = grid_of(200, 150, 30, 0, 0, -30);
    g->flags = 0;
    clear_screen();
    grid_draw(g);
    EXPECT_EQ(vga_pixel(230, 120), INK);
    EXPECT_EQ(vga_pixel(231, 120), WHITE);
    EXPECT_EQ(vga_pixel(230, 119), WHITE);
}

TEST_F(Grids, AGridThatDoesNotExistDrawsAndHitsNothing) {
    GeomObject* g = grid_of(200, 150, 30, 0, 0, -30);
    g->flags |= OBJ_MISSING;
    clear_screen();
    grid_draw_cartesian(g);
    grid_draw_polar(g);
    EXPECT_TRUE(blank_at(230, 120));
    hit_part = 7;
    EXPECT_EQ(grid_hit_test(g, {230, 120}), 0);
    EXPECT_EQ(hit_part, 0);
}

TEST_F(Grids, TheCartesianHitTestFindsTheNearestNodeAndHitsWithinEightPixels) {
    struct Case {
        const char* what;
        double ux, uy, vx, vy;
        Point where;
        bool hit;
        int32_t i, j;
    } cases[] = {
        {"on a node", 30, 0, 0, -30, {230, 120}, true, 1, 1},
        {"7 pixels off", 30, 0, 0, -30, {233, 124}, true, 1, 1},
        {"8 pixels off", 30, 0, 0, -30, {234, 124}, false, 1, 1},
        {"half-way rounds up", 30, 0, 0, -30, {215, 150}, false, 1, 0},
        {"below the origin", 30, 0, 0, -30, {140, 210}, true, -2, -2},
        {"oblique", 30, 10, -10, 30, {221, 191}, true, 1, 1},
        {"along a downward second axis", 30, 0, 0, 30, {201, 211}, true, 0, 2},
    };
    for (const Case& c : cases) {
        GeomObject* g = grid_of(200, 150, c.ux, c.uy, c.vx, c.vy);
        grid_node_i = grid_node_j = 99;
        EXPECT_EQ(grid_hit_test(g, c.where) != 0, c.hit) << c.what;
        EXPECT_EQ(grid_node_i, c.i) << c.what;
        EXPECT_EQ(grid_node_j, c.j) << c.what;
    }
}

TEST_F(Grids, ALatticeTooFlatForThirtyTwoBitIndicesHasNoNode) {
    GeomObject* g = grid_of(200, 150, 30, 0, 30, 1e-12);
    grid_node_i = grid_node_j = 5;
    EXPECT_EQ(grid_hit_test(g, {230, 20}), 0);
    EXPECT_EQ(grid_node_i, 5);
    clear_screen();
    grid_draw(g);  // nothing to draw, and it ends
}

// ============================================================ polar grids

TEST_F(Grids, PolarNodesTurnCounterClockwiseFromTheFirstAxisWithTheStepOfTheStyle) {
    struct Case {
        const char* what;
        uint8_t style;
        double step;
    } cases[] = {{"degrees", 1, PI / 6}, {"grads", 2, PI / 10}, {"radians", 3, 0.5}};
    for (const Case& c : cases) {
        GeomObject* g = grid_on(axes(200, 150, at(0, -30), at(-30, 0), c.style));  // the polar axis points up
        ASSERT_DOUBLE_EQ(g->values[0].z, c.step) << c.what;
        clear_screen();
        EXPECT_EQ(draw_polar_grid(g, diamond), 0) << c.what;
        EXPECT_TRUE(diamond_at(200, 120)) << c.what << ": node 0 on the polar axis";
        // Ring 1 keeps the style's step; its nodes turn towards the left.
        EXPECT_TRUE(diamond_at(200 - 30 * std::sin(c.step), 150 - 30 * std::cos(c.step))) << c.what << ": node 1";
        EXPECT_TRUE(blank_at(200 - 30 * std::sin(c.step / 2), 150 - 30 * std::cos(c.step / 2))) << c.what;
    }
    // In radians the last node before the full turn is at 6 rad, 0.28 rad
    // clockwise from node 0; none lies 0.5 rad clockwise from it.
    EXPECT_TRUE(diamond_at(200 + 30 * std::sin(2 * PI - 6), 150 - 30 * std::cos(2 * PI - 6)));
    EXPECT_TRUE(blank_at(200 + 30 * std::sin(0.5), 150 - 30 * std::cos(0.5)));
}

TEST_F(Grids, PolarDrawingAnswersWhetherRingsAndNodesReachTheView) {
    struct Case {
        const char* what;
        double ox, oy, radius;
        int16_t answer;
    } cases[] = {
        {"centre in the view", 200, 150, 30, 0},
        {"centre left of the view", -100, 150, 30, 0},
        {"the first ring beyond the farthest corner", -1500, 150, 3000, 1},
        // Ring 1 crosses the view at 15 degrees, half-way between nodes 0
        // and 1, both outside it.
        {"a ring through the view between its nodes", 200 - 1000 * std::cos(PI / 12), 150 + 1000 * std::sin(PI / 12),
         1000, 2},
    };
    for (const Case& c : cases) {
        GeomObject* g = grid_of(c.ox, c.oy, c.radius, 0, 0, -c.radius, 1);
        clear_screen();
        EXPECT_EQ(draw_polar_grid(g, diamond), c.answer) << c.what;
    }
}

TEST_F(Grids, ThePolarHitTestFindsTheRingAndTheNodeOnIt) {
    struct Case {
        const char* what;
        uint8_t style;
        double step;
        Point where;
        bool hit;
        int32_t i, j;  // 99: left as it was
    } cases[] = {
        {"4 pixels from the origin", 3, 0.5, {204, 150}, true, 0, 99},
        {"6 pixels from the origin", 3, 0.5, {206, 150}, false, 0, 99},
        {"6 pixels off ring 1", 3, 0.5, {236, 150}, false, 1, 99},
        // 6.21 rad: past half-way from the last node (6.0) to the full turn.
        {"ring 1 just before the full turn", 3, 0.5, {229, 152}, true, 1, 0},
        {"ring 1 at 6.11 rad", 3, 0.5, {229, 155}, true, 1, 12},
        // 6.27 rad rounds to a node 13 that the ring does not have.
        {"ring 2 in the gap before the full turn", 3, 0.5, {260, 151}, true, 2, 0},
        {"ring 1, node 1 of 30 degrees", 1, PI / 6, {226, 135}, true, 1, 1},
        {"ring 2 halves the step", 1, PI / 6, {257, 134}, true, 2, 1},
        {"ring 2 between halved nodes", 1, PI / 6, {254, 126}, false, 2, 2},
    };
    for (const Case& c : cases) {
        GeomObject* g = grid_of(200, 150, 30, 0, 0, -30, c.style, c.step);
        grid_node_i = grid_node_j = 99;
        EXPECT_EQ(grid_hit_test(g, c.where) != 0, c.hit) << c.what;
        EXPECT_EQ(grid_node_i, c.i) << c.what;
        EXPECT_EQ(grid_node_j, c.j) << c.what;
    }
}

// Wherever the pointer leaves a point, it lands on a node that the grid
// draws: on rings of every style, with the view's range of angles across
// the polar axis, and on oblique lattices.
TEST_F(Grids, ASnappedPointSitsOnADrawnNode) {
    struct Case {
        const char* what;
        double ox, oy;
        ValueRecord u, v;
        uint8_t style;
    } cases[] = {
        {"degrees", 200, 150, at(30, 0), at(0, -30), 1},
        {"grads", 200, 150, at(30, 0), at(0, -30), 2},
        {"radians", 200, 150, at(30, 0), at(0, -30), 3},
        {"radians, turned axes", 190, 160, at(24, -18), at(18, 24), 3},
        {"radians, centre left of the view", -100, 150, at(30, 0), at(0, -30), 3},
        {"degrees, centre below the view", 250, 500, at(0, -40), at(40, 0), 1},
        {"oblique lattice", 200, 150, at(30, 10), at(-10, 30), 0},
    };
    for (const Case& c : cases) {
        start_figure();
        GeomObject* g = grid_on(axes(c.ox, c.oy, c.u, c.v, c.style));
        ASSERT_EQ(g->flags & OBJ_MISSING, 0) << c.what;
        clear_screen();
        grid_draw(g);
        GeomObject* p = point_on(g, 0, 0);
        int checked = 0;
        for (int y = 3; y < VIEW_H; y += 11)
            for (int x = 3; x < VIEW_W; x += 11) {
                drag(p, x, y);
                const double px = p->values[0].x, py = p->values[0].y;
                if (px < 3 || px > VIEW_W - 3 || py < 3 || py > VIEW_H - 3) continue;
                checked++;
                EXPECT_TRUE(diamond_at(px, py)) << c.what << ": from " << x << "," << y << " to " << px << "," << py;
            }
        EXPECT_GT(checked, 100) << c.what;
    }
}

// =================================================== points on a grid

TEST_F(Grids, ADraggedPointLandsOnTheNearestNodeHoweverFarAndKeepsItsUnits) {
    // A tick every 0.5 units, 50 pixels apart.
    GeomObject* g = grid_on(axes(200, 150, at(100, 0), at(0, -100)));
    GeomObject* p = point_on(g, 262, 95);  // 17 pixels from the node
    expect_position(p, 250, 100, "created");
    EXPECT_DOUBLE_EQ(p->values[2].x, 0.5);
    EXPECT_DOUBLE_EQ(p->values[2].y, 0.5);
    drag(p, 128, 228);
    expect_position(p, 150, 250, "dragged");
    EXPECT_DOUBLE_EQ(p->values[2].x, -0.5);
    EXPECT_DOUBLE_EQ(p->values[2].y, -1);
    EXPECT_EQ(p->values[1].x, p->values[0].x);
    EXPECT_EQ(p->values[1].y, p->values[0].y);
}

TEST_F(Grids, AnUnmovedPointFollowsItsAxesByTheSameAffineChange) {
    for (uint8_t style : {0, 1}) {
        start_figure();
        GeomObject* a = axes(200, 150, at(100, 0), at(0, -100), style);
        GeomObject* g = grid_on(a);
        GeomObject* p = point_on(g, 250, 100);
        const double ua = p->values[2].x, ub = p->values[2].y;
        // The origin moves, the axes turn and stretch.
        a->parents[0]->values[0] = at(120, 140);
        a->values[1] = at(60, -80);
        a->values[2] = at(80, 60);
        for (GeomObject* o : {a, g, p}) update_object_flags(o);
        const std::string what = style ? "polar" : "cartesian";
        expect_position(p, 120 + 60 * ua + 80 * ub, 140 - 80 * ua + 60 * ub, what);
        EXPECT_DOUBLE_EQ(p->values[2].x, ua) << what;
        EXPECT_DOUBLE_EQ(p->values[2].y, ub) << what;
    }
}

TEST_F(Grids, APolarNodeOnSkewAxesIsKeptAtTheNextCompute) {
    // The second axis at 45 degrees from the first: the node straight above
    // the origin is -1 unit along U and 1 along V.
    GeomObject* g = grid_on(axes(100, 100, at(30, 0), at(30, -30), 1));
    GeomObject* p = point_on(g, 101, 72);
    expect_position(p, 100, 70, "snapped");
    EXPECT_NEAR(p->values[2].x, -1, 1e-12);
    EXPECT_NEAR(p->values[2].y, 1, 1e-12);
    update_object_flags(p);
    expect_position(p, 100, 70, "computed again");
}

TEST_F(Grids, PolarSnapsTakeTheNodeAtTheOriginOrAcrossTheFullTurn) {
    GeomObject* g = grid_on(axes(200, 150, at(30, 0), at(0, -30), 3));
    GeomObject* p = point_on(g, 203, 152);
    expect_position(p, 200, 150, "the origin");
    EXPECT_EQ(p->values[2].x, 0);
    EXPECT_EQ(p->values[2].y, 0);
    // 6.2 rad from the polar axis on ring 1 belongs to node 0.
    drag(p, 200 + 30 * std::cos(6.2), 150 - 30 * std::sin(6.2));
    expect_position(p, 230, 150, "across the full turn");
    EXPECT_NEAR(p->values[2].x, 1, 1e-12);
    EXPECT_NEAR(p->values[2].y, 0, 1e-12);
}

TEST_F(Grids, WhileAFigureIsReadItsGridPointsKeepTheirStoredPositions) {
    GeomObject* g = grid_on(axes(120, 140, at(60, -80), at(80, 60)));
    GeomObject* p = make_object(KIND_PT_ON, GRID_METHOD, {g}, {at(237.25, 99.5), at(0, 0), at(0, 0)});
    snap_to_grid_active = 0;
    update_object_flags(p);
    snap_to_grid_active = 0xFF;
    expect_position(p, 237.25, 99.5, "read");
    EXPECT_EQ(p->values[1].x, 237.25);
    EXPECT_EQ(p->values[1].y, 99.5);
    // Position - O = a·U + b·V.
    const double a = p->values[2].x, b = p->values[2].y;
    EXPECT_NEAR(120 + 60 * a + 80 * b, 237.25, 1e-9);
    EXPECT_NEAR(140 - 80 * a + 60 * b, 99.5, 1e-9);
    update_object_flags(p);
    expect_position(p, 237.25, 99.5, "first compute");
}

TEST_F(Grids, APointOnAGridThatDoesNotExistDoesNotExist) {
    GeomObject* g = grid_on(axes(200, 150, at(30, 0), at(0, -30)));
    GeomObject* p = point_on(g, 230, 120);
    g->flags |= OBJ_MISSING;
    p->values[0] = at(260, 90);
    point_on_grid_compute(p);
    EXPECT_EQ(p->flags & OBJ_MISSING, OBJ_MISSING);
    EXPECT_EQ(p->values[0].x, 260);
    EXPECT_EQ(p->values[2].x, 1);
}

}  // namespace

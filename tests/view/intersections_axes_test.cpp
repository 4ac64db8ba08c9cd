// The intersection tool's driver (every branch and side, reuse of existing
// points, the one branch under the click of an implicit or nested point)
// and the axes on the screen: clipping an axis to the view, ticks with
// their number, arrows, the polar form and the colours of erasing.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/bgi.h"
#include "platform/vga.h"
#include "tests/support/program_screen.h"
#include "tests/view/figure_builder.h"
#include "view/axes.h"
#include "view/configure_tool.h"
#include "view/intersection_driver.h"
#include "view/operations.h"
#include "view/primitives.h"
#include "view/view.h"

namespace {

using namespace figure_builder;

constexpr uint8_t WHITE = 15;  // device colours
constexpr uint8_t BLACK = 0;

// Fills the whole 640 by 480 screen; bar takes inclusive corners, hence 639 and 479. Tests clear
// before drawing because ink counts anything that is not white, including what an earlier case
// left behind.
void clear_screen() {
    setfillstyle(SOLID_FILL, WHITE);
    bar(0, 0, 639, 479);
}

// Counts over a half-open rectangle: right and bottom are excluded. The call with (200, 155, 201,
// 175) therefore looks at one column of 20 pixels.
int pixels_of(uint8_t device, int left, int top, int right, int bottom) {
    int n = 0;
    for (int y = top; y < bottom; y++)
        for (int x = left; x < right; x++) n += vga_pixel(x, y) == device;
    return n;
}
// Counts drawn pixels of whatever colour, as the area less its white pixels. A 7 by 7 square with
// 46 white pixels gives 49 - 46 = 3.
int ink(int left, int top, int right, int bottom) {
    return (right - left) * (bottom - top) - pixels_of(WHITE, left, top, right, bottom);
}

// Truncates to whole pixels, because the crossings are kept as doubles while the pointer position
// is made of 16-bit integers.
Point at_point(double x, double y) { return {static_cast<int16_t>(x), static_cast<int16_t>(y)}; }

// ============================================================== axes

constexpr int VIEW_W = 400, VIEW_H = 300;
// Objects carry colour indices and vga_pixel gives device values, so index 3 has to go through
// colour_map before it can be compared with a pixel.
const uint8_t TICK = colour_map[3];

// The view starts at (0, 0) with scale 1, so figure coordinates are screen pixels and the tests
// can work out expected pixels by hand. Scale and printing are globals that one test changes, so
// SetUp puts them back for the next.
class AxesDrawing : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(set_up_white_screen());
        ASSERT_TRUE(load_program_fonts());
        ASSERT_TRUE(start_figure());
        set_up_view_port(&port, 0, 0, VIEW_W, VIEW_H);
        output_scale = 1;
        printing = 0;
    }
    // Axes at (ox, oy) with unit vectors u and v and their graduation codes.
    GeomObject* axes(double ox, double oy, ValueRecord u, ValueRecord v) {
        // The records are the origin, then the two unit vectors, whose third member is the
        // graduation code. Each call also adds a free point as the parent; tests that overwrite
        // values[0] afterwards leave that point where it was.
        return make_object(KIND_AXES, 0, {point(ox, oy)}, {at(ox, oy), u, v});
    }
    Port port{};
};

// Screen y grows downward, so the sectors run counter-clockwise as seen: right 0, up 4, left 8,
// down 12. The pairs with slopes 0.2, 4.9 and 5 fix which sector owns a border: (1, -0.2) is still
// 0 while its mirror (1, 0.2) is already 15, and (1, -5) is 4 like straight up. A zero vector
// gives 0.
TEST_F(AxesDrawing, DirectionSectorsAreStrictAtTheirBorders) {
    struct Case {
        double dx, dy;
        int16_t sector;
    } cases[] = {
        {1, 0, 0},    {0, -1, 4},    {-1, 0, 8},    {0, 1, 12},    {0, 0, 0},   {1, -0.2, 0},
        {1, 0.2, 15}, {-1, 0.2, 8},  {-1, -0.2, 7}, {1, -1, 2},    {-1, 1, 10}, {1, -5, 4},
        {1, 4.9, 13}, {-1, -4.9, 5}, {-1, -5, 4},   {1, 1.5, 13},  {-1, 0.65, 9},
    };
    for (const Case& c : cases) EXPECT_EQ(direction_sector16(c.dx, c.dy), c.sector) << c.dx << "," << c.dy;
}

TEST_F(AxesDrawing, AnAxisMeetsTheViewInsetOnePixelAndElevenAtTheRightAndBottom) {
    const Rect rect{0, 0, VIEW_W, VIEW_H};  // inset: x 1..389, y 1..289
    // points lists x, y pairs, one for each edge met, so a corner appears twice. From (1, 1) along
    // (1, 1) the top is met at (1, 1), the bottom at (289, 289) and the left at (1, 1) again; the
    // right edge would need y = 389. In the nearly horizontal case the top edge is met near x =
    // -5e11, which no int32_t holds, and the result must equal that of a plain horizontal axis.
    struct Case {
        ValueRecord origin, direction;
        bool found;
        std::vector<int32_t> points;
        const char* what;
    } cases[] = {
        {at(100, 100.7), at(30, 0), true, {1, 100, 389, 100}, "horizontal, y truncated"},
        {at(100, 295), at(30, 0), false, {}, "horizontal below the inset view"},
        {at(50.2, 10), at(0, -30), true, {50, 1, 50, 289}, "vertical"},
        {at(1, 1), at(1, 1), true, {1, 1, 289, 289, 1, 1}, "from a corner: top, bottom, left"},
        {at(389, 1), at(1, 1), true, {389, 1, 389, 1}, "touching a corner only"},
        {at(500, -50), at(1, 1), false, {}, "missing the view"},
        {at(100, 100), at(0, 0), false, {}, "no direction"},
        {at(100, 100), at(1, 2e-10), true, {1, 100, 389, 100}, "nearly horizontal: the edges far away"},
        {at(100, 100), at(2e-10, 1), true, {100, 1, 100, 289}, "nearly vertical"},
    };
    for (const Case& c : cases) {
        // Clipping reads the records, so the case's origin is written straight into values[0]. The
        // second unit vector plays no part, as the first axis is the one clipped.
        GeomObject* a = axes(0, 0, c.direction, at(0, -30));
        a->values[0] = c.origin;
        double dx = 0, dy = 0;
        // Room for four x, y pairs, one for each edge of the view.
        int32_t points[8] = {};
        EXPECT_EQ(clip_line_to_view(a, 0, &dx, &dy, points, rect), c.found) << c.what;
        // Without a crossing there are no points to compare, and the direction is not checked
        // either.
        if (!c.found) continue;
        EXPECT_EQ(dx, c.direction.x) << c.what;
        for (size_t i = 0; i < c.points.size(); i++) EXPECT_EQ(points[i], c.points[i]) << c.what << " [" << i << "]";
    }
}

// On the screen a horizontal axis runs from x = 1 to x = 389 in this view. When printing at scale
// 2 it is inset by 21 at both ends, so the wider margin at the right is no longer a special case.
TEST_F(AxesDrawing, WhilePrintingTheMarginIsScaledAndOnEverySide) {
    GeomObject* a = axes(100, 100, at(30, 0), at(0, -30));
    printing = 255;
    output_scale = 2;
    double dx, dy;
    int32_t points[8];
    ASSERT_TRUE(clip_line_to_view(a, 0, &dx, &dy, points, Rect{0, 0, VIEW_W, VIEW_H}));
    EXPECT_EQ(points[0], 21);
    EXPECT_EQ(points[2], VIEW_W - 21);
    // Both are globals that outlive the test. SetUp resets them too, which covers the early return
    // of a failed ASSERT above.
    printing = 0;
    output_scale = 1;
}

// The returned count takes in the tick at the origin and stops at the view's edges. With 30 pixels
// between ticks, x = 20 to 380 gives 6 + 1 + 6 = 13. With 50 pixels, x = 0 to 350 gives 8, since x
// = 400 lies just past a view 400 wide. The code turns units into a step: 3 pixels a unit with
// code 9 is a tick every 10 units, again 30 pixels.
TEST_F(AxesDrawing, TicksFollowTheGraduationStepAndNumberTickOne) {
    struct Case {
        double ux;
        int32_t code;
        int spacing;
        int16_t ticks;
        const char* what;
    } cases[] = {
        {30, 1, 30, 13, "one unit, every 30 pixels"},
        {3, 9, 30, 13, "a step of 10 units"},
        {100, 2, 50, 8, "a step of 0.5"},
    };
    for (const Case& c : cases) {
        clear_screen();
        EXPECT_EQ(axis_draw_ticks(200, 150, c.ux, 0, 3, c.code), c.ticks) << c.what;
        // Row 149 is the upper end of the three-pixel stroke across an axis at y = 150. The loop
        // includes the origin and three ticks on either side.
        for (int x = 200 - 3 * c.spacing; x <= 200 + 3 * c.spacing; x += c.spacing)
            EXPECT_EQ(vga_pixel(x, 149), TICK) << c.what << " tick at " << x;
        // Halfway between two ticks must stay white, which would catch a spacing of half the
        // expected one.
        EXPECT_EQ(vga_pixel(200 + c.spacing / 2, 149), WHITE) << c.what;
        // The number's baseline lies 2 pixels below and right of tick 1,
        // and of no other tick.
        for (int k : {-1, 1, 2})
            EXPECT_EQ(pixels_of(TICK, 200 + k * c.spacing + 2, 140, 200 + k * c.spacing + 22, 156) > 0, k == 1)
                << c.what << " tick " << k;
    }
}

// A stroke is three pixels long and perpendicular to the axis, snapped to the nearest of the
// straight or diagonal directions: along (20, 20) it runs from (1, -1) to (-1, 1).
TEST_F(AxesDrawing, TickStrokesCrossTheAxis) {
    struct Case {
        double ux, uy;
        std::vector<std::pair<int, int>> stroke;  // offsets from the tick
    } cases[] = {
        {30, 0, {{0, -1}, {0, 0}, {0, 1}}},
        {0, 30, {{-1, 0}, {0, 0}, {1, 0}}},
        {20, 20, {{1, -1}, {0, 0}, {-1, 1}}},
        {20, -20, {{-1, -1}, {0, 0}, {1, 1}}},
    };
    for (const Case& c : cases) {
        clear_screen();
        axis_draw_ticks(200, 150, c.ux, c.uy, 3, 1);
        // With graduation code 1 the first tick lies one unit vector from the origin.
        int x = 200 + static_cast<int>(c.ux), y = 150 + static_cast<int>(c.uy);
        for (auto [ox, oy] : c.stroke) EXPECT_EQ(vga_pixel(x + ox, y + oy), TICK) << c.ux << "," << c.uy;
        // Three drawn pixels in the 7 by 7 square means the listed stroke and nothing else, so the
        // number beside this tick has to keep clear of it.
        EXPECT_EQ(ink(x - 3, y - 3, x + 4, y + 4), 3) << c.ux << "," << c.uy;
    }
}

// These inputs would otherwise make the tick loop useless or endless: at 1e-7 pixels a unit, 200
// pixels hold two thousand million ticks, 1e300 fits no pixel coordinate, and comparisons with NAN
// are false. Each must give 0 ticks, and the one count at the end covers the three calls together.
TEST_F(AxesDrawing, TicksTooDenseOrFarAwayAreNotDrawn) {
    clear_screen();
    EXPECT_EQ(axis_draw_ticks(200, 150, 1e-7, 0, 3, 1), 0);
    EXPECT_EQ(axis_draw_ticks(1e300, 150, 30, 0, 3, 1), 0);
    EXPECT_EQ(axis_draw_ticks(200, 150, NAN, 0, 3, 1), 0);
    EXPECT_EQ(ink(0, 0, VIEW_W, VIEW_H), 0);
}

// Pixels are taken where just one part can have drawn them: (215, 150) and (200, 135) lie halfway
// between ticks, so they show the lines, while (230, 149) and (199, 120) lie one pixel off the
// lines, so they show the ticks.
TEST_F(AxesDrawing, CartesianAxesHaveLinesTicksAndArrowsWithLetters) {
    clear_screen();
    GeomObject* a = axes(200, 150, at(30, 0, 1), at(0, -30, 1));
    axes_draw(a);
    EXPECT_EQ(vga_pixel(215, 150), BLACK) << "first axis";
    EXPECT_EQ(vga_pixel(200, 135), BLACK) << "second axis";
    EXPECT_EQ(vga_pixel(230, 149), TICK) << "tick of the first axis";
    EXPECT_EQ(vga_pixel(199, 120), TICK) << "tick of the second axis";
    // Arrows where the axes leave the inset view in their direction: right
    // (x 389) and top (y 1), each with its letter beside.
    EXPECT_EQ(vga_pixel(388, 150), TICK);
    EXPECT_GT(pixels_of(TICK, 370, 152, 400, 175), 0) << "letter x";
    EXPECT_GT(pixels_of(TICK, 195, 0, 206, 5), 0) << "arrow up";
    // The box ends at x = 11, short of the leftmost tick at x = 20, so any tick colour in it would
    // come from an arrow.
    EXPECT_EQ(pixels_of(TICK, 0, 140, 12, 160), 0) << "no arrow at the left end";
}

TEST_F(AxesDrawing, PolarAxesShowTheFirstAxisOnly) {
    clear_screen();
    GeomObject* a = axes(200, 150, at(30, 0, 1), at(0, -30, 1));
    // Style 1 selects the polar form; the second unit vector stays in the records but is not
    // drawn.
    a->style = 1;
    axes_draw(a);
    EXPECT_EQ(vga_pixel(215, 150), BLACK);
    // The box stops at row 139 so that the strokes of the first axis around y = 150 are not
    // counted as part of a second one.
    EXPECT_EQ(ink(195, 0, 206, 140), 0) << "no second axis";
    EXPECT_EQ(vga_pixel(388, 150), TICK);
}

// The lines take the object's colour and the ticks keep index 3, except when the object is drawn
// with index 0, which erases. The screen is not cleared between the two draws, so the second must
// cover lines, ticks, numbers, arrows and letters pixel for pixel to leave no ink.
TEST_F(AxesDrawing, TicksAreColourThreeWhateverTheAxesColourAndErasingTakesThemToo) {
    clear_screen();
    GeomObject* a = axes(200, 150, at(30, 0, 1), at(0, -30, 1));
    a->colour = 4;
    axes_draw(a);
    EXPECT_EQ(vga_pixel(215, 150), colour_map[4]);
    EXPECT_EQ(vga_pixel(230, 149), TICK);
    a->colour = 0;
    axes_draw(a);
    EXPECT_EQ(ink(0, 0, VIEW_W, VIEW_H), 0);
}

// The dash pattern is set once by the caller and has to last through both axes, then be switched
// off by the end of axes_draw. The second draw sets no pattern, so a solid line there shows that
// nothing was carried over.
TEST_F(AxesDrawing, ACallersDashReachesBothAxes) {
    clear_screen();
    GeomObject* a = axes(200, 150, at(30, 0, 1), at(0, -30, 1));
    set_dash_pattern(0x0402);
    axes_draw(a);
    EXPECT_EQ(raster.dash_on, 0);
    // Rows 155 to 174 lie between the second axis's ticks at 150 and 180, so white pixels here are
    // gaps in the line itself. The next check does the same between x = 230 and 260.
    EXPECT_GT(pixels_of(WHITE, 200, 155, 201, 175), 0) << "second axis dashed";
    EXPECT_GT(pixels_of(WHITE, 235, 150, 255, 151), 0) << "first axis dashed";
    clear_screen();
    axes_draw(a);
    EXPECT_EQ(pixels_of(WHITE, 200, 155, 201, 175), 0) << "solid without one";
}

TEST_F(AxesDrawing, AnAxisOutsideTheViewDrawsNothing) {
    clear_screen();
    GeomObject* a = axes(200, 150, at(30, 0, 1), at(0, -30, 1));
    // The inset view ends at y = 289. Moving the shared origin to 295 takes the horizontal axis
    // out, but the vertical one still crosses the view at x = 200.
    a->values[0] = at(200, 295);  // the first axis below the inset view
    axes_draw(a);
    // The two boxes leave out columns 190 to 209, where the second axis and its strokes reach the
    // bottom of the view.
    EXPECT_EQ(ink(0, 285, 190, VIEW_H) + ink(210, 285, VIEW_W, VIEW_H), 0);
    EXPECT_EQ(vga_pixel(200, 100), BLACK) << "the second axis stays";
}

// ================================================= the intersection tool

// The intersection kind's methods.
enum : int16_t { LINE_LINE, LINE_CIRCLE, LINE_CIRCLE_2, CIRCLE_CIRCLE, CIRCLE_CIRCLE_2, CIRCLE_CONIC = 7 };

// Calls the tool's driver directly, with the globals the click handler would have filled. An
// answer of 255 means the picks are complete and the caller creates the object; 0 means there is
// nothing for the caller to create, because the driver waits for another pick, found a point or
// made the points itself. What it found or made comes back in out.
class IntersectionTool : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(set_up_white_screen());
        ASSERT_TRUE(start_figure());
        set_up_view_port(&port, 0, 0, 640, 480);
        points_at_infinity_allowed = 255;
        in_sub_construction = 0;
        choose_tool();
    }
    // Undoes what the tests and choose_tool leave in globals. The restore is the counterpart of
    // set_temporary_selection, so each SetUp needs this call after it.
    void TearDown() override {
        in_sub_construction = 0;
        tool_state.implicit_selector = 0;
        restore_saved_selection();
    }
    // Makes the figure's own picked list the temporary selection, which is why the tests can count
    // the driver's picks in current_figure->picked.
    void choose_tool() {
        current_kind = &tool_kinds[KIND_INT];
        tool_state.mode = ToolMode::construction;
        pick_state.tool_fresh = 255;
        set_temporary_selection(current_figure->picked);
    }

    // A click on the object with the part hit, at where.
    // (Making objects leaves no kind current.)
    uint8_t click(GeomObject* object, uint8_t part, Point where) {
        // One ordinary pick: a single candidate and no implicit crossing. method and out are set
        // to values that cannot pass for a result, so what a test reads afterwards was written by
        // this call.
        current_kind = &tool_kinds[KIND_INT];
        hover_state.last_point = where;
        tool_state.implicit_selector = 0;
        tool_state.candidates_ambiguous = 0;
        object_list_clear(candidates);
        object_list_append(candidates, object, part);
        out = nullptr;
        method = -1;
        return tool_intersection(&method, &out);
    }
    // The first pick must answer 0, and the result is that of the second. The order of a and b
    // matters to the tests that read sides, as it decides which byte belongs to which object. The
    // position defaults to (0, 0), since completing every branch does not depend on it.
    uint8_t pick_two(GeomObject* a, GeomObject* b, Point where = {0, 0}, uint8_t part_a = 0, uint8_t part_b = 0) {
        EXPECT_EQ(click(a, part_a, where), 0);
        return click(b, part_b, where);
    }
    // The click the hover turned into an implicit crossing of a and b.
    uint8_t click_crossing(GeomObject* a, GeomObject* b, Point where) {
        // Both objects are candidates at once and the selector is set, so a single call takes the
        // two picks. Here the position matters: it chooses the branch.
        current_kind = &tool_kinds[KIND_INT];
        hover_state.last_point = where;
        object_list_clear(candidates);
        object_list_append(candidates, a, 0);
        object_list_append(candidates, b, 0);
        tool_state.implicit_selector = 1;
        out = nullptr;
        return tool_intersection(&method, &out);
    }

    GeomObject* circle_through(GeomObject* centre, GeomObject* on) {
        const ValueRecord& c = centre->values[0];
        const ValueRecord& p = on->values[0];
        // The second record holds the point on the circle and, as its third member, the radius:
        // from (200, 200) to (230, 160) that is hypot(30, -40) = 50. With p as a parent, the
        // circle passes through p by construction and not just by its coordinates.
        return make_object(KIND_CIR, 1, {centre, on}, {c, at(p.x, p.y, std::hypot(p.x - c.x, p.y - c.y))});
    }
    // Conics are not computed yet: their records stay zero.
    static GeomObject* five_point_conic(std::initializer_list<GeomObject*> points) {
        return make_object(KIND_CON, 0, points, {at(0, 0), at(0, 0), at(0, 0), at(0, 0), at(0, 0)});
    }
    // Relies on new objects being numbered on from the old count, so it has to be given the count
    // taken before the click. The result is in order of creation.
    std::vector<GeomObject*> made_since(int16_t count) {
        std::vector<GeomObject*> made;
        for (int16_t n = static_cast<int16_t>(count + 1); n <= current_figure->count; n++)
            made.push_back(object_by_number(n));
        return made;
    }
    // The tolerance leaves room for rounding in computed crossings, far below the 80 pixels
    // between the two branches.
    static bool near(const GeomObject* p, double x, double y) {
        return std::fabs(p->values[0].x - x) < 1e-6 && std::fabs(p->values[0].y - y) < 1e-6;
    }

    Port port{};
    int16_t method = 0;
    GeomObject* out = nullptr;
};

// Circles of radius 50 about (200, 200) and (260, 200) meet at (230, 160)
// and (230, 240).
constexpr double UPPER_Y = 160, LOWER_Y = 240, CROSSING_X = 230;

// Two straight objects have one crossing, so there is no branch to choose. The driver just names
// the method and leaves both picks in the list for the caller, and the count stays as it was.
TEST_F(IntersectionTool, TwoStraightObjectsCompleteThroughTheCaller) {
    GeomObject* a = line(100, 100, 30, 0);
    GeomObject* b = line(150, 50, 0, 30);
    int16_t before = current_figure->count;
    EXPECT_EQ(pick_two(a, b), 255);
    EXPECT_EQ(method, LINE_LINE);
    EXPECT_EQ(out, nullptr);
    ASSERT_EQ(object_list_count(current_figure->picked), 2);
    EXPECT_EQ(current_figure->count, before);
}

// Half the distance between the centres is 30, so the crossings lie sqrt(2500 - 900) = 40 above
// and below y = 200. The driver makes both itself and answers 0. Picking the circles again in the
// other order must find these two points, so the search cannot depend on the order of the parents.
TEST_F(IntersectionTool, TwoCirclesGetBothBranchesAndAgainNothingNew) {
    GeomObject* c1 = circle(200, 200, 50);
    GeomObject* c2 = circle(260, 200, 50);
    int16_t before = current_figure->count;
    EXPECT_EQ(pick_two(c1, c2), 0);
    EXPECT_EQ(out, nullptr);
    std::vector<GeomObject*> made = made_since(before);
    ASSERT_EQ(made.size(), 2u);
    std::vector<double> ys;
    for (size_t i = 0; i < made.size(); i++) {
        EXPECT_EQ(made[i]->method, CIRCLE_CIRCLE);
        // The low seven bits of sides number the branch; bit 0x80 beside them marks it as kept.
        EXPECT_EQ(made[i]->sides & 0x7F, i) << "branch";
        EXPECT_TRUE(made[i]->sides & 0x80) << "its branch kept";
        EXPECT_EQ(made[i]->flags & (OBJ_MISSING | OBJ_NEW | OBJ_PICKED), 0);
        ys.push_back(made[i]->values[0].y);
    }
    EXPECT_NEAR(std::fabs(ys[0] - ys[1]), LOWER_Y - UPPER_Y, 1e-9);
    EXPECT_EQ(object_list_count(current_figure->picked), 0);

    before = current_figure->count;
    EXPECT_EQ(pick_two(c2, c1), 0);
    EXPECT_EQ(current_figure->count, before) << "both points exist";
    EXPECT_EQ(out, made[0]);

    // An implicit click takes the one under it, or the nearer.
    for (Point where : {at_point(CROSSING_X + 4, UPPER_Y - 4), at_point(CROSSING_X, LOWER_Y + 30)}) {
        EXPECT_EQ(click_crossing(c1, c2, where), 0);
        EXPECT_EQ(current_figure->count, before);
        ASSERT_NE(out, nullptr);
        EXPECT_NEAR(out->values[0].y, where.y < 200 ? UPPER_Y : LOWER_Y, 1e-9);
    }
}

// p is a parent of both circles, so one crossing is already known. The other gets p as its third
// parent, which ties it to being the crossing that is not p.
TEST_F(IntersectionTool, TwoCirclesThroughAPointGetOnlyTheOtherPoint) {
    GeomObject* p = point(CROSSING_X, UPPER_Y);
    GeomObject* c1 = circle_through(point(200, 200), p);
    GeomObject* c2 = circle_through(point(260, 200), p);
    int16_t before = current_figure->count;
    EXPECT_EQ(pick_two(c1, c2), 0);
    std::vector<GeomObject*> made = made_since(before);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(out, made[0]);
    EXPECT_EQ(made[0]->method, CIRCLE_CIRCLE_2);
    ASSERT_EQ(made[0]->parent_count, 3);
    EXPECT_EQ(made[0]->parents[2], p);
    EXPECT_TRUE(near(made[0], CROSSING_X, LOWER_Y));
}

TEST_F(IntersectionTool, AKnownPointBuiltFromAThirdOneGetsNoTwinOfTwoParents) {
    // The circles pass through a macro's intermediate point, which is not
    // offered; the point built from it is, and its construction with it
    // counts as the same.
    GeomObject* hidden = point(CROSSING_X, UPPER_Y);
    // Marks the point as an intermediate step before any pick, so the search may not offer it
    // although both circles are built on it.
    hidden->final_step = 0;
    GeomObject* c1 = circle_through(point(200, 200), hidden);
    GeomObject* c2 = circle_through(point(260, 200), hidden);
    // This point has three parents and a different method from the two-parent form, yet lies at
    // the same crossing. The search must accept it, or a second point would appear at (230, 240).
    GeomObject* known = make_object(KIND_INT, CIRCLE_CIRCLE_2, {c1, c2, hidden}, {at(CROSSING_X, LOWER_Y)});
    int16_t before = current_figure->count;
    EXPECT_EQ(pick_two(c1, c2), 0);
    EXPECT_EQ(current_figure->count, before);
    EXPECT_EQ(out, known);
}

TEST_F(IntersectionTool, AnIntersectionPointOfTheSameCirclesGetsItsTwin) {
    GeomObject* c1 = circle(200, 200, 50);
    GeomObject* c2 = circle(260, 200, 50);
    // The click at (232, 237) is near the lower crossing, so this makes that branch alone and
    // leaves the upper one for the second construction.
    EXPECT_EQ(click_crossing(c1, c2, at_point(CROSSING_X + 2, LOWER_Y - 3)), 0);
    ASSERT_NE(out, nullptr);
    GeomObject* first = out;
    EXPECT_TRUE(near(first, CROSSING_X, LOWER_Y));
    clear_object_flag_all(0x0F);
    int16_t before = current_figure->count;
    EXPECT_EQ(pick_two(c1, c2), 0);
    std::vector<GeomObject*> made = made_since(before);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(out, made[0]);
    EXPECT_EQ(made[0]->method, CIRCLE_CIRCLE);
    EXPECT_EQ(made[0]->parent_count, 2);
    // The new point must have the opposite branch number: if the first is 0, this is 1. Repeating
    // the first number would put two points in one place.
    EXPECT_EQ(made[0]->sides & 0x7F, 1 - (first->sides & 1));
    EXPECT_TRUE(near(made[0], CROSSING_X, UPPER_Y));
}

TEST_F(IntersectionTool, AnImplicitCrossingIsTheBranchUnderTheClickOrTheNearestOne) {
    // The lower point is branch 0, tried first.
    struct Case {
        Point click;
        double y;
        const char* what;
    } cases[] = {
        {{232, 243}, LOWER_Y, "under the click"},
        {{229, 158}, UPPER_Y, "the other branch under the click"},
        {{237, 247}, LOWER_Y, "beyond 10 pixels: the nearest, tried first"},
        {{237, 153}, UPPER_Y, "beyond 10 pixels: the nearest, tried last"},
    };
    for (const Case& c : cases) {
        // Fresh circles for each case: points made in an earlier case belong to other circles and
        // cannot be reused, so exactly one new point is expected every time.
        GeomObject* c1 = circle(200, 200, 50);
        GeomObject* c2 = circle(260, 200, 50);
        int16_t before = current_figure->count;
        EXPECT_EQ(click_crossing(c1, c2, c.click), 0) << c.what;
        std::vector<GeomObject*> made = made_since(before);
        ASSERT_EQ(made.size(), 1u) << c.what;
        EXPECT_EQ(out, made[0]) << c.what;
        EXPECT_TRUE(near(made[0], CROSSING_X, c.y)) << c.what;
        // The driver itself drops the selector and the picks, so the next click starts from
        // nothing.
        EXPECT_EQ(tool_state.implicit_selector, 0);
        EXPECT_EQ(object_list_count(current_figure->picked), 0);
    }
}

// Known points come before new ones. The click at (233, 163) finds p, which both circles share,
// and makes nothing; the click at (230, 242) is away from p and needs the second crossing, built
// from p as in the test with two ordinary picks.
TEST_F(IntersectionTool, AnImplicitCrossingReusesAnExistingPointUnderTheClick) {
    GeomObject* p = point(CROSSING_X, UPPER_Y);
    GeomObject* c1 = circle_through(point(200, 200), p);
    GeomObject* c2 = circle_through(point(260, 200), p);
    int16_t before = current_figure->count;
    EXPECT_EQ(click_crossing(c1, c2, at_point(CROSSING_X + 3, UPPER_Y + 3)), 0);
    EXPECT_EQ(out, p);
    EXPECT_EQ(current_figure->count, before);
    // Under the other crossing: the point built from p.
    EXPECT_EQ(click_crossing(c1, c2, at_point(CROSSING_X, LOWER_Y + 2)), 0);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out->method, CIRCLE_CIRCLE_2);
    EXPECT_TRUE(near(out, CROSSING_X, LOWER_Y));
}

// Another tool needing a parent runs the intersection tool inside its own click. The crossing must
// be made, become the one candidate, and leave the segment tool current again, so that the
// segment's construction goes on as if an existing point had been clicked.
TEST_F(IntersectionTool, AClickOnACrossingGivesAnotherToolItsPoint) {
    GeomObject* c1 = circle(200, 200, 50);
    GeomObject* c2 = circle(260, 200, 50);
    current_kind = &tool_kinds[KIND_SEG];
    object_list_clear(crossing_candidates);
    object_list_append(crossing_candidates, c1, 0);
    object_list_append(crossing_candidates, c2, 0);
    object_list_clear(candidates);
    tool_state.implicit_selector = 1;
    hover_state.last_point = at_point(CROSSING_X - 2, LOWER_Y + 1);
    int16_t before = current_figure->count;
    GeomObject* implicit = nullptr;
    EXPECT_EQ(next_parent_from_click(&implicit), 255);
    ASSERT_EQ(current_figure->count, before + 1);
    GeomObject* made = object_by_number(current_figure->count);
    EXPECT_EQ(made->kind, &tool_kinds[KIND_INT]);
    EXPECT_TRUE(near(made, CROSSING_X, LOWER_Y));
    ASSERT_EQ(object_list_count(candidates), 1);
    EXPECT_EQ(candidates->objects[0], made);
    EXPECT_EQ(current_kind, &tool_kinds[KIND_SEG]);
    EXPECT_EQ(in_sub_construction, 0);
    // The mark has to survive the inner construction, since the segment it was made for is not
    // complete yet.
    EXPECT_TRUE(made->flags & OBJ_NEW) << "made during the segment's construction";
}

// Two ordinary picks normally complete every branch, but an enclosing construction needs a single
// point. The second click decides: (235, 170) is nearer to (230, 160) than to (230, 240). The
// point is left as the one candidate for the enclosing tool.
TEST_F(IntersectionTool, InsideAnAuxiliaryConstructionTwoPicksGiveOnePoint) {
    GeomObject* c1 = circle(200, 200, 50);
    GeomObject* c2 = circle(260, 200, 50);
    in_sub_construction = 255;
    int16_t before = current_figure->count;
    EXPECT_EQ(click(c1, 0, at_point(150, 200)), 0);
    EXPECT_EQ(click(c2, 0, at_point(235, 170)), 0);
    std::vector<GeomObject*> made = made_since(before);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(out, made[0]);
    EXPECT_TRUE(near(out, CROSSING_X, UPPER_Y));
    ASSERT_EQ(object_list_count(candidates), 1);
    EXPECT_EQ(candidates->objects[0], out);
}

// Side 2 is the part clicked, but all five sides get a point. Only the sides from (400, 150) to
// (380, 260) and from (260, 260) to (230, 160) cross y = 200; the other three points are made too
// and carry OBJ_MISSING.
TEST_F(IntersectionTool, ALineAndAPentagonGetOnePointPerSide) {
    GeomObject* pentagon = polygon({at(300, 100), at(400, 150), at(380, 260), at(260, 260), at(230, 160)});
    GeomObject* l = line(200, 200, 30, 0);
    int16_t before = current_figure->count;
    EXPECT_EQ(pick_two(l, pentagon, {0, 0}, 0, 2), 0);
    EXPECT_EQ(out, nullptr);
    std::vector<GeomObject*> made = made_since(before);
    ASSERT_EQ(made.size(), 5u);
    int existing = 0;
    for (size_t s = 0; s < made.size(); s++) {
        EXPECT_EQ(made[s]->method, LINE_LINE);
        // The polygon was picked second, so its side number sits in the second byte of sides. In
        // the triangle test below the polygon comes first and its side is in the low byte.
        EXPECT_EQ((made[s]->sides >> 8) & 0x7F, s) << "side";
        existing += (made[s]->flags & OBJ_MISSING) == 0;
    }
    EXPECT_EQ(existing, 2) << "the line crosses two sides";
}

// Three sides with two branches each give six points, the branch changing fastest: point 3 is side
// 1, branch 1.
TEST_F(IntersectionTool, ACircleAndATriangleGetEveryBranchOnEverySide) {
    GeomObject* triangle = polygon({at(150, 150), at(300, 150), at(200, 300)});
    GeomObject* c = circle(200, 200, 40);
    int16_t before = current_figure->count;
    EXPECT_EQ(pick_two(triangle, c), 0);
    std::vector<GeomObject*> made = made_since(before);
    ASSERT_EQ(made.size(), 6u);
    for (size_t i = 0; i < made.size(); i++) {
        EXPECT_EQ(made[i]->method, LINE_CIRCLE);
        EXPECT_EQ(made[i]->sides & 0x7F, i / 2) << "side";
        EXPECT_EQ((made[i]->sides >> 8) & 0x7F, i % 2) << "branch";
    }
}

// p is a parent of both the conic and the circle, the very situation in which two circles would
// get a point with three parents. Here four points with two parents are expected. The conic's
// records are zero, so the test looks at structure and not at positions.
TEST_F(IntersectionTool, AConicAndACircleGetFourBranchesWithoutASearchForKnownPoints) {
    GeomObject* p = point(CROSSING_X, UPPER_Y);
    GeomObject* c = circle_through(point(200, 200), p);
    GeomObject* conic = five_point_conic({p, point(300, 100), point(320, 180), point(310, 260), point(250, 300)});
    int16_t before = current_figure->count;
    EXPECT_EQ(pick_two(conic, c), 0);
    std::vector<GeomObject*> made = made_since(before);
    ASSERT_EQ(made.size(), 4u);
    for (size_t i = 0; i < made.size(); i++) {
        EXPECT_EQ(made[i]->method, CIRCLE_CONIC);
        EXPECT_EQ(made[i]->parent_count, 2);
        // The whole 16 bits must equal the root number, so the 0x80 that circle crossings carry
        // must not be set here.
        EXPECT_EQ(made[i]->sides & 0xFFFF, i) << "root";
    }
}

// The conic's records are zero, so none of its branches exists and none can lie under the click.
// Trying them must neither go round again nor leave more than one object behind; the one left is
// back at root 0.
TEST_F(IntersectionTool, AnImplicitConicCrossingTriesEachBranchOnce) {
    GeomObject* c = circle(200, 200, 50);
    GeomObject* conic = five_point_conic({point(1, 1), point(2, 1), point(3, 2), point(4, 4), point(5, 9)});
    int16_t before = current_figure->count;
    EXPECT_EQ(click_crossing(c, conic, at_point(230, 160)), 0);
    // No branch exists yet: the picked one stays, as one point.
    ASSERT_EQ(current_figure->count, before + 1);
    EXPECT_EQ(out, object_by_number(current_figure->count));
    EXPECT_EQ(out->sides & 0xFFFF, 0);
}

TEST_F(IntersectionTool, PointsOnBothObjectsByConstructionAreFound) {
    GeomObject* origin = point(100, 100);
    GeomObject* a = make_object(KIND_AXES, 0, {origin}, {at(100, 100), at(30, 0, 1), at(0, -30, 1)});
    // The point lies 2 units of 30 along the first axis, 100 + 2 * 30 = 160. The side set below,
    // 1, names that axis as the part it lies on.
    GeomObject* on_first = make_object(KIND_PT_ON, 0, {a}, {at(160, 100), at(161, 100), at(2, 0)});
    on_first->sides = 1;
    // This line passes through on_first because the point is its parent; the next passes through
    // both the origin and on_first. The search goes by such links, so a point counts only where
    // construction puts it on both objects.
    GeomObject* through = make_object(KIND_LINE, 1, {on_first, point(160, 40)}, {at(160, 100), at(0, -60)});
    GeomObject* from_origin = make_object(KIND_LINE, 1, {origin, on_first}, {at(100, 100), at(60, 0)});
    struct Case {
        GeomObject* line;
        uint8_t axis_part;
        std::vector<GeomObject*> found;
        const char* what;
    } cases[] = {
        {through, 1, {on_first}, "a point on the first axis, the first axis picked"},
        {through, 3, {on_first}, "picked by a tick of the first axis"},
        {through, 2, {}, "the second axis picked"},
        {from_origin, 2, {origin}, "the origin lies on both axes"},
        {from_origin, 1, {origin, on_first}, "two points, in storage order"},
    };
    for (const Case& c : cases) {
        // The picks are laid directly into the list without a driver, the axes with the part that
        // was hit. Part 3, a tick, has to count as the first axis, while part 2 must leave
        // on_first out.
        object_list_clear(current_figure->picked);
        object_list_append(current_figure->picked, a, c.axis_part);
        object_list_append(current_figure->picked, c.line, 0);
        // Two slots are enough, as no case here expects more than two points.
        GeomObject* found[2] = {nullptr, nullptr};
        ASSERT_EQ(intersection_candidates(found), static_cast<int16_t>(c.found.size())) << c.what;
        for (size_t i = 0; i < c.found.size(); i++) EXPECT_EQ(found[i], c.found[i]) << c.what;
    }
    object_list_clear(current_figure->picked);
}

}  // namespace

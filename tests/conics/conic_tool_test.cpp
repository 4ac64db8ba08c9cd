// The conic tool's preview between clicks: what it draws for each number
// of points picked as the pointer moves in and out of the zone about the
// last one, the conic through the points and the pointer (a circle with
// its own radius, points at infinity taken as the conic's compute takes
// them), and nothing for a pointer that leaves the five points degenerate.
// The view's segment, arc and circle routines are stood in for by
// recorders; the conic's pixels are those cursor A plots.
#include "tests/conics/conic_board.h"
#include "tests/conics/conic_canvas.h"

#include <string>

namespace {

using namespace canvas;

// What the preview asked of the view's routines, one record a call.
struct ViewCall {
    char what;             // 's' segment, 'a' arc, 'c' circle through three, 'r' circle by its radius
    double x[3], y[3];     // the points handed over (a circle by its radius: centre, then r in x[1])
    uint8_t colour;
};
std::vector<ViewCall> calls;

uint8_t record_line(double x1, double y1, double x2, double y2, uint8_t colour, uint8_t, const int16_t*, int16_t kind) {
    calls.push_back({kind == 2 ? 's' : 'l', {x1, x2, 0}, {y1, y2, 0}, colour});
    return 255;
}
void record_arc(const ValueRecord& a, const ValueRecord& b, const ValueRecord& c, int16_t mode) {
    calls.push_back({mode == 1 ? 'a' : 'c', {a.x, b.x, c.x}, {a.y, b.y, c.y}, 0});
}
void record_circle(double cx, double cy, double r, uint8_t colour, uint8_t, const int16_t*) {
    calls.push_back({'r', {cx, r, 0}, {cy, 0, 0}, colour});
}
constexpr uint8_t CURVE_COLOUR = 9, POINT_COLOUR = 12;
ConicPen curve_pen() { return {CURVE_COLOUR, 0, 0x0101}; }
ConicPen point_pen() { return {POINT_COLOUR, 0, 0x0101}; }
ConicView whole_view() { return {0, 0, VIEW_W, VIEW_H}; }

class ConicTool : public ConicCanvas {
  protected:
    ConicBoard board;
    void SetUp() override {
        ConicCanvas::SetUp();
        ASSERT_TRUE(init_global_lists());
        conic_draw_hooks = {record_line, record_circle, record_arc, curve_pen, point_pen, whole_view};
        calls.clear();
        preview(0, 0);  // no point picked: the zone starts afresh
    }
    void TearDown() override {
        conic_draw_hooks = {};
        ConicCanvas::TearDown();
    }
    void pick(GeomObject* point) { object_list_append(current_figure->picked, point, 0); }
    void pick_at(double x, double y) { pick(board.point(x, y)); }
    // One frame of the idle tracker: what the preview draws for the pointer.
    static void preview(int16_t x, int16_t y) {
        calls.clear();
        plotted.clear();
        preview_conic_tool(Point{x, y});
    }
    // The calls of the last frame, as "s 100,100 104,103": each one's kind
    // and points, then "conic" when cursor A plotted.
    static std::string drawn() {
        std::string text;
        for (const ViewCall& c : calls) {
            text += text.empty() ? "" : "; ";
            text += c.what;
            int n = c.what == 's' || c.what == 'l' ? 2 : c.what == 'r' ? 0 : 3;
            for (int i = 0; i < n; i++) text += " " + std::to_string(std::lround(c.x[i])) + "," + std::to_string(std::lround(c.y[i]));
        }
        return text + (plotted.empty() ? "" : text.empty() ? "conic" : "; conic");
    }
    // The largest distance of a plotted pixel from the conic through the
    // five points (as the conic object's compute builds it).
    double farthest_from(std::initializer_list<GeomObject*> five) {
        GeomObject* conic = board.conic(five);
        double worst = 0;
        for (const Pixel& p : plotted) worst = std::fmax(worst, distance_from_conic(conic, p.first, p.second));
        return worst;
    }
};

TEST_F(ConicTool, OnePickShowsTheSegmentUntilThePointerLeavesItsZoneThenTheArcThroughWhereItLeft) {
    pick_at(100, 100);
    struct Step {
        int16_t x, y;
        const char* drawn;
    };
    const Step steps[] = {
        {103, 102, "s 100,100 103,102"},              // 5 from the point: within its zone
        {104, 103, "s 100,100 104,103"},              // 7: leaves it, the segment once more
        {130, 120, "a 100,100 104,103 130,120"},      // the arc through where it left
        {103, 102, "a 100,100 104,103 103,102"},      // back within 6: the arc one last time
        {140, 100, "s 100,100 140,100"},              // the segment again from the next move on
        {140, 130, "a 100,100 140,100 140,130"},
    };
    for (const Step& s : steps) {
        preview(s.x, s.y);
        EXPECT_EQ(drawn(), s.drawn) << s.x << "," << s.y;
        if (calls.size() == 1 && calls[0].what == 's') {
            EXPECT_EQ(calls[0].colour, CURVE_COLOUR);
        }
        EXPECT_EQ(construction_block[0].x, s.x);
        EXPECT_EQ(construction_block[0].y, s.y);
    }
}

TEST_F(ConicTool, TwoPicksShowTheArcThroughThemToThePointer) {
    pick_at(100, 100), pick_at(200, 120);
    preview(150, 200);
    EXPECT_EQ(drawn(), "a 100,100 200,120 150,200");
}

TEST_F(ConicTool, ThreePicksShowTheCircleAndTheSegmentFirstEvenAfterTheFirstPickLeftItsZone) {
    pick_at(100, 150);
    preview(180, 150);  // left the first point's zone: the flag is clear
    pick_at(200, 100), pick_at(300, 150);
    preview(302, 153);
    EXPECT_EQ(drawn(), "c 100,150 200,100 300,150; s 300,150 302,153");
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].colour, POINT_COLOUR) << "the segment to the pointer in the points' colour";
    preview(305, 155);  // 7 from the third point: the anchor, and nothing yet
    EXPECT_EQ(drawn(), "");
    preview(290, 220);  // the conic through the three, the anchor and the pointer
    EXPECT_EQ(drawn(), "conic");
    EXPECT_LE(farthest_from({board.point(100, 150), board.point(200, 100), board.point(300, 150), board.point(305, 155),
                             board.point(290, 220)}),
              1.0);
}

TEST_F(ConicTool, FourPicksShowTheConicThroughThePointerAndNothingWhenThePointsAreDegenerate) {
    pick_at(100, 150), pick_at(200, 80), pick_at(300, 150), pick_at(200, 220);
    preview(280, 200);
    EXPECT_EQ(drawn(), "conic");
    EXPECT_GT(plotted.size(), 300u);
    EXPECT_LE(farthest_from({board.point(100, 150), board.point(200, 80), board.point(300, 150), board.point(200, 220),
                             board.point(280, 200)}),
              1.0);
    for (uint8_t c : plotted_colour) EXPECT_EQ(c, colour_map[CURVE_COLOUR]);
    preview(200, 80);  // on the second point
    EXPECT_EQ(drawn(), "");

    // Three on a line give two lines; a fourth on it, no conic.
    object_list_clear(current_figure->picked);
    pick_at(100, 100), pick_at(200, 100), pick_at(300, 100), pick_at(150, 200);
    preview(250, 220);
    EXPECT_EQ(drawn(), "l 0,100 100,100; l 0,170 100,190");  // each line handed over whole
    preview(350, 100);
    EXPECT_EQ(drawn(), "");
}

TEST_F(ConicTool, ACircleThroughThePointerTakesItsRadiusFromTheFirstPoint) {
    // Five points 50 from (200, 150); the solver leaves no point of the
    // circle in the work area.
    pick_at(230, 190), pick_at(250, 150), pick_at(150, 150), pick_at(200, 200);
    preview(200, 100);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].what, 'r');
    EXPECT_NEAR(calls[0].x[0], 200, 1e-6);
    EXPECT_NEAR(calls[0].y[0], 150, 1e-6);
    EXPECT_NEAR(calls[0].x[1], 50, 1e-6);
}

TEST_F(ConicTool, APickAtInfinityIsTakenAsTheConicsComputeTakesIt) {
    // Three points and a direction picked first: the conic through the
    // pointer has that direction as an asymptote's or the axis's.
    GeomObject* direction = board.direction(1, 1);
    pick(direction), pick_at(150, 150), pick_at(250, 120), pick_at(210, 230);
    preview(300, 180);
    EXPECT_EQ(drawn(), "conic");
    EXPECT_GT(plotted.size(), 100u);
    EXPECT_LE(farthest_from({direction, board.point(150, 150), board.point(250, 120), board.point(210, 230),
                             board.point(300, 180)}),
              1.0);
}

}  // namespace

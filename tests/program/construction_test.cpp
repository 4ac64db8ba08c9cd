// The construction tools as a new user works them: each tool chosen from
// its tool-bar button (a quick click, or from the group's pull-down), each
// figure built with clicks in the drawing window, and the drawing window
// then showing exactly the objects built, pixel for pixel, with nothing of
// the rubber bands left behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numeric>
#include <ostream>
#include <string>
#include <vector>

#include "tests/program/headless.h"
#include "tests/program/script_steps.h"

namespace {

// The drawing window's content on the screen (right and bottom excluded).
constexpr int LEFT = 2, TOP = 70, RIGHT = 638, BOTTOM = 478;

// Device colours of the dumps: the background, and the line colours that
// new objects take by default.
constexpr uint8_t WHITE = 15;
constexpr uint8_t POINT_COLOUR = 12;
constexpr uint8_t LINE_COLOUR = 3;  // segments, lines and rays
constexpr uint8_t POLYGON_COLOUR = 13;
constexpr uint8_t CIRCLE_COLOUR = 9;

// ------------------------------------------------------------ scripts

// The pointer rests on an empty corner, where no hint or rubber band shows.
const std::string rest = move_to({600, 460});

std::string dump_preview_at(Spot s) { return move_to(s) + "dump preview\n"; }

// More tools of the pull-downs.
constexpr GroupItem POLYGON_TOOL{LINES_BUTTON, 154};
constexpr GroupItem REGULAR_POLYGON_TOOL{LINES_BUTTON, 172};
constexpr GroupItem PARALLEL_TOOL{CONSTRUCTIONS_BUTTON, 76};
constexpr GroupItem BISECTOR_TOOL{CONSTRUCTIONS_BUTTON, 112};

// Here the release falls 20 pixels right of the group's button.
std::string choose_listed(GroupItem tool) { return choose_from_group(tool, 20); }

// ------------------------------------------------------------ pictures

enum class Form : uint8_t { point, picked_point, segment, line, circle };

// One object as the screen shows it, in screen pixels. A segment runs from
// (x0, y0) to (x1, y1); a line runs through them across the window; a
// circle has its centre at (x0, y0) and the radius r.
struct Shape {
    Form form;
    int x0, y0, x1, y1, r;
    uint8_t colour;
};

Shape point(int x, int y) { return {Form::point, x, y, 0, 0, 0, POINT_COLOUR}; }
// A parent picked while a construction is under way blinks: it may be off.
Shape picked(int x, int y) { return {Form::picked_point, x, y, 0, 0, 0, POINT_COLOUR}; }
Shape segment(int x0, int y0, int x1, int y1, uint8_t colour = LINE_COLOUR) {
    return {Form::segment, x0, y0, x1, y1, 0, colour};
}
Shape edge(int x0, int y0, int x1, int y1) { return segment(x0, y0, x1, y1, POLYGON_COLOUR); }
Shape line(int x0, int y0, int x1, int y1) { return {Form::line, x0, y0, x1, y1, 0, LINE_COLOUR}; }
Shape circle(int cx, int cy, int r) { return {Form::circle, cx, cy, 0, 0, r, CIRCLE_COLOUR}; }

uint16_t colour_bit(uint8_t colour) { return static_cast<uint16_t>(1u << colour); }

// For every pixel of the content, the colours it may show (one bit each).
// Where two objects of different colours cross, either may lie on top: a
// construction redraws its picked parents over the new object, while the
// off-screen copy that the rubber bands are taken back from holds the
// objects in storage order.
struct Picture {
    std::vector<uint16_t> allowed = std::vector<uint16_t>(640 * 480, colour_bit(WHITE));

    void paint(int x, int y, uint8_t colour) {
        if (x < LEFT || x >= RIGHT || y < TOP || y >= BOTTOM) return;
        uint16_t& a = allowed[y * 640 + x];
        a = a == colour_bit(WHITE) ? colour_bit(colour) : static_cast<uint16_t>(a | colour_bit(colour));
    }
};

int divide_down(long n, long d) { return static_cast<int>(n >= 0 ? n / d : -((-n + d - 1) / d)); }

// The pixel nearest to the true line in every column (in every row for a
// steep one), between the ends or across the whole window. The steps are
// chosen so that no pixel centre lies half-way: the major extent, divided
// by its common factor with the minor one, is odd.
void paint_straight(Picture& p, const Shape& s, bool across) {
    const bool steep = std::abs(s.y1 - s.y0) > std::abs(s.x1 - s.x0);
    int u0 = steep ? s.y0 : s.x0, v0 = steep ? s.x0 : s.y0;
    int du = steep ? s.y1 - s.y0 : s.x1 - s.x0, dv = steep ? s.x1 - s.x0 : s.y1 - s.y0;
    if (du < 0) du = -du, dv = -dv;
    ASSERT_GT(du, 0) << "a straight object needs two different pixels";
    ASSERT_EQ(du / std::gcd(du, dv) % 2, 1) << "a half-way pixel on (" << s.x0 << "," << s.y0 << ")";
    const int from = across ? (steep ? TOP : LEFT) : std::min(u0, u0 + (steep ? s.y1 - s.y0 : s.x1 - s.x0));
    const int to = across ? (steep ? BOTTOM : RIGHT) - 1 : from + du;
    for (int u = from; u <= to; u++) {
        const int v = v0 + divide_down(2L * (u - u0) * dv + du, 2L * du);
        p.paint(steep ? v : u, steep ? u : v, s.colour);
    }
}

// The pixel nearest to the circle along every column and every row of each
// octant; a whole radius never falls half-way.
void paint_circle(Picture& p, const Shape& s) {
    for (int a = 0;; a++) {
        const double r = s.r;
        const int b = static_cast<int>(std::floor(std::sqrt(r * r - static_cast<double>(a) * a) + 0.5));
        if (a > b) break;
        for (int sx : {-1, 1})
            for (int sy : {-1, 1}) {
                p.paint(s.x0 + sx * a, s.y0 + sy * b, s.colour);
                p.paint(s.x0 + sx * b, s.y0 + sy * a, s.colour);
            }
    }
}

// A point is a 3 x 3 square on its pixel.
void paint_point(Picture& p, const Shape& s) {
    for (int y = s.y0 - 1; y <= s.y0 + 1; y++)
        for (int x = s.x0 - 1; x <= s.x0 + 1; x++) {
            p.paint(x, y, s.colour);
            if (s.form == Form::picked_point) p.paint(x, y, WHITE);
        }
}

Picture picture_of(const std::vector<Shape>& shapes) {
    Picture p;
    for (const Shape& s : shapes) {
        switch (s.form) {
            case Form::point:
            case Form::picked_point: paint_point(p, s); break;
            case Form::segment: paint_straight(p, s, false); break;
            case Form::line: paint_straight(p, s, true); break;
            case Form::circle: paint_circle(p, s); break;
        }
    }
    return p;
}

// The content pixels whose colour the picture does not allow, the first
// few named; empty when the screen shows exactly the picture.
std::string differences(const ScreenDump& d, const Picture& p) {
    std::string named;
    int count = 0;
    for (int y = TOP; y < BOTTOM; y++)
        for (int x = LEFT; x < RIGHT; x++) {
            if (p.allowed[y * 640 + x] & colour_bit(d.at(x, y))) continue;
            if (++count <= 8)
                named +=
                    " (" + std::to_string(x) + "," + std::to_string(y) + ") is " + std::to_string(d.at(x, y)) + ";";
        }
    return count == 0 ? "" : std::to_string(count) + " pixels differ:" + named;
}

// ------------------------------------------------------------ figures

struct Figure {
    const char* name;
    std::string steps;           // from the first screen to the pointer at rest
    std::vector<Shape> built;    // what the drawing window then shows
    std::vector<Shape> preview;  // what "dump preview" showed between two clicks, if taken
};

std::vector<Figure> figures() {
    return {
        {"TwoPoints",
         choose_quick(POINTS_BUTTON) + click_at({200, 200}) + click_at({300, 250}) + rest,
         {point(200, 200), point(300, 250)},
         {}},
        // The segment is chosen from the pull-down; after Esc has chosen
        // the pointer, a quick click chooses it again: it is now the
        // group's current tool.
        {"SegmentsFromThePullDownAndAgainByAQuickClick",
         choose_listed(SEGMENT_TOOL) + click_at({150, 150}) + dump_preview_at({251, 181}) + click_at({251, 181}) +
             escape_to_pointer() + choose_quick(LINES_BUTTON) + click_at({150, 300}) + click_at({251, 371}) + rest,
         {segment(150, 150, 251, 181), segment(150, 300, 251, 371), point(150, 150), point(251, 181), point(150, 300),
          point(251, 371)},
         {picked(150, 150), segment(150, 150, 251, 181)}},
        // The second click on empty space gives the line its direction:
        // no second point. Near its point the rubber band reaches as far
        // again beyond the pointer on either side.
        {"LineThroughAPointAndTheDirectionShown",
         choose_quick(LINES_BUTTON) + click_at({300, 200}) + dump_preview_at({308, 211}) + click_at({308, 211}) + rest,
         {line(300, 200, 308, 211), point(300, 200)},
         {picked(300, 200), segment(284, 178, 316, 222)}},
        // With Alt held the second click makes a second point instead.
        {"LineThroughTwoPointsWithAltHeld",
         choose_quick(LINES_BUTTON) + click_at({300, 200}) + move_to({401, 231}) + "hold Alt\nwait 5\n" +
             click_at({401, 231}) + "release Alt\nwait 5\n" + rest,
         {line(300, 200, 401, 231), point(300, 200), point(401, 231)},
         {}},
        {"CircleByItsCentreAndAPoint",
         choose_quick(POINTS_BUTTON) + click_at({460, 380}) + choose_quick(CIRCLES_BUTTON) + click_at({400, 300}) +
             dump_preview_at({430, 340}) + click_at({460, 380}) + rest,
         {circle(400, 300, 100), point(400, 300), point(460, 380)},
         {picked(400, 300), point(460, 380), circle(400, 300, 50)}},
        {"Triangle",
         choose_listed(TRIANGLE_TOOL) + click_at({100, 100}) + dump_preview_at({201, 131}) + click_at({201, 131}) +
             click_at({151, 201}) + rest,
         {edge(100, 100, 201, 131), edge(201, 131, 151, 201), edge(151, 201, 100, 100), point(100, 100),
          point(201, 131), point(151, 201)},
         {picked(100, 100), edge(100, 100, 201, 131)}},
        {"PolygonClosedOnItsFirstVertex",
         choose_listed(POLYGON_TOOL) + click_at({300, 100}) + click_at({400, 100}) + click_at({400, 200}) +
             move_to({320, 220}) + click_at({300, 200}) + click_at({300, 100}) + rest,
         {edge(300, 100, 400, 100), edge(400, 100, 400, 200), edge(400, 200, 300, 200), edge(300, 200, 300, 100),
          point(300, 100), point(400, 100), point(400, 200), point(300, 200)},
         {}},
        // Centre, first vertex, and the pointer a quarter turn on: a square,
        // its three further vertices shown as points.
        {"RegularPolygon",
         choose_listed(REGULAR_POLYGON_TOOL) + click_at({320, 340}) + click_at({380, 340}) + move_to({320, 400}) +
             click_at({320, 400}) + rest,
         {edge(380, 340, 320, 400), edge(320, 400, 260, 340), edge(260, 340, 320, 280), edge(320, 280, 380, 340),
          point(320, 340), point(380, 340), point(320, 400), point(260, 340), point(320, 280)},
         {}},
        // The rubber band crosses a point made by an earlier click; once it
        // has moved on, the point is whole again.
        {"RubberBandOverAnEarlierPoint",
         choose_quick(POINTS_BUTTON) + click_at({200, 200}) + choose_listed(SEGMENT_TOOL) + click_at({100, 200}) +
             dump_preview_at({300, 200}) + click_at({251, 281}) + rest,
         {segment(100, 200, 251, 281), point(200, 200), point(100, 200), point(251, 281)},
         {point(200, 200), picked(100, 200), segment(100, 200, 300, 200)}},
        {"Midpoint",
         choose_listed(MIDPOINT_TOOL) + click_at({200, 200}) + click_at({300, 260}) + rest,
         {point(200, 200), point(300, 260), point(250, 230)},
         {}},
        {"PerpendicularBisector",
         choose_listed(BISECTOR_TOOL) + click_at({200, 400}) + click_at({300, 400}) + rest,
         {line(250, 100, 250, 101), point(200, 400), point(300, 400)},
         {}},
        // Each through a new point and perpendicular or parallel to the
        // segment clicked.
        {"PerpendicularAndParallelToASegment",
         choose_listed(SEGMENT_TOOL) + click_at({150, 150}) + click_at({351, 210}) +
             choose_quick(CONSTRUCTIONS_BUTTON) + click_at({200, 300}) + click_at({250, 180}) +
             choose_listed(PARALLEL_TOOL) + click_at({450, 400}) + click_at({300, 195}) + rest,
         {segment(150, 150, 351, 210), line(200, 300, 140, 501), line(450, 400, 651, 460), point(150, 150),
          point(351, 210), point(200, 300), point(450, 400)},
         {}},
        // Two circles of radius 50 whose centres are 60 apart meet 40 above
        // and below the middle of the centres.
        {"BothIntersectionsOfTwoCircles",
         choose_quick(CIRCLES_BUTTON) + click_at({250, 274}) + click_at({280, 314}) + click_at({310, 274}) +
             click_at({340, 314}) + choose_listed(INTERSECTION_TOOL) + click_at({200, 274}) + click_at({360, 274}) +
             rest,
         {point(280, 234), point(280, 314), circle(250, 274, 50), circle(310, 274, 50), point(250, 274),
          point(310, 274)},
         {}},
        // Clicked at one crossing of a line and a circle, the intersection
        // tool makes that point alone, not the other one at (370, 300).
        {"IntersectionOfALineAndACircleClickedAtACrossing",
         choose_quick(LINES_BUTTON) + click_at({100, 300}) + click_at({201, 300}) + choose_quick(CIRCLES_BUTTON) +
             click_at({400, 260}) + click_at({440, 290}) + choose_listed(INTERSECTION_TOOL) + click_at({430, 300}) +
             rest,
         {line(100, 300, 201, 300), circle(400, 260, 50), point(100, 300), point(400, 260), point(430, 300)},
         {}},
        // A segment begun where two lines cross starts at the intersection
        // point made under the click.
        {"SegmentFromWhereTwoLinesCross",
         choose_quick(LINES_BUTTON) + click_at({100, 350}) + click_at({201, 350}) + click_at({500, 100}) +
             click_at({500, 201}) + choose_listed(SEGMENT_TOOL) + click_at({500, 350}) + dump_preview_at({399, 421}) +
             click_at({399, 421}) + rest,
         {line(100, 350, 201, 350), line(500, 100, 500, 201), segment(500, 350, 399, 421), point(100, 350),
          point(500, 100), point(500, 350), point(399, 421)},
         {line(100, 350, 201, 350), line(500, 100, 500, 201), point(100, 350), point(500, 100), picked(500, 350),
          segment(500, 350, 399, 421)}},
    };
}

void PrintTo(const Figure& f, std::ostream* out) { *out << f.name; }

class Construction : public testing::TestWithParam<Figure> {};

TEST_P(Construction, ShowsExactlyTheObjectsBuiltAndNoRubberBandLeft) {
    const Figure& f = GetParam();
    ProgramRun run = run_headless(dismiss_about_box() + f.steps + "dump built\n");
    ASSERT_EQ(run.exit_code, 0) << run.output;
    ScreenDump built;
    ASSERT_TRUE(read_screen_dump(run, "built", &built));
    EXPECT_EQ(differences(built, picture_of(f.built)), "");
    if (f.preview.empty()) return;
    ScreenDump preview;
    ASSERT_TRUE(read_screen_dump(run, "preview", &preview));
    EXPECT_EQ(differences(preview, picture_of(f.preview)), "") << "the rubber band between two clicks";
}

INSTANTIATE_TEST_SUITE_P(Tools, Construction, testing::ValuesIn(figures()),
                         [](const testing::TestParamInfo<Figure>& info) { return info.param.name; });

// ------------------------------------------------------------ the pop-up

// Rows of the band where at least `least` pixels show the colour, counted
// as separate runs of rows.
int row_runs_with_colour(const ScreenDump& d, int left, int top, int right, int bottom, uint8_t colour, int least) {
    int runs = 0;
    bool in_run = false;
    for (int y = top; y < bottom; y++) {
        int n = 0;
        for (int x = left; x < right; x++) n += d.at(x, y) == colour;
        runs += n >= least && !in_run;
        in_run = n >= least;
    }
    return runs;
}

// Two points 4.2 pixels apart, and the segment tool clicked between them:
// the pop-up lists both, each in its colour; the second chosen becomes the
// segment's first end, and the pop-up leaves nothing behind.
TEST(AmbiguityPopUp, ListsBothPointsUnderTheClickAndTheOneChosenStartsTheSegment) {
    // The pop-up opens just above and left of the pointer, its second
    // item on the rows 202 to 211.
    ProgramRun run =
        run_headless(dismiss_about_box() + choose_quick(POINTS_BUTTON) + click_at({200, 200}) + click_at({203, 203}) +
                     choose_listed(SEGMENT_TOOL) + click_at({201, 201}) + "dump popup\n" + "click 221 207\nwait 30\n" +
                     click_at({304, 234}) + rest + "dump built\n");
    ASSERT_EQ(run.exit_code, 0) << run.output;
    ScreenDump popup, built;
    ASSERT_TRUE(read_screen_dump(run, "popup", &popup));
    ASSERT_TRUE(read_screen_dump(run, "built", &built));
    EXPECT_EQ(row_runs_with_colour(popup, 150, 170, 300, 240, POINT_COLOUR, 10), 2) << "a label for each point";
    EXPECT_EQ(differences(built,
                          picture_of({segment(203, 203, 304, 234), point(200, 200), point(203, 203), point(304, 234)})),
              "");
}

// ------------------------------------------------- the intersection tool

// The pixels of the dump around the pointer that the picture does not
// explain, white apart (the hint's text covers what lies under it): the
// hint written beside it.
struct Hint {
    std::vector<uint8_t> colours;  // each colour once, in the order found
    int width;                     // from its leftmost to its rightmost pixel
};

Hint hint_beside(const ScreenDump& d, const Picture& p, Spot pointer) {
    Hint hint{{}, 0};
    int left = RIGHT, right = LEFT;
    for (int y = pointer.y - 20; y < pointer.y + 20; y++)
        for (int x = std::max(LEFT, pointer.x - 160); x < pointer.x + 200 && x < RIGHT; x++) {
            const uint8_t c = d.at(x, y);
            if (c == WHITE || (p.allowed[y * 640 + x] & colour_bit(c))) continue;
            if (std::find(hint.colours.begin(), hint.colours.end(), c) == hint.colours.end()) hint.colours.push_back(c);
            left = std::min(left, x);
            right = std::max(right, x);
        }
    hint.width = right >= left ? right - left + 1 : 0;
    return hint;
}

// A line and a vertical segment cross at X; a circle meets the line at Y
// and at (370, 300), and nothing else.
constexpr Spot X{500, 300}, Y{430, 300}, ON_CIRCLE{400, 210};
const std::vector<Shape> crossing_figure = {
    line(100, 300, 201, 300), segment(500, 100, 500, 401), circle(400, 260, 50),
    point(100, 300),          point(500, 100),             point(500, 401),      point(400, 260)};

std::string build_crossing_figure() {
    return choose_quick(LINES_BUTTON) + click_at({100, 300}) + click_at({201, 300}) + choose_listed(SEGMENT_TOOL) +
           click_at({500, 100}) + click_at({500, 401}) + choose_quick(CIRCLES_BUTTON) + click_at({400, 260}) +
           click_at({440, 290}) + choose_listed(INTERSECTION_TOOL);
}

// The hints' colours and widths in the small font.
constexpr uint8_t BLACK = 0;
constexpr int AT_CROSSING_WIDTH = 150, WHICH_OBJECT_WIDTH = 70, THIS_LINE_WIDTH = 55;

struct IntersectionCase {
    const char* name;
    bool circle_picked;
    Spot pointer;
    uint8_t hint_colour;
    int hint_width;
    bool asks;  // the click opens the pop-up, whose first row (the line) is chosen
    std::vector<Shape> built;
};

void PrintTo(const IntersectionCase& c, std::ostream* out) { *out << c.name; }

class IntersectionTool : public testing::TestWithParam<IntersectionCase> {};

// Without a pick a crossing under the pointer is the point; with the circle
// picked the hint names what the click picks, and two objects under the
// pointer are a choice to ask.
TEST_P(IntersectionTool, TheHintSaysWhatTheClickBuilds) {
    const IntersectionCase& c = GetParam();
    const std::string pick = c.circle_picked ? click_at(ON_CIRCLE) : "";
    const std::string choose_row = c.asks ? "dump popup\n" + click_at({c.pointer.x + 20, c.pointer.y - 10}) : "";
    ProgramRun run = run_headless(dismiss_about_box() + build_crossing_figure() + pick + move_to(c.pointer, 6) +
                                  "dump hint\n" + "click " + std::to_string(c.pointer.x) + " " +
                                  std::to_string(c.pointer.y) + "\nwait 30\n" + choose_row + rest + "dump built\n");
    ASSERT_EQ(run.exit_code, 0) << run.output;
    ScreenDump hint_dump, built;
    ASSERT_TRUE(read_screen_dump(run, "hint", &hint_dump));
    ASSERT_TRUE(read_screen_dump(run, "built", &built));
    const Hint hint = hint_beside(hint_dump, picture_of(crossing_figure), c.pointer);
    EXPECT_EQ(hint.colours, std::vector<uint8_t>{c.hint_colour});
    EXPECT_NEAR(hint.width, c.hint_width, 8);
    if (c.asks) {
        ScreenDump popup;
        ASSERT_TRUE(read_screen_dump(run, "popup", &popup));
        // Right of the segment, whose column would join the rows.
        EXPECT_EQ(row_runs_with_colour(popup, c.pointer.x + 1, c.pointer.y - 20, c.pointer.x + 60, c.pointer.y + 20,
                                       LINE_COLOUR, 1),
                  2)
            << "a row for the line and one for the segment";
    }
    std::vector<Shape> shapes = crossing_figure;
    shapes.insert(shapes.end(), c.built.begin(), c.built.end());
    EXPECT_EQ(differences(built, picture_of(shapes)), "");
}

INSTANTIATE_TEST_SUITE_P(
    PickedOrNot, IntersectionTool,
    testing::Values(
        IntersectionCase{"NoPickCrossingOfTwoOthers", false, X, POINT_COLOUR, AT_CROSSING_WIDTH, false, {point(500, 300)}},
        IntersectionCase{"NoPickCrossingOfTheCircle", false, Y, POINT_COLOUR, AT_CROSSING_WIDTH, false, {point(430, 300)}},
        IntersectionCase{"CirclePickedCrossingOfTwoOthers", true, X, BLACK, WHICH_OBJECT_WIDTH, true,
                         {point(430, 300), point(370, 300)}},
        IntersectionCase{"CirclePickedCrossingOfTheCircle", true, Y, LINE_COLOUR, THIS_LINE_WIDTH, false,
                         {point(430, 300), point(370, 300)}}),
    [](const testing::TestParamInfo<IntersectionCase>& info) { return info.param.name; });

// ------------------------------------------------- the regular polygon

// A square about the crossing of a line and a circle, its first vertex
// below the crossing; its three further vertices are points of its own.
std::string build_square_on_a_crossing() {
    return choose_quick(LINES_BUTTON) + click_at({100, 240}) + click_at({201, 240}) + choose_quick(CIRCLES_BUTTON) +
           click_at({200, 200}) + click_at({250, 200}) + choose_listed(REGULAR_POLYGON_TOOL) + click_at({230, 240}) +
           click_at({230, 300}) + move_to({170, 240}) + click_at({170, 240}) + escape_to_pointer();
}

// Where a further vertex stood, away from everything else.
constexpr Spot FURTHER_VERTEX{230, 180};

struct SquareGoneCase {
    const char* name;
    std::string steps;
    std::vector<Shape> left;
};

void PrintTo(const SquareGoneCase& c, std::ostream* out) { *out << c.name; }

class RegularPolygonGone : public testing::TestWithParam<SquareGoneCase> {};

// Deleted, or without its centre, the polygon takes its further vertices
// with it: nothing of them is drawn, and nothing is offered there.
TEST_P(RegularPolygonGone, LeavesNoVertexPointBehind) {
    const SquareGoneCase& c = GetParam();
    ProgramRun run = run_headless(dismiss_about_box() + build_square_on_a_crossing() + rest + "dump square\n" +
                                  c.steps + rest + "dump built\n" + move_to(FURTHER_VERTEX, 6) + "dump hover\n");
    ASSERT_EQ(run.exit_code, 0) << run.output;
    ScreenDump square, built, hover;
    ASSERT_TRUE(read_screen_dump(run, "square", &square));
    ASSERT_TRUE(read_screen_dump(run, "built", &built));
    ASSERT_TRUE(read_screen_dump(run, "hover", &hover));
    EXPECT_EQ(differences(square, picture_of({line(100, 240, 201, 240), circle(200, 200, 50), point(100, 240),
                                              point(200, 200), edge(230, 300, 170, 240), edge(170, 240, 230, 180),
                                              edge(230, 180, 290, 240), edge(290, 240, 230, 300), point(230, 240),
                                              point(230, 300), point(170, 240), point(230, 180), point(290, 240)})),
              "")
        << "the square as built";
    EXPECT_EQ(differences(built, picture_of(c.left)), "");
    EXPECT_EQ(hint_beside(hover, picture_of(c.left), FURTHER_VERTEX).width, 0) << "a hint where the vertex was";
}

INSTANTIATE_TEST_SUITE_P(
    DeletedOrNotExisting, RegularPolygonGone,
    testing::Values(
        SquareGoneCase{"Deleted",
                       click_at({200, 270}) + press_key("Delete"),
                       {line(100, 240, 201, 240), circle(200, 200, 50), point(100, 240), point(200, 200),
                        point(230, 240), point(230, 300)}},
        // The circle moved up, off the line: the centre no longer exists.
        SquareGoneCase{"WithoutItsCentre",
                       drag_along({200, 200}, {{200, 180}, {200, 150}, {200, 120}, {200, 100}}),
                       {line(100, 240, 201, 240), circle(200, 100, 50), point(100, 240), point(200, 100),
                        point(230, 300)}}),
    [](const testing::TestParamInfo<SquareGoneCase>& info) { return info.param.name; });

// ------------------------------------------------- a parent clicked again

struct RepeatedPick {
    const char* name;
    std::string figure;       // built before the segment tool is chosen
    Spot first;               // the segment's first end, clicked twice
    std::vector<Shape> shown; // the figure with the segment's ends
};

void PrintTo(const RepeatedPick& c, std::ostream* out) { *out << c.name; }

class ParentClickedAgain : public testing::TestWithParam<RepeatedPick> {};

// The second click on the segment's first end makes no second point there
// and no segment of no length: the next click ends the segment.
TEST_P(ParentClickedAgain, IsIgnored) {
    const RepeatedPick& c = GetParam();
    const Spot end{251, 421};
    ProgramRun run = run_headless(dismiss_about_box() + c.figure + choose_listed(SEGMENT_TOOL) + click_at(c.first) +
                                  click_at(c.first) + click_at(end) + rest + "dump built\n");
    ASSERT_EQ(run.exit_code, 0) << run.output;
    ScreenDump built;
    ASSERT_TRUE(read_screen_dump(run, "built", &built));
    std::vector<Shape> shapes = c.shown;
    shapes.push_back(segment(c.first.x, c.first.y, end.x, end.y));
    shapes.push_back(point(end.x, end.y));
    EXPECT_EQ(differences(built, picture_of(shapes)), "");
}

INSTANTIATE_TEST_SUITE_P(
    FirstEnds, ParentClickedAgain,
    testing::Values(RepeatedPick{"FreePoint", "", {150, 300}, {point(150, 300)}},
                    RepeatedPick{"PointOnALine", choose_quick(LINES_BUTTON) + click_at({100, 300}) + click_at({201, 300}),
                                 {150, 300},
                                 {line(100, 300, 201, 300), point(100, 300), point(150, 300)}},
                    RepeatedPick{"WhereTwoLinesCross",
                                 choose_quick(LINES_BUTTON) + click_at({100, 300}) + click_at({201, 300}) +
                                     click_at({150, 100}) + click_at({150, 201}),
                                 {150, 300},
                                 {line(100, 300, 201, 300), line(150, 100, 150, 201), point(100, 300),
                                  point(150, 100), point(150, 300)}}),
    [](const testing::TestParamInfo<RepeatedPick>& info) { return info.param.name; });

}  // namespace

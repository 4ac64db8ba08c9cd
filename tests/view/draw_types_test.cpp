// The draw operations of the geometric types on the program's white screen:
// markers, segment marks, arrow heads, lines and rays, circles, arcs, angle
// marks, loci, the pin mark, dashes, pens, the dimmed form of hidden
// objects and the blink of the selection.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "platform/bgi.h"
#include "platform/vga.h"
#include "tests/support/program_screen.h"
#include "tests/view/figure_builder.h"
#include "view/operations.h"
#include "view/primitives.h"

namespace {

using namespace figure_builder;

// Palette indexes as vga_pixel returns them. Black is what markers, segment marks and outlines
// come out in here, and white is the background that ink() leaves uncounted.
constexpr uint8_t BLACK = 0, WHITE = 15;

// Non-white pixels in [left, right) x [top, bottom).
int ink(int left, int top, int right, int bottom) {
    // The right and bottom edges are excluded, so a count taken here can be compared with the
    // width times the height of what was drawn.
    int n = 0;
    for (int y = top; y < bottom; y++)
        for (int x = left; x < right; x++) n += vga_pixel(x, y) != WHITE;
    return n;
}
// The total over the whole 640 by 480 screen. Comparing it with an exact number also catches stray
// pixels that a list of expected pixels would miss.
int ink() { return ink(0, 0, 640, 480); }

// Wipes the screen between cases of a loop, where SetUp does not run again. bar() includes both
// corners, hence 639 and 479 where ink() takes 640 and 480.
void clear_screen() {
    setfillstyle(SOLID_FILL, WHITE);
    bar(0, 0, 639, 479);
}

using Pixels = std::vector<std::pair<int, int>>;

// The failing pixel is reported with its own position, so a single call can cover a whole list and
// still show which one differs.
void expect_pixels(const Pixels& pixels, uint8_t value, const char* what) {
    for (auto [x, y] : pixels) EXPECT_EQ(vga_pixel(x, y), value) << what << " at " << x << "," << y;
}

// Starts each test on a white screen with a new figure. A failed ASSERT in SetUp keeps the test
// body from running on a screen or figure that could not be made.
class TypeDrawing : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(set_up_white_screen());
        ASSERT_TRUE(start_figure());
        // The phase lives in the global raster state and shifts where a dash pattern begins, so a
        // value left by another test would move the expected pixels.
        raster.dash_phase = 0;
    }
    // Goes straight to the type's own operation. The choice draw_object makes between shown,
    // hidden and dimmed objects is bypassed, which is why an object with flags 0 can still be
    // drawn this way.
    void draw(GeomObject* object) { object->type->draw(object); }
};

TEST_F(TypeDrawing, PointMarkersShowTheirGlyphOnTheNearestPixel) {
    // Styles 0 to 4 have a glyph of their own; 9 lies past the table and has to come out as glyph
    // 0.
    for (uint8_t style : {0, 1, 2, 3, 4, 9}) {
        clear_screen();
        // Fractions on both sides of one half show that the position is rounded, not cut off:
        // (100.4, 60.6) goes to pixel (100, 61), and the 8 by 8 glyph starts four pixels left of
        // it and four above, at (96, 57).
        GeomObject* p = point(100.4, 60.6);
        p->style = style;
        draw(p);
        const uint8_t* glyph = point_marker_glyphs[style < 5 ? style : 0];  // a style from a file stays in the table
        int bits = 0;
        for (int row = 0; row < 8; row++)
            for (int column = 0; column < 8; column++) {
                // The highest bit of a glyph row is its leftmost pixel.
                bool set = glyph[row] & (0x80 >> column);
                bits += set;
                EXPECT_EQ(vga_pixel(96 + column, 57 + row), set ? BLACK : WHITE)
                    << "style " << int(style) << " row " << row << " column " << column;
            }
        // As many inked pixels on the whole screen as bits set in the glyph means that nothing was
        // drawn outside its box.
        EXPECT_EQ(ink(), bits) << "style " << int(style);
    }
}

TEST_F(TypeDrawing, DashesStartAtThePhaseAndEveryOperationLeavesThemOff) {
    GeomObject* s = segment(100, 150, 140, 150);
    // The high byte is the length of the period and the low byte the number of pixels drawn at its
    // start.
    s->dash = 0x0402;  // 2 drawn of every 4
    for (uint8_t phase : {0, 1}) {
        clear_screen();
        raster.dash_phase = phase;
        draw(s);
        // Phase 1 starts the pattern one pixel further on: x 100 is drawn, 101 and 102 are left
        // out, and 103 begins the next period.
        for (int x = 100; x <= 140; x++)
            EXPECT_EQ(vga_pixel(x, 150), (x - 100 + phase) % 4 < 2 ? BLACK : WHITE) << "phase " << int(phase) << " x " << x;
    }
    raster.dash_phase = 0;

    // A pattern a caller has in force wins over the object's own.
    clear_screen();
    // One pixel of every one is a solid line. If the object's own pattern were used, the odd
    // pixels checked below would be black as well.
    s->dash = 0x0101;
    set_dash_pattern(0x0201);
    draw(s);
    for (int x = 100; x <= 140; x++) EXPECT_EQ(vga_pixel(x, 150), (x - 100) % 2 ? WHITE : BLACK) << x;
    // The dash state is global, so an operation that left it on would break up whatever solid line
    // is drawn next.
    EXPECT_EQ(raster.dash_on, 0);

    // The value records carry the geometry to draw. Several of the parents are mere placeholders
    // at (0, 0), there because the kinds take parents.
    GeomObject* objects[] = {
        point(50, 50),
        s,
        make_object(KIND_VEC, 0, {point(10, 10), point(60, 30)}, {at(10, 10), at(60, 30)}),
        polygon({at(200, 200), at(300, 210), at(250, 300)}),
        line(10, 400, 1, 0.2),
        ray(10, 420, 1, -0.1),
        circle(400, 300, 40),
        make_object(KIND_ARC, 0, {point(0, 0), point(0, 0), point(0, 0)},
                    {at(450, 100), at(400, 150), at(350, 100), at(400, 100, 50)}),
        make_object(KIND_ANGLE, 0, {point(0, 0), point(0, 0), point(0, 0)},
                    {at(520, 400, 1), at(514.142, 385.858, 1), at(500, 380, 0), at(500, 400, 20)}),
    };
    for (GeomObject* o : objects) {
        o->dash = 0x0402;
        // Style 1 asks for more than the bare line, such as the mark on a segment or the fill of a
        // circle, so that those steps also run while a pattern is set.
        o->style = o->type->code == TYPE_POINT ? 2 : 1;
        set_dash_pattern(0x0301);  // a caller's pattern is taken over and switched off too
        draw(o);
        EXPECT_EQ(raster.dash_on, 0) << "type " << o->type->code;
    }
}

TEST_F(TypeDrawing, ThickPensDrawABrushAcrossTheLine) {
    GeomObject* flat = segment(100, 50, 200, 50);
    GeomObject* steep = segment(300, 50, 300, 150);
    // Thickness 2 adds two pixels on each side of the line, five in all: rows 48 to 52 for the
    // flat segment and columns 298 to 302 for the steep one.
    flat->thickness = steep->thickness = 2;
    draw(flat);
    draw(steep);
    expect_pixels({{150, 48}, {150, 52}, {298, 100}, {302, 100}}, BLACK, "brush");
    expect_pixels({{150, 47}, {150, 53}, {297, 100}, {303, 100}}, WHITE, "beyond the brush");
}

// One mark at the middle of a segment, in each of the four orientations:
// it always lies across the segment.
TEST_F(TypeDrawing, EqualityMarksCrossTheSegment) {
    // Each middle falls on a whole pixel, for instance (320, 120) for the third case. The clear
    // offsets lie just past the end of the mark or beside it, off the segment as well, so they
    // tell the mark's length and direction.
    struct Case {
        const char* what;
        double x1, y1, x2, y2;
        Pixels mark, clear;  // offsets from the middle
    } cases[] = {
        {"flat: vertical bar", 100, 100, 160, 100, {{0, -3}, {0, 3}}, {{0, -4}, {1, -3}}},
        {"steep: horizontal bar", 200, 100, 200, 160, {{-3, 0}, {3, 0}}, {{-4, 0}, {1, -1}}},
        {"down to the right: slash", 300, 100, 340, 140, {{2, -2}, {-2, 2}}, {{3, -3}, {2, -1}}},
        {"up to the right: backslash", 400, 140, 440, 100, {{-2, -2}, {2, 2}}, {{-3, -3}, {-2, -1}}},
    };
    for (const Case& c : cases) {
        clear_screen();
        GeomObject* s = segment(c.x1, c.y1, c.x2, c.y2);
        s->style = 1;
        draw(s);
        int mx = static_cast<int>((c.x1 + c.x2) / 2), my = static_cast<int>((c.y1 + c.y2) / 2);
        for (auto [dx, dy] : c.mark) EXPECT_EQ(vga_pixel(mx + dx, my + dy), BLACK) << c.what << " " << dx << "," << dy;
        for (auto [dx, dy] : c.clear) EXPECT_EQ(vga_pixel(mx + dx, my + dy), WHITE) << c.what << " " << dx << "," << dy;
    }
}

TEST_F(TypeDrawing, SeveralMarksAreThreePixelsApartAndBlackOnAColouredSegment) {
    // The middle is x 130, so three marks three pixels apart stand at 127, 130 and 133.
    GeomObject* s = segment(100, 100, 160, 100);
    s->style = 3;
    s->colour = 0x04;
    draw(s);
    // Row 97 is where the marks end, three pixels above the segment, so the segment's own pixels
    // do not mix with theirs.
    for (int x = 124; x <= 136; x++)
        EXPECT_EQ(vga_pixel(x, 97), x == 127 || x == 130 || x == 133 ? BLACK : WHITE) << x;
    // Taken well away from the marks, this pixel shows the segment's own colour, while the marks
    // above were black.
    EXPECT_EQ(vga_pixel(110, 100), colour_map[4]);

    // Drawn again in colour 0, segment and marks are erased.
    s->colour = 0;
    // The marks do not stay black here. They have to follow the segment into colour 0, or they
    // would remain on the screen after the segment is gone.
    draw(s);
    EXPECT_EQ(ink(), 0);
}

TEST_F(TypeDrawing, ASegmentWithoutLengthDrawsNoMarks) {
    // With both ends on one spot there is no direction for a mark to lie across. Although style 2
    // asks for two marks, the screen stays blank, without even a dot for the segment.
    GeomObject* s = segment(300.25, 300.25, 300.25, 300.25);
    s->style = 2;
    draw(s);
    EXPECT_EQ(ink(), 0);
}

TEST_F(TypeDrawing, VectorsEndInAnArrowHeadThinOrBold) {
    // The vector points to the right and its tip is at (160, 300), so the head opens to the left,
    // above and below the shaft.
    GeomObject* v = make_object(KIND_VEC, 0, {point(0, 0), point(0, 0)}, {at(100, 300), at(160, 300)});
    draw(v);
    expect_pixels({{156, 298}, {158, 299}, {158, 301}, {156, 302}, {160, 300}}, BLACK, "thin head");
    expect_pixels({{159, 299}, {153, 297}}, WHITE, "thin head");

    clear_screen();
    v->thickness = 1;
    draw(v);
    // This pixel, seven back from the tip and three above the shaft, was white with the thin head.
    // The bold head is larger, not just drawn with a thicker pen.
    EXPECT_EQ(vga_pixel(153, 297), BLACK) << "bold head";

    clear_screen();
    // Equal start and end give a vector of length zero.
    GeomObject* zero = make_object(KIND_VEC, 0, {point(0, 0), point(0, 0)}, {at(200, 200), at(200, 200)});
    draw(zero);
    EXPECT_EQ(ink(), 0) << "no head without a direction";
}

TEST_F(TypeDrawing, LinesCrossTheViewAndRaysStartAtTheirOrigin) {
    // The arguments are a point and a direction. The length of the direction does not matter, as
    // the ray with (2, 0) still runs to the edge of the screen.
    draw(line(100, 100, 1, 0));
    draw(line(320, 50, 0, 1));
    draw(ray(100, 200, 2, 0));
    expect_pixels({{0, 100}, {639, 100}, {320, 0}, {320, 479}, {100, 200}, {639, 200}}, BLACK, "drawn");
    EXPECT_EQ(vga_pixel(99, 200), WHITE) << "behind the ray";

    GeomObject* from_infinity = ray(300, 250, 1, 0);
    // The flag is set by hand on the parent. The ray's own records stay as they were, so the pixel
    // found behind its origin comes from that flag alone.
    from_infinity->parents[0]->flags |= OBJ_INFINITE;
    draw(from_infinity);
    EXPECT_EQ(vga_pixel(0, 250), BLACK) << "a ray from a point at infinity is its line";
}

TEST_F(TypeDrawing, CirclesReachTheirExtremePointsAndFillWhenAllowed) {
    GeomObject* c = circle(320, 240, 50);
    draw(c);
    expect_pixels({{370, 240}, {270, 240}, {320, 190}, {320, 290}}, BLACK, "extreme points");
    // One pixel beyond the radius of 50 is white at the right and at the top, so the outline is
    // neither too wide nor doubled there.
    expect_pixels({{320, 240}, {371, 240}, {320, 189}}, WHITE, "inside and outside");

    c->style = 1;
    // The high digit selects the fill, colour_map[3], and the low digit the outline, which comes
    // out black.
    c->colour = 0x3F;
    // A fill needs both the global switch and a shown object. The outline is checked in each case
    // because it must not depend on either.
    struct Case {
        const char* what;
        uint8_t fills, flags, centre;
    } cases[] = {
        {"filled", 255, OBJ_SHOWN, colour_map[3]},
        {"fills off (selection blink)", 0, OBJ_SHOWN, WHITE},
        {"hidden, drawn dimmed", 255, 0, WHITE},
    };
    for (const Case& k : cases) {
        clear_screen();
        tool_state.fills_enabled = k.fills;
        c->flags = k.flags;
        draw(c);
        EXPECT_EQ(vga_pixel(320, 240), k.centre) << k.what;
        EXPECT_EQ(vga_pixel(370, 240), BLACK) << k.what;
    }
    // The switch is global and would otherwise keep the value of the last case.
    tool_state.fills_enabled = 255;
}

TEST_F(TypeDrawing, HugeCirclesAreTheirTangentNearTheView) {
    // The circle's rightmost point is (100, 240). At the top of the screen, 240 pixels away, it
    // has curved off by only 240 * 240 / (2 * 2e6) = 0.0144 pixel, so the vertical line at x 100
    // is exact on the pixel grid.
    draw(circle(100 - 2e6, 240, 2e6));
    expect_pixels({{100, 0}, {100, 240}, {100, 479}}, BLACK, "tangent");
    // One pixel for each of the 480 rows.
    EXPECT_EQ(ink(), 480);

    clear_screen();
    // From a centre inside the view the outline is about two million pixels away in all
    // directions, so there is nothing to draw.
    draw(circle(320, 240, 2e6));
    EXPECT_EQ(ink(), 0) << "centre inside the view";

    // A centre at infinity holds the normal of the line through record 1.
    draw(make_object(KIND_CIR, 0, {point(0, 0)}, {towards(0, 1), at(0, 300)}));
    // The normal (0, 1) through (0, 300) gives the horizontal line at row 300.
    expect_pixels({{5, 300}, {600, 300}}, BLACK, "circle through infinity");
}

// The point of the circle at the given x on its lower side of the screen, where y is larger.
// Computing it keeps the three points of a huge arc truly on their circle.
ValueRecord on_huge_circle(double x, double cx, double cy, double r) {
    return at(x, cy + std::sqrt(r * r - (x - cx) * (x - cx)));
}

TEST_F(TypeDrawing, ArcsTakeTheShapeOfTheirThreePoints) {
    // Records 0 to 2 are the first, middle and last point, and record 3 is the centre with the
    // radius in z. The parents are placeholders.
    auto arc = [](ValueRecord a, ValueRecord b, ValueRecord c, ValueRecord centre) {
        return make_object(KIND_ARC, 0, {point(0, 0), point(0, 0), point(0, 0)}, {a, b, c, centre});
    };
    // The lowest point of the huge circle falls on (320, 240). Even at x 900 it has risen by only
    // 580 * 580 / (2 * 2e6) = 0.084 pixel, so row 240 is expected throughout.
    const double R = 2e6, cy = 240 - R;
    // The middle point decides which way an arc runs. With 100, 200 and 150 in this order it
    // passes through infinity, so the stretch between the end points, 100 to 150, stays white. On
    // the circle round (400, 300) the middle point at y 350 selects the lower half.
    struct Case {
        const char* what;
        GeomObject* arc;
        Pixels drawn, clear;
    } cases[] = {
        {"collinear, middle between: the segment", arc(at(100, 100), at(150, 100), at(200, 100), towards(0, 100)),
         {{100, 100}, {150, 100}, {200, 100}}, {{99, 100}, {201, 100}}},
        {"collinear, middle beyond: two rays outwards", arc(at(100, 100), at(200, 100), at(150, 100), towards(0, 50)),
         {{0, 100}, {100, 100}, {150, 100}, {639, 100}}, {{101, 100}, {125, 100}, {149, 100}}},
        {"first point at infinity: the ray from the last through the middle",
         arc(towards(1, 0), at(300, 200), at(250, 200), towards(0, 1)), {{250, 200}, {639, 200}}, {{249, 200}}},
        {"circular, on the side of its middle point", arc(at(450, 300), at(400, 350), at(350, 300), at(400, 300, 50)),
         {{400, 350}, {450, 300}, {350, 300}}, {{400, 250}}},
        {"huge radius, all in the view: the chord",
         arc(on_huge_circle(100, 320, cy, R), at(320, 240), on_huge_circle(540, 320, cy, R), at(320, cy, R)),
         {{100, 240}, {320, 240}, {540, 240}}, {{99, 240}, {541, 240}}},
        {"huge radius, one end in the view: the ray it leaves by",
         arc(on_huge_circle(500, 320, cy, R), on_huge_circle(700, 320, cy, R), on_huge_circle(900, 320, cy, R),
             at(320, cy, R)),
         {{500, 240}, {639, 240}}, {{499, 240}}},
    };
    for (const Case& c : cases) {
        clear_screen();
        draw(c.arc);
        expect_pixels(c.drawn, BLACK, c.what);
        expect_pixels(c.clear, WHITE, c.what);
    }
}

// The right angle at (300, 300) with its arms to the right and up, marked
// at 20 pixels: A (320, 300), middle point B on the bisector, C (300, 280).
GeomObject* right_angle_mark(uint8_t style, double right = 1) {
    // The z of the third record says whether the angle is a right one, and the z of the last holds
    // the mark's radius. The middle point is 20 * 0.7071 = 14.142 pixels from the vertex on each
    // axis.
    GeomObject* m = make_object(KIND_ANGLE, 0, {point(0, 0), point(0, 0), point(0, 0)},
                                {at(320, 300, 1), at(314.142, 285.858, 1), at(300, 280, right), at(300, 300, 20)});
    m->style = style;
    return m;
}

TEST_F(TypeDrawing, AngleMarksShowTheirFormArcsAndTick) {
    // The high digit of the style selects the form and the low digit the extra arcs. The square
    // has its sides 20 pixels from the vertex, the one with a dot 12. The tick lies on the
    // bisector: without extra arcs it passes (317, 283) but stops short of (319, 281), and with
    // two it reaches (320, 280), beyond the outer arc at 26 pixels.
    struct Case {
        const char* what;
        uint8_t style;
        double right;
        Pixels drawn, clear;
    } cases[] = {
        {"square", 0x10, 1, {{320, 290}, {310, 280}, {320, 280}}, {{314, 286}}},
        {"square: extra arcs ignored", 0x12, 1, {{320, 290}, {310, 280}}, {{314, 286}, {323, 300}}},
        {"square with a dot", 0x20, 1, {{312, 295}, {305, 288}, {314, 286}}, {{320, 290}}},
        {"form 0: an arc even for a right angle", 0x00, 1, {{314, 286}, {317, 283}}, {{320, 280}, {319, 281}}},
        {"two extra arcs 3 and 6 pixels out, crossed by the tick", 0x02, 0,
         {{320, 300}, {323, 300}, {326, 300}, {300, 277}, {300, 274}, {320, 280}}, {{329, 300}, {310, 290}}},
    };
    for (const Case& c : cases) {
        clear_screen();
        draw(right_angle_mark(c.style, c.right));
        expect_pixels(c.drawn, BLACK, c.what);
        expect_pixels(c.clear, WHITE, c.what);
    }
}

TEST_F(TypeDrawing, AFullTurnMarkIsACircleOfTheMarksRadius) {
    // Both arms the same way, the mark on the reflex side: the middle point
    // lies opposite, and the size factor in its z is negative.
    draw(make_object(KIND_ANGLE, 0, {point(0, 0), point(0, 0), point(0, 0)},
                     {at(320, 300, 1), at(280, 300, -1), at(320, 300, 0), at(300, 300, 20)}));
    // The points above and below the vertex belong to opposite half turns, so finding both shows
    // that the arc goes all the way round.
    expect_pixels({{300, 280}, {300, 320}, {280, 300}}, BLACK, "circle");
    EXPECT_EQ(vga_pixel(300, 299), WHITE);
}

// sides holds the type code of the carrier, with bit 0x8000 set when the samples are to be joined.
// Unless a traced object is given, a point is used, as for the point loci of method 0.
GeomObject* locus(int16_t method, uint32_t sides, std::vector<ValueRecord> samples, GeomObject* traced = nullptr) {
    if (traced == nullptr) traced = point(0, 0);
    GeomObject* l = make_object(KIND_LOCUS, method, {point(0, 0), traced}, samples.data(),
                                static_cast<int16_t>(samples.size()));
    l->sides = sides;
    return l;
}

TEST_F(TypeDrawing, LociDrawTheirSamplesByMethodAndCarrier) {
    // The gaps are 50, 300 and 50 pixels. Only the middle one is over the limit of 250, so (300,
    // 400) must stay white while both short links are drawn.
    const std::vector<ValueRecord> row = {at(100, 400), at(150, 400), at(450, 400), at(500, 400)};
    // On a circle the last sample is also joined to the first, which is what draws (150, 400).
    // Method 2 reads the samples in pairs as segment ends, leaving 140 to 200 empty; method 1
    // reads each pair as a point and a direction.
    struct Case {
        const char* what;
        GeomObject* locus;
        Pixels drawn, clear;
    } cases[] = {
        {"joined, on a segment: no link over 250, square ends", locus(0, 0x8000 | TYPE_SEGMENT, row),
         {{125, 400}, {475, 400}, {99, 399}, {101, 401}, {501, 401}}, {{300, 400}, {98, 399}}},
        {"joined, on a line: arrow heads pointing outwards", locus(0, 0x8000 | TYPE_LINE, row),
         {{104, 398}, {102, 399}, {496, 398}}, {{99, 399}}},
        {"joined, on a circle: closed", locus(0, 0x8000 | TYPE_CIRCLE, {at(100, 400), at(150, 450), at(200, 400)}),
         {{150, 400}, {125, 425}}, {{99, 399}}},
        {"not joined: squares", locus(0, TYPE_SEGMENT, row), {{99, 399}, {151, 401}}, {{125, 400}}},
        {"segments: a segment per pair",
         locus(2, TYPE_SEGMENT, {at(100, 420), at(140, 420), at(200, 420), at(240, 420)}, segment(0, 0, 1, 1)),
         {{120, 420}, {220, 420}}, {{170, 420}}},
        {"lines: a line per pair", locus(1, TYPE_SEGMENT, {at(300, 460), at(1, 0)}), {{0, 460}, {639, 460}}, {}},
    };
    for (const Case& c : cases) {
        clear_screen();
        draw(c.locus);
        expect_pixels(c.drawn, BLACK, c.what);
        expect_pixels(c.clear, WHITE, c.what);
    }
}

TEST_F(TypeDrawing, FixedObjectsCarryThePin) {
    GeomObject* p = point(200, 200);
    // This call draws the pin and not the point: the 21 pixels counted below are the pin's alone.
    draw_fixed_mark(p);
    expect_pixels({{202, 192}, {205, 192}, {201, 193}, {206, 193}}, BLACK, "pin");  // its first two rows
    EXPECT_EQ(vga_pixel(201, 192), WHITE);
    EXPECT_EQ(ink(), 21);
}

TEST_F(TypeDrawing, HiddenObjectsShowDimmedUnderTheHideShowTool) {
    GeomObject* s = segment(100, 350, 140, 350);
    // Clearing the flags takes away OBJ_SHOWN, so the segment counts as hidden.
    s->flags = 0;
    for (GeomObject* end : {s->parents[0], s->parents[1]}) end->flags = 0;
    tool_state.mode = ToolMode::attribute;
    tool_state.attribute_flags = static_cast<int16_t>(0x8000);
    draw_object(s);
    // The dimmed form draws one pixel of every four.
    for (int x = 100; x <= 140; x++) EXPECT_EQ(vga_pixel(x, 350), (x - 100) % 4 ? WHITE : BLACK) << x;
    // The sparse pattern belongs to the drawing. If it stayed in the object, the segment would
    // remain dotted after being shown again.
    EXPECT_EQ(s->dash, 0x0101);

    tool_state.mode = ToolMode::pointer;
    clear_screen();
    draw_object(s);
    EXPECT_EQ(ink(), 0) << "hidden, other tools";
}

TEST_F(TypeDrawing, TheSelectionBlinksFilledShapesAsOutlines) {
    // (200, 150) is well inside this triangle, so its colour tells a filled shape from an outline.
    GeomObject* t = polygon({at(100, 100), at(300, 120), at(200, 300)});
    t->style = 1;
    t->colour = 0x3F;
    object_list_append(current_figure->selection, t, 0);
    // Nothing has been drawn before this call, so the black vertex checked below comes from the
    // blink itself.
    EXPECT_EQ(blink_selection(), 255);
    EXPECT_EQ(vga_pixel(200, 150), WHITE) << "inside";
    EXPECT_EQ(vga_pixel(100, 100), BLACK) << "vertex";
    // The blink works with fills off and has to put the switch back, or the ordinary drawing that
    // follows would lose its fill.
    EXPECT_EQ(tool_state.fills_enabled, 255);
    draw_object(t);
    EXPECT_EQ(vga_pixel(200, 150), colour_map[3]);
}

}  // namespace

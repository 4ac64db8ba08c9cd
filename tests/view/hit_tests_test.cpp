// The hit tests of the object types: the tolerance edges of every type, the
// degenerate and straight forms, the parts and hints they report, and the
// ticks of axes from graduation codes a file may hold.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "shell/toolbox/text_boxes.h"
#include "tests/view/figure_builder.h"
#include "view/hit_tests.h"

namespace {

using namespace figure_builder;

// Fixture for hit tests that run on hand-built objects. A test builds an object with its records
// given directly, sends a pointer position through hit(), and reads back the answer, 255 for a hit
// and 0 for a miss, together with what the test leaves in globals such as hit_part and hit_tick
// and in the object's hit_hint. Those globals outlive a call, so the tests set them to a known
// value first wherever a stale one could pass for a result.
class HitTesting : public ::testing::Test {
  protected:
    void SetUp() override {
        init_screen_port();
        ASSERT_TRUE(start_figure());
    }
    // Runs even when an ASSERT has ended the test early, so a current kind, tool mode or port set
    // by one test does not reach the next.
    void TearDown() override {
        current_kind = nullptr;
        tool_state.mode = ToolMode::pointer;
        init_screen_port();
    }
    // Goes through the object's type record instead of naming a hit function, so the entry in the
    // type table is tested along with the function behind it.
    static uint8_t hit(GeomObject* object, int x, int y) {
        return object->type->hit_test(object, Point{static_cast<int16_t>(x), static_cast<int16_t>(y)});
    }
    // Makes a box to hang on an object. The memory comes raw from mem_alloc, so the whole box is
    // first set to its defaults and then given its rectangle and flags.
    static TextBox* box(int16_t left, int16_t top, int16_t width, int16_t height, uint8_t flags = 0) {
        auto* b = static_cast<TextBox*>(mem_alloc(sizeof(TextBox)));
        *b = TextBox{};
        b->left = left, b->top = top, b->width = width, b->height = height, b->flags = flags;
        return b;
    }
};

// Each object lies d pixels from the pointer at (100, 100) in the measure
// of its tolerance: |dx| + |dy| for points, the distance for lines and
// curves.
TEST_F(HitTesting, EveryTypeHitsWithinItsToleranceAndNotBeyond) {
    // Cosine and sine of 45 degrees. The ends of the arc and of the angle mark lie that far to
    // either side of straight up, which puts the pointer's nearest point in the middle of the
    // curve, away from its ends.
    const double c45 = std::sqrt(0.5);
    struct Case {
        const char* what;
        // Builds the object d pixels away. The steep line has direction (0.75, 1), of length 1.25,
        // and starts at x = 25 + 1.25d: at y = 100 it passes x = 100 + 1.25d, and that horizontal
        // gap divided by 1.25 is a distance of d.
        std::function<GeomObject*(double)> make;
    } cases[] = {
        {"point", [](double d) { return point(100, 100 + d); }},
        {"point, both axes", [](double d) { return point(100 + d / 2, 100 - d / 2); }},
        {"segment, its middle", [](double d) { return segment(50, 100 + d, 150, 100 + d); }},
        {"segment, beyond its end", [](double d) { return segment(100 + d, 100, 200 + d, 100); }},
        {"triangle side", [](double d) { return polygon({at(50, 100 + d), at(150, 100 + d), at(100, 200)}); }},
        {"line", [](double d) { return line(0, 100 - d, 1, 0); }},
        {"steep line", [](double d) { return line(25 + 1.25 * d, 0, 0.75, 1); }},
        {"ray, ahead of its origin", [](double d) { return ray(50, 100 + d, 1, 0); }},
        {"circle, from outside", [](double d) { return circle(100, 200, 100 - d); }},
        {"circle, from inside", [](double d) { return circle(100, 200, 100 + d); }},
        {"arc", [c45](double d) {
             // The centre is 100 pixels below the pointer, so a radius of 100 + d leaves the
             // pointer d pixels inside the arc. The angle mark below uses 100 - d and is
             // approached from outside.
             double r = 100 + d;
             return make_object(KIND_ARC, 0, {point(0, 0), point(0, 0), point(0, 0)},
                                {at(100 + r * c45, 200 - r * c45), at(100, 200 - r), at(100 - r * c45, 200 - r * c45),
                                 at(100, 200, r)});
         }},
        {"angle mark", [c45](double d) {
             double r = 100 - d;
             return make_object(KIND_ANGLE, 0, {point(0, 0), point(0, 0), point(0, 0)},
                                {at(100 + r * c45, 200 - r * c45, 1), at(100, 200 - r, 1),
                                 at(100 - r * c45, 200 - r * c45, 0), at(100, 200, r)});
         }},
        {"axes", [](double d) {
             // With the origin at x = 55 and 30 pixels a unit, the nearest ticks are at 85 and
             // 115, 15 pixels from the pointer; the distance to the axis line alone decides.
             GeomObject* axes = make_object(KIND_AXES, 0, {point(0, 0)}, {at(55, 100 + d), at(30, 0, 1), at(0, -30, 1)});
             axes->style = 1;
             return axes;
         }},
        {"point locus", [](double d) {
             GeomObject* l = make_object(KIND_LOCUS, 0, {point(0, 0), point(0, 0)}, {at(0, 0), at(100 - d, 100)});
             return l;
         }},
        {"joined locus", [](double d) {
             // Both samples are 50 pixels from the pointer, so a hit can come only from the link
             // between them.
             GeomObject* l = make_object(KIND_LOCUS, 0, {point(0, 0), point(0, 0)}, {at(50, 100 + d), at(150, 100 + d)});
             l->sides = 0x8000 | TYPE_SEGMENT;
             return l;
         }},
    };
    for (const Case& c : cases) {
        // 4.9 and 5.1 bracket the tolerance of 5 without depending on rounding in the square
        // roots; the exact edge is left to whole-number cases in the next test.
        EXPECT_EQ(hit(c.make(4.9), 100, 100), 255) << c.what << " at 4.9";
        EXPECT_EQ(hit(c.make(5.1), 100, 100), 0) << c.what << " at 5.1";
    }
}

// The tolerance is strict: exactly 5 pixels misses. A ray differs from a segment at its end: a
// segment is hit a little beyond it, while a ray needs the pointer strictly ahead of its origin.
// So (98, 101) misses although it is about 2.2 pixels from the origin, and so does (100, 102),
// level with it, while (101, 102) hits.
TEST_F(HitTesting, DegenerateObjectsAndExactEdges) {
    struct Case {
        const char* what;
        GeomObject* object;
        int x, y;
        uint8_t hit;
    } cases[] = {
        {"5 pixels from a point along one axis", point(100, 100), 105, 100, 0},
        {"4 pixels from a point", point(100, 100), 100, 96, 255},
        {"exactly 5 from a line", line(0, 100, 1, 0), 300, 105, 0},
        {"a segment whose ends coincide, near the end", segment(100, 100, 100, 100), 102, 102, 255},
        {"a segment whose ends coincide, beside it", segment(100, 100, 100, 100), 100, 105, 0},
        {"a line without a direction", line(100, 100, 0, 0), 100, 100, 0},
        {"behind a ray, near its line", ray(100, 100, 1, 0), 98, 101, 0},
        {"exactly beside a ray's origin", ray(100, 100, 1, 0), 100, 102, 0},
        {"on a ray, just ahead", ray(100, 100, 1, 0), 101, 102, 255},
    };
    for (const Case& c : cases) EXPECT_EQ(hit(c.object, c.x, c.y), c.hit) << c.what;
}

TEST_F(HitTesting, MissingObjectsAndObjectsAtInfinityAreNotHit) {
    GeomObject* objects[] = {
        point(100, 100),
        segment(50, 100, 150, 100),
        polygon({at(50, 100), at(150, 100), at(100, 200)}),
        line(0, 100, 1, 0),
        circle(100, 200, 100),
        make_object(KIND_AXES, 0, {point(0, 0)}, {at(100, 100), at(30, 0, 1), at(0, -30, 1)}),
    };
    for (GeomObject* o : objects) {
        // Shows that the object is hit at this position while it exists, so the zeros below can
        // only come from the flag.
        ASSERT_EQ(hit(o, 100, 100), 255) << "type " << o->type->code;
        for (uint8_t flag : {OBJ_MISSING, OBJ_INFINITE}) {
            // Replaces the flags instead of adding to them, so each flag is tried without the
            // other.
            o->flags = OBJ_SHOWN | flag;
            EXPECT_EQ(hit(o, 100, 100), 0) << "type " << o->type->code << " flag " << int(flag);
        }
    }
}

TEST_F(HitTesting, PolygonsNameTheFirstSideHit) {
    // Side k runs from vertex k to the next, and side 3 closes the square. A corner belongs to two
    // sides and the lower number wins: (100, 100) lies on sides 0 and 3 and reports 0, (200, 200)
    // lies on 1 and 2 and reports 1.
    GeomObject* square = polygon({at(100, 100), at(200, 100), at(200, 200), at(100, 200)});
    struct Case {
        int x, y;
        int16_t side;
    } cases[] = {{150, 102, 0}, {198, 150, 1}, {150, 203, 2}, {96, 150, 3}, {100, 100, 0}, {200, 200, 1}};
    for (const Case& c : cases) {
        // No side has this number, so a part left by the case before cannot pass.
        hit_part = -1;
        EXPECT_EQ(hit(square, c.x, c.y), 255) << c.x << "," << c.y;
        EXPECT_EQ(hit_part, c.side) << c.x << "," << c.y;
    }
    EXPECT_EQ(hit(square, 150, 150), 0) << "inside is not the outline";
}

TEST_F(HitTesting, StraightFormsAreHitWhereTheyAreDrawn) {
    auto arc = [](ValueRecord a, ValueRecord b, ValueRecord c, ValueRecord centre) {
        return make_object(KIND_ARC, 0, {point(0, 0), point(0, 0), point(0, 0)}, {a, b, c, centre});
    };
    // The centre is a direction, straight down, so the circle is the horizontal line through its
    // second record, y = 300. The case at (0, 1) checks that the direction is not taken for a
    // position.
    GeomObject* through_infinity = make_object(KIND_CIR, 0, {point(0, 0)}, {towards(0, 1), at(0, 300, 0)});
    // The order of the three records chooses the straight form. Here the middle one, x = 150, lies
    // between the ends 100 and 200, giving the segment. In the next arc it is x = 200, outside the
    // ends 100 and 150, so the arc is the rest of the line: 125 misses and 60 hits.
    GeomObject* segment_arc = arc(at(100, 100), at(150, 100), at(200, 100), towards(0, 100));
    GeomObject* outer_arc = arc(at(100, 100), at(200, 100), at(150, 100), towards(0, 50));
    // One end at infinity leaves a ray from the finite end, x = 250, through x = 300.
    GeomObject* ray_arc = arc(towards(1, 0), at(300, 200), at(250, 200), towards(0, 1));
    // Centre (400, 300), radius 50, passing through (400, 350): with y growing downwards this is
    // the lower half.
    GeomObject* round_arc = arc(at(450, 300), at(400, 350), at(350, 300), at(400, 300, 50));
    struct Case {
        const char* what;
        GeomObject* object;
        int x, y;
        uint8_t hit;
    } cases[] = {
        {"circle through infinity: its line", through_infinity, 200, 303, 255},
        {"circle through infinity: away from the line", through_infinity, 200, 310, 0},
        {"circle through infinity: at its direction record", through_infinity, 0, 1, 0},
        {"three-point segment: between its ends", segment_arc, 170, 102, 255},
        {"three-point segment: beyond its end", segment_arc, 220, 100, 0},
        {"line without the segment: inside", outer_arc, 125, 100, 0},
        {"line without the segment: outside", outer_arc, 60, 101, 255},
        {"ray from infinity: ahead", ray_arc, 400, 201, 255},
        {"ray from infinity: behind its origin", ray_arc, 240, 200, 0},
        {"arc: on its side of the circle", round_arc, 400, 352, 255},
        {"arc: on the other side", round_arc, 400, 250, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(hit(c.object, c.x, c.y), c.hit) << c.what;
}

TEST_F(HitTesting, AxesReportTheAxisOrTickAndLeaveAHint) {
    // Ticks fall every 30 pixels from (300, 240). Parts 1 and 2 are the first and second axis, 3
    // and 4 a tick on them. So x = 362 is tick 2, at 360, while x = 345 is 15 pixels from both
    // neighbours and reports the axis.
    GeomObject* axes = make_object(KIND_AXES, 0, {point(0, 0)}, {at(300, 240), at(30, 0, 1), at(0, -30, 1)});
    struct Case {
        const char* what;
        uint8_t mode;
        int16_t kind;  // -1 none
        int x, y;
        int16_t part, tick;
        // The hint follows the tool as well as the part: with a kind current, a tick still reports
        // part 3 but the hint names the axis.
        const char* hint;
    } cases[] = {
        {"unit tick of the first axis", 2, -1, 362, 241, 3, 2, "Esta unidad"},
        {"unit tick of the second axis", 2, -1, 300, 180, 4, 2, "Esta unidad"},
        {"a tick behind the origin", 2, -1, 240, 240, 3, -2, "Esta unidad"},
        {"the origin is no tick", 2, -1, 300, 240, 2, 0, "Estos ejes"},
        {"between ticks, no kind", 2, -1, 345, 242, 1, 0, "Estos ejes"},
        {"between ticks, a kind current", 1, KIND_SEG, 345, 242, 1, 0, "Este eje"},
        {"a tick, a kind current", 1, KIND_SEG, 360, 240, 3, 2, "Este eje"},
    };
    for (const Case& c : cases) {
        tool_state.mode = static_cast<ToolMode>(c.mode);
        current_kind = c.kind >= 0 ? &tool_kinds[c.kind] : nullptr;
        // Cleared so that the hint of the case before cannot satisfy the check.
        axes->hit_hint = nullptr;
        hit_tick = 0;
        ASSERT_EQ(hit(axes, c.x, c.y), 255) << c.what;
        EXPECT_EQ(hit_part, c.part) << c.what;
        // On an axis itself the tick column is a mere filler, so hit_tick is not compared.
        if (c.part >= 3) {
            EXPECT_EQ(hit_tick, c.tick) << c.what;
        }
        EXPECT_STREQ(axes->hit_hint, c.hint) << c.what;
        EXPECT_EQ(axes->own_name, nullptr) << c.what;
    }
    current_kind = nullptr;
    tool_state.mode = ToolMode::pointer;

    axes->style = 1;  // the first axis only
    // The same point was tick 2 of the second axis above; with that axis gone the first is 60
    // pixels away.
    EXPECT_EQ(hit(axes, 300, 180), 0);

    // A macro's name for the object stays shown: no hint replaces it.
    char name[] = "\x01" "Ejes";
    axes->own_name = name;
    // A hint left from earlier must be removed, not just left unreplaced, or it would stand beside
    // the macro's name.
    axes->hit_hint = "Estos ejes";
    EXPECT_EQ(hit(axes, 360, 240), 255);
    EXPECT_EQ(axes->hit_hint, nullptr);
    // The literal is in two pieces because E is a hexadecimal digit: written together, the escape
    // would take it in and read \x01E.
    EXPECT_STREQ(axes->own_name, "\x01" "Ejes");
}

TEST_F(HitTesting, TicksFollowTheGraduationCodeWhateverItHolds) {
    struct Case {
        const char* what;
        double code;
        int x;
        int16_t part, tick;
    } cases[] = {
        {"step 1/2: a tick every 15 pixels", 2, 315, 3, 1},
        {"step 10: the next tick is 300 pixels out", 9, 360, 1, 0},
        {"no divisor: counts as 1", 8, 360, 1, 0},
        {"no divisor: its tick", 8, 600, 3, 1},
        {"step 0.02: ticks 0.6 pixels apart, the nearest is hit", -3, 360, 3, 100},
        {"a step far below a pixel: no tick, the axis", -8 * 40 + 1, 360, 1, 0},
        {"a step far beyond the screen: no tick, the axis", 8 * 1000000 + 1, 360, 1, 0},
        {"not a whole code: taken as 1", 1e300, 360, 3, 2},
    };
    for (const Case& c : cases) {
        GeomObject* axes = make_object(KIND_AXES, 0, {point(0, 0)}, {at(300, 240), at(30, 0, c.code), at(0, -30, 1)});
        axes->style = 1;
        hit_tick = 0;
        // The pointer is on the axis line in each case, so a code without usable ticks must still
        // give a hit; only the part tells the difference.
        ASSERT_EQ(hit(axes, c.x, 240), 255) << c.what;
        EXPECT_EQ(hit_part, c.part) << c.what;
        if (c.part == 3) {
            EXPECT_EQ(hit_tick, c.tick) << c.what;
        }
    }
}

TEST_F(HitTesting, TicksBeyondThePortAreNotHandles) {
    // The second rectangle ends at x = 620, between tick 10 at 600 and tick 11 at 630. The axis
    // itself is still hit at 630; just its tick is refused.
    Port narrow = {{0, 0, 640, 480}, {0, 0, 620, 480}};
    set_port(&narrow);
    GeomObject* axes = make_object(KIND_AXES, 0, {point(0, 0)}, {at(300, 240), at(30, 0, 1), at(0, -30, 1)});
    axes->style = 1;
    EXPECT_EQ(hit(axes, 600, 240), 255);
    EXPECT_EQ(hit_part, 3);
    EXPECT_EQ(hit(axes, 630, 240), 255);
    EXPECT_EQ(hit_part, 1) << "the tick at 630 lies outside the port";
}

// An angle mark at (300, 300) of radius 50 between the arms to the right
// and up; record 2's z marks it right.
GeomObject* angle_mark(uint8_t style, double right) {
    // The second record is the middle of the arc, 50 · cos 45° = 35.355 pixels right of and above
    // the centre. For a square mark the corner is instead at (350, 250).
    GeomObject* m = make_object(KIND_ANGLE, 0, {point(0, 0), point(0, 0), point(0, 0)},
                                {at(350, 300, 1), at(335.355, 264.645, 1), at(300, 250, right), at(300, 300, 50)});
    m->style = style;
    return m;
}

TEST_F(HitTesting, AngleMarksReportTheirMiddleOrCorner) {
    const char* kept = "kept";
    struct Case {
        const char* what;
        uint8_t style;
        double right;
        int x, y;
        uint8_t hit;
        int16_t part;
        // Starting from "kept" tells three outcomes apart: a new hint, a hint cleared to null, and
        // one left untouched.
        const char* hint;  // after the test, starting from "kept"
    } cases[] = {
        {"arc mark at its middle point", 0x00, 0, 335, 265, 255, 2, "Esta marca"},
        {"arc mark elsewhere on the arc", 0x00, 0, 347, 287, 255, 0, nullptr},
        {"arc mark beyond its arc", 0x00, 0, 330, 330, 0, 0, nullptr},
        {"square at its corner", 0x10, 1, 349, 251, 255, 2, "Esta marca"},
        {"square on a side", 0x10, 1, 351, 280, 255, 0, "kept"},
        {"square away from it", 0x10, 1, 320, 280, 0, 0, nullptr},
        {"square with a dot: the dot", 0x20, 1, 336, 265, 255, 2, "Esta marca"},
        {"square with a dot: the corner is not the mark", 0x20, 1, 349, 251, 0, 0, "kept"},
        {"a right angle drawn as an arc is hit as its arc", 0x00, 1, 347, 287, 255, 0, nullptr},
        {"a right angle drawn as an arc: no square corner", 0x00, 1, 349, 251, 0, 0, nullptr},
    };
    // Both the style and the right flag matter: a right angle with style 0x00 is still tested as
    // an arc, so the square's corner, about 69 pixels from the centre, misses the radius of 50.
    for (const Case& c : cases) {
        GeomObject* m = angle_mark(c.style, c.right);
        m->hit_hint = kept;
        EXPECT_EQ(hit(m, c.x, c.y), c.hit) << c.what;
        EXPECT_EQ(hit_part, c.part) << c.what;
        EXPECT_STREQ(m->hit_hint, c.hint) << c.what;
    }
}

TEST_F(HitTesting, LociAreHitOnThePiecesTheyDraw) {
    // The traced object decides how the records are read. With method 0 a record is a point; for
    // the segments, rays, circles and lines here a sample takes two: both ends, origin and
    // direction, centre and radius (in z), or point and direction.
    auto locus = [](int16_t method, uint32_t sides, std::vector<ValueRecord> samples, GeomObject* traced) {
        GeomObject* l = make_object(KIND_LOCUS, method, {point(0, 0), traced}, samples.data(),
                                    static_cast<int16_t>(samples.size()));
        l->sides = sides;
        return l;
    };
    // The first link is 50 pixels long and is drawn; the second would be 300 and is left out, so x
    // = 300 misses although it lies straight between two samples.
    GeomObject* joined = locus(0, 0x8000 | TYPE_SEGMENT, {at(100, 100), at(150, 100), at(450, 100)}, point(0, 0));
    // The low bits name a circle as carrier, so the last sample is linked back to the first along
    // y = 200. The pointer at (150, 202) is more than 30 pixels from the other two links.
    GeomObject* closed = locus(0, 0x8000 | TYPE_CIRCLE, {at(100, 200), at(150, 250), at(200, 200)}, point(0, 0));
    GeomObject* segments =
        locus(2, TYPE_SEGMENT, {at(100, 300), at(140, 300), at(200, 300), at(240, 300)}, segment(0, 0, 1, 1));
    GeomObject* rays = locus(2, TYPE_SEGMENT, {at(100, 350), at(1, 0)}, ray(0, 0, 1, 0));
    // The second circle has its centre at infinity, straight down, so it is tested as the line y =
    // 450 through its other record.
    GeomObject* circles = locus(2, TYPE_SEGMENT, {at(400, 400), at(0, 0, 30), towards(0, 1), at(0, 450)}, circle(0, 0, 1));
    GeomObject* lines = locus(1, TYPE_SEGMENT, {at(0, 470), at(1, 0)}, line(0, 0, 1, 0));
    struct Case {
        const char* what;
        GeomObject* locus;
        int x, y;
        uint8_t hit;
    } cases[] = {
        {"joined: a link", joined, 125, 102, 255},
        {"joined: no link over 250", joined, 300, 100, 0},
        {"joined on a closed carrier: the closing link", closed, 150, 202, 255},
        {"segments: one of them", segments, 220, 302, 255},
        {"segments: between two samples", segments, 170, 300, 0},
        {"rays: ahead", rays, 300, 352, 255},
        {"rays: behind", rays, 90, 350, 0},
        {"circles: on one", circles, 430, 400, 255},
        {"circles: a centre at infinity is a line", circles, 300, 452, 255},
        {"lines", lines, 600, 468, 255},
    };
    for (const Case& c : cases) EXPECT_EQ(hit(c.locus, c.x, c.y), c.hit) << c.what;

    // While points on objects are being offered, only point loci count.
    point_on_object_list_built = 255;
    EXPECT_EQ(hit(joined, 125, 102), 255);
    EXPECT_EQ(hit(segments, 220, 302), 0);
    EXPECT_EQ(hit(lines, 600, 468), 0);
    // Reset here because TearDown leaves this flag alone, and later locus tests would otherwise
    // see the restricted answer.
    point_on_object_list_built = 0;
}

TEST_F(HitTesting, TextBoxesAreHitInsideAndAtTheirResizeCorner) {
    GeomObject* text = make_object(KIND_TEXT, 0, {}, {at(0, 0)});
    free_textbox(text->text_box);  // the box it was made with
    // The test treats the box as 30 pixels wide, with its edges outside: x = 129 hits, x = 130 and
    // x = 100 miss.
    text->text_box = box(100, 100, 10, 20);  // narrower than 30
    struct Case {
        const char* what;
        int x, y;
        uint8_t hit;
        int16_t part;
    } cases[] = {
        {"inside", 105, 110, 255, HIT_BOX},
        {"over 30 pixels of width", 129, 110, 255, HIT_BOX},
        {"beyond 30 pixels", 130, 110, 0, 0},
        {"on the left edge", 100, 110, 0, 0},
        {"on the bottom edge", 105, 120, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(hit(text, c.x, c.y), c.hit) << c.what;
        EXPECT_EQ(hit_part, c.part) << c.what;
    }

    // The resize corner, while the box is being edited.
    EXPECT_EQ(hit(text, 127, 117), 255);
    EXPECT_EQ(hit_part, HIT_BOX) << "not the focus";
    current_figure->focus = text;
    current_kind = &tool_kinds[KIND_TEXT];
    EXPECT_EQ(hit(text, 127, 117), 255);
    EXPECT_EQ(hit_part, HIT_RESIZE_CORNER);
    // The reach is measured on each axis separately and stays below 4 pixels: 3 and 3 hits here, 4
    // and 0 misses below.
    EXPECT_EQ(hit(text, 133, 123), 255) << "the corner reaches outside the box";
    EXPECT_EQ(hit_part, HIT_RESIZE_CORNER);
    EXPECT_EQ(hit(text, 134, 120), 0) << "4 pixels from the corner";
    text->text_box->flags = TEXTBOX_ONE_LINE;
    EXPECT_EQ(hit(text, 127, 117), 255);
    EXPECT_EQ(hit_part, HIT_BOX) << "a one-line box has no corner";
    current_kind = &tool_kinds[KIND_SEG];
    text->text_box->flags = 0;
    EXPECT_EQ(hit(text, 127, 117), 255);
    EXPECT_EQ(hit_part, HIT_BOX) << "not a text tool";
    current_figure->focus = nullptr;
    current_kind = nullptr;
}

TEST_F(HitTesting, LabelsOfPointsLinesAndCirclesAreHit) {
    // The objects lie near y = 10, far from the box at (200, 200), so a hit there can come only
    // from the label.
    GeomObject* objects[] = {point(10, 10), line(10, 10, 1, 0), circle(10, 10, 5)};
    for (GeomObject* o : objects) {
        o->text_box = box(200, 200, 40, 15);
        EXPECT_EQ(hit(o, 210, 205), 255) << "type " << o->type->code;
        EXPECT_EQ(hit_part, HIT_BOX);
        EXPECT_EQ(hit(o, 300, 300), 0);
    }
    GeomObject* text = make_object(KIND_TEXT, 0, {}, {at(0, 0)});
    free_textbox(text->text_box);
    text->text_box = box(200, 200, 40, 15);
    // Its box is the object itself and is found by the type's own hit test, so hit_label must
    // refuse even a point well inside it.
    EXPECT_EQ(hit_label(text, Point{210, 205}), 0) << "a text-like object has no label";
}

}  // namespace

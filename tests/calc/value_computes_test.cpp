// The computes of free numbers, coordinates and texts whose box follows
// their object, on objects built in code: the coordinate systems, the
// typed number's leading run, and the follow-or-release rule of a box.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <deque>
#include <numbers>
#include <string>
#include <vector>

#include "calc/calc_internal.h"
#include "figure/figure.h"
#include "figure/interactions.h"
#include "shell/toolbox/text_boxes.h"
#include "shell/toolbox/toolbox.h"
#include "tests/calc/object_board.h"

namespace {

// Builds number, text, point and axes objects in code, runs the compute functions on them
// directly, and checks the values, flags, text and box positions they leave. This fixture adds
// text boxes and axes to the object board; most results come back through an object's record 0 and
// its text box. Tests that depend on length_scale set that global before computing.
struct Objects : ObjectBoard {
    std::vector<TextBox*> boxes;

    // The boxes are owned here, not by the objects pointing at them. This body runs before the
    // base class is destroyed.
    ~Objects() {
        for (TextBox* b : boxes) free_textbox(b);
    }
    // The text is copied unchecked, so it must fit the box's buffer. set_textbox_text runs after
    // the copy because it works on the new contents.
    TextBox* box(GeomObject* o, const char* text, int16_t left = 0, int16_t top = 0) {
        TextBox* b = create_textbox(left, top, 30, 12, 40);
        boxes.push_back(b);
        std::strcpy(b->text, text);
        set_textbox_text(b);
        o->text_box = b;
        return b;
    }
    // o is the origin, but u and v are basis vectors measured from it, not points. With o (100,
    // 100), u (30, 0) and v (30, -30), the point (160, 70) lies at offset (60, -30) = u + v, so
    // both coordinates are 1.
    GeomObject* axes(ValueRecord o, ValueRecord u, ValueRecord v, uint8_t form = 0, uint32_t standard = 0) {
        GeomObject* a = make(TYPE_AXES, {o, u, v});
        a->style = form;
        a->sides = standard;
        return a;
    }
    // A coordinate of p (selector 0 the first) with three decimals.
    GeomObject* coordinate(GeomObject* p, GeomObject* a, uint32_t selector) {
        GeomObject* c = make(TYPE_NUMBER, {{0, 0, 0, 0}}, {p, a});
        c->kind = &tool_kinds[KIND_EQCO];
        c->thickness = 3;
        c->sides = selector;
        // The compute writes its result as text, so the box must be attached before it runs.
        box(c, "");
        compute_coordinate_object(c);
        return c;
    }
};

ValueRecord at(double x, double y) { return {x, y, 0, 0}; }

// Takes the length from the box rather than from a terminator.
std::string text_of(const GeomObject* o) { return std::string(o->text_box->text, o->text_box->length); }

TEST(Coordinates, InEachSystem) {
    length_scale = 30;
    Objects f;
    // Screen y grows downwards, so v is (0, -30) and the point at y = -90 gets the coordinate 3.
    GeomObject* standard = f.axes(at(0, 0), at(30, 0), at(0, -30), 0, 1);
    GeomObject* p = f.make(TYPE_POINT, {at(60, -90)});
    EXPECT_DOUBLE_EQ(f.coordinate(p, standard, 0)->values[0].z, 2);
    EXPECT_DOUBLE_EQ(f.coordinate(p, standard, 1)->values[0].z, 3);

    GeomObject* oblique = f.axes(at(100, 100), at(30, 0), at(30, -30));
    GeomObject* q = f.make(TYPE_POINT, {at(160, 70)});
    EXPECT_NEAR(f.coordinate(q, oblique, 0)->values[0].z, 1, 1e-12);
    EXPECT_NEAR(f.coordinate(q, oblique, 1)->values[0].z, 1, 1e-12);

    GeomObject* polar = f.axes(at(100, 100), at(30, 0), at(0, -30), 1);
    // The offset (0, -60) is two units long and points along v: radius 2, angle 90 degrees.
    GeomObject* above = f.make(TYPE_POINT, {at(100, 40)});
    EXPECT_DOUBLE_EQ(f.coordinate(above, polar, 0)->values[0].z, 2);
    GeomObject* angle = f.coordinate(above, polar, 1);
    EXPECT_EQ(number_unit_code(angle), 0x81);  // degrees for the form 1
    EXPECT_EQ(text_of(angle).substr(0, 6), "90,000");
    // At the origin no direction exists, so the angle has no value, yet the object still shows a
    // text.
    GeomObject* pole = f.make(TYPE_POINT, {at(100, 100)});
    GeomObject* undefined = f.coordinate(pole, polar, 1);
    EXPECT_EQ(text_of(undefined), "indefinido");
    EXPECT_TRUE(undefined->flags2 & NUMBER_NO_VALUE);

    // u and v are parallel, so their determinant is 0 and no point can be resolved along them.
    GeomObject* flat = f.axes(at(0, 0), at(30, 0), at(60, 0));
    EXPECT_TRUE(f.coordinate(q, flat, 0)->flags & OBJ_MISSING);  // no basis: no object
}

TEST(Coordinates, APointAtInfinityHasOneInfiniteCoordinate) {
    length_scale = 30;
    Objects f;
    GeomObject* standard = f.axes(at(0, 0), at(30, 0), at(0, -30), 0, 1);
    // For a point at infinity, x and y hold a direction. (0, 1) points down the screen, against v,
    // hence a zero first coordinate and a negative infinite second one.
    GeomObject* far = f.make(TYPE_POINT, {{0, 1, 0, 255}});
    far->flags |= OBJ_INFINITE;
    GeomObject* x = f.coordinate(far, standard, 0);
    GeomObject* y = f.coordinate(far, standard, 1);
    EXPECT_EQ(x->values[0].z, 0);
    EXPECT_EQ(x->values[0].undefined, 0);
    EXPECT_NE(y->values[0].undefined, 0);
    EXPECT_EQ(text_of(y).substr(0, 2), "-\xEC");
}

TEST(FreeNumbers, TheTypedLeadingRunInInternalUnits) {
    length_scale = 30;
    Objects f;
    struct Case {
        const char* typed;
        uint8_t unit;
        double value;
    };
    const Case cases[] = {
        {"1.234,5 cm", 0x21, 1234.5 * 30},  // group marks skipped, the comma the decimal point
        {"-2,5", 0, -2.5},
        {"abc", 0, 0},  // nothing readable
        {"12 34", 0, 1234},  // blanks skipped
    };
    for (const Case& c : cases) {
        GeomObject* n = f.make(TYPE_NUMBER, {at(40, 50)});
        // The unit code sits in the high byte of dash. Code 0x21 scales by length_scale, giving
        // 1234.5 * 30 = 37035, while code 0 leaves the number as typed.
        n->dash = static_cast<int16_t>(c.unit << 8);
        f.box(n, c.typed);
        compute_number_object(n);
        EXPECT_DOUBLE_EQ(n->values[0].z, c.value) << c.typed;
        EXPECT_EQ(n->text_box->left, 40);  // the box goes to record 0
    }
    GeomObject* infinite = f.make(TYPE_NUMBER, {at(0, 0)});
    f.box(infinite, "\xEC");
    compute_number_object(infinite);
    EXPECT_NE(infinite->values[0].undefined, 0);
}

// A text measuring a horizontal segment from (100, 100) to (300, 100): its
// box dragged to where record 0 says, computed again.
struct Follow {
    Objects f;
    // Member initialisers run in declaration order: f must precede the objects it makes, and
    // segment must precede text, which takes it as parent.
    GeomObject* segment = f.make(TYPE_SEGMENT, {at(100, 100), at(300, 100)});
    GeomObject* text = f.make(TYPE_TEXT, {at(200, 100), at(200, 100), at(0, 0)}, {segment});

    Follow() {
        // The first compute, with the box on the segment, sets the attached state from which the
        // drops start.
        f.box(text, "x", 200, 100);
        compute_embedded_numbers(text);
    }
    void drop_at(double x, double y) {
        text->values[0] = at(x, y);
        compute_embedded_numbers(text);
    }
    int box_x() const { return text->text_box->left; }
    int box_y() const { return text->text_box->top; }
    bool released() const { return text->flags2 & 0x02; }
};

TEST(AnchoredBoxes, ReleasedFarAwayAttachedAgainNearWithTheOffsetCut) {
    Follow t;
    t.drop_at(200, 200);  // 100 pixels away: released, stays where dropped
    EXPECT_TRUE(t.released());
    EXPECT_EQ(t.box_y(), 200);
    t.drop_at(200, 110);  // back within 20: attached with that offset
    EXPECT_FALSE(t.released());
    EXPECT_EQ(t.box_y(), 110);
    // The nearest segment point is (150, 100), so the offset (0, 40) shrinks to (0, 20) and the
    // box lands at y = 120.
    t.drop_at(150, 140);  // 40 away: attached, the offset cut to 20
    EXPECT_FALSE(t.released());
    EXPECT_EQ(t.box_x(), 150);
    EXPECT_EQ(t.box_y(), 120);
    t.segment->values[0] = at(100, 200);  // the segment moves: the anchor follows it
    t.segment->values[1] = at(300, 200);
    // Record 0 is not touched here. The anchor moves to (150, 200) and the kept offset of 20 gives
    // 220.
    compute_embedded_numbers(t.text);
    EXPECT_EQ(t.box_x(), 150);
    EXPECT_EQ(t.box_y(), 220);
}

TEST(AnchoredBoxes, ATextCarriesItsNumbersAndAOneRecordTextGoesToRecordZero) {
    Objects f;
    GeomObject* number = f.make(TYPE_NUMBER, {at(0, 0)});
    f.box(number, "5", 30, 40);
    GeomObject* text = f.make(TYPE_TEXT, {at(60, 80)}, {number});
    f.box(text, "\a", 20, 30);
    // The text box moves from (20, 30) to (60, 80), and the parent number's box shifts by the same
    // (40, 50).
    compute_embedded_numbers(text);
    EXPECT_EQ(text->text_box->left, 60);
    EXPECT_EQ(number->text_box->left, 30 + 40);
    EXPECT_EQ(number->text_box->top, 40 + 50);
}

}  // namespace

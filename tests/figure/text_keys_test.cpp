// The keys of text-like objects: which keys each type takes, a number's
// digits typed and stepped and its decimals changed, and a typed
// coordinate moving its point along its own axis.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "figure/figure.h"
#include "figure/figure_internal.h"
#include "shell/toolbox/text_boxes.h"
#include "shell/toolbox/toolbox.h"

namespace {

constexpr int32_t BACKSPACE = 0x0E08;

// A free number with its box and display text, the caret at `caret`.
struct Number {
    GeomObject object{};
    ValueRecord value{};

    Number(const char* shown, int16_t caret, int8_t decimals) {
        object.type = &object_types[TYPE_NUMBER - 1];
        object.kind = &tool_kinds[KIND_NUM];
        object.values = &value;
        object.value_count = 1;
        object.thickness = static_cast<uint8_t>(decimals);
        object.text_box = create_textbox(0, 0, 30, 12, 40);
        std::strcpy(object.text_box->text, shown);
        set_textbox_text(object.text_box);
        object.text_box->sel_start = object.text_box->sel_end = caret;
    }
    ~Number() { free_textbox(object.text_box); }
    std::string text() const { return std::string(object.text_box->text, object.text_box->length); }
};

TEST(NumberKeys, DigitsTypedSteppedAndDecimalsChanged) {
    struct Case {
        const char* shown;
        int16_t caret;
        int8_t decimals;
        int32_t key;
        const char* after;
    };
    const Case cases[] = {
        {"1.234,5 ", 3, 1, UP_KEY_CODE, "1.334,5 "},        // the hundreds digit steps
        {"1.234,5 ", 7, 1, DOWN_KEY_CODE, "1.234,4 "},      // the tenths
        {"1.234.567.890 ", 13, 0, '1', "1.234.567.890 "},   // an eleventh digit is refused
        {"12 ", 2, 0, '3', "123 "},
        {"-", 1, 0, BACKSPACE, "0 "},                       // a lone minus cleared
        {"2,5 ", 3, 1, RIGHT_KEY_CODE, "2,50 "},            // one more decimal
        {"2,50 ", 4, 2, '-', "2,5 "},                       // one fewer
        {"7 ", 0, 0, '-', "-7 "},                           // a minus at the start
        {"7,5 ", 3, 1, ',', "7,5 "},                        // one separator only
    };
    for (const Case& c : cases) {
        Number n(c.shown, c.caret, c.decimals);
        edit_number_key(&n.object, c.key);
        EXPECT_EQ(n.text(), c.after) << c.shown << " key " << c.key;
    }
    Number kept("2,5 ", 3, -1);  // the decimals' sign switch is kept
    edit_number_key(&kept.object, RIGHT_KEY_CODE);
    EXPECT_EQ(static_cast<int8_t>(kept.object.thickness), -2);
}

TEST(NumberKeys, EachTypeTakesItsKeys) {
    GeomObject o{};
    struct Case {
        int16_t type;
        int32_t key;
        bool taken;
    };
    const Case cases[] = {
        {TYPE_NUMBER, '5', true},     {TYPE_NUMBER, ',', true},  {TYPE_NUMBER, 'a', false},
        {TYPE_NUMBER, UP_KEY_CODE, true}, {TYPE_EQUATION, 9, true}, {TYPE_EQUATION, '5', false},
        {TYPE_AXES, 9, true},         {TYPE_AXES, 2, true},      {TYPE_AXES, 'a', false},
        {TYPE_TABLE, 8, true},        {TYPE_TABLE, DELETE_KEY_CODE, true}, {TYPE_TABLE, 'a', false},
        {TYPE_TEXT, 'a', true},       {TYPE_TEXT, 127, false},   {TYPE_TEXT, 13, true},
    };
    for (const Case& c : cases) {
        o.type = &object_types[c.type - 1];
        EXPECT_EQ(accepts_key(&o, c.key) != 0, c.taken) << "type " << c.type << " key " << c.key;
    }
}

TEST(NumberKeys, AxesAndEquationsTakeTabAndTheirDecimals) {
    GeomObject axes{};
    axes.type = &object_types[TYPE_AXES - 1];
    axes.style = 3;
    handle_object_key(&axes, 9);
    EXPECT_EQ(axes.style, 0);  // the forms cycle
    handle_object_key(&axes, 2);
    EXPECT_EQ(axes.style, 2);

    GeomObject line{}, standard{}, equation{};
    line.type = &object_types[TYPE_LINE - 1];
    standard.type = &object_types[TYPE_AXES - 1];
    GeomObject* parents[] = {&line, &standard};
    equation.type = &object_types[TYPE_EQUATION - 1];
    equation.parents = parents;
    equation.parent_count = 2;
    equation.thickness = 15;
    handle_object_key(&equation, '+');
    EXPECT_EQ(equation.thickness, 15);  // 15 decimals at most
    handle_object_key(&equation, 9);
    EXPECT_EQ(equation.style, 0x10);
    standard.style = 1;  // polar axes: no second form
    handle_object_key(&equation, 9);
    EXPECT_EQ(equation.style, 0x10);
}

// Tab flips the form bit of the curve's type; "+" and "-" step the decimals
// within 2 to 15.
TEST(NumberKeys, AnEquationsTabFlipsItsCurvesFormAndItsDecimalsStayWithinTwoToFifteen) {
    const struct {
        int16_t curve;
        uint8_t form;
    } curves[] = {{TYPE_LINE, 0x10}, {TYPE_CIRCLE, 0x20}, {TYPE_CONIC, 0x40}, {TYPE_POINT, 0}};
    for (const auto& c : curves) {
        GeomObject curve{}, axes{}, equation{};
        curve.type = &object_types[c.curve - 1];
        axes.type = &object_types[TYPE_AXES - 1];
        GeomObject* parents[] = {&curve, &axes};
        equation.type = &object_types[TYPE_EQUATION - 1];
        equation.parents = parents;
        equation.parent_count = 2;
        equation.style = 0x01;
        handle_object_key(&equation, 9);
        EXPECT_EQ(equation.style, 0x01 | c.form) << c.curve;
        handle_object_key(&equation, 9);
        EXPECT_EQ(equation.style, 0x01) << c.curve;
    }
    const struct {
        int8_t decimals;
        char key;
        int8_t after;
    } steps[] = {{2, '-', 2}, {2, '+', 3}, {3, '-', 2}, {14, '+', 15}, {15, '-', 14}, {0, '+', 2}};
    for (const auto& s : steps) {
        GeomObject line{}, axes{}, equation{};
        line.type = &object_types[TYPE_LINE - 1];
        axes.type = &object_types[TYPE_AXES - 1];
        GeomObject* parents[] = {&line, &axes};
        equation.type = &object_types[TYPE_EQUATION - 1];
        equation.parents = parents;
        equation.parent_count = 2;
        equation.thickness = s.decimals;
        handle_object_key(&equation, s.key);
        EXPECT_EQ(equation.thickness, s.after) << int{s.decimals} << s.key;
    }
}

// The point P of a coordinate in axes with the unit vectors U and V.
struct Coordinate {
    GeomObject point{}, axes{}, coordinate{};
    ValueRecord p{}, a[3]{}, c{};
    GeomObject* parents[2] = {&point, &axes};

    Coordinate(ValueRecord at, ValueRecord u, ValueRecord v, uint32_t selector, double shown) {
        point.type = &object_types[TYPE_POINT - 1];
        point.kind = &tool_kinds[KIND_PT];
        p = at;
        point.values = &p;
        point.value_count = 1;
        axes.type = &object_types[TYPE_AXES - 1];
        a[1] = u;
        a[2] = v;
        axes.values = a;
        axes.value_count = 3;
        coordinate.kind = &tool_kinds[KIND_EQCO];
        coordinate.parents = parents;
        coordinate.parent_count = 2;
        coordinate.sides = selector;
        c.z = shown;
        coordinate.values = &c;
        coordinate.value_count = 1;
    }
};

// From 2 to 3 the point moves one unit along its own axis: the first along
// U, the second along V, however the axes lie.
TEST(Coordinates, ATypedCoordinateMovesThePointAlongItsAxis) {
    Coordinate first({60, -60, 0, 0}, {30, 10, 0, 0}, {-10, -30, 0, 0}, 0, 2);
    set_coordinate_value(&first.coordinate, 3, 0);
    EXPECT_DOUBLE_EQ(first.p.x, 90);
    EXPECT_DOUBLE_EQ(first.p.y, -50);
    EXPECT_EQ(first.c.z, 3);
    Coordinate second({60, -60, 0, 0}, {30, 10, 0, 0}, {-10, -30, 0, 0}, 1, 2);
    set_coordinate_value(&second.coordinate, 3, 0);
    EXPECT_DOUBLE_EQ(second.p.x, 50);
    EXPECT_DOUBLE_EQ(second.p.y, -90);

    Coordinate radius({30, 0, 0, 0}, {30, 0, 0, 0}, {0, -30, 0, 0}, 0, 1);
    radius.axes.style = 1;  // polar
    set_coordinate_value(&radius.coordinate, 2, 0);
    EXPECT_DOUBLE_EQ(radius.p.x, 60);
    Coordinate angle({30, 0, 0, 0}, {30, 0, 0, 0}, {0, -30, 0, 0}, 1, 0);
    angle.axes.style = 1;
    set_coordinate_value(&angle.coordinate, std::acos(-1.0) / 2, 0);  // a quarter turn, seen counter-clockwise
    EXPECT_NEAR(angle.p.x, 0, 1e-9);
    EXPECT_NEAR(angle.p.y, -30, 1e-9);
}

}  // namespace

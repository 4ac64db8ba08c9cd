// The default attribute records and their application, the attribute
// buttons' choices, and the rubber bands of the construction tools drawn
// into a window port at screen (20, 70) whose view is 600 x 400 pixels.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <set>
#include <utility>
#include <vector>

#include "figure/interactions.h"
#include "platform/vga.h"
#include "shell/menu_bar.h"
#include "shell/shell.h"
#include "tests/support/program_screen.h"
#include "tests/view/figure_builder.h"
#include "view/attributes.h"
#include "view/drivers.h"
#include "view/operations.h"
#include "view/previews.h"
#include "view/view.h"

namespace {

using namespace figure_builder;
using Pixel = std::pair<int, int>;
using Pixels = std::set<Pixel>;

// The view spans screen columns 20 to 619 and rows 70 to 469, so it lies wholly inside the 640 x
// 480 screen and pixels_of never reads beyond it.
constexpr int PORT_X = 20, PORT_Y = 70, VIEW_W = 600, VIEW_H = 400;
constexpr double PI = std::numbers::pi;

// Outlives each test because set_port is handed its address; Previews::SetUp fills it again every
// time.
Port view_port;

// Pixels of a logical colour in local coordinates, within the view.
Pixels pixels_of(uint8_t logical) {
    Pixels found;
    // The screen holds device colours, so the logical colour goes through colour_map first. Two
    // logical colours mapped to the same device value could not be told apart here.
    const uint8_t device = colour_map[logical];
    for (int y = 0; y < VIEW_H; y++)
        for (int x = 0; x < VIEW_W; x++)
            if (vga_pixel(x + PORT_X, y + PORT_Y) == device) found.insert({x, y});
    return found;
}

// Both corners are included: x from 101 to 290 covers 190 columns, which the exact counts below
// depend on.
int count_in(const Pixels& pixels, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (auto [x, y] : pixels) n += x >= x0 && x <= x1 && y >= y0 && y <= y1;
    return n;
}

// Gives each test a white screen, a new figure and freshly built default records, and puts the
// shared globals it touches back afterwards.
class Attributes : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(set_up_white_screen());
        ASSERT_TRUE(start_figure());
        saved_preferences = preferences;
        init_default_attributes();
        menu_state.shown.fill(0);
        input.last_modifiers = 0;
    }
    void TearDown() override {
        preferences = saved_preferences;
        // The records take their decimals and units from the preferences, so they are rebuilt
        // after the preferences are back. The other order would carry a test's units into the next
        // one. The call also points current_attributes at the palette record again.
        init_default_attributes();
        menu_state.shown.fill(0);
        tool_state.attribute_flags = 0;
        input.last_modifiers = 0;
    }
    // An object of the type and kind that create_object would hand over.
    static GeomObject probe(int16_t code, int row, GeomObject** parents = nullptr, int16_t count = 0) {
        GeomObject o{};
        // Type codes count from 1 and the rows of object_types from 0, so code 3 is row 2. The
        // regular polygon does not follow that rule and has a row constant of its own.
        o.type = &object_types[code == TYPE_REGULAR_POLYGON ? REGULAR_POLYGON_ROW : code - 1];
        o.kind = &tool_kinds[row];
        // Only the pointer is kept, so the caller's parent array must outlive the probe.
        o.parents = parents;
        o.parent_count = count;
        return o;
    }
    Preferences saved_preferences{};
};

// -------------------------------------------------------- default records

TEST_F(Attributes, TheRecordsStartWithTheirGroupColoursAndTheUnitsOfThePreferences) {
    struct Start {
        int16_t group;
        uint8_t colour, point_shape;
    };
    const Start starts[] = {
        {ATTRIBUTES_POINT, 3, 1},   {ATTRIBUTES_SEGMENT, 5, 1}, {ATTRIBUTES_VECTOR, 5, 0},
        {ATTRIBUTES_POLYGON, 4, 1}, {ATTRIBUTES_CIRCLE, 6, 1},  {ATTRIBUTES_ARC, 7, 1},
        {ATTRIBUTES_AXES, 13, 1},   {ATTRIBUTES_GRID, 12, 1},   {ATTRIBUTES_LOCUS, 3, 1},
        {ATTRIBUTES_ANGLE, 15, 1},
    };
    // Colour and point shape are what differs between the groups; thickness, dash and the other
    // style bytes start alike in all ten.
    for (const Start& s : starts) {
        SCOPED_TRACE(s.group);
        const AttributeRecord& r = default_attributes[s.group];
        EXPECT_EQ(r.colour, s.colour);
        EXPECT_EQ(r.thickness, 0);
        EXPECT_EQ(r.dash, 0x0101);
        EXPECT_EQ(r.style[0], s.point_shape);
        EXPECT_EQ(r.style[1], 0x10);
        EXPECT_EQ(r.style[2], 0);
        EXPECT_EQ(r.style[3], 0);
    }

    // The three decimal counts differ from one another, so a record that read the wrong preference
    // would show.
    preferences.length_decimals = 3;
    preferences.angle_decimals = 1;
    preferences.other_decimals = 4;
    preferences.length_unit = 2;  // m
    preferences.angle_unit = 0;   // radian
    preferences.equation_forms = 0x50;
    preferences.coordinate_system = 2;
    init_default_attributes();
    struct Text {
        int16_t record;
        int8_t decimals;
        uint8_t unit;
    };
    // The unit byte is a group value plus the unit's number: metres, number 2, give 0x20 + 2 =
    // 0x22 for lengths and 0x40 + 2 = 0x42 for areas, and radians, number 0, give 0x80. Plain
    // numbers and equations have no unit.
    const Text texts[] = {
        {TEXT_ATTRIBUTES_LENGTH, 3, 0x22},
        {TEXT_ATTRIBUTES_AREA, -3, 0x42},  // the length decimals, negated, as the dialog gives them
        {TEXT_ATTRIBUTES_ANGLE, -1, 0x80},
        {TEXT_ATTRIBUTES_NUMBER, 4, 0},
        {TEXT_ATTRIBUTES_EQUATION, 4, 0},
    };
    for (const Text& t : texts) {
        SCOPED_TRACE(t.record);
        // In a text record the thickness field holds the decimals, and the high byte of the dash
        // field holds the unit.
        EXPECT_EQ(default_text_attributes[t.record].thickness, t.decimals);
        // The shift binds before the mask. The mask keeps one byte, so 0x80 compares equal even if
        // the shift extends a sign bit.
        EXPECT_EQ(default_text_attributes[t.record].dash >> 8 & 0xFF, t.unit);
    }
    EXPECT_EQ(default_text_attributes[TEXT_ATTRIBUTES_EQUATION].style, 0x50);
    EXPECT_EQ(default_attributes[ATTRIBUTES_AXES].style[3], 2);
    EXPECT_EQ(current_attributes, &palette_attributes);
}

TEST_F(Attributes, ARecordIsChosenByTypeAndNumbersByTheirKind) {
    struct Case {
        int16_t code;
        int row;
        const AttributeRecord* geometric;  // null: the fallback
        const TextAttributeRecord* text;
    };
    const auto& g = default_attributes;
    const auto& t = default_text_attributes;
    const Case cases[] = {
        {TYPE_POINT, KIND_PT, &g[ATTRIBUTES_POINT], nullptr},
        {TYPE_LINE, KIND_LINE, &g[ATTRIBUTES_SEGMENT], nullptr},
        {TYPE_RAY, KIND_RAY, &g[ATTRIBUTES_SEGMENT], nullptr},
        {TYPE_VECTOR, KIND_VEC, &g[ATTRIBUTES_VECTOR], nullptr},
        {TYPE_POLYGON, KIND_POLREG, &g[ATTRIBUTES_POLYGON], nullptr},
        {TYPE_CONIC, KIND_CON, &g[ATTRIBUTES_CIRCLE], nullptr},
        {TYPE_GRID, KIND_GRID, &g[ATTRIBUTES_GRID], nullptr},
        {TYPE_ANGLE, KIND_ANGLE, &g[ATTRIBUTES_ANGLE], nullptr},
        {TYPE_NUMBER, KIND_LGTH, nullptr, &t[TEXT_ATTRIBUTES_LENGTH]},
        {TYPE_NUMBER, KIND_AREA, nullptr, &t[TEXT_ATTRIBUTES_AREA]},
        {TYPE_NUMBER, KIND_ANGVAL, nullptr, &t[TEXT_ATTRIBUTES_ANGLE]},
        {TYPE_NUMBER, KIND_FORMULA, nullptr, &t[TEXT_ATTRIBUTES_NUMBER]},
        {TYPE_EQUATION, KIND_EQCO, nullptr, &t[TEXT_ATTRIBUTES_EQUATION]},
        {TYPE_PROPERTY, KIND_COL_CHECK, nullptr, &t[TEXT_ATTRIBUTES_TEXT]},
        {TYPE_TABLE, KIND_TABLE, nullptr, &t[TEXT_ATTRIBUTES_TEXT]},
        {0, KIND_PT, nullptr, nullptr},
        {21, KIND_PT, nullptr, nullptr},
    };
    // The five TYPE_NUMBER rows share one code, so only the kind can separate them. Codes 0 and 21
    // must give the fallback record and no text record.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // Both pointers start null, so a null text passes whether the function writes null or
        // leaves it alone, while geometric has to be written for every code.
        AttributeRecord* geometric = nullptr;
        TextAttributeRecord* text = nullptr;
        default_attributes_for_kind(c.code, &tool_kinds[c.row], &geometric, &text);
        ASSERT_NE(geometric, nullptr);
        EXPECT_EQ(text, c.text);
        if (c.geometric) {
            EXPECT_EQ(geometric, c.geometric);
            continue;
        }
        // Text types and unknown codes still get a geometric record, this fixed fallback, so
        // geometric can be read without a null test.
        EXPECT_EQ(geometric->colour, 0xFF);
        EXPECT_EQ(geometric->thickness, 1);
        EXPECT_EQ(geometric->dash, 0);
        EXPECT_EQ(geometric->style[0], 1);
    }
}

TEST_F(Attributes, NewObjectsCopyTheirRecordAndTakeTheStyleOfTheirType) {
    // Each type reads its style from a different slot, and the values make the slot visible: slot
    // 0 for points (3), slot 2 for segments (2) and vectors (1), slot 3 for axes (2), slot 1 for
    // angle marks (0x12).
    default_attributes[ATTRIBUTES_SEGMENT].style = {3, 0x10, 2, 0, 0};
    default_attributes[ATTRIBUTES_VECTOR].style[2] = 1;
    default_attributes[ATTRIBUTES_AXES].style[3] = 2;
    default_attributes[ATTRIBUTES_ANGLE].style[1] = 0x12;
    // The high nibble, 4, is the fill colour and the low nibble, 6, the outline. The circle copies
    // both but keeps style 0, so it stays unfilled.
    default_attributes[ATTRIBUTES_CIRCLE].colour = 0x46;
    default_text_attributes[TEXT_ATTRIBUTES_TEXT].style = 2;
    // The segment tool is current: a new point takes the point shape it shows.
    current_attributes = &default_attributes[ATTRIBUTES_SEGMENT];
    GeomObject* circle_parent = circle(100, 100, 20);
    GeomObject* line_parent = line(0, 0, 1, 0);
    GeomObject* conic_parent = point(5, 5);
    // A point relabelled as a conic is enough here, because the equation's form is expected to
    // follow the parent's type.
    conic_parent->type = &object_types[TYPE_CONIC - 1];

    struct Case {
        const char* what;
        GeomObject object;
        uint8_t colour, style;
        int16_t dash;
    };
    Case cases[] = {
        {"point", probe(TYPE_POINT, KIND_PT), 3, 3, 0x0101},
        {"segment", probe(TYPE_SEGMENT, KIND_SEG), 5, 2, 0x0101},
        {"vector", probe(TYPE_VECTOR, KIND_VEC), 5, 1, 0x0101},
        {"axes", probe(TYPE_AXES, KIND_AXES), 13, 2, 0x0101},
        {"angle mark", probe(TYPE_ANGLE, KIND_ANGLE), 15, 0x12, 0x0101},
        {"circle, fill colour but no fill", probe(TYPE_CIRCLE, KIND_CIR), 0x46, 0, 0x0101},
        {"text", probe(TYPE_TEXT, KIND_TEXT), 15, 2, 0},
        {"length", probe(TYPE_NUMBER, KIND_LGTH), 15, 0, 0x2100},
        {"slope", probe(TYPE_NUMBER, KIND_SLO), 15, 0, static_cast<int16_t>(0xFF00)},
        {"equation of a line", probe(TYPE_EQUATION, KIND_EQCO, &line_parent, 1), 15, 0x10, 0},
        {"equation of a circle", probe(TYPE_EQUATION, KIND_EQCO, &circle_parent, 1), 15, 0x20, 0},
        {"equation of a conic, second form off", probe(TYPE_EQUATION, KIND_EQCO, &conic_parent, 1), 15, 0, 0},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        // 0x77 is none of the expected styles, so a type whose style is left unset fails the
        // comparison.
        c.object.style = 0x77;
        apply_default_attributes(&c.object);
        EXPECT_EQ(c.object.colour, c.colour);
        EXPECT_EQ(c.object.style, c.style);
        EXPECT_EQ(c.object.dash, c.dash);
    }
    GeomObject length = probe(TYPE_NUMBER, KIND_LGTH);
    apply_default_attributes(&length);
    EXPECT_EQ(length.thickness, 2);  // the decimals of lengths
}

// ----------------------------------------------------- attribute buttons

TEST_F(Attributes, TheButtonsShowTheRecordAndTheShownGroupsMakeTheChangeSet) {
    build_attribute_buttons();
    // The last of the eight buttons stands for them all; choices() reads every slot without a null
    // test.
    ASSERT_NE(side_bar_list[7], nullptr);
    auto choices = [] {
        std::array<int16_t, 8> c{};
        for (int i = 0; i < 8; i++) c[i] = side_bar_list[i]->current;
        return c;
    };
    const AttributeRecord record = {0x3A, 2, 0x0805, {4, 0x12, 3, 1, 2}};
    menu_state.shown[1] = menu_state.shown[6] = 255;
    tool_state.attribute_flags = 0;
    show_object_attributes(&record);
    // Most cells count from 1: thickness 2 is cell 3, and style bytes 4, 0x12, 3, 1 and 2 give
    // cells 5, 3, 4, 2 and 3, with only the low nibble of 0x12 used. The colour cell is the low
    // nibble of 0x3A, which is 10, and the dash pair 0x0805 is found in cell 2.
    EXPECT_EQ(choices(), (std::array<int16_t, 8>{10, 3, 2, 5, 3, 4, 2, 3}));
    // 0x01 comes from the thickness button at index 1 and 0x40 from the axes style button at index
    // 6, the two marked as shown.
    EXPECT_EQ(tool_state.attribute_flags, 0x41);

    // The fill tool shows the fill colour; a dash pair no cell offers shows none.
    const AttributeRecord other = {0x3A, 0, 0x0303, {0, 0, 0, 0, 0}};
    menu_state.shown.fill(0);
    menu_state.shown[0] = 255;
    tool_state.attribute_flags = 0x200;
    show_object_attributes(&other);
    // With the fill bit 0x200 the first button shows the high nibble of 0x3A, which is 3, instead
    // of 10. Cell 0 means no choice, here for the dash.
    EXPECT_EQ(choices(), (std::array<int16_t, 8>{3, 1, 0, 1, 1, 1, 1, 1}));
    EXPECT_EQ(tool_state.attribute_flags, 0x200);
    menu_state.shown[0] = 0;
    tool_state.attribute_flags = 0;
    show_object_attributes(&other);
    EXPECT_EQ(tool_state.attribute_flags, 0);

    const std::array<int16_t, 8> before = choices();
    // 0x8000 is the hide/show bit. The record differs from what the buttons show, so unchanged
    // choices mean the call left them alone.
    tool_state.attribute_flags = static_cast<int16_t>(0x8000);
    show_object_attributes(&record);
    EXPECT_EQ(choices(), before);
    EXPECT_EQ(tool_state.attribute_flags, static_cast<int16_t>(0x8000));

    // The list is global and restore_start_up_state frees what it finds there before the next
    // test, so a slot left pointing at a freed menu would be freed twice.
    for (Menu*& menu : side_bar_list) {
        if (menu) free_menu(menu, 0);
        menu = nullptr;
    }
}

// ------------------------------------------------- changing attributes

// A text holding two numbers among its parents.
GeomObject* text_with_numbers(GeomObject* a, GeomObject* b) {
    GeomObject* text = make_object(KIND_TEXT, 0, {}, {at(10, 10)});
    if (!text) return nullptr;
    // The text is created without parents and the numbers are attached by hand, so its parent list
    // is what leads from the text to them.
    text->parents = static_cast<GeomObject**>(mem_alloc(2 * sizeof(GeomObject*)));
    text->parents[0] = a;
    text->parents[1] = b;
    text->parent_count = 2;
    return text;
}

TEST_F(Attributes, HideShowOnATextTakesItsNumbersAlong) {
    GeomObject* a = make_object(KIND_NUM, 0, {}, {at(20, 20)});
    GeomObject* b = make_object(KIND_NUM, 0, {}, {at(40, 20)});
    GeomObject* text = text_with_numbers(a, b);
    ASSERT_NE(text, nullptr);
    // Object lists end with a null pointer; no count is passed.
    GeomObject* list[] = {text, nullptr};
    // Cleared first, so that FIGURE_MODIFIED below can only come from the call.
    current_figure->state = 0;
    apply_attributes_to_objects(list, static_cast<int16_t>(0x8000), ToolMode::attribute);
    // Only the text was in the list; the two numbers are reached through its parents. The same
    // call again shows all three, since the operation toggles.
    for (GeomObject* o : {text, a, b}) EXPECT_EQ(o->flags & OBJ_SHOWN, 0);
    EXPECT_TRUE(current_figure->state & FIGURE_MODIFIED);
    apply_attributes_to_objects(list, static_cast<int16_t>(0x8000), ToolMode::attribute);
    for (GeomObject* o : {text, a, b}) EXPECT_NE(o->flags & OBJ_SHOWN, 0);
    // No mark may stay behind on the objects once the call has returned.
    for (GeomObject* o : {text, a, b}) EXPECT_EQ(o->flags & OBJ_MARK, 0);

    // A number alone hides alone.
    GeomObject* only_a[] = {a, nullptr};
    apply_attributes_to_objects(only_a, static_cast<int16_t>(0x8000), ToolMode::none);
    EXPECT_EQ(a->flags & OBJ_SHOWN, 0);
    EXPECT_NE(text->flags & OBJ_SHOWN, 0);
    EXPECT_NE(b->flags & OBJ_SHOWN, 0);
}

TEST_F(Attributes, AFillTwiceTakesItOffAndAltKeepsTheFlag) {
    GeomObject* disc = circle(100, 100, 30);
    GeomObject* dot = point(10, 10);
    dot->style = 2;
    // Fill 5 sits in the high nibble over outline 15 in the low one. The first call gives the disc
    // this fill and style 1; the second finds the same fill and returns it to 0x0F and style 0.
    palette_attributes.colour = 0x5F;
    current_attributes = &palette_attributes;
    GeomObject* list[] = {disc, dot, nullptr};
    apply_attributes_to_objects(list, 0x200, ToolMode::attribute);
    EXPECT_EQ(disc->colour, 0x5F);
    EXPECT_EQ(disc->style, 1);
    EXPECT_EQ(dot->colour, 15);  // points take no fill
    EXPECT_EQ(dot->style, 2);
    apply_attributes_to_objects(list, 0x200, ToolMode::attribute);
    EXPECT_EQ(disc->colour, 0x0F);
    EXPECT_EQ(disc->style, 0);

    // This third call fills the disc again, giving 0x5F and style 1. The fourth, with Alt held,
    // removes the fill colour but leaves style at 1.
    apply_attributes_to_objects(list, 0x200, ToolMode::attribute);
    input.last_modifiers = ALT_KEY;
    apply_attributes_to_objects(list, 0x200, ToolMode::attribute);
    EXPECT_EQ(disc->colour, 0x0F);
    EXPECT_EQ(disc->style, 1);
}

TEST_F(Attributes, EachTypeTakesTheAttributesItCarries) {
    GeomObject* dot = point(10, 10);
    GeomObject* side = segment(0, 0, 50, 0);
    GeomObject* number = make_object(KIND_LGTH, 0, {side}, {at(20, 20)});
    ASSERT_NE(number, nullptr);
    // A number uses dash for its unit and thickness for its decimals, so the palette's line dash
    // 0x0805 must not overwrite them.
    number->dash = 0x2102;
    number->thickness = 2;
    GeomObject* text = make_object(KIND_TEXT, 0, {}, {at(10, 10)});
    text->style = 0x0D;
    palette_attributes = {0x09, 2, 0x0805, {4, 0x13, 3, 1, 0}};
    current_attributes = &palette_attributes;
    GeomObject* list[] = {dot, side, number, text, nullptr};
    // Each bit stands for one attribute: 0x04 colour, 0x01 thickness, 0x02 dash, 0x08 point shape,
    // 0x20 segment style and 0x80 frame style. Each object takes just those its type carries.
    apply_attributes_to_objects(list, 0x04 | 0x01 | 0x02 | 0x08 | 0x20 | 0x80, ToolMode::attribute);

    EXPECT_EQ(dot->colour, 9);
    EXPECT_EQ(dot->style, 4);
    EXPECT_EQ(side->colour, 9);
    EXPECT_EQ(side->thickness, 2);
    EXPECT_EQ(side->dash, 0x0805);
    EXPECT_EQ(side->style, 3);
    // A number keeps its decimals and unit; a text framed by the thickness
    // loses its fill with a frame style 0.
    EXPECT_EQ(number->thickness, 2);
    EXPECT_EQ(number->dash, 0x2102);
    EXPECT_EQ(text->thickness, 2);
    EXPECT_EQ(text->style, 0x00);
    EXPECT_EQ(text->colour, 0x09);

    // Fix/free toggles the fixed bit and nothing else.
    apply_attributes_to_objects(list, 0x04, ToolMode::fix_free);
    // The 0x04 that carried the colour above sets the fixed bit here, so the mode decides what the
    // mask means.
    EXPECT_NE(dot->flags & OBJ_FIXED, 0);
    EXPECT_EQ(dot->colour, 9);
}

// Axes alone take the style through their own key handling (drag_loop).
TEST_F(Attributes, AnAxesStyleGoesToAxesInAMixedList) {
    // The figure has its own axes from the start, so the test borrows them instead of making a
    // pair.
    GeomObject* axes = current_figure->axes;
    ASSERT_NE(axes, nullptr);
    GeomObject* side = segment(0, 0, 50, 0);
    current_attributes = &palette_attributes;
    palette_attributes.style[3] = 1;
    GeomObject* list[] = {axes, side, nullptr};
    apply_attributes_to_objects(list, 0x40, ToolMode::attribute);
    EXPECT_EQ(axes->style, 1);
    // The segment style lives in another slot under another bit, so 0x40 must pass the segment by.
    EXPECT_EQ(side->style, 0);
}

// ------------------------------------------------------------- snapping

TEST(SnapDirection, DirectionsSnapToFifteenDegreeStepsWithTheLargerComponentAsLength) {
    struct Case {
        double degrees, expected;
    };
    // 52 and 53 lie on either side of 52.5, the midpoint between 45 and 60. Likewise -8 is just
    // past -7.5, so it goes to -15, which is 345.
    const Case cases[] = {{44, 45}, {52, 45}, {53, 60}, {0, 0}, {91, 90}, {200, 195}, {316, 315}, {355, 360}, {-8, 345}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degrees);
        double dx = 100 * std::cos(c.degrees * PI / 180), dy = 100 * std::sin(c.degrees * PI / 180), length = 0;
        // At 44 degrees the components are about 71.9 and 69.5. The snapped vector is then 71.9
        // long at 45 degrees, with both components about 50.9, and not 100 long.
        const double larger = std::max(std::fabs(dx), std::fabs(dy));
        snap_direction(&dx, &dy, &length, 0);
        double got = std::atan2(dy, dx) * 180 / PI;
        if (got < 0) got += 360;
        // 355 snaps to the positive x axis, where atan2 may give 0 or a tiny negative angle that
        // becomes nearly 360. Both count as 360.
        if (c.expected == 360 && got < 1) got = 360;
        EXPECT_NEAR(got, c.expected, 1e-9);
        EXPECT_NEAR(length, larger, 1e-9);
        EXPECT_NEAR(std::hypot(dx, dy), larger, 1e-9);
        if (std::fmod(c.expected, 90) == 45) {
            // Exact equality is meant: rounding must not leave a diagonal with unequal components
            // or an axis direction slightly tilted.
            EXPECT_EQ(std::fabs(dx), std::fabs(dy));
        }
        if (std::fmod(c.expected, 90) == 0) {
            EXPECT_TRUE(dx == 0 || dy == 0);
        }
    }
}

TEST(SnapDirection, LengthsInUnitsRoundToAWholeUnitAndNeverToZero) {
    struct Case {
        double dx, dy, length;
    };
    // A unit is 30 pixels. 42 is 1.4 units and becomes 1, 75 is 2.5 and becomes 3, 100 is 3.3 and
    // becomes 3, and 6 is 0.2 but is raised to 1. Only the zero vector stays zero.
    const Case cases[] = {{42, 0, 30}, {6, 0, 30}, {75, 0, 90}, {0, -100, 90}, {30, 30, 30}, {0, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dx);
        double dx = c.dx, dy = c.dy, length = -1;
        snap_direction(&dx, &dy, &length, 255);
        EXPECT_NEAR(length, c.length, 1e-9);
        EXPECT_NEAR(std::hypot(dx, dy), c.length, 1e-9);
    }
    // A component that is not a number gives a zero vector and zero length, so it does not spread
    // into the preview's coordinates.
    double dx = std::nan(""), dy = 3, length = 7;
    snap_direction(&dx, &dy, &length, 255);
    EXPECT_EQ(dx, 0);
    EXPECT_EQ(dy, 0);
    EXPECT_EQ(length, 0);
}

// ------------------------------------------------------------- previews

class Previews : public Attributes {
  protected:
    // Frames restore the white background.
    static bool white_screen() {
        // The order matters: paint white, save that screen as the background, then select the view
        // port, because set_up_white_screen leaves the screen port current.
        if (!set_up_white_screen()) return false;
        save_restore_screen(2);
        set_port(&view_port);
        return true;
    }
    void SetUp() override {
        Attributes::SetUp();
        set_up_view_port(&view_port, PORT_X, PORT_Y, VIEW_W, VIEW_H);
        save_restore_screen(2);
        object_list_clear(current_figure->picked);
        // Filled with (-1, -1), so a record that a preview fails to write cannot match an expected
        // value by chance.
        for (int i = 0; i < CONSTRUCTION_BLOCK_SIZE; i++) construction_block[i] = at(-1, -1);
    }
    void TearDown() override {
        object_list_clear(current_figure->picked);
        raster.temporary = 0;
        set_port(&screen_port);
        Attributes::TearDown();
    }
    // Appends a new point to the picks (making an object empties them).
    static GeomObject* pick(double x, double y) {
        std::vector<GeomObject*> earlier;
        for (int16_t i = 0; i < object_list_count(current_figure->picked); i++)
            earlier.push_back(current_figure->picked->objects[i]);
        GeomObject* p = point(x, y);
        earlier.push_back(p);
        // The order of the picks is kept, because the previews tell centre, vertex and end point
        // apart by position.
        for (GeomObject* o : earlier) object_list_append(current_figure->picked, o, 0);
        return p;
    }
    // One frame of the idle tracker: the preview, then the flush; the
    // screen pixels of the frame.
    static void frame(void (*preview)(Point), int16_t x, int16_t y) {
        // The preview draws as temporary output, and the flush brings it to the screen. The pixels
        // stay there until the next frame replaces them, so pixels_of is read after frame returns.
        raster.temporary = 255;
        raster.target = 1;
        preview(Point{x, y});
        flush_temporary_drawing();
        raster.temporary = 0;
    }
    static void expect_record(int i, double x, double y) {
        EXPECT_NEAR(construction_block[i].x, x, 1e-9) << "record " << i;
        EXPECT_NEAR(construction_block[i].y, y, 1e-9) << "record " << i;
    }
};

TEST_F(Previews, ALineKeepsItsDirectionAtThirtyPixelsAndNoneOnItsPoint) {
    pick(100, 100);
    frame(preview_line, 400, 100);
    expect_record(1, 30, 0);
    expect_record(0, 400, 100);
    // Columns 0 to 430 are set, which is 431 pixels, the far end being the pointer at 400 plus the
    // 30 pixel direction.
    EXPECT_EQ(count_in(pixels_of(5), 0, 100, 599, 100), 431);  // through the point, 30 past the pointer
    frame(preview_ray, 110, 90);
    // The pointer is only about 14 pixels away, so its offset is kept as it is; the 300 pixels
    // above were cut to 30.
    expect_record(1, 10, -10);
    EXPECT_EQ(count_in(pixels_of(5), 0, 0, 99, 399), 0);  // a ray starts at its point

    input.last_modifiers = LEFT_SHIFT_KEY;
    // About 2 degrees off the horizontal snaps to 0. The larger component, 100, becomes the
    // length, so the end is (200, 100).
    frame(preview_line, 200, 104);
    expect_record(1, 30, 0);
    expect_record(0, 200, 100);
    input.last_modifiers = 0;

    frame(preview_line, 100, 100);
    expect_record(1, 0, 0);
    EXPECT_TRUE(pixels_of(5).empty());
}

TEST_F(Previews, ACircleShowsItsRadiusAndShiftMakesItWholeUnits) {
    pick(200, 200);
    frame(preview_circle, 242, 200);
    expect_record(1, 242, 200);
    // The radius is kept in z beside the pointer's position in x and y.
    EXPECT_NEAR(construction_block[1].z, 42, 1e-9);
    EXPECT_GT(count_in(pixels_of(6), 240, 195, 244, 205), 0);

    input.last_modifiers = RIGHT_SHIFT_KEY;
    frame(preview_circle, 242, 200);  // 1.4 units
    EXPECT_NEAR(construction_block[1].z, 30, 1e-9);
    expect_record(1, 230, 200);
    frame(preview_circle, 200, 194);  // 0.2 units
    EXPECT_NEAR(construction_block[1].z, 30, 1e-9);
    // Six pixels round to no unit and are raised to one, so the point moves out to 30 pixels above
    // the centre.
    expect_record(1, 200, 170);
    EXPECT_EQ(count_in(pixels_of(6), 235, 195, 244, 205), 0);
}

TEST_F(Previews, ShiftSnapsASegmentEndAndMarksTheNewPoint) {
    pick(100, 100);
    input.last_modifiers = LEFT_SHIFT_KEY;
    frame(preview_segment, 200, 197);  // 44 degrees
    const ValueRecord& end = construction_block[0];
    EXPECT_EQ(end.x - 100, end.y - 100);
    EXPECT_NEAR(end.x, 100 + 100 / std::numbers::sqrt2, 1e-9);
    const Pixels segment = pixels_of(5);
    EXPECT_GT(count_in(segment, 150, 150, 160, 160), 5);
    // Nothing may reach the raw pointer position: the snapped end is near (170.7, 170.7), where
    // the marker is looked for next.
    EXPECT_EQ(count_in(segment, 190, 190, 205, 205), 0);
    EXPECT_GT(count_in(pixels_of(3), 165, 165, 175, 175), 0);  // the point's marker
}

TEST_F(Previews, AnAngleMarkWithThePointerOnItsVertexDrawsNothing) {
    pick(300, 200);
    pick(200, 200);
    frame(preview_angle, 200, 200);
    // With the pointer on the vertex the second side has no direction, so there is no angle to
    // mark, but the pointer's position is still recorded.
    expect_record(0, 200, 200);
    EXPECT_TRUE(pixels_of(15).empty());
    frame(preview_angle, 200, 100);  // a right angle: the square mark
    EXPECT_GT(count_in(pixels_of(15), 200, 180, 220, 200), 10);
}

TEST_F(Previews, ThePolygonsClosingEdgeIsDottedOnlyFromTheSecondVertex) {
    pick(100, 100);
    frame(preview_polygon, 300, 100);
    // With one vertex picked this row is the edge being drawn, solid over all 190 columns.
    EXPECT_EQ(count_in(pixels_of(4), 101, 100, 290, 100), 190);
    pick(100, 300);
    frame(preview_polygon, 300, 100);
    // With two vertices the same row is the closing edge from the pointer back to the first
    // vertex. Dotted, it sets about one pixel in four: 190 / 4 is 47.5.
    const int dotted = count_in(pixels_of(4), 101, 100, 290, 100);
    EXPECT_GE(dotted, 45);
    EXPECT_LE(dotted, 50);
    EXPECT_EQ(count_in(pixels_of(4), 100, 101, 100, 299), 199);  // the picked edge stays solid
}

TEST_F(Previews, TheAxesKeepTheirFirstDirectionAndShowTheSecond) {
    pick(300, 200);
    // Stands in for the click that fixed the first axis, so the pointer now moves only the second:
    // its offset (0, -50) is cut to (0, -30) in record 2.
    driver_state.axes_first_direction_set = 255;
    construction_block[1] = at(30, 0);
    frame(preview_axes, 300, 150);
    expect_record(1, 30, 0);
    expect_record(2, 0, -30);
    EXPECT_GT(count_in(pixels_of(13), 0, 200, 599, 200), 500);
    EXPECT_GT(count_in(pixels_of(13), 300, 0, 300, 399), 300);

    object_list_clear(current_figure->picked);
    // Without a picked origin the preview starts over and drops the first direction.
    frame(preview_axes, 300, 150);
    EXPECT_EQ(driver_state.axes_first_direction_set, 0);
}

TEST_F(Previews, TheArcBendsAtSixPixelsAndStartsAgainCloseToItsStart) {
    frame(preview_arc, 50, 50);
    EXPECT_EQ(arc_restart, 255);
    EXPECT_EQ(arc_fresh_bend, 255);
    pick(100, 100);
    frame(preview_arc, 103, 102);
    // Three to four pixels from the start is too near to give the arc a direction, so no bend is
    // set yet.
    EXPECT_EQ(arc_restart, 255);
    frame(preview_arc, 120, 100);
    EXPECT_EQ(arc_restart, 0);
    // The bend lies 6 pixels from the start towards the pointer, not at the pointer: (100, 100)
    // moved right gives (106, 100).
    EXPECT_EQ(arc_bend_point.x, 106);
    EXPECT_EQ(arc_bend_point.y, 100);
    frame(preview_arc, 100, 90);  // back within 13 pixels
    EXPECT_EQ(arc_restart, 255);
    frame(preview_arc, 100, 130);
    // The return to the start let a new bend be chosen, now 6 pixels downwards instead of to the
    // right.
    EXPECT_EQ(arc_bend_point.x, 100);
    EXPECT_EQ(arc_bend_point.y, 106);
    EXPECT_GT(count_in(pixels_of(7), 95, 100, 105, 130), 20);

    pick(130, 130);
    frame(preview_arc, 132, 131);  // still on the second point
    EXPECT_EQ(arc_fresh_bend, 255);
    frame(preview_arc, 200, 100);
    // Once the pointer leaves the second point, the arc has its third point and is drawn.
    EXPECT_EQ(arc_fresh_bend, 0);
    EXPECT_GT(count_in(pixels_of(7), 150, 90, 200, 140), 5);
}

class RegularPolygonPreview : public Previews {
  protected:
    void SetUp() override {
        Previews::SetUp();
        ASSERT_TRUE(load_program_fonts());
    }
    // The black pixels of the symbol text drawn by itself below the centre.
    static Pixels symbol_alone(const char* symbol, double cx, double cy) {
        EXPECT_TRUE(white_screen());
        select_font(0, 15);
        // Centred on cx with the symbol's leading space included in the width, and one line below
        // cy. The preview must place its text the same way for the pixel sets to agree.
        draw_text(COORD_LOCAL, static_cast<int32_t>(cx - text_width(symbol) / 2.0),
                  static_cast<int32_t>(cy + font_metrics.line_height), symbol);
        return pixels_of(15);
    }
};

TEST_F(RegularPolygonPreview, TheSymbolNamesTheConvexPolygonOrTheStar) {
    const double cx = 300, cy = 200, r = 150;
    pick(cx, cy);
    pick(cx + r, cy);
    auto pointer_at = [&](double degrees) {
        return Point{static_cast<int16_t>(std::lround(cx + r * std::cos(degrees * PI / 180))),
                     static_cast<int16_t>(std::lround(cy + r * std::sin(degrees * PI / 180)))};
    };
    // 360 / 58 is about 6.2, so the nearest regular polygon has 6 sides, each one step on.
    Point p = pointer_at(58);
    frame(preview_regular_polygon, p.x, p.y);
    EXPECT_EQ(construction_block[2].x, 6);
    EXPECT_EQ(construction_block[2].y, 1);
    EXPECT_EQ(driver_state.max_regular_sides, MAX_REGULAR_SIDES);  // fewer than 12 sides were shown
    const Pixels hexagon = pixels_of(15);
    EXPECT_FALSE(hexagon.empty());
    // The polygon is drawn in another colour, so the pixels of colour 15 are the symbol's alone
    // and can be compared exactly.
    EXPECT_EQ(hexagon, symbol_alone(" {6}", cx, cy));

    // symbol_alone left its text on the screen, and a new white screen keeps it out of the star's
    // pixels.
    ASSERT_TRUE(white_screen());
    // Three sevenths of a turn the other way round, about -154 degrees: seven vertices joined at
    // every third one.
    p = pointer_at(-360.0 * 3 / 7);
    frame(preview_regular_polygon, p.x, p.y);
    EXPECT_EQ(construction_block[2].x, 7);
    EXPECT_EQ(construction_block[2].y, 3);
    const Pixels star = pixels_of(15);
    EXPECT_EQ(star, symbol_alone(" {7/3}", cx, cy));
}

}  // namespace

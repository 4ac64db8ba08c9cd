// The configuration of the current tool: the types each tool kind and mode
// tool picks, the implicit points it offers, its filter and cursors; the
// pick filters; the labels and the choice of the ambiguity pop-up.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <utility>
#include <string>
#include <vector>

#include "calc/calc.h"
#include "platform/host.h"
#include "platform/vga.h"
#include "shell/shell.h"
#include "shell/toolbox/text_boxes.h"
#include "shell/toolbox/toolbox_internal.h"
#include "tests/support/program_screen.h"
#include "tests/view/figure_builder.h"
#include "view/attributes.h"
#include "view/configure_tool.h"
#include "view/view.h"

namespace {

using namespace figure_builder;

// A list ends at an entry whose code is 0, and a list with null entries gives an empty vector, so
// the tests see no difference between a list never built and one built empty. The codes keep their
// order and their repeats, and the comparisons below rely on both.
std::vector<int16_t> codes_of(const ExpectedTypeList& list) {
    std::vector<int16_t> codes;
    for (const ExpectedType* e = list.entries; e && e->code != 0; ++e) codes.push_back(e->code);
    return codes;
}

bool holds(const ExpectedTypeList& list, int16_t code) {
    for (int16_t c : codes_of(list))
        if (c == code) return true;
    return false;
}

// The casts drop any fraction instead of rounding, so 99.9 would become 99; the tests pass whole
// numbers.
Point at_point(double x, double y) { return Point{static_cast<int16_t>(x), static_cast<int16_t>(y)}; }

// A box of text at (left, top), owned by the object it is given to.
TextBox* text_box(const char* text, int16_t left = 0, int16_t top = 0) {
    // The record and its characters are two separate mem_alloc blocks. The capacity counts the
    // terminating zero and the length does not: "12" has length 2 and capacity 3. The size is
    // fixed at 40 by 12 whatever the text, so a box at (100, 100) contains the point (110, 105).
    auto* box = static_cast<TextBox*>(mem_alloc(sizeof(TextBox)));
    const auto length = static_cast<int16_t>(std::strlen(text));
    box->text = static_cast<char*>(mem_alloc(length + 1));
    std::memcpy(box->text, text, static_cast<size_t>(length) + 1);
    box->length = length;
    box->capacity = static_cast<int16_t>(length + 1);
    box->left = left, box->top = top, box->width = 40, box->height = 12;
    return box;
}

class ToolConfiguration : public ::testing::Test {
  protected:
    // Everything set here is global and outlives a test, so each test starts from the same
    // preferences, modifiers and marks whatever ran before it.
    void SetUp() override {
        init_screen_port();
        ASSERT_TRUE(start_figure());
        preferences.automatic_points = 255;
        in_sub_construction = 0;
        input.last_modifiers = 0;
        calculator_object = nullptr;
        // The marks sit in the shared tool_kinds table and influence which types a tool asks for
        // next, as the equation test shows, so they are cleared both before and after a test.
        for (ToolKind& kind : tool_kinds) clear_variant_type_marks(&kind);
    }
    void TearDown() override {
        for (ToolKind& kind : tool_kinds) clear_variant_type_marks(&kind);
        in_sub_construction = 0;
        input.last_modifiers = 0;
        calculator_object = nullptr;
        // A test may have pointed this at a record on its own stack, which is gone by now; the
        // palette's record is the lasting one.
        current_attributes = &palette_attributes;
        current_kind = nullptr;
        tool_state.mode = ToolMode::pointer;
        tool_state.attribute_flags = 0;
    }
    // The row is an index into tool_kinds. The kind and the mode are set before configure_tool
    // runs, so it never sees the new kind together with the mode of the tool before.
    static void configure_kind(int16_t row) {
        current_kind = &tool_kinds[row];
        tool_state.mode = ToolMode::construction;
        configure_tool(current_kind);
    }
    // A mode tool has no kind, so current_kind is null and null is passed on. The mode comes as a
    // plain number, so the tables can list modes by value; the flags are non-zero only in the mode
    // 6 rows below.
    static void configure_mode(uint8_t mode, int16_t flags) {
        current_kind = nullptr;
        tool_state.mode = static_cast<ToolMode>(mode);
        tool_state.attribute_flags = flags;
        configure_tool(nullptr);
    }
    // True only if both lists have entries and the built mark is 255. A false result therefore
    // says that at least one of the three is absent, not that all are.
    static bool implicit_points_offered() {
        return !codes_of(point_on_object_types).empty() && !codes_of(intersection_types).empty() &&
               point_on_object_list_built == 255;
    }
};

// ------------------------------------------------------------ tool kinds

TEST_F(ToolConfiguration, EachKindTakesItsCursorsFilterAndImplicitPoints) {
    // One row for each kind: the cursors over a candidate, with the button pressed and over empty
    // space, then the filter, compared as a function pointer, and whether implicit points are
    // offered.
    struct Case {
        int16_t row;
        const Cursor *candidate, *pressed, *empty;
        PickFilter filter;
        bool implicit;
    } cases[] = {
        {KIND_SEG, &pointing_hand_cursor, &grabbing_hand_cursor, &pencil_cursor, pick_filter_default, true},
        {KIND_PT, &pointing_hand_cursor, &grabbing_hand_cursor, &pencil_cursor, pick_filter_default, true},
        {KIND_MID, &pointing_hand_cursor, &grabbing_hand_cursor, &pencil_cursor, pick_filter_default, true},
        {KIND_LGTH, &pointing_hand_cursor, &grabbing_hand_cursor, &cross_cursor, pick_filter_default, false},
        {KIND_ANGVAL, &pointing_hand_cursor, &grabbing_hand_cursor, &cross_cursor, pick_filter_default, true},
        {KIND_AREA, &pointing_hand_cursor, &grabbing_hand_cursor, &cross_cursor, pick_filter_default, false},
        {KIND_EQCO, &pointing_hand_cursor, &grabbing_hand_cursor, &cross_cursor, pick_filter_default, false},
        {KIND_REDEFINE, &pointing_hand_cursor, &grabbing_hand_cursor, &cross_cursor, pick_filter_redefine, false},
        {KIND_TRANSF, &pointing_hand_cursor, &grabbing_hand_cursor, &pencil_cursor, pick_filter_measure_transfer,
         false},
        {KIND_TEXT, &ibeam_cursor, &ibeam_cursor, &move_arrows_cursor, pick_filter_text_tool, false},
        {KIND_LABEL, &ibeam_cursor, &ibeam_cursor, &cross_cursor, pick_filter_default, false},
        {KIND_NUM, &ibeam_cursor, &ibeam_cursor, &ibeam_cursor, pick_filter_default, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(tool_kinds[c.row].short_name);
        // Zeroed before each kind, so that the 255 below must come from this call and not from the
        // previous row.
        pick_state.tool_fresh = 0;
        configure_kind(c.row);
        EXPECT_EQ(pick_state.tool_fresh, 255);
        EXPECT_EQ(pick_state.cursor_on_candidate, c.candidate);
        EXPECT_EQ(tool_state.cursor_on_candidate_pressed, c.pressed);
        EXPECT_EQ(pick_state.cursor_on_empty, c.empty);
        EXPECT_EQ(pick_state.filter, c.filter);
        EXPECT_EQ(implicit_points_offered(), c.implicit);
        // The combined check is already false when a single list is empty, so the built mark is
        // tested on its own.
        if (!c.implicit) {
            EXPECT_EQ(point_on_object_list_built, 0);
        }
    }
}

TEST_F(ToolConfiguration, ImplicitPointsAreWithheldWhereTheToolCannotUseThem) {
    configure_kind(KIND_SEG);
    ASSERT_TRUE(implicit_points_offered());

    // Each condition is switched off alone and restored before the next, so a refusal can have
    // only one cause.
    preferences.automatic_points = 0;
    configure_kind(KIND_SEG);
    EXPECT_FALSE(implicit_points_offered());
    preferences.automatic_points = 255;

    // Inside the auxiliary construction of an implicit point.
    in_sub_construction = 255;
    configure_kind(KIND_SEG);
    EXPECT_FALSE(implicit_points_offered());
    in_sub_construction = 0;

    // The regular polygon offers them for its first two vertices only.
    GeomObject* a = point(10, 10);
    GeomObject* b = point(50, 10);
    // With one vertex picked the tool is asking for the second, and implicit points are still
    // offered; once b is added the count is two and they are withheld. The tool is configured
    // again after each pick, since the lists reflect the picks at the time of that call.
    object_list_append(current_figure->picked, a, 0);
    configure_kind(KIND_POLREG);
    EXPECT_TRUE(implicit_points_offered());
    object_list_append(current_figure->picked, b, 0);
    configure_kind(KIND_POLREG);
    EXPECT_FALSE(implicit_points_offered());
    object_list_clear(current_figure->picked);
}

TEST_F(ToolConfiguration, TheNumberAndTableToolsAcceptTheirTextLikeTypes) {
    configure_kind(KIND_NUM);
    // The vectors are compared whole, so the order of the types matters as much as their presence.
    EXPECT_EQ(codes_of(expected_types), (std::vector<int16_t>{TYPE_NUMBER, TYPE_EQUATION, TYPE_TEXT}));
    configure_kind(KIND_TABLE);
    EXPECT_EQ(codes_of(expected_types), (std::vector<int16_t>{TYPE_NUMBER, TYPE_TABLE}));
}

TEST_F(ToolConfiguration, TheCommentToolOffersNumbersOnlyWhileATextIsCurrent) {
    configure_kind(KIND_TEXT);
    EXPECT_TRUE(holds(expected_types, TYPE_TEXT));
    EXPECT_FALSE(holds(expected_types, TYPE_NUMBER));

    GeomObject* text = point(100, 100);
    // A point poses as a text by a change of its type pointer alone. Type codes start at 1 and the
    // table at 0, hence the subtraction. The true type is put back at the end, because the object
    // has none of a text's data.
    text->type = &object_types[TYPE_TEXT - 1];
    current_figure->focus = text;
    configure_kind(KIND_TEXT);
    EXPECT_TRUE(holds(expected_types, TYPE_NUMBER));
    current_figure->focus = nullptr;
    text->type = &object_types[TYPE_POINT - 1];
}

TEST_F(ToolConfiguration, WithASingleAxesObjectTheEquationToolNeverAsksForAxes) {
    // The test rests on there being exactly one axes object: with a single one there is nothing to
    // choose, and with two the tool has to ask.
    ASSERT_EQ(count_objects_of_type(TYPE_AXES), 1);  // the default axes
    configure_kind(KIND_EQCO);
    EXPECT_FALSE(holds(expected_types, TYPE_AXES));
    EXPECT_TRUE(holds(expected_types, TYPE_POINT));
    // Running again after every event changes nothing.
    const std::vector<int16_t> first = codes_of(expected_types);
    configure_kind(KIND_EQCO);
    EXPECT_EQ(codes_of(expected_types), first);

    // A second axes object must be picked like any parent once the
    // construction state has been reset.
    make_object(KIND_AXES, 0, {point(0, 0)}, {at(200, 200), at(30, 0, 1), at(0, -30, 1)});
    clear_variant_type_marks(&tool_kinds[KIND_EQCO]);
    configure_kind(KIND_EQCO);
    EXPECT_TRUE(holds(expected_types, TYPE_AXES));
}

TEST_F(ToolConfiguration, ConfiguringTwiceLeavesTheSameState) {
    configure_kind(KIND_SEG);
    // codes_of copies the codes out, so these stay as they were when the second call rebuilds the
    // lists.
    const auto expected = codes_of(expected_types), on_objects = codes_of(point_on_object_types),
               crossings = codes_of(intersection_types);
    configure_tool(current_kind);
    EXPECT_EQ(codes_of(expected_types), expected);
    EXPECT_EQ(codes_of(point_on_object_types), on_objects);
    EXPECT_EQ(codes_of(intersection_types), crossings);
    // Going from a kind to a mode tool forgets the implicit lists.
    configure_mode(2, 0);
    EXPECT_TRUE(codes_of(point_on_object_types).empty());
    EXPECT_TRUE(codes_of(intersection_types).empty());
    EXPECT_EQ(point_on_object_list_built, 0);
}

// ------------------------------------------------------------- mode tools

TEST_F(ToolConfiguration, EachModeToolPicksItsTypesWithItsFilterAndCursors) {
    // The geometric types in the order in which most mode tools list them; the rows add their own
    // tail. The fill row shares no head with them and names 16, 18 and 20 twice, which the exact
    // comparison expects.
    const std::vector<int16_t> geometric = {1, 2, 3, 7, 8, 4, 5, 9, 10, 15, 14, 11, 12, 13};
    // The head is taken by value, so appending to it leaves the shared list unchanged for the next
    // row.
    auto with = [](std::vector<int16_t> head, std::vector<int16_t> tail) {
        head.insert(head.end(), tail.begin(), tail.end());
        return head;
    };
    // The value 0x8000 is 32768, one more than an int16_t holds, so without the cast the braces of
    // the table would reject it as narrowing. Only the bit pattern matters.
    const auto HIDE_SHOW = static_cast<int16_t>(0x8000);
    struct Case {
        const char* what;
        uint8_t mode;
        int16_t flags;
        std::vector<int16_t> types;
        PickFilter filter;
        const Cursor* candidate;
    } cases[] = {
        {"pointer", 2, 0, with(geometric, {16, 20, 19, 18, 17}), pick_filter_default, &pointing_hand_cursor},
        {"trace", 3, 0, with(geometric, {20, 19, 18, 17}), pick_filter_default, &pointing_hand_cursor},
        {"macro", 7, 0, with(geometric, {16, 19, 18, 17}), pick_filter_default, &pointing_hand_cursor},
        {"animation", 9, 0, with(geometric, {16, 20, 19, 18, 17}), pick_filter_default, &pointing_hand_cursor},
        {"fix/free", 5, 0, {1, 16, 20, 19, 18, 17}, pick_filter_fix_free, &pointing_hand_cursor},
        {"colour", 6, 4, with(geometric, {16, 20, 19, 18, 17}), pick_filter_attribute, &brush_cursor},
        {"fill", 6, 0x200, {9, 4, 5, 16, 18, 20, 16, 20, 19, 18, 17}, pick_filter_attribute, &paint_pot_cursor},
        {"hide/show", 6, HIDE_SHOW, with(geometric, {16, 20, 19, 18, 17}), pick_filter_hide_show,
         &pointing_hand_cursor},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Null beforehand, so that finding the palette's record below shows that configure_tool
        // selected it.
        current_attributes = nullptr;
        configure_mode(c.mode, c.flags);
        EXPECT_EQ(codes_of(expected_types), c.types);
        EXPECT_EQ(pick_state.filter, c.filter);
        EXPECT_EQ(pick_state.cursor_on_candidate, c.candidate);
        // Only the pointing hand changes to a grabbing hand when pressed; the brush and the paint
        // pot stay as they are.
        EXPECT_EQ(tool_state.cursor_on_candidate_pressed, c.candidate == &pointing_hand_cursor ? &grabbing_hand_cursor : c.candidate);
        EXPECT_EQ(pick_state.cursor_on_empty, &cross_cursor);
        EXPECT_EQ(current_attributes, &palette_attributes);
        EXPECT_FALSE(implicit_points_offered());
    }
}

// ----------------------------------------------------------- pick filters

TEST_F(ToolConfiguration, OnlyVisibleObjectsAreCandidates) {
    GeomObject* p = point(100, 100);
    const Point on = at_point(100, 100);
    EXPECT_EQ(pick_filter_default(p, on), 255);
    EXPECT_EQ(pick_filter_default(p, at_point(120, 100)), 0);
    // The missing and infinite cases keep the shown bit, so the refusal comes from the existence
    // bit and not from the object being hidden. The bare 0 is the merely hidden object.
    for (uint8_t flags : {uint8_t{0}, uint8_t{OBJ_SHOWN | OBJ_MISSING}, uint8_t{OBJ_SHOWN | OBJ_INFINITE}}) {
        p->flags = flags;
        EXPECT_EQ(pick_filter_default(p, on), 0) << int{flags};
    }
    // Shown again, so that the final_step mark alone accounts for the next refusal.
    p->flags = OBJ_SHOWN;
    p->final_step = 0;  // an intermediate object of a macro
    EXPECT_EQ(pick_filter_default(p, on), 0);
}

TEST_F(ToolConfiguration, HideShowOffersHiddenObjectsAndTheModifiersNarrowIt) {
    GeomObject* shown = point(100, 100);
    GeomObject* hidden = point(200, 100);
    // No flags at all: hidden, yet neither missing nor at infinity, so this tool can still bring
    // it back.
    hidden->flags = 0;
    GeomObject* origin = first_object();
    ASSERT_EQ(origin->number, 1);
    // The origin is moved under the point tested below and away from the other two objects, so its
    // refusal cannot be a plain miss.
    origin->values[0] = at(300, 100);
    const int16_t shift_alt = ALT_KEY | LEFT_SHIFT_KEY;
    // Shift alone changes nothing. Alt leaves only the shown objects, and Alt with Shift only the
    // hidden ones.
    struct Case {
        int16_t modifiers;
        bool shown, hidden;
    } cases[] = {{0, true, true}, {LEFT_SHIFT_KEY, true, true}, {ALT_KEY, true, false}, {shift_alt, false, true}};
    for (const Case& c : cases) {
        input.last_modifiers = c.modifiers;
        EXPECT_EQ(pick_filter_hide_show(shown, at_point(100, 100)) != 0, c.shown) << c.modifiers;
        EXPECT_EQ(pick_filter_hide_show(hidden, at_point(200, 100)) != 0, c.hidden) << c.modifiers;
        EXPECT_EQ(pick_filter_hide_show(origin, at_point(300, 100)), 0) << c.modifiers;
    }
    input.last_modifiers = 0;
    // A hidden object is a candidate here, but one that does not exist is refused even by this
    // filter.
    hidden->flags = OBJ_MISSING;
    EXPECT_EQ(pick_filter_hide_show(hidden, at_point(200, 100)), 0);
}

TEST_F(ToolConfiguration, FixFreeWithAltOffersFixedObjectsAndWithShiftFreeOnes) {
    GeomObject* fixed = point(100, 100);
    fixed->flags |= OBJ_FIXED;
    GeomObject* free = point(200, 100);
    // Alt narrows the choice to fixed objects and Alt with Shift to free ones. The right Shift key
    // is used here and the left one in the hide/show test, so between them both keys are
    // exercised.
    struct Case {
        int16_t modifiers;
        bool fixed, free;
    } cases[] = {{0, true, true}, {ALT_KEY, true, false}, {ALT_KEY | RIGHT_SHIFT_KEY, false, true}};
    for (const Case& c : cases) {
        input.last_modifiers = c.modifiers;
        EXPECT_EQ(pick_filter_fix_free(fixed, at_point(100, 100)) != 0, c.fixed) << c.modifiers;
        EXPECT_EQ(pick_filter_fix_free(free, at_point(200, 100)) != 0, c.free) << c.modifiers;
    }
    input.last_modifiers = 0;
    // Unlike hide/show, this filter refuses a hidden object.
    free->flags = 0;
    EXPECT_EQ(pick_filter_fix_free(free, at_point(200, 100)), 0);
}

TEST_F(ToolConfiguration, AttributeToolsOfferOnlyObjectsTheClickWouldChange) {
    // The values the click would apply: colour 6, dash 0x0805 and, first in the inner list, point
    // style 2. The "already" rows below give the object these same values and expect it to be
    // refused. Colour 0x36 counts as 6 already, so the 0x30 part takes no part in the comparison.
    AttributeRecord record = {6, 1, 0x0805, {2, 0x10, 1, 0, 3}};
    current_attributes = &record;
    GeomObject* p = point(100, 100);
    GeomObject* s = segment(200, 50, 200, 150);
    GeomObject* c = circle(300, 100, 20);
    // The flags choose which attributes are compared, and bits combine: 5 is colour (4) with
    // thickness (1). In that row the colour already matches but the thickness is still 0, and one
    // difference is enough to make the object a candidate.
    struct Case {
        const char* what;
        int16_t flags;
        GeomObject* object;
        Point where;
        void (*set)(GeomObject*);
        bool candidate;
    } cases[] = {
        {"no attribute at all", 0, s, at_point(200, 100), nullptr, false},
        {"colour differs", 4, s, at_point(200, 100), nullptr, true},
        {"colour already", 4, s, at_point(200, 100), [](GeomObject* o) { o->colour = 0x36; }, false},
        {"thickness differs", 1, s, at_point(200, 100), nullptr, true},
        {"points have no pen", 1, p, at_point(100, 100), nullptr, false},
        {"dash already", 2, s, at_point(200, 100), [](GeomObject* o) { o->dash = 0x0805; }, false},
        {"point style differs", 8, p, at_point(100, 100), nullptr, true},
        {"point style already", 8, p, at_point(100, 100), [](GeomObject* o) { o->style = 2; }, false},
        {"point style on a segment", 8, s, at_point(200, 100), nullptr, false},
        {"segment style differs", 0x20, s, at_point(200, 100), nullptr, true},
        {"text style on a point", 0x80, p, at_point(100, 100), nullptr, false},
        {"fill toggles", 0x200, c, at_point(320, 100), nullptr, true},
        {"colour and thickness, one differs", 5, s, at_point(200, 100), [](GeomObject* o) { o->colour = 6; }, true},
        {"missed", 4, s, at_point(250, 100), nullptr, false},
    };
    for (const Case& k : cases) {
        for (GeomObject* o : {p, s, c}) o->colour = 15, o->thickness = 0, o->dash = 0x0101, o->style = 0;
        // This must follow the reset above, which gives all three objects values that differ from
        // the record. Each row then starts alike, and its setter makes the one attribute match.
        if (k.set) k.set(k.object);
        tool_state.attribute_flags = k.flags;
        EXPECT_EQ(pick_filter_attribute(k.object, k.where) != 0, k.candidate) << k.what;
    }
}

TEST_F(ToolConfiguration, RedefinitionNeverOffersTheOriginTheAxesOrPRegPoints) {
    GeomObject* origin = first_object();
    origin->flags |= OBJ_SHOWN;
    origin->values[0] = at(100, 100);
    // The default filter accepts the origin at this spot, which shows that it is visible and hit;
    // the refusal on the next line is therefore the redefinition filter's own.
    EXPECT_NE(pick_filter_default(origin, at_point(100, 100)), 0);
    EXPECT_EQ(pick_filter_redefine(origin, at_point(100, 100)), 0);

    GeomObject* p = point(200, 100);
    EXPECT_NE(pick_filter_redefine(p, at_point(200, 100)), 0);
    // Only the kind is swapped on a point accepted a line earlier, so the kind must be the reason
    // for the refusal. It is restored because the object was not built as that kind.
    p->kind = &tool_kinds[KIND_PREG];
    EXPECT_EQ(pick_filter_redefine(p, at_point(200, 100)), 0);
    p->kind = &tool_kinds[KIND_PT];
}

TEST_F(ToolConfiguration, MeasureTransferOnAPickedCircleOffersOnlyPointsOnItByConstruction) {
    // The circle has centre (100, 100) and radius 50. The loose point at (50, 100) is also exactly
    // 50 away, but no construction ties it to the circle, so position alone must not qualify it.
    GeomObject* centre = point(100, 100);
    GeomObject* through = point(150, 100);
    GeomObject* c = make_object(KIND_CIR, 1, {centre, through}, {at(100, 100), at(150, 100, 50)});
    GeomObject* on = make_object(KIND_PT_ON, 3, {c}, {at(100, 50), at(0, 0), at(0, 0)});
    GeomObject* l = line(0, 150, 1, 0);
    GeomObject* crossing = make_object(KIND_INT, 1, {l, c}, {at(100, 150)});
    GeomObject* loose = point(50, 100);  // on the circle only by chance
    GeomObject* s = segment(300, 50, 300, 150);

    struct Case {
        GeomObject* object;
        Point where;
        bool with_circle;
    } cases[] = {
        {on, at_point(100, 50), true},      {crossing, at_point(100, 150), true}, {through, at_point(150, 100), true},
        {loose, at_point(50, 100), false}, {centre, at_point(100, 100), false},  {s, at_point(300, 100), true},
    };
    // With nothing picked all six objects are candidates. This also shows that each test point
    // hits its object, so the refusals in the second pass are due to the picked circle. The
    // segment is offered in both passes.
    for (const Case& k : cases) EXPECT_NE(pick_filter_measure_transfer(k.object, k.where), 0) << k.object->number;
    object_list_append(current_figure->picked, c, 0);
    for (const Case& k : cases)
        EXPECT_EQ(pick_filter_measure_transfer(k.object, k.where) != 0, k.with_circle) << k.object->number;
    object_list_clear(current_figure->picked);
}

TEST_F(ToolConfiguration, TheFormulaBeingEditedAndWhatDependsOnItAreRefused) {
    GeomObject* a = point(100, 100);
    GeomObject* b = point(200, 100);
    GeomObject* s = make_object(KIND_SEG, 0, {a, b}, {at(100, 100), at(200, 100)});
    // Two steps away from a, through s, so the filter has to follow parents of parents and not
    // only the direct ones.
    GeomObject* m = make_object(KIND_MID, 1, {s}, {at(150, 100)});  // built on a through s
    // With a as the object being edited, using s or m in its formula would make a depend on
    // itself. Point b is allowed: it shares the child s with a but does not depend on a.
    calculator_object = a;
    EXPECT_EQ(pick_filter_formula(a, at_point(100, 100)), 0);
    EXPECT_EQ(pick_filter_formula(s, at_point(150, 100)), 0);
    EXPECT_EQ(pick_filter_formula(m, at_point(150, 100)), 0);
    EXPECT_NE(pick_filter_formula(b, at_point(200, 100)), 0);
    calculator_object = nullptr;
    // With no formula being edited nothing is refused, not even the segment turned down above.
    EXPECT_NE(pick_filter_formula(s, at_point(150, 100)), 0);
}

TEST_F(ToolConfiguration, TheCommentToolRefusesANumberOfTheMarkedFocusedText) {
    // Any object holding the number as a parent will do as the focus.
    GeomObject* number = point(0, 0);
    GeomObject* text = make_object(KIND_SEG, 0, {number, point(0, 0)}, {at(0, 0), at(0, 0)});
    number->type = &object_types[TYPE_NUMBER - 1];
    number->text_box = text_box("12", 100, 100);
    const Point on = at_point(110, 105);
    // The number is refused only if the focus holds it as a parent and also carries OBJ_MARK. The
    // three checks add these conditions one at a time: no focus, focus without the mark, then
    // both.
    EXPECT_NE(pick_filter_text_tool(number, on), 0);  // no focus
    current_figure->focus = text;
    EXPECT_NE(pick_filter_text_tool(number, on), 0);  // focus without its mark
    text->flags |= OBJ_MARK;
    EXPECT_EQ(pick_filter_text_tool(number, on), 0);
    current_figure->focus = nullptr;
    number->type = &object_types[TYPE_POINT - 1];
}

// -------------------------------------------------------- pop-up labels

TEST_F(ToolConfiguration, APopupLabelShowsTheNameAndAtMostFiveCharactersOfTheLabel) {
    // A writable array, since own_name is a plain char pointer. The hex escape ends before the M,
    // which is no hex digit, so the first byte is 1 and the name proper starts at the second.
    static char user_name[] = "\x01Mi punto";
    // The name is the hint of the hit if there is one, else the object's own name, else the hint
    // of its type. A label follows after a space: ABCDE fits whole, while ABCDEF has six
    // characters and becomes ABCDE with three dots.
    struct Case {
        const char* what;
        char* own_name;
        const char* hit_hint;
        const char* label;  // null: no box
        std::string expected;
    } cases[] = {
        {"type hint", nullptr, nullptr, nullptr, object_types[0].hint_name},
        {"own name, its mark skipped", user_name, nullptr, nullptr, "Mi punto"},
        {"hint of the hit first", user_name, "Esta marca", nullptr, "Esta marca"},
        {"five characters whole", nullptr, nullptr, "ABCDE", std::string(object_types[0].hint_name) + " ABCDE"},
        {"longer, cut", nullptr, nullptr, "ABCDEF", std::string(object_types[0].hint_name) + " ABCDE..."},
        {"short", user_name, nullptr, "A", "Mi punto A"},
    };
    for (const Case& c : cases) {
        GeomObject* p = point(10, 10);
        p->own_name = c.own_name;
        p->hit_hint = c.hit_hint;
        if (c.label) p->text_box = text_box(c.label);
        char* label = object_menu_label(p);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(std::string(label), c.expected) << c.what;
        // The label is allocated for the caller, who must free it. The comparison above has
        // already copied it into a std::string.
        mem_free(&label);
        // The name is a static array and not memory from mem_alloc, so it is taken off the object
        // again.
        p->own_name = nullptr;
    }
}

// --------------------------------------------------------- the pop-up

class AmbiguityPopup : public ToolConfiguration {
  protected:
    // This replaces the base SetUp, which therefore has to be called by hand; it starts the
    // figure, so the three points can be made only after it.
    void SetUp() override {
        ASSERT_TRUE(set_up_white_screen());
        ASSERT_TRUE(load_program_fonts());
        init_mouse();
        headless_set_ticks(1000);
        // Events left over from an earlier test could otherwise be taken for the press that the
        // script is about to make.
        flush_events(EVERY_EVENT);
        // mkdtemp writes the final name over the Xs, so this has to be an array and not a pointer
        // to a literal.
        char pattern[] = "/tmp/plexo2_ambig_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dump_dir = pattern;
        ToolConfiguration::SetUp();
        set_menu_look(0);
        // Each candidate gets its own colour (3, 4, 5) and its own list flag (10, 11, 12), so that
        // a row can be recognised by colour on the screen and a chosen entry by its flag.
        for (int i = 0; i < 3; i++) {
            objects[i] = point(100 + i, 100);
            objects[i]->colour = static_cast<uint8_t>(i + 3);
            object_list_append(candidates, objects[i], static_cast<uint8_t>(10 + i));
        }
        tool_state.candidates_ambiguous = 255;
    }
    void TearDown() override {
        stop_headless_script();
        object_list_clear(candidates);
        tool_state.candidates_ambiguous = 0;
        std::filesystem::remove_all(dump_dir);
        ToolConfiguration::TearDown();
    }
    // Pressed at the pointer, the pop-up is asked for while the button is
    // down; the rest of the script chooses.
    void choose(const std::string& after_press) {
        std::vector<ScriptAction> actions;
        std::string error;
        const std::string script = "move 300 200\nwait 5\ndown 300 200\nwait 10\n" + after_press +
                                   "wait 400\nmove 600 470\n";
        ASSERT_TRUE(parse_script(script, &actions, &error)) << error;
        // If the script runs out while the pop-up is still waiting for input, nothing more would
        // ever arrive. Ending the process with status 1 turns that hang into a failure.
        start_headless_script(std::move(actions), dump_dir, [] {
            std::fputs("script ran out\n", stderr);
            std::_Exit(1);
        });
        // Events are taken until the press itself has been consumed, so the pop-up opens with the
        // button held and sees only what the script does afterwards.
        Event e;
        while (!(get_next_event(BUTTON_EVENTS | KEY_EVENTS, &e) && e.type == MOUSE_DOWN)) wait_for_input();
        choose_ambiguous_object();
        // Stopped as soon as the choice returns, so that the trailing wait and move are not played
        // out and the handler for a finished script does not end the test run.
        stop_headless_script();
    }
    // Row n of the pop-up: the first row comes 10 pixels left of and above
    // the pointer at (300, 200).
    static std::string row(int n) {
        // The font is selected first, so that the line height is measured with the pop-up's own
        // font. Row 1 gives y = 190, and each further row adds one line height. The pointer moves
        // there with the button still down and the release makes the choice.
        select_font(0, 15);
        const int y = 190 + (n - 1) * menu_line_height();
        return "move 290 " + std::to_string(y) + "\nwait 10\nup 290 " + std::to_string(y) + "\n";
    }
    GeomObject* objects[3] = {};
    std::string dump_dir;
};

TEST_F(AmbiguityPopup, TheChosenCandidateBecomesTheOnlyOne) {
    choose(row(2));
    ASSERT_EQ(object_list_count(candidates), 1);
    EXPECT_EQ(candidates->objects[0], objects[1]);
    // The flag moves with its object: candidate 1 was added with 10 + 1.
    EXPECT_EQ(candidates->flags[0], 11);
    EXPECT_EQ(tool_state.candidates_ambiguous, 0);
}

// The pixels of one value in a 4-bit screen dump, as offsets from the
// top-left corner of their bounding box.
std::set<std::pair<int, int>> dumped_shape(const std::string& path, uint8_t value) {
    std::ifstream file(path, std::ios::binary);
    const std::string bmp((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::set<std::pair<int, int>> found;
    // A 640 x 480 bitmap at 4 bits a pixel has 153600 bytes of pixels after the first 118. A file
    // that is absent or of another size gives an empty set, which then fails the comparison with a
    // drawn label.
    if (bmp.size() != 118 + 640 * 480 / 2) return found;
    for (int y = 0; y < 480; y++)
        for (int x = 0; x < 640; x++) {
            // Rows are stored from the bottom up, 320 bytes each, with two pixels to a byte and
            // the left one in the high half. For (5, 479) the byte is 118 + 0 + 2 = 120 and, x
            // being odd, its low half is the pixel.
            const auto pair = static_cast<uint8_t>(bmp[118 + static_cast<size_t>(479 - y) * 320 + x / 2]);
            if ((x % 2 ? pair & 0x0F : pair >> 4) == value) found.insert({x, y});
        }
    return found;
}

// Shifts a set so that its smallest x and y become 0. Both the dumped row and the freshly drawn
// label pass through here, so they compare equal wherever each stood on the screen. An empty set
// stays empty.
std::set<std::pair<int, int>> from_corner(const std::set<std::pair<int, int>>& pixels) {
    int left = 640, top = 480;
    for (auto [x, y] : pixels) left = std::min(left, x), top = std::min(top, y);
    std::set<std::pair<int, int>> shape;
    for (auto [x, y] : pixels) shape.insert({x - left, y - top});
    return shape;
}

// Each row's label, in its candidate's colour, is the label as the small
// font of the hints draws it.
TEST_F(AmbiguityPopup, ItsRowsAreInTheSmallFontOfTheHints) {
    // The dump is taken while the pop-up is open; choosing row 1 afterwards only closes it.
    choose("wait 5\ndump popup\n" + row(1));
    // The loop uses the fixture's own array, because after the choice the candidate list holds a
    // single object.
    for (GeomObject* object : objects) {
        char* label = object_menu_label(object);
        ASSERT_NE(label, nullptr);
        // A fresh screen for each label, so that no pixels of the previous one are collected with
        // it.
        ASSERT_TRUE(set_up_white_screen());
        select_font(0, object->colour);
        draw_text(COORD_SCREEN, 100, 100, label);
        mem_free(&label);
        std::set<std::pair<int, int>> drawn;
        uint8_t value = 0;
        // The window surrounds the text drawn at (100, 100), and whatever differs from the corner
        // pixel belongs to the label. This also yields the colour's value as stored on the screen,
        // which is what the dump holds, not the logical colour number.
        for (int y = 80; y < 120; y++)
            for (int x = 100; x < 300; x++)
                if (vga_pixel(x, y) != vga_pixel(0, 0)) drawn.insert({x, y}), value = vga_pixel(x, y);
        // Without this, two empty shapes would compare equal and the test would pass with nothing
        // drawn.
        ASSERT_FALSE(drawn.empty());
        EXPECT_EQ(from_corner(dumped_shape(dump_dir + "/popup.bmp", value)), from_corner(drawn))
            << "the row of colour " << int{object->colour};
    }
}

TEST_F(AmbiguityPopup, DismissedItLeavesNoCandidate) {
    // The button is released far from the rows and then clicked once more at the same place, so no
    // row is ever chosen.
    choose("move 600 100\nwait 10\nup 600 100\nwait 5\ndown 600 100\nwait 10\nup 600 100\n");
    EXPECT_EQ(object_list_count(candidates), 0);
    // The mark stays set here, while a choice clears it; after a dismissal it is the empty list
    // that shows there is nothing to act on.
    EXPECT_EQ(tool_state.candidates_ambiguous, 255);
}

}  // namespace

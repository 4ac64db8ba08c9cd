// The hover feedback: the candidate list's precedence rules, the pick hints
// with side and object names, the crossings offered near the pointer, the
// outcome of a search under each tool, the pass over a pointer at rest or
// outside the window, the hint drawn beside the pointer and the help
// balloon of the tool bar.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "figure/figure_internal.h"
#include "platform/bgi.h"
#include "platform/host.h"
#include "platform/keys.h"
#include "platform/vga.h"
#include "shell/menu_bar.h"
#include "shell/shell.h"
#include "shell/toolbox/toolbox_internal.h"
#include "tests/support/program_screen.h"
#include "tests/view/figure_builder.h"
#include "view/attributes.h"
#include "view/configure_tool.h"
#include "view/hover.h"
#include "view/view.h"

namespace {

using namespace figure_builder;

// Expected texts are written here in UTF-8, while the program's strings are in code page 437.
// Without this conversion, an accented word such as "dirección" would differ in its bytes though
// it reads the same.
std::string cp(const char* utf8) { return cp437_from_utf8(utf8); }
// A null pointer becomes a visible word, since building a std::string from null is undefined. A
// missing hint can thus be compared like any other text, and a failure prints it.
std::string text(const char* t) { return t ? t : "(null)"; }

// The casts are needed because brace initialisation refuses to narrow int to int16_t. Callers keep
// to screen-sized values, so nothing is cut.
Point at_point(int x, int y) { return {static_cast<int16_t>(x), static_cast<int16_t>(y)}; }

// An object of a type alone, for the rules that read only type codes.
GeomObject bare(int16_t code) {
    // Fields not set here stay zero, so the object has no name, no hit hint and no parents until a
    // test gives it some. Type codes count from 1 and the table from 0, so code 1 reads entry 0
    // and a code of 0 would read before the table.
    GeomObject o{};
    o.type = &object_types[code - 1];
    return o;
}

void clear_screen() {
    // This 15 is a device colour, the white of the background. An object's colour 15 goes through
    // colour_map first and comes out black, so the two must not be mixed up.
    setfillstyle(SOLID_FILL, 15);
    bar(0, 0, 639, 479);
}

// Pixels of a device colour in [left, right) x [top, bottom) of the screen.
int pixels_of(uint8_t device, int left, int top, int right, int bottom) {
    // The right and bottom limits are excluded, so adjoining areas can be counted without overlap:
    // left 10 and right 40 cover 30 columns.
    int n = 0;
    for (int y = top; y < bottom; y++)
        for (int x = left; x < right; x++) n += vga_pixel(x, y) == device;
    return n;
}

// ------------------------------------------------- rules without a figure

TEST(CandidateListRules, PointsGoFirstNumbersBeforeTheirTextsGeometryBeforeTexts) {
    ASSERT_TRUE(init_tool_table());
    // Each case starts from a ready list and offers one more object. A line offered to a list
    // holding a text is accepted and the text is dropped, leaving 0 entries. A number offered to a
    // text and a line is accepted too, but nothing is dropped and 2 remain.
    struct Case {
        std::vector<int16_t> list;
        int16_t offered;
        bool accepted;
        size_t left;  // entries before the offered one is appended
    } cases[] = {
        {{TYPE_LINE, TYPE_CIRCLE}, TYPE_POINT, true, 0},
        {{TYPE_POINT}, TYPE_POINT, true, 1},
        {{TYPE_POINT}, TYPE_LINE, false, 1},
        {{TYPE_GRID}, TYPE_CIRCLE, false, 1},
        {{TYPE_LINE}, TYPE_CIRCLE, true, 1},
        {{TYPE_TEXT}, TYPE_LINE, true, 0},
        {{TYPE_TEXT, TYPE_TABLE}, TYPE_NUMBER, true, 0},
        {{TYPE_TEXT, TYPE_LINE}, TYPE_NUMBER, true, 2},
        {{TYPE_TEXT, TYPE_POINT}, TYPE_NUMBER, false, 2},
        {{TYPE_GRID}, TYPE_NUMBER, false, 1},
        {{}, TYPE_NUMBER, true, 0},
        {{TYPE_TEXT, TYPE_EQUATION}, TYPE_TABLE, true, 2},
        {{TYPE_NUMBER}, TYPE_TEXT, false, 1},
        {{TYPE_LINE}, TYPE_PROPERTY, false, 1},
    };
    ObjectList* list = object_list_create();
    ASSERT_NE(list, nullptr);
    for (const Case& c : cases) {
        std::vector<GeomObject> held;
        held.reserve(c.list.size());
        for (int16_t code : c.list) held.push_back(bare(code));
        // The list still holds addresses of the previous case's objects, which ended with their
        // vector, so it is emptied before the new ones go in.
        object_list_clear(list);
        // The list stores addresses, so they are taken after the vector has received its last
        // object. A later push_back could move the objects and leave the list pointing at freed
        // memory.
        for (GeomObject& o : held) object_list_append(list, &o, 0);
        const GeomObject offered = bare(c.offered);
        EXPECT_EQ(candidate_list_accepts(&offered, list) != 0, c.accepted) << "type " << c.offered;
        // The count is read after the call because accepting can itself remove entries. The
        // offered object is not added by the call: an empty list that accepts a number still has 0
        // entries.
        EXPECT_EQ(object_list_count(list), static_cast<int16_t>(c.left)) << "type " << c.offered;
    }
    object_list_free(&list);
}

// This fixture fills the list of expected types by hand, entry by entry, so hints can be checked
// without a mouse pass. Most of its tests need no figure either.
class HintTexts : public ::testing::Test {
  protected:
    ExpectedTypeList list{};
    void SetUp() override {
        ASSERT_TRUE(init_tool_table());
        ASSERT_TRUE(expected_type_list_init(&list));
        // The choice of hint depends on the current tool, as the intersection and comment tools
        // show below. Each test therefore starts with none and sets one where it matters.
        current_kind = nullptr;
    }
    void TearDown() override {
        expected_type_list_free(&list);
        current_kind = nullptr;
    }
    // A null hint is passed on as null and not as an empty string, because an entry without a hint
    // is a case of its own. Entries are searched in the order they are appended, so the order of
    // these calls is part of a test.
    void expect(int16_t code, const char* hint) { type_slot_list_append(&list, code, hint ? keep(hint) : nullptr, 0); }
    // The entries' texts, in code page 437, kept for the test.
    const char* keep(const char* utf8) { return kept.emplace_back(cp(utf8)).c_str(); }
    // The list holds bare pointers into these strings. A deque leaves its existing elements in
    // place when it grows at the end. A vector could move them, and the characters of a short
    // string would move along with it.
    std::deque<std::string> kept;
};

TEST_F(HintTexts, GroupCodesMatchTheirTypesAndNameTheSideOrTheLine) {
    // This entry brings no text, yet a segment or a polygon's side must still get a full phrase
    // from its own type. The straight entry after it has a text, in which "esta dirección" gives
    // way to the words for the type, such as "esta recta" or "este sistema de coordenadas".
    expect(SIG_SIDED, nullptr);
    expect(SIG_STRAIGHT, "Paralelo a esta dirección");
    struct Case {
        int16_t code;
        bool matches;
        const char* hint;
    } cases[] = {
        {TYPE_SEGMENT, true, "Este segmento"},
        {TYPE_TRIANGLE, true, "Este lado del triángulo"},
        {TYPE_POLYGON, true, "Este lado del polígono"},
        {TYPE_LINE, true, "Paralelo a esta recta"},
        {TYPE_AXES, true, "Paralelo a este sistema de coordenadas"},
        {TYPE_CIRCLE, false, nullptr},
    };
    for (const Case& c : cases) {
        const GeomObject o = bare(c.code);
        // The mark is cleared by hand for each case, so a value left by the case before cannot
        // satisfy the check. The circle belongs to neither group and must leave it at 0.
        hover_state.matched_by_group = 0;
        EXPECT_EQ(type_matches_expected(list, &o) != 0, c.matches) << c.code;
        EXPECT_EQ(hover_state.matched_by_group != 0, c.matches) << c.code;
        EXPECT_EQ(text(hint_for_expected_type(list, &o)), c.hint ? cp(c.hint) : text(nullptr)) << c.code;
    }
    // The intersection tool shows the entry's own hint.
    current_kind = &tool_kinds[KIND_INT];
    const GeomObject line = bare(TYPE_LINE);
    EXPECT_EQ(text(hint_for_expected_type(list, &line)), cp("Paralelo a esta dirección"));
}

TEST_F(HintTexts, AnExactEntryWithoutHintGivesWayToALaterOne) {
    expect(TYPE_POINT, nullptr);
    expect(TYPE_POINT, "Por este punto");
    const GeomObject p = bare(TYPE_POINT);
    // The first entry already matches by its exact type, so the group mark stays 0. The search for
    // a hint has to go on past it, since its text is null.
    EXPECT_NE(type_matches_expected(list, &p), 0);
    EXPECT_EQ(hover_state.matched_by_group, 0);
    EXPECT_EQ(text(hint_for_expected_type(list, &p)), cp("Por este punto"));
}

TEST_F(HintTexts, TheCommentToolOffersToEditANumberAlreadyInTheText) {
    expect(TYPE_NUMBER, "Incluir este número");
    ASSERT_TRUE(start_figure());
    GeomObject number = bare(TYPE_NUMBER), other = bare(TYPE_NUMBER), comment = bare(TYPE_TEXT);
    // The comment's parent list is this local array, so comment and array must both outlive the
    // time the figure's focus points at them.
    GeomObject* parents[] = {&number};
    comment.parents = parents;
    comment.parent_count = 1;
    current_figure->focus = &comment;
    current_kind = &tool_kinds[KIND_TEXT];
    // Both numbers have the same type and differ only in identity. The one among the focused
    // comment's parents gets the offer to edit, and the other keeps the entry's own text.
    EXPECT_EQ(text(hint_for_expected_type(list, &number)), cp("Editar este número"));
    EXPECT_EQ(text(hint_for_expected_type(list, &other)), cp("Incluir este número"));
    // The focus is still set here, so this shows that being a parent is not enough: the comment
    // tool must be current as well.
    current_kind = nullptr;
    EXPECT_EQ(text(hint_for_expected_type(list, &number)), cp("Incluir este número"));
    // The focus points at a local object, so it is taken back before that object ends. The figure
    // itself outlives this function.
    current_figure->focus = nullptr;
}

TEST_F(HintTexts, TheObjectsNameTakesThePlaceOfTheNameWord) {
    const std::string paralelo = cp("Paralelo a esta recta");
    GeomObject line = bare(TYPE_LINE);
    // An object with neither a name nor a hit hint leaves the text unchanged, and a null hint
    // comes back as null.
    EXPECT_EQ(text(insert_object_name_in_hint(paralelo.c_str(), &line)), paralelo) << "no name";
    EXPECT_EQ(insert_object_name_in_hint(nullptr, &line), nullptr);

    // The leading byte 1 marks a name whose first letter is lowered inside a phrase: "Mediana"
    // becomes "mediana", while the unmarked "AB" keeps its capitals. The hex escape ends at M
    // because M is no hex digit; a name starting with A to F would need the literal split in two.
    char macro_name[] = "\x01Mediana";
    char upper_name[] = "AB";
    struct Case {
        char* own_name;
        const char* hit_hint;
        const char* expected;
    } cases[] = {
        {macro_name, nullptr, "Paralelo a mediana"},
        {upper_name, nullptr, "Paralelo a AB"},
        {upper_name, "Este eje", "Paralelo a este eje"},  // the hit hint goes first
    };
    for (const Case& c : cases) {
        line.own_name = c.own_name;
        line.hit_hint = c.hit_hint;
        EXPECT_EQ(text(insert_object_name_in_hint(paralelo.c_str(), &line)), cp(c.expected));
    }

    // A polygon's side keeps its side word; the name replaces the polygon's.
    GeomObject triangle = bare(TYPE_TRIANGLE);
    triangle.own_name = upper_name;
    // This text holds "este" twice, and the name must replace the second phrase, the one for the
    // polygon. The next text has just the side's "Este" followed by "del triángulo", so there is
    // no such phrase and it stays whole although the triangle has a name.
    const std::string side = cp("Paralelo a este lado de este triángulo");
    EXPECT_EQ(text(insert_object_name_in_hint(side.c_str(), &triangle)), cp("Paralelo a este lado de AB"));
    const std::string only_side = cp("Este lado del triángulo");
    EXPECT_EQ(text(insert_object_name_in_hint(only_side.c_str(), &triangle)), only_side);

    // A name too long for the hint buffer is cut.
    std::string long_name(300, 'x');
    // The name field is a plain char pointer, hence data(). With the 11 characters of "Paralelo a
    // " the full text would have 311, so the cut shows as long as the buffer holds no more than
    // 312.
    line.own_name = long_name.data();
    // The last case above left "Este eje" here. A hit hint goes before the name, so the long name
    // would not be used at all without this reset.
    line.hit_hint = nullptr;
    EXPECT_EQ(text(insert_object_name_in_hint(paralelo.c_str(), &line)).size(), size_t(HINT_BUFFER_SIZE - 1));
}

TEST_F(HintTexts, APointOnAnObjectIsHintedByItsParentSlot) {
    GeomObject line = bare(TYPE_LINE), circle = bare(TYPE_CIRCLE), axes = bare(TYPE_AXES), angle = bare(TYPE_ANGLE);
    // Axes take their wording from the part that was hit, with its first letter lowered: "Este
    // eje" gives "En este eje". The angle shows the general phrase used where a type has no
    // wording of its own.
    axes.hit_hint = "Este eje";
    EXPECT_EQ(text(hint_point_on_object(&line)), cp("En esta recta"));
    EXPECT_EQ(text(hint_point_on_object(&circle)), cp("De este círculo"));
    EXPECT_EQ(text(hint_point_on_object(&axes)), cp("En este eje"));
    EXPECT_EQ(text(hint_point_on_object(&angle)), cp("Punto en este objeto"));
}

// --------------------------------------------------------- with a figure

// A figure on the white screen, seen through a port whose local origin is
// the screen point (20, 70); a construction tool current.
class HoverTest : public ::testing::Test {
  protected:
    // Pointer and figure coordinates are local to the port, while pixel checks need screen
    // coordinates. The local point (300, 200) is the pixel (320, 270), so LEFT and TOP are added
    // before each look at the screen.
    static constexpr int LEFT = 20, TOP = 70, WIDTH = 600, HEIGHT = 400;
    Port port{};
    void SetUp() override {
        ASSERT_TRUE(set_up_white_screen());
        // The font table is global and outlasts a test, so the fonts are loaded just when its
        // first slot is empty.
        if (!font_table[0]) {
            ASSERT_TRUE(load_program_fonts());
        }
        ASSERT_TRUE(start_figure());
        set_up_view_port(&port, LEFT, TOP, WIDTH, HEIGHT);
        // Flags of this program are bytes with 255 for yes and 0 for no, which is why later checks
        // compare with 255 and not with 1.
        preferences.automatic_points = 255;
        input.last_modifiers = 0;
    }
    // The tool, the hover state, the preferences and the modifier keys are globals shared by all
    // tests in the process. What a test may have changed is put back here, so no result depends on
    // the order in which tests run.
    void TearDown() override {
        reset_temporary_drawing();
        raster.temporary = 0;
        hover_state.balloon = HelpBalloon{};
        hover_state.hint_text = nullptr;
        input.last_modifiers = 0;
        preferences.automatic_points = 255;
        reset_hover_state();
        current_kind = nullptr;
        tool_state.mode = ToolMode::pointer;
        configure_tool(nullptr);
        init_screen_port();
    }
    // Mode and kind are set before configure_tool runs, so the tool is configured from a state
    // that agrees with its argument.
    static void use_tool(int16_t row) {
        tool_state.mode = ToolMode::construction;
        current_kind = &tool_kinds[row];
        configure_tool(current_kind);
    }
    static void pass(int x, int y) {
        // Marking the state dirty forces a search even where the pointer has not moved. Tests that
        // change a colour, a selection or a key between two passes at the same point rely on it.
        hover_state.dirty = 255;
        track_mouse_idle(at_point(x, y));
    }
    // The index is not checked, so a test asserts the number of candidates before it calls this.
    static GeomObject* candidate(int i) { return candidates->objects[i]; }
    static std::string hint() { return text(hover_state.hint_text); }
};

TEST_F(HoverTest, APointOnALineIsOfferedAloneToTheSegmentTool) {
    GeomObject* through = line(0, 200, 1, 0);
    GeomObject* p = point(300, 200);
    // A colour of its own lets the hint colour checked below be told apart from the 15 used when
    // no single object is meant.
    p->colour = 3;
    use_tool(KIND_SEG);
    pass(302, 201);
    ASSERT_EQ(object_list_count(candidates), 1);
    EXPECT_EQ(candidate(0), p);
    EXPECT_EQ(tool_state.candidates_ambiguous, 0);
    EXPECT_EQ(tool_state.implicit_selector, 0);
    EXPECT_EQ(hint(), text(p->type->hint_name));
    EXPECT_EQ(hover_state.hint_colour, 3);
    EXPECT_EQ(input.current_cursor, pick_state.cursor_on_candidate);
    // The line was found as well, and is first in the list of curves that could carry a point. It
    // is just not offered, because an existing point under the pointer goes before one still to be
    // made.
    EXPECT_EQ(object_list_find(point_on_object_candidates, through), 0);
}

TEST_F(HoverTest, CurvesUnderThePointerOfferAPointOnThemOrWhereTheyCross) {
    struct Case {
        const char* what;
        // These are functions and not objects, because a curve is added to the figure current when
        // it is made. The loop starts a new figure first and then calls them.
        std::vector<GeomObject* (*)()> curves;
        const char* hint;
        // Selector 2 stands for a point on one curve and 1 for a crossing. When there are several
        // possibilities it stays 0 and pending is 255: kind 1 with three lines through one point,
        // kind 2 with curves that do not cross nearby. The last pair shows this: one line runs at
        // y = 198, the other drops from 202 by 1 in 100 pixels, so they meet at x = 400, 100
        // pixels from the pointer.
        int16_t selector;
        uint8_t pending;
        int16_t pending_kind;
    } cases[] = {
        {"nothing", {}, nullptr, 0, 0, 0},
        {"a line", {[] { return line(0, 200, 1, 0); }}, "En esta recta", 2, 0, 0},
        {"two crossing lines",
         {[] { return line(0, 200, 1, 0); }, [] { return line(300, 0, 0, 1); }},
         "Punto en esta intersección", 1, 0, 0},
        {"a line and a circle",
         {[] { return line(0, 200, 1, 0); }, [] { return circle(350, 200, 50); }},
         "Punto en esta intersección", 1, 0, 0},
        {"three lines through one point",
         {[] { return line(0, 200, 1, 0); }, [] { return line(300, 0, 0, 1); }, [] { return line(200, 100, 1, 1); }},
         "Intersección de ...", 0, 255, 1},
        {"two lines that cross far away",
         {[] { return line(0, 198, 1, 0); }, [] { return line(0, 202, 100, -1); }},
         "Punto en ...", 0, 255, 2},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(start_figure());
        for (auto make : c.curves) make();
        use_tool(KIND_SEG);
        pass(300, 200);
        EXPECT_EQ(object_list_count(candidates), 0) << c.what;
        EXPECT_EQ(hint(), c.hint ? cp(c.hint) : text(nullptr)) << c.what;
        EXPECT_EQ(tool_state.implicit_selector, c.selector) << c.what;
        EXPECT_EQ(tool_state.implicit_pending, c.pending) << c.what;
        // The kind is compared only where pending is set; for the other cases the test leaves its
        // value open.
        if (c.pending) {
            EXPECT_EQ(tool_state.implicit_pending_kind, c.pending_kind) << c.what;
        }
        const bool implicit = c.selector != 0 || c.pending != 0;
        EXPECT_EQ(input.current_cursor, implicit ? &pencil_point_cursor : pick_state.cursor_on_empty) << c.what;
        if (implicit) {
            // The point does not exist yet, so the hint takes the colour a new point would get,
            // from the low four bits of the default attributes.
            EXPECT_EQ(hover_state.hint_colour, default_attributes[ATTRIBUTES_POINT].colour & 0x0F) << c.what;
        }
    }
}

TEST_F(HoverTest, WithoutAutomaticPointsCurvesOfferNothing) {
    line(0, 200, 1, 0);
    line(300, 0, 0, 1);
    // The preference is switched off after the lines are made and before the pass, since it is the
    // search that has to respect it. The two lines cross exactly under the pointer, the strongest
    // case for an offer.
    preferences.automatic_points = 0;
    use_tool(KIND_SEG);
    pass(300, 200);
    EXPECT_EQ(object_list_count(crossing_candidates), 0);
    EXPECT_EQ(tool_state.implicit_selector, 0);
    EXPECT_EQ(hover_state.hint_text, nullptr);
}

TEST_F(HoverTest, TheIntersectionToolTakesTwoCrossingCurvesAsOnePoint) {
    GeomObject* a = line(0, 200, 1, 0);
    GeomObject* b = line(300, 0, 0, 1);
    use_tool(KIND_INT);
    pass(301, 201);
    // Two candidates would normally be ambiguous. Here the curves are the very parents this tool
    // needs, so both are kept and taken together as one crossing.
    ASSERT_EQ(object_list_count(candidates), 2);
    EXPECT_EQ(tool_state.candidates_ambiguous, 0);
    EXPECT_EQ(tool_state.implicit_selector, 1);
    EXPECT_EQ(hint(), cp("Punto en esta intersección"));
    EXPECT_EQ(object_list_find(crossing_candidates, a), 0);
    EXPECT_EQ(object_list_find(crossing_candidates, b), 1);

    // Two lines near the pointer that cross far from it: which one?
    ASSERT_TRUE(start_figure());
    // These two lines meet 100 pixels to the right of the pointer. The segment tool answers them
    // with a pending point; this tool asks which object is meant, since either line could be its
    // next parent.
    line(0, 198, 1, 0);
    line(0, 202, 100, -1);
    use_tool(KIND_INT);
    pass(300, 200);
    EXPECT_EQ(tool_state.candidates_ambiguous, 255);
    EXPECT_EQ(tool_state.implicit_selector, 0);
    EXPECT_EQ(hint(), cp("¿Qué objeto?"));
    EXPECT_EQ(input.current_cursor, &question_cursor);
}

TEST_F(HoverTest, AGroupMatchedLineCarriesTheGroupBitAndItsOwnHint) {
    line(0, 200, 1, 0);
    use_tool(KIND_PERP);
    pass(300, 201);
    ASSERT_EQ(object_list_count(candidates), 1);
    // The byte is compared as a whole, so the group bit must be set and the remaining bits must be
    // 0.
    EXPECT_EQ(candidates->flags[0], 0x80);
    EXPECT_EQ(hint(), cp("Perpendicular a esta recta"));
}

TEST_F(HoverTest, SeveralPointsAskWhichUnlessOneIsSelected) {
    GeomObject* a = point(300, 200);
    GeomObject* b = point(302, 201);
    use_tool(KIND_SEG);
    // One point is 1 pixel away and the other slightly more. The nearer one does not win: both are
    // within reach, so the program asks.
    pass(301, 200);
    EXPECT_EQ(object_list_count(candidates), 2);
    EXPECT_EQ(tool_state.candidates_ambiguous, 255);
    EXPECT_EQ(hint(), cp("¿Qué objeto?"));
    EXPECT_EQ(hover_state.hint_colour, 15);
    EXPECT_EQ(input.current_cursor, &question_cursor);

    // In the pointer tool the selected one is meant, unless Shift is held.
    tool_state.mode = ToolMode::pointer;
    current_kind = nullptr;
    configure_tool(nullptr);
    // The selection is made after the switch to the pointer tool, and the pass that follows
    // reduces the two candidates to the selected point.
    select_object(b, 0, 0);
    pass(301, 200);
    ASSERT_EQ(object_list_count(candidates), 1);
    EXPECT_EQ(candidate(0), b);
    EXPECT_EQ(tool_state.candidates_ambiguous, 0);
    EXPECT_EQ(hint(), text(b->type->hint_name));
    // The selection is unchanged, so the key alone brings both points back.
    input.last_modifiers = LEFT_SHIFT_KEY;
    pass(301, 200);
    EXPECT_EQ(object_list_count(candidates), 2);
    EXPECT_EQ(tool_state.candidates_ambiguous, 255);
    EXPECT_NE(object_list_find(candidates, a), -1);
    clear_selection();
}

TEST_F(HoverTest, PickedObjectsAreNoCandidates) {
    GeomObject* p = point(300, 200);
    use_tool(KIND_SEG);
    // Picking is set up by hand, without a click, so both traces of it are made: the entry in the
    // figure's list and the flag on the object.
    object_list_append(current_figure->picked, p, 0);
    p->flags |= OBJ_PICKED;
    pass(300, 200);
    EXPECT_EQ(object_list_count(candidates), 0);
}

// Two points on one place that the pop-up would name alike are one choice;
// a label or a colour tells them apart.
TEST_F(HoverTest, PointsThatCannotBeToldApartAreOneCandidate) {
    GeomObject* first = point(300, 200);
    GeomObject* twin = point(300, 200);
    use_tool(KIND_SEG);
    pass(300, 200);
    ASSERT_EQ(object_list_count(candidates), 1);
    EXPECT_EQ(candidate(0), first);
    EXPECT_EQ(tool_state.candidates_ambiguous, 0);
    // The second point now differs in nothing but its colour, and that is enough to make two
    // choices out of one. Before this, the point made first stood for both.
    twin->colour = 3;
    pass(300, 200);
    EXPECT_EQ(object_list_count(candidates), 2);
    EXPECT_EQ(tool_state.candidates_ambiguous, 255);
}

// Over a parent already picked nothing is offered, not even a point on the
// line through it, and the click that follows is ignored.
TEST_F(HoverTest, APickedPointUnderThePointerVoidsTheClick) {
    line(0, 200, 1, 0);
    GeomObject* p = point(300, 200);
    use_tool(KIND_SEG);
    object_list_append(current_figure->picked, p, 0);
    p->flags |= OBJ_PICKED;
    pass(300, 200);
    EXPECT_EQ(object_list_count(candidates), 0);
    EXPECT_EQ(object_list_count(point_on_object_candidates), 0);
    EXPECT_EQ(tool_state.implicit_selector, 0);
    EXPECT_EQ(tool_state.on_picked_point, 255);
    EXPECT_EQ(hover_state.hint_text, nullptr);
    // The number of objects is kept to show that the refused click adds no point to the figure
    // behind the caller's back.
    const int16_t count = current_figure->count;
    GeomObject* made = nullptr;
    // The call works from the state the last pass left, so it has to follow that pass directly. It
    // reports 0 and leaves the caller's pointer null.
    EXPECT_EQ(next_parent_from_click(&made), 0);
    EXPECT_EQ(made, nullptr);
    EXPECT_EQ(current_figure->count, count);
    // This place is on the same line but 50 pixels from the picked point. The mark must go with
    // the move, or later clicks would be ignored too.
    pass(350, 200);
    EXPECT_EQ(tool_state.on_picked_point, 0);
    object_list_clear(current_figure->picked);
    p->flags &= static_cast<uint8_t>(~OBJ_PICKED);
}

TEST_F(HoverTest, APointerAtRestIsNotSearchedAgain) {
    point(300, 200);
    use_tool(KIND_SEG);
    pass(300, 200);
    ASSERT_EQ(object_list_count(candidates), 1);
    // Emptying the list by hand makes a search visible: if one ran, the point under the pointer
    // would be listed again.
    object_list_clear(candidates);
    // The tracker is called directly because pass() would set the dirty mark and force the search
    // this check must not see.
    track_mouse_idle(at_point(300, 200));
    EXPECT_EQ(object_list_count(candidates), 0) << "at rest: no search";
    hover_state.dirty = 255;  // the modifier keys changed
    track_mouse_idle(at_point(300, 200));
    EXPECT_EQ(object_list_count(candidates), 1);
    // The search clears the mark itself, so one change of the keys costs one search and not one in
    // each idle pass.
    EXPECT_EQ(hover_state.dirty, 0);
}

TEST_F(HoverTest, ControlShowsTheHandAndSearchesNothing) {
    point(300, 200);
    use_tool(KIND_SEG);
    input.last_modifiers = CTRL_KEY;
    // The pointer is exactly on a point that the segment tool would accept, so the empty list
    // comes from the key and not from the place.
    pass(300, 200);
    EXPECT_EQ(object_list_count(candidates), 0);
    EXPECT_EQ(input.current_cursor, &open_hand_cursor);
    EXPECT_EQ(hover_state.hint_text, nullptr);
}

TEST_F(HoverTest, TheTableBeingFilledShowsWhatAPressThereWouldDo) {
    GeomObject* n = make_object(KIND_NUM, 0, {}, {at(0, 0)});
    free_textbox(n->text_box);  // the boxes their creation gave them
    n->text_box = create_textbox(10, 10, 30, 12, 10);
    GeomObject* t = make_object(KIND_TABLE, 0, {}, nullptr, 0);
    free_textbox(t->text_box);
    // Boxes of known position and size let the places below be worked out from the layout. The
    // table's left and top edges are both at 100.
    t->text_box = create_textbox(100, 100, 300, 120, 10);
    ASSERT_TRUE(table_add_column(t, n, n));
    // The flag is set before the update so that the update runs with it. The cases below count on
    // a first row being there, and both table globals are put back at the end of the test.
    table_record_row = 255;
    update_object_flags(t);
    current_figure->table = current_figure->focus = t;
    use_tool(KIND_TABLE);
    const TableLayout layout = table_layout_of(t->text_box);
    // The border is expected 70 pixels right of the strip with the row numbers, which starts at
    // the box's left edge. Heights count in lines: 100 + lh / 2 is the middle of the heading, one
    // lh more is row 1, and 100 + 3 * lh + lh / 2 lies in the third line below the heading, past
    // the recorded rows.
    const int lh = layout.line_height, border = 100 + layout.row_number_width + 70;
    struct Case {
        const char* where;
        int x, y;
        const Cursor* cursor;
    } cases[] = {
        {"on the column border", border - 2, 100 + lh / 2, &resize_cursor},
        {"on the heading", border - 30, 100 + lh / 2, &table_cell_cursor},
        {"on row number 1", 103, 100 + lh + lh / 2, &table_cell_cursor},
        {"below the recorded rows", 103, 100 + 3 * lh + lh / 2, &arrow_cursor},
        {"on a value", border - 30, 100 + lh + lh / 2, &arrow_cursor},
    };
    for (const Case& c : cases) {
        pass(c.x, c.y);
        // The table itself is the single candidate at each of these places, so the cursor is all
        // that tells the user what a press would do.
        ASSERT_EQ(object_list_count(candidates), 1) << c.where;
        EXPECT_EQ(input.current_cursor, c.cursor) << c.where;
    }
    current_figure->focus = nullptr;
    table_record_row = 0;
    table_last_row_provisional = 0;
}

// A kind whose preview records where it was asked to draw.
Point previewed = {0, 0};
// The count and the last place are kept outside a test because a tool's preview is a plain
// function without access to the fixture.
int previews = 0;
void record_preview(Point where) {
    previewed = where;
    previews++;
}

TEST_F(HoverTest, OutsideTheWindowThePointerIsClampedAndNothingIsSearched) {
    // The point lies 1 pixel from where the pointer ends up after clamping. A search made at the
    // clamped place would find it, which gives the empty list below its meaning.
    point(599, 200);
    // The kind is copied, so the recording preview does not get into the shared table that other
    // tests use.
    ToolKind probe = tool_kinds[KIND_SEG];
    probe.preview = record_preview;
    tool_state.mode = ToolMode::construction;
    current_kind = &probe;
    configure_tool(current_kind);
    previews = 0;
    pass(650, 200);
    // The screen-side x of 650 is cut to 600, the port's width, while y is inside and stays as it
    // was. The preview receives the cut value too.
    EXPECT_EQ(hover_state.last_point.x, WIDTH);
    EXPECT_EQ(hover_state.last_point.y, 200);
    EXPECT_EQ(previews, 1);
    EXPECT_EQ(previewed.x, WIDTH);
    EXPECT_EQ(object_list_count(candidates), 0);
    EXPECT_EQ(input.current_cursor, &arrow_cursor);
    pass(650, 200);
    EXPECT_EQ(previews, 2) << "outside, every pass draws";
    // The probe is a local object, and TearDown runs after it has ended, so the global pointer to
    // it is removed here.
    current_kind = nullptr;
}

TEST_F(HoverTest, TheHintIsDrawnBesideThePointerAndTakenBackNextPass) {
    GeomObject* p = point(300, 200);
    p->colour = 3;
    // An object's colour is a number of the program's own; colour_map gives the device colour that
    // is really found in the pixels.
    const uint8_t ink = colour_map[3];
    use_tool(KIND_SEG);
    pass(300, 200);
    // The text's baseline 5 pixels above the pointer with the pointing hand.
    const int x = LEFT + 310, y = TOP + 205;
    // The check asks for more than 10 pixels and not for an exact number, so it does not depend on
    // the shapes of the letters.
    EXPECT_GT(pixels_of(ink, x, y - 12, x + 80, y + 4), 10);
    // The point has the same colour, but a pass does not paint the figure, so ink found here could
    // come only from a misplaced hint.
    EXPECT_EQ(pixels_of(ink, LEFT, TOP, x - 1, TOP + HEIGHT), 0) << "nothing left of the hint";
    pass(100, 100);
    EXPECT_EQ(hover_state.hint_text, nullptr);
    EXPECT_EQ(pixels_of(ink, LEFT + 300, TOP + 180, LEFT + 400, TOP + 220), 0);
}

TEST_F(HoverTest, AHintNearTheRightEdgeIsMovedLeftToStayInside) {
    const uint8_t black = colour_map[15];
    // The hint is drawn here without a mouse pass, so the test itself switches temporary drawing
    // on, flushes it to the screen and switches it off again.
    raster.temporary = 255;
    raster.target = 1;
    set_mouse_cursor(&arrow_cursor);
    // The pointer is 3 pixels from the right edge, far too close for the whole text to fit beside
    // it.
    show_cursor_hint("Esta recta", at_point(WIDTH - 3, 200), 15);
    flush_temporary_drawing();
    raster.temporary = 0;
    // Its right end at the edge (glyphs may reach a little past their advance).
    EXPECT_GT(pixels_of(black, LEFT + WIDTH - 20, TOP + 180, LEFT + WIDTH, TOP + 200), 10);
    // This lower limit shows the text was moved just as far as needed: nothing is drawn further
    // left than 80 pixels from the edge.
    EXPECT_EQ(pixels_of(black, 0, 0, LEFT + WIDTH - 80, 480), 0);
    // At the top, the text comes down into the port.
    clear_screen();
    // The first hint was painted over directly, so the record of it is dropped as well before a
    // second one is drawn.
    reset_temporary_drawing();
    raster.temporary = 255;
    show_cursor_hint("Esta recta", at_point(100, 0), 15);
    flush_temporary_drawing();
    raster.temporary = 0;
    EXPECT_EQ(pixels_of(black, 0, 0, 640, TOP), 0);
    EXPECT_GT(pixels_of(black, LEFT + 100, TOP, LEFT + 200, TOP + 16), 10);
}

TEST_F(HoverTest, HidingTheHintTakesItOff) {
    GeomObject* p = point(300, 200);
    p->colour = 3;
    use_tool(KIND_SEG);
    pass(300, 200);
    ASSERT_GT(pixels_of(colour_map[3], LEFT + 300, TOP + 180, LEFT + 400, TOP + 220), 10);
    // The hint goes at once, without a further pass; the pointer is still on the point and the
    // pixels must be restored all the same.
    hide_cursor_hint();
    EXPECT_EQ(hover_state.hint_text, nullptr);
    EXPECT_EQ(pixels_of(colour_map[3], LEFT + 300, TOP + 180, LEFT + 400, TOP + 220), 0);
}

// --------------------------------------------------------- intersections

TEST_F(HoverTest, CrossingsCountOnlyNearThePointerOnTheBoundedPartsAndChosenSides) {
    struct Case {
        const char* what;
        std::vector<GeomObject* (*)()> curves;
        std::vector<uint8_t> sides;
        // The place decides as much as the curves do. The 17 pixels are 8 across plus 9 down; the
        // accepted (305, 205) makes 10 by the same count. The two circles of radius 50 have
        // centres 80 apart, so they cross 30 above and below y = 200, hence the pointer at (300,
        // 230).
        Point where;
        bool crosses;
    } cases[] = {
        {"two lines, at the crossing",
         {[] { return line(0, 200, 1, 0); }, [] { return line(300, 0, 0, 1); }}, {0, 0}, {305, 205}, true},
        {"two lines, 17 pixels away",
         {[] { return line(0, 200, 1, 0); }, [] { return line(300, 0, 0, 1); }}, {0, 0}, {308, 209}, false},
        {"a segment that stops short",
         {[] { return segment(0, 200, 280, 200); }, [] { return line(300, 0, 0, 1); }}, {0, 0}, {300, 200}, false},
        {"a circle and a line, either order",
         {[] { return circle(350, 200, 50); }, [] { return line(0, 200, 1, 0); }}, {0, 0}, {300, 200}, true},
        {"two circles apart",
         {[] { return circle(250, 200, 40); }, [] { return circle(350, 200, 40); }}, {0, 0}, {300, 200}, false},
        {"two circles crossing",
         {[] { return circle(260, 200, 50); }, [] { return circle(340, 200, 50); }}, {0, 0}, {300, 230}, true},
        {"the triangle side that crosses",
         {[] { return polygon({at(250, 100), at(250, 300), at(350, 200)}); }, [] { return line(0, 200, 1, 0); }},
         {2, 0}, {350, 200}, true},
        {"a triangle side that does not",
         {[] { return polygon({at(250, 100), at(250, 300), at(350, 200)}); }, [] { return line(0, 200, 1, 0); }},
         {0, 0}, {350, 200}, false},
        {"three lines through one point",
         {[] { return line(0, 200, 1, 0); }, [] { return line(300, 0, 0, 1); }, [] { return line(200, 100, 1, 1); }},
         {0, 0, 0}, {300, 200}, true},
        {"a third line elsewhere",
         {[] { return line(0, 200, 1, 0); }, [] { return line(300, 0, 0, 1); }, [] { return line(200, 150, 1, 1); }},
         {0, 0, 0}, {300, 200}, false},
        {"a point is no curve",
         {[] { return line(0, 200, 1, 0); }, [] { return point(300, 200); }}, {0, 0}, {300, 200}, false},
    };
    ObjectList* list = object_list_create();
    ASSERT_NE(list, nullptr);
    for (const Case& c : cases) {
        ASSERT_TRUE(start_figure());
        object_list_clear(list);
        for (size_t i = 0; i < c.curves.size(); i++) object_list_append(list, c.curves[i](), c.sides[i]);
        // The first curve is tested against the whole list, which includes itself. With three
        // curves all must agree: the stray third line reaches y = 200 at x = 250, so the good
        // crossing of the other two does not count.
        EXPECT_EQ(intersection_candidate(list->objects[0], c.sides[0], list, c.where) != 0, c.crosses) << c.what;
    }
    object_list_free(&list);
}

// ----------------------------------------------------------------- balloon

// The tool bar and the drawing window as start-up makes them.
class BalloonTest : public HoverTest {
  protected:
    // The base fixture comes first, as the bars and the window are drawn with its screen and
    // fonts. The window's port must be current before a pass, because screen points are converted
    // through it.
    void SetUp() override {
        HoverTest::SetUp();
        build_menus_and_toolbar();
        init_menu_bar_tools();
        ASSERT_NE(tool_bar_window, nullptr);
        drawing_window = new_window({2, 70, 638, 478}, 5);
        ASSERT_NE(drawing_window, nullptr);
        show_window(drawing_window);
        set_port(&drawing_window->port);
        save_restore_screen(2);  // the temporary drawing restores this picture
        // The clock gets a fixed value, so the balloon's delay passes only when the test advances
        // the ticks.
        headless_set_ticks(1000);
        tool_state.mode = ToolMode::pointer;
        configure_tool(nullptr);
    }
    void TearDown() override {
        // The base goes first, so the temporary drawing is dropped and the screen port set up
        // while the window still exists.
        HoverTest::TearDown();
        dispose_window(drawing_window);
        drawing_window = nullptr;
        free_every_menu();
        // The loop runs over the addresses of the globals, so each can be set to null after its
        // window is gone and no stale pointer stays for the next test.
        for (Window** w : {&tool_bar_window, &side_bar_window}) {
            dispose_window(*w);
            *w = nullptr;
        }
    }
    // A pass at a screen point, in the drawing window's coordinates.
    static void pass_on_screen(Point screen) {
        // Unlike pass(), this does not mark the state dirty: the balloon has to appear for a
        // pointer that truly rests.
        track_mouse_idle(global_to_local(screen));
    }
    // The pixels where the balloon of a pointer at `screen` goes.
    static std::vector<uint8_t> below_bar(Point screen) {
        // The strip begins 2 pixels below the content of the tool bar, where the balloon has its
        // top edge, and is 60 pixels wide and 20 high.
        const int top = get_window_content_rect(tool_bar_window).bottom + 2;
        std::vector<uint8_t> pixels;
        for (int y = top; y < top + 20; y++)
            for (int x = screen.x; x < screen.x + 60; x++) pixels.push_back(vga_pixel(x, y));
        return pixels;
    }
};

TEST_F(BalloonTest, AButtonsBalloonShowsAfterARestAndGoesWhenThePointerLeaves) {
    Menu* points = menu_by_id(129);
    ASSERT_NE(points, nullptr);
    const Point on_button = at_point(points->origin_x + 8, points->origin_y + 8);
    // The picture is taken before the first pass, to be compared at the end with what is left when
    // the balloon has gone.
    const std::vector<uint8_t> before = below_bar(on_button);
    // The first pass over a button just notes which one it is and starts the wait, so the menu is
    // set while the text is still null.
    pass_on_screen(on_button);
    EXPECT_EQ(hover_state.balloon.menu, points);
    EXPECT_EQ(hover_state.balloon.text, nullptr);
    // The delay must be exceeded, not just reached. The clock goes from 1000 to 1030 and there is
    // no balloon yet; the single tick added below makes 1031 and the balloon appears.
    headless_advance_ticks(BALLOON_DELAY);
    pass_on_screen(on_button);
    EXPECT_EQ(hover_state.balloon.text, nullptr) << "not after 30 ticks";
    EXPECT_EQ(input.current_cursor, &arrow_cursor);
    headless_advance_ticks(1);
    pass_on_screen(on_button);
    ASSERT_NE(hover_state.balloon.text, nullptr);
    EXPECT_EQ(std::string(hover_state.balloon.text), std::string(tool_kinds[KIND_PT].name));
    // Framed in black just below the tool bar, at the pointer's x, white inside.
    const int top = get_window_content_rect(tool_bar_window).bottom + 2;
    // The counts equal the lengths looked at, 30 along the top and 10 down the left side, so the
    // frame must have no gaps there.
    EXPECT_EQ(pixels_of(colour_map[15], on_button.x, top, on_button.x + 30, top + 1), 30);
    EXPECT_EQ(pixels_of(colour_map[15], on_button.x, top, on_button.x + 1, top + 10), 10);
    EXPECT_EQ(vga_pixel(on_button.x + 1, top + 1), colour_map[0]);
    // The button's tool changed by the keys: the balloon follows.
    menu_highlight_item(points->id, 2);
    // The menu call may have left another port current, and the next pass converts its screen
    // point through the current one.
    set_port(&drawing_window->port);
    // No ticks are added before this pass: a balloon already shown changes its text without a new
    // wait.
    pass_on_screen(on_button);
    ASSERT_NE(hover_state.balloon.text, nullptr);
    EXPECT_EQ(std::string(hover_state.balloon.text), std::string(tool_kinds[KIND_PT_ON].name));

    Menu* lines = menu_by_id(130);
    ASSERT_NE(lines, nullptr);
    pass_on_screen(at_point(lines->origin_x + 8, lines->origin_y + 8));
    EXPECT_EQ(hover_state.balloon.menu, lines);
    EXPECT_EQ(hover_state.balloon.text, nullptr) << "a new button starts a new rest";
    // The strip must match the earlier picture in each pixel, so the old balloon is really taken
    // off and not merely marked as gone.
    EXPECT_EQ(below_bar(on_button), before);

    // This place is inside the drawing window, away from the tool bar, so even the note of the
    // last button is dropped.
    pass_on_screen(at_point(320, 300));
    EXPECT_EQ(hover_state.balloon.menu, nullptr);
}

}  // namespace

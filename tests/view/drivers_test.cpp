// The construction drivers click by click: the matching of picks against
// the methods' signatures, the generic driver and the auxiliary
// constructions a click opens, taking back a parent, and the drivers of
// lines, rays, circles, axes, polygons and regular polygons, with the side
// choice of the regular polygon, the measurement transfer's direction click,
// and the failures that must leave the figure as it was.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "platform/extender.h"
#include "platform/vga.h"
#include "shell/shell.h"
#include "tests/support/program_screen.h"
#include "tests/view/figure_builder.h"
#include "figure/interactions.h"
#include "view/configure_tool.h"
#include "view/drivers.h"
#include "view/operations.h"
#include "view/view.h"

namespace {

using namespace figure_builder;

// Angles here are in radians; where a case is written in degrees it is converted with this.
constexpr double PI = std::numbers::pi;

// What a driver hands back: complete is 255 once the picks make a construction and 0 before. The
// method then selects the variant to create. The object is the point the click made or took, or
// null when there is none to report.
struct Answer {
    uint8_t complete;
    int16_t method;
    GeomObject* object;
};

// Plays the part of the click handler round a driver: it prepares the global candidate, type and
// pointer state, calls the driver, and creates the object from a complete answer. Since nearly all
// of that state is global, it is reset both before and after each test.
class Drivers : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(set_up_white_screen());
        ASSERT_TRUE(start_figure());
        reset_construction_state();
        // Stars are offered only once this reaches 30, so at 12 a regular polygon starts out
        // convex.
        driver_state.max_regular_sides = 12;
        // The marks of matched and rejected slots are bits in the signature tables themselves,
        // which outlive a test. Left standing, they would count as picks already made.
        for (ToolKind& kind : tool_kinds) clear_variant_type_marks(&kind);
        // Kept so that a test which lowers the memory limit can put it back, and TearDown can do
        // so once more.
        limit = extender_limit();
    }
    // This also runs after an ASSERT has ended the test early, so it cannot rely on the test
    // having closed its auxiliary construction or emptied its picks.
    void TearDown() override {
        extender_set_limit(limit);
        memory_reserve.reserve_spent = 0;
        while (in_sub_construction) leave_sub_construction();
        object_list_clear(current_figure->picked);
        for (ToolKind& kind : tool_kinds) clear_variant_type_marks(&kind);
        current_kind = nullptr;
        tool_state.mode = ToolMode::pointer;
        init_screen_port();
    }

    // Selects the tool by its row in the table. It neither clears the picks nor the marks, so a
    // test that changes tools has to begin from a finished or emptied construction.
    static void use(int16_t row) { current_kind = &tool_kinds[row]; }

    // One click with the candidate the hover left (none on empty space),
    // after the tool has been configured for it; the driver writes both
    // outputs over the values they start with.
    static Answer run(DriverOperation driver, GeomObject* candidate) {
        // Each run starts from a fresh candidate list, so a click on empty space cannot take the
        // object of the click before.
        object_list_clear(candidates);
        if (candidate) object_list_append(candidates, candidate, 0);
        expected_type_list_clear(&expected_types);
        // The list of acceptable types depends on the slots already filled, so it is rebuilt
        // before each click.
        build_expected_type_list(&expected_types, current_kind);
        pick_state.tool_fresh = 255;
        // The method -2 and the address 1 are values no test expects. A later check for a null
        // object therefore proves that the driver wrote its output.
        Answer answer{0, -2, reinterpret_cast<GeomObject*>(1)};
        answer.complete = driver(&answer.method, &answer.object);
        return answer;
    }
    static Answer click(GeomObject* candidate = nullptr) { return run(current_kind->driver, candidate); }
    // A click on empty space at (x, y), where the pointer preview left it.
    static Answer click_at(double x, double y) {
        // Record 0 of the block is the pointer's position, and an implicit point is made there.
        construction_block[0] = at(x, y);
        return click();
    }
    // What the click handler does with a complete answer.
    static GeomObject* finish(const Answer& answer) {
        // An answer that is not complete is reported here, in the test that asked for the object.
        EXPECT_EQ(answer.complete, 255);
        uint8_t created = 0;
        GeomObject* made = create_object(answer.method, &created, 255, 1, 0);
        // The picks can be dropped only after create_object has taken its parents from them. The
        // object flags go next, since a parent still marked as picked would be refused by the next
        // construction.
        object_list_clear(current_figure->picked);
        clear_object_flag_all(OBJ_MARK | OBJ_PICKED | OBJ_DELETE | OBJ_NEW);
        return made;
    }
    // A point made while a construction is under way, which it leaves as it
    // was.
    static GeomObject* point_aside(double x, double y) {
        // Making a point is a construction too and uses the same globals. The tool, the value
        // count, the picks and their flags are saved first and put back afterwards.
        ToolKind* kind = current_kind;
        const int16_t values = variable_value_count;
        std::vector<GeomObject*> picked = picks();
        std::vector<uint8_t> flags;
        for (GeomObject* o : picked) flags.push_back(o->flags);
        GeomObject* made = point(x, y);
        for (size_t i = 0; i < picked.size(); ++i) {
            object_list_append(current_figure->picked, picked[i], 0);
            // The saved flags are written after the append, so the object ends with exactly the
            // flags it had, including whether it was marked as picked.
            picked[i]->flags = flags[i];
        }
        current_kind = kind;
        variable_value_count = values;
        return made;
    }
    // Returns a copy, so a test can go on comparing it after the figure's own list has been
    // cleared.
    static std::vector<GeomObject*> picks() {
        const ObjectList* picked = current_figure->picked;
        return {picked->objects, picked->objects + object_list_count(picked)};
    }
    // The fill marks of method m's signature, one bit per word.
    static uint32_t filled_words(int16_t row, int16_t m) {
        // Bit i stands for word i, so 0x3 means that the first two slots are filled. The signature
        // ends with a zero word.
        uint32_t bits = 0;
        const uint16_t* words = tool_kinds[row].methods[m]->signature;
        for (int i = 0; words[i] != 0; ++i)
            if (words[i] & SIG_MARK_B) bits |= 1u << i;
        return bits;
    }
    // Looks through each method of the kind for either mark: SIG_MARK_A for a rejected method or
    // SIG_MARK_B for a filled slot. The method list ends with a null pointer.
    static bool unmarked(int16_t row) {
        for (int16_t m = 0; tool_kinds[row].methods[m]; ++m)
            for (const uint16_t* w = tool_kinds[row].methods[m]->signature; *w; ++w)
                if (*w & (SIG_MARK_A | SIG_MARK_B)) return false;
        return true;
    }

    size_t limit = 0;
};

// ------------------------------------------------------------- matching

TEST_F(Drivers, MatchingFillsSlotsByTypeAndRejectsMethodsWithoutOne) {
    GeomObject* p = point(10, 10);
    GeomObject* q = point(20, 10);
    GeomObject* s = segment(0, 0, 30, 0);
    GeomObject* l = line(0, 5, 1, 0);
    GeomObject* c = circle(50, 50, 20);
    GeomObject* c2 = circle(60, 50, 20);
    // There is one answer per pick: -1 while no method is complete, otherwise the index of the
    // method. With first_only at 0 the last fitting method wins, so line and circle give 2 and not
    // 1.
    struct Case {
        const char* what;
        int16_t row;
        uint8_t first_only;
        std::vector<GeomObject*> picks;
        std::vector<int16_t> answers;
    } cases[] = {
        {"midpoint of a segment at once", KIND_MID, 255, {s}, {1}},
        {"midpoint of two points", KIND_MID, 255, {p, q}, {-1, 0}},
        {"a rejected method stays rejected", KIND_MID, 255, {p, s, q}, {-1, -1, -1}},
        {"parallel: the line first", KIND_PAR, 255, {l, p}, {-1, 0}},
        {"point on a circle: a plain word", KIND_PT_ON, 255, {c}, {3}},
        {"point on a segment: a group word", KIND_PT_ON, 255, {s}, {1}},
        {"line and circle, the first method", KIND_INT, 255, {l, c}, {-1, 1}},
        {"line and circle, the last method", KIND_INT, 0, {l, c}, {-1, 2}},
        {"two circles through their groups", KIND_INT, 255, {c, c2}, {-1, 3}},
        {"any number: complete on the first", KIND_POL, 255, {p}, {0}},
        {"any number: only its own type", KIND_POL, 255, {s}, {-1}},
    };
    for (const Case& t : cases) {
        // The marks persist from pick to pick by design, so a new case needs them cleared. The
        // third midpoint case relies on them: the point rejects the segment method, the segment
        // rejects the two-point method, and nothing is left for the last point.
        clear_variant_type_marks(&tool_kinds[t.row]);
        for (size_t i = 0; i < t.picks.size(); ++i)
            EXPECT_EQ(match_construction_args(&tool_kinds[t.row], t.picks[i], t.first_only), t.answers[i])
                << t.what << ", pick " << i;
    }
    // The marks of the last case are what the pick filter reads.
    clear_variant_type_marks(&tool_kinds[KIND_MID]);
    match_construction_args(&tool_kinds[KIND_MID], p, 255);
    // The point has filled the first slot of the two-point method, and the segment method is
    // rejected as a whole.
    EXPECT_EQ(filled_words(KIND_MID, 0), 0x1u);
    EXPECT_TRUE(tool_kinds[KIND_MID].methods[1]->signature[0] & SIG_MARK_A);
    expected_type_list_clear(&expected_types);
    build_expected_type_list(&expected_types, &tool_kinds[KIND_MID]);
    // One method remains and it wants a second point, so point is the only type listed before the
    // closing 0.
    EXPECT_EQ(expected_types.entries[0].code, TYPE_POINT);
    EXPECT_EQ(expected_types.entries[1].code, 0);
}

// ------------------------------------------------------- generic driver

TEST_F(Drivers, TheGenericDriverCompletesOnTheSignatureAndLeavesNoMarks) {
    GeomObject* a = point(10, 10);
    GeomObject* b = point(40, 10);
    use(KIND_SEG);
    // The pick is accepted but the segment lacks its second end. The null object means that this
    // click produced nothing new.
    Answer first = click(a);
    EXPECT_EQ(first.complete, 0);
    EXPECT_EQ(first.object, nullptr);
    EXPECT_TRUE(a->flags & OBJ_PICKED);
    EXPECT_EQ(click(a).complete, 0);  // a parent is not taken twice
    // The repeated click on the same point must leave the list as it was, not merely report that
    // the construction is incomplete.
    EXPECT_EQ(picks(), (std::vector<GeomObject*>{a}));
    Answer second = click(b);
    EXPECT_EQ(second.complete, 255);
    EXPECT_EQ(second.method, 0);
    EXPECT_EQ(picks(), (std::vector<GeomObject*>{a, b}));
    // Completion has to clear the marks, or the next segment would start with its slots already
    // taken.
    EXPECT_TRUE(unmarked(KIND_SEG));
    GeomObject* made = finish(second);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->parents[0], a);
    EXPECT_EQ(made->parents[1], b);

    // The parallel driver marks no pick; its signature puts the point first.
    GeomObject* l = line(0, 50, 1, 0);
    // The line is clicked before the point, the reverse of the signature's order.
    use(KIND_PAR);
    EXPECT_EQ(click(l).complete, 0);
    EXPECT_FALSE(l->flags & OBJ_PICKED);
    GeomObject* parallel = finish(click(a));
    ASSERT_NE(parallel, nullptr);
    // The parents follow the signature and not the order of the clicks.
    EXPECT_EQ(parallel->parents[0], a);
    EXPECT_EQ(parallel->parents[1], l);
}

TEST_F(Drivers, EmptySpaceGivesAFreePointOnlyWhereTheKindAllowsOne) {
    use(KIND_SEG);
    // Taken before the click, so that the new point's number and the unchanged figure can both be
    // checked against it.
    const int16_t count = current_figure->count;
    Answer answer = click_at(40, 50);
    EXPECT_EQ(answer.complete, 0);
    ASSERT_NE(answer.object, nullptr);
    EXPECT_EQ(answer.object->number, count + 1);
    // The point sits where record 0 of the construction block put the pointer.
    EXPECT_EQ(answer.object->values[0].x, 40);
    EXPECT_EQ(picks(), (std::vector<GeomObject*>{answer.object}));
    // The segment is abandoned after one pick, so the list is emptied by hand for the next tool.
    object_list_clear(current_figure->picked);

    use(KIND_PT_ON);  // no implicit points: nothing happens
    answer = click_at(40, 50);
    EXPECT_EQ(answer.complete, 0);
    EXPECT_EQ(answer.object, nullptr);
    // No second point has appeared: the count is still that of the segment's implicit point alone.
    EXPECT_EQ(current_figure->count, count + 1);
    EXPECT_TRUE(picks().empty());
}

TEST_F(Drivers, AnAuxiliaryConstructionTheClickOpensTakesTheSameClick) {
    GeomObject* a = point(10, 10);
    GeomObject* c = circle(50, 50, 20);
    use(KIND_SEG);
    click(a);
    // This is the state that announces an auxiliary construction for the coming click; kind 2
    // leads to a point on an object.
    tool_state.implicit_pending = 255;
    tool_state.implicit_pending_kind = 2;
    Answer answer = click(c);
    EXPECT_EQ(answer.complete, 0);
    EXPECT_EQ(answer.object, nullptr);
    // The circle is not taken by this call. The driver switches to the auxiliary kind and requests
    // a new configuration, so that the same click can be offered again under the new tool.
    EXPECT_TRUE(in_sub_construction);
    EXPECT_EQ(current_kind, &tool_kinds[KIND_PT_ON]);
    EXPECT_EQ(driver_state.reconfigure_requested, 255);

    // The auxiliary kind's driver, called again for the click, completes.
    driver_state.reconfigure_requested = 0;
    answer = click(c);
    EXPECT_EQ(answer.complete, 255);
    // Method 3 is the one for a circle, the same as in the matching cases.
    EXPECT_EQ(answer.method, 3);
    EXPECT_EQ(driver_state.reconfigure_requested, 0);
    leave_sub_construction();
    // Leaving brings back the outer construction with its first point still picked. The circle
    // belonged to the inner one.
    EXPECT_EQ(picks(), (std::vector<GeomObject*>{a}));

    // Opened under the redefinition tool, it waits for the next click.
    use(KIND_REDEFINE);
    tool_state.implicit_pending = 255;
    GeomObject* made = nullptr;
    // No parent is taken, and unlike above no new configuration is requested, so the click is used
    // up. The auxiliary construction is still open when the test ends, and TearDown leaves it.
    EXPECT_EQ(take_click_parent(&made), ClickParent::none);
    EXPECT_TRUE(in_sub_construction);
    EXPECT_EQ(driver_state.reconfigure_requested, 0);
}

TEST_F(Drivers, TheFirstPickOfATwoParentAuxiliaryConstructionIsNoResult) {
    GeomObject* a = point(10, 10);
    GeomObject* l = line(0, 50, 1, 0);
    GeomObject* c = circle(50, 50, 20);
    use(KIND_SEG);
    click(a);
    // Entered directly, without a pending click, to try a kind that needs two parents.
    enter_sub_construction(&tool_kinds[KIND_INT]);
    Answer answer = run(tool_generic, l);
    EXPECT_EQ(answer.complete, 0);
    // A null object tells the caller that the auxiliary construction has no point to offer yet. It
    // must not be mistaken for one that has finished.
    EXPECT_EQ(answer.object, nullptr);
    EXPECT_TRUE(in_sub_construction);
    answer = run(tool_generic, c);
    EXPECT_EQ(answer.complete, 255);
    // The line and the circle fit two methods, and the generic driver takes the first.
    EXPECT_EQ(answer.method, 1);
    leave_sub_construction();
    EXPECT_EQ(picks(), (std::vector<GeomObject*>{a}));
}

TEST_F(Drivers, TakingBackTheLastParentKeepsTheEarlierOnes) {
    GeomObject* a = point(10, 10);
    GeomObject* b = point(40, 10);
    // This tool takes three points. The first two exist already and the third is made by the
    // click, so taking it back must delete an object as well as a pick.
    use(KIND_TR);
    click(a);
    click(b);
    const int16_t count = current_figure->count;
    GeomObject* c = click_at(30, 60).object;
    ASSERT_NE(c, nullptr);
    pick_state.tool_fresh = 255;
    undo_last_parent();
    // The implicit point is gone from the figure.
    EXPECT_EQ(current_figure->count, count);
    EXPECT_EQ(picks(), (std::vector<GeomObject*>{a, b}));
    // The fill marks have to match the two remaining picks. With the third slot still marked as
    // filled, no further point could complete the construction.
    EXPECT_EQ(filled_words(KIND_TR, 0), 0x3u);
    EXPECT_TRUE(a->flags & OBJ_PICKED);
    EXPECT_TRUE(b->flags & OBJ_PICKED);
    // A new third point is accepted, which shows that picks, marks and flags are consistent again.
    // point_aside keeps the two picks while the point is made.
    EXPECT_EQ(click(point_aside(30, 70)).complete, 255);
}

// ------------------------------------------------- line, ray and circle

TEST_F(Drivers, ALineTakesThePointersDirectionOrASecondPoint) {
    use(KIND_LINE);
    // The first click fixes the line's point and makes it, as there was nothing under the pointer.
    GeomObject* p = click_at(100, 100).object;
    ASSERT_NE(p, nullptr);
    const int16_t count = current_figure->count;
    // Record 1 holds the direction from the point to the pointer. A zero direction defines no
    // line, so the click is ignored and makes no point either.
    construction_block[1] = at(0, 0);  // the pointer on the point
    EXPECT_EQ(click_at(100, 100).complete, 0);
    EXPECT_EQ(current_figure->count, count);
    construction_block[1] = at(30, 0);
    Answer answer = click_at(160, 100);
    // Method 0 is the line with one parent and a direction.
    EXPECT_EQ(answer.method, 0);
    GeomObject* line = finish(answer);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->parent_count, 1);
    // The direction is taken as the block holds it, 30, although the click was 60 pixels from the
    // point.
    EXPECT_EQ(line->values[1].x, 30);
    EXPECT_FALSE(line->flags & OBJ_MISSING);

    // With Alt, empty space gives the second point.
    use(KIND_RAY);
    GeomObject* q = click_at(10, 10).object;
    input.last_modifiers = ALT_KEY;
    answer = click_at(40, 40);
    EXPECT_EQ(answer.complete, 255);
    // Method 1 is the form with two points, the second being the one just made.
    EXPECT_EQ(answer.method, 1);
    ASSERT_NE(answer.object, nullptr);
    EXPECT_EQ(picks(), (std::vector<GeomObject*>{q, answer.object}));
}

TEST_F(Drivers, ACircleNeedsARadius) {
    GeomObject* centre = point(100, 100);
    use(KIND_CIR);
    click(centre);
    // The radius is in z of record 1. At 0 the click is refused and the centre stays picked, so
    // the next click can still finish the circle.
    construction_block[1] = at(100, 100, 0);
    EXPECT_EQ(click_at(100, 100).complete, 0);
    construction_block[1] = at(145, 100, 45);
    GeomObject* circle = finish(click_at(145, 100));
    ASSERT_NE(circle, nullptr);
    // Method 0 has the centre as parent and keeps the radius among its own values.
    EXPECT_EQ(circle->method, 0);
    EXPECT_EQ(circle->values[1].z, 45);
    EXPECT_EQ(circle->parents[0], centre);
}

// ------------------------------------------------------------------ axes

TEST_F(Drivers, AxesTakeTwoDirectionsThatDoNotLieOnOneLine) {
    GeomObject* origin = point(200, 200);
    use(KIND_AXES);
    click(origin);
    // The first direction goes to record 1 and the second to record 2. A flag remembers between
    // the clicks that the first one is set.
    construction_block[1] = at(30, 0);
    EXPECT_EQ(click_at(230, 200).complete, 0);
    EXPECT_EQ(driver_state.axes_first_direction_set, 255);
    expected_type_list_clear(&expected_types);
    build_expected_type_list(&expected_types, current_kind);
    // Once a direction has been given, the axes can no longer become the form with three points,
    // so the pointer should not offer any.
    EXPECT_EQ(expected_types.entries[0].code, 0);  // no more points

    // The same direction, its opposite and none at all: each has a zero cross product with (30, 0)
    // and could not serve as a second axis.
    for (ValueRecord second : {at(30, 0), at(-30, 0), at(0, 0)}) {
        construction_block[2] = second;
        EXPECT_EQ(click_at(200, 170).complete, 0) << second.x << "," << second.y;
    }
    // The cross product is 30 * -30 - 0 * 0 = -900, so these directions span the plane.
    construction_block[2] = at(0, -30);
    Answer answer = click_at(200, 170);
    EXPECT_EQ(answer.method, 0);
    // The flag has to be cleared on completion, or the next axes would take their first direction
    // for the second.
    EXPECT_EQ(driver_state.axes_first_direction_set, 0);
    GeomObject* axes = finish(answer);
    ASSERT_NE(axes, nullptr);
    EXPECT_FALSE(axes->flags & OBJ_MISSING);
    EXPECT_EQ(axes->values[1].x, 30);
    EXPECT_EQ(axes->values[2].y, -30);

    // With points in place of directions the construction has three parents and is method 1.
    GeomObject* o = point(0, 0);
    GeomObject* u = point(30, 0);
    GeomObject* v = point(0, 30);
    use(KIND_AXES);
    click(o);
    click(u);
    answer = click(v);
    EXPECT_EQ(answer.complete, 255);
    EXPECT_EQ(answer.method, 1);
    EXPECT_EQ(picks().size(), 3u);
}

// --------------------------------------------------------------- polygon

TEST_F(Drivers, APolygonClosesOnItsFirstVertexOrADoubleClickFromThreeVertices) {
    GeomObject* a = point(10, 10);
    GeomObject* b = point(50, 10);
    GeomObject* c = point(50, 50);
    use(KIND_POL);
    click(a);
    click(b);
    // The first vertex is still marked as picked at this stage, so a click on it is treated as a
    // repeated parent.
    EXPECT_EQ(click(a).complete, 0);  // two vertices do not close
    input.is_double_click = 255;
    EXPECT_EQ(click().complete, 0);
    input.is_double_click = 0;
    EXPECT_EQ(picks(), (std::vector<GeomObject*>{a, b}));
    // The two vertices plus one record for the return to the first.
    EXPECT_EQ(variable_value_count, 3);
    click(c);
    // Taking the mark off the first vertex is what lets the pointer find it again to close the
    // polygon; the other vertices keep theirs.
    EXPECT_FALSE(a->flags & OBJ_PICKED);  // the first vertex is offered again
    EXPECT_EQ(click(b).complete, 0);      // no vertex twice
    Answer answer = click(a);
    EXPECT_EQ(answer.complete, 255);
    GeomObject* polygon = finish(answer);
    ASSERT_NE(polygon, nullptr);
    EXPECT_EQ(polygon->parent_count, 3);
    // Three vertices and the first one repeated, so that the outline can be drawn from record to
    // record.
    EXPECT_EQ(polygon->value_count, 4);

    // The polygon tool is still current after the object is made, so the same vertices can be
    // clicked again at once.
    click(a);
    click(b);
    click(c);
    input.is_double_click = 255;
    answer = click();
    EXPECT_EQ(answer.complete, 255);
    // The double click adds no vertex of its own: three picks and the closing record.
    EXPECT_EQ(variable_value_count, 4);
}

TEST_F(Drivers, TheHundredAndTwentySeventhVertexClosesThePolygon) {
    use(KIND_POL);
    // 126 vertices leave the polygon open. point_aside provides each one without disturbing the
    // picks gathered so far.
    for (int i = 1; i < 127; ++i) ASSERT_EQ(click(point_aside(i, i % 7)).complete, 0) << i;
    Answer answer = click(point_aside(200, 3));
    EXPECT_EQ(answer.complete, 255);
    // The 127 vertices and the closing record.
    EXPECT_EQ(variable_value_count, 128);
}

// ------------------------------------------------------ regular polygon

TEST_F(Drivers, TheStarTableHoldsEachStarOnceByAscendingAngle) {
    // A star {n/k} needs k from 2 to below n/2 with no factor in common with n. For each n from 5
    // to 30 that gives phi(n)/2 - 1 stars, in all 272/2 - 26 = 110.
    ASSERT_EQ(build_star_table(), 110);
    // Building again must replace the table and not append to it.
    EXPECT_EQ(build_star_table(), 110);
    bool five_two = false;
    for (int16_t i = 0; i < star_count; ++i) {
        if (i > 0) {
            // Strictly ascending also means free of duplicates: {10/4} has the same angle of 144
            // degrees as {5/2} and is the same figure.
            EXPECT_LT(star_angles[i - 1], star_angles[i]);
        }
        EXPECT_GE(star_sides[i], 5);
        EXPECT_LT(star_angles[i], PI);
        // The angle of {5/2} is twice the pentagon's 72 degrees, 4 * PI / 5. It is compared with a
        // tolerance as it comes from floating-point arithmetic.
        five_two = five_two || (star_sides[i] == 5 && std::fabs(star_angles[i] - 4 * PI / 5) < 1e-12);
    }
    EXPECT_TRUE(five_two);
}

TEST_F(Drivers, ThePointersAngleAtTheCentreChoosesTheSides) {
    build_star_table();
    // Centre (100, 100), first vertex (160, 100); the vertices turn
    // clockwise on the screen, towards positive window angles.
    auto from_centre = [](double degrees, double d = 60) {
        // y grows downwards on the screen, so adding the sine turns clockwise.
        return at(100 + d * std::cos(degrees * PI / 180), 100 + d * std::sin(degrees * PI / 180));
    };
    // The angle is matched to 360 / sides: 62 degrees is nearer to the hexagon's 60 than to the
    // pentagon's 72, and past the triangle's 120 it stays a triangle. On the other side it is
    // matched to the stars, where 2 * 360 / 5 = 144 gives {5/2}, but only when 30 sides are
    // offered.
    struct Case {
        const char* what;
        int16_t most;
        ValueRecord pointer;
        int16_t sides, density;
    } cases[] = {
        {"just past the vertex: the most offered", 12, from_centre(1), 12, 1},
        {"just past the vertex, once 30 are offered", 30, from_centre(1), 30, 1},
        {"a right angle: a square", 12, from_centre(90), 4, 1},
        {"between pentagon and hexagon, nearer the hexagon", 12, from_centre(62), 6, 1},
        {"beyond 120 degrees: a triangle", 12, from_centre(150), 3, 1},
        {"the other side before 30 are offered: convex", 12, from_centre(-144), 3, 1},
        {"the other side: the star {5/2}", 30, from_centre(-144), 5, 2},
        {"the other side: the star {7/3}", 30, from_centre(-3 * 360.0 / 7), 7, 3},
        {"the pointer on the centre", 12, at(100, 100), 3, 1},
    };
    for (const Case& t : cases) {
        driver_state.max_regular_sides = t.most;
        // The vertices start at record 1 and the first is repeated in record sides + 1, so 30
        // sides use indexes up to 31 and the block needs 32 records.
        ValueRecord block[MAX_REGULAR_SIDES + 2] = {};
        RegularPolygonChoice choice = compute_regular_polygon(100, 100, 160, 100, t.pointer.x, t.pointer.y, star_count, block);
        EXPECT_EQ(choice.sides, t.sides) << t.what;
        EXPECT_EQ(choice.density, t.density) << t.what;
        // The last vertex comes back to the first.
        EXPECT_NEAR(block[choice.sides + 1].x, 160, 1e-9) << t.what;
        EXPECT_NEAR(block[choice.sides + 1].y, 100, 1e-9) << t.what;
    }

    driver_state.max_regular_sides = 12;
    // Four sides need six records. The two vertices checked after the first show the sense of
    // rotation: from the right of the centre to below it, then to its left.
    ValueRecord square[6] = {};
    compute_regular_polygon(100, 100, 160, 100, 100, 160, star_count, square);
    EXPECT_NEAR(square[2].x, 100, 1e-9);
    EXPECT_NEAR(square[2].y, 160, 1e-9);
    EXPECT_NEAR(square[3].x, 40, 1e-9);

    // A centre on its vertex: every vertex there, nothing undefined.
    ValueRecord block[MAX_REGULAR_SIDES + 2] = {};
    // Centre, vertex and pointer all coincide, so neither a radius nor an angle can be measured.
    RegularPolygonChoice choice = compute_regular_polygon(100, 100, 100, 100, 100, 100, star_count, block);
    for (int i = 2; i <= choice.sides + 1; ++i) {
        EXPECT_EQ(block[i].x, 100);
        EXPECT_EQ(block[i].y, 100);
    }
}

// Starts each test after the first two clicks, with centre and vertex picked and only the choice
// of sides still to be made.
class RegularPolygonDriver : public Drivers {
  protected:
    void SetUp() override {
        Drivers::SetUp();
        centre = point(100, 100);
        vertex = point(160, 100);
        use(KIND_POLREG);
        EXPECT_EQ(click(centre).complete, 0);
        EXPECT_EQ(click(vertex).complete, 0);
    }
    Answer third_click(double sides, double density) {
        // Record 2 carries the sides and the density that the preview shows. The click builds from
        // these and does not measure the pointer again.
        construction_block[2] = at(sides, density);
        return click(point_aside(0, 0));  // what lies under the pointer does not count
    }
    GeomObject* centre = nullptr;
    GeomObject* vertex = nullptr;
};

TEST_F(RegularPolygonDriver, TheThirdClickBuildsTheVerticesOnAGenerator) {
    Answer answer = third_click(4, 1);
    ASSERT_EQ(answer.complete, 255);
    std::vector<GeomObject*> parents = picks();
    // The square has four vertices: the one clicked, the generator, and two more points that
    // depend on the generator.
    ASSERT_EQ(parents.size(), 4u);
    EXPECT_EQ(parents[0], vertex);
    GeomObject* generator = parents[1];
    EXPECT_EQ(generator->kind, &tool_kinds[KIND_PREG]);
    EXPECT_EQ(generator->method, 1);
    EXPECT_EQ(generator->parents[0], centre);
    EXPECT_EQ(generator->parents[1], vertex);
    // Sides in the high half and density in the low half of one number.
    EXPECT_EQ(generator->sides, (4u << 16) | 1u);
    for (int16_t s = 1; s <= 2; ++s) {
        EXPECT_EQ(parents[s + 1]->method, 0);
        EXPECT_EQ(parents[s + 1]->parents[0], generator);
        // Both points refer to records inside the generator's own block instead of holding a copy,
        // so moving the generator moves them, and its block must remain in place while they exist.
        EXPECT_EQ(parents[s + 1]->values, generator->values + s);
        EXPECT_EQ(parents[s + 1]->value_count, 1);
    }
    // The generator and its points are made in an auxiliary construction, which has to be closed
    // again with the polygon tool current.
    EXPECT_FALSE(in_sub_construction);
    EXPECT_EQ(current_kind, &tool_kinds[KIND_POLREG]);

    GeomObject* square = finish(answer);
    ASSERT_NE(square, nullptr);
    EXPECT_EQ(square->value_count, 5);
    // Clockwise on the screen from the clicked vertex, with that vertex repeated to close the
    // outline.
    const double corners[5][2] = {{160, 100}, {100, 160}, {40, 100}, {100, 40}, {160, 100}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_NEAR(square->values[i].x, corners[i][0], 1e-9) << i;
        EXPECT_NEAR(square->values[i].y, corners[i][1], 1e-9) << i;
    }
}

TEST_F(RegularPolygonDriver, OnlyThreeToThirtySidesWithAPositiveDensityAreBuilt) {
    const int16_t count = current_figure->count;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Too few sides, too many, no density, a fractional one, one that shares a factor, and not a
    // number. {6/3} turns by 180 degrees at each step and would run back and forth between two
    // points.
    const ValueRecord shown[] = {at(0, 0), at(2, 1), at(31, 1), at(5, 0), at(5, 2.5), at(6, 3), at(nan, 1)};
    for (const ValueRecord& s : shown) {
        EXPECT_EQ(third_click(s.x, s.y).complete, 0) << s.x << "/" << s.y;
        // The one extra object is the point third_click puts under the pointer. Nothing may have
        // been built besides it.
        EXPECT_EQ(current_figure->count, count + 1) << s.x << "/" << s.y;  // the point under the pointer
        EXPECT_EQ(picks(), (std::vector<GeomObject*>{centre, vertex}));
        // Removes that point again, so the same count holds for the next case.
        delete_object(object_by_number(current_figure->count));
    }
    // The largest case: 13 is the highest density below 15 that shares no factor with 30.
    EXPECT_EQ(third_click(30, 13).complete, 255);
}

// Whatever allocation fails, the click makes a whole polygon or nothing.
TEST_F(RegularPolygonDriver, AFailureWhileTheVerticesAreBuiltLeavesTheFigureAsItWas) {
    construction_block[2] = at(7, 1);
    object_list_clear(candidates);
    const int16_t count = current_figure->count;
    bool failed = false, built = false;
    // The budget grows by 16 bytes per round, so allocation fails at a later step each time until
    // the whole polygon fits. The upper bound ends the loop if it never does.
    for (size_t budget = 0; !built && budget < 20000; budget += 16) {
        // Failures are final: no reserve block is given up to retry them.
        memory_reserve.probing = 255;
        // The limit is set relative to the memory in use at this moment, so the driver has exactly
        // the budget to spend.
        extender_set_limit(extender_bytes_in_use() + budget);
        int16_t method = 0;
        GeomObject* object = nullptr;
        // Called directly and not through run(), whose own list building would otherwise fall
        // under the limit.
        const uint8_t complete = current_kind->driver(&method, &object);
        // Restored before anything is checked, so that the checks do not run short of memory.
        extender_set_limit(limit);
        memory_reserve.probing = 0;
        if (complete) {
            built = true;
            // A heptagon adds six objects, the generator and five points. Together with the
            // clicked vertex they are the seven parents.
            EXPECT_EQ(current_figure->count, count + 6);
            EXPECT_EQ(picks().size(), 7u);
        } else {
            failed = true;
            // A fatal check, since a figure left half changed would make the later rounds
            // meaningless.
            ASSERT_EQ(current_figure->count, count) << budget;
            ASSERT_EQ(picks(), (std::vector<GeomObject*>{centre, vertex})) << budget;
            ASSERT_FALSE(in_sub_construction);
        }
    }
    // At least one round must have run out of memory. Otherwise the checks on the unchanged figure
    // were never made.
    EXPECT_TRUE(failed);
    EXPECT_TRUE(built);
}

// ------------------------------------------------- measurement transfer

// Every pixel of the screen folded into one number.
uint32_t screen_checksum() {
    // Multiplying before each addition makes the result depend on where a pixel is and not just on
    // how many there are. Overflow of the unsigned sum wraps round, which is harmless for
    // comparing two screens.
    uint32_t sum = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) sum = sum * 31 + vga_pixel(x, y);
    return sum;
}

// A number of value z whose unit code is the high byte of its dash.
GeomObject* number(double z, uint8_t unit = 0) {
    // The value goes into z, where the transfer reads it.
    GeomObject* n = make_object(KIND_NUM, 0, {}, {at(0, 0, z)});
    n->dash = static_cast<int16_t>(unit << 8 | 0x01);
    return n;
}

TEST_F(Drivers, ATransferFromAPointTakesItsDirectionFromOneMoreClick) {
    // Pixels per unit: a number without unit is multiplied by it and an area is divided by it,
    // while a length is taken in pixels.
    length_scale = 30;
    // (30, -40) has length 50, so 60 pixels along it lead to 100 + 60 * 0.6 = 136 and 100 - 60 *
    // 0.8 = 52. For -2 both the direction and the sign of the length are reversed, which gives the
    // same point. The area 900 becomes 900 / 30 = 30 pixels.
    struct Case {
        const char* what;
        double value;
        uint8_t unit;
        bool number_first;
        Point pointer;
        ValueRecord direction;  // what the preview keeps in record 1
        double x, y;            // the point built
    } cases[] = {
        {"2 without unit: 60 pixels", 2, 0x00, false, {130, 60}, at(30, -40), 136, 52},
        {"negative: the direction flips, the point stays", -2, 0x00, false, {130, 60}, at(-30, 40), 136, 52},
        {"the number picked first", 2, 0x00, true, {130, 60}, at(30, -40), 136, 52},
        {"an area over length_scale", 900, 0x41, false, {100, 150}, at(0, 50), 100, 130},
        {"a length as it is", 10, 0x21, false, {80, 100}, at(-20, 0), 90, 100},
        {"the pointer on the point: (1, -1)", 1, 0x21, false, {100, 100}, at(1, -1), 100 + std::sqrt(0.5),
         100 - std::sqrt(0.5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GeomObject* p = point(100, 100);
        GeomObject* n = number(c.value, c.unit);
        use(KIND_TRANSF);
        EXPECT_EQ(click(c.number_first ? n : p).complete, 0);
        EXPECT_EQ(click(c.number_first ? p : n).complete, 0);
        // Both parents are there, but a point has no direction of its own, so the answer stays
        // incomplete until one more click.
        EXPECT_EQ(driver_state.placement_pending, 255);
        EXPECT_EQ(variable_value_count, 2);
        // The preview both draws and stores the direction in record 1, which the following click
        // uses. It therefore has to run before that click.
        preview_transfer(c.pointer);
        EXPECT_DOUBLE_EQ(construction_block[1].x, c.direction.x);
        EXPECT_DOUBLE_EQ(construction_block[1].y, c.direction.y);
        const Answer placed = click();  // anywhere: the direction is the preview's
        // Method 2 is the transfer from a point with a direction clicked by the user.
        EXPECT_EQ(placed.method, 2);
        EXPECT_EQ(driver_state.placement_pending, 0);
        GeomObject* made = finish(placed);
        ASSERT_NE(made, nullptr);
        // The second value keeps the direction along with the point built.
        ASSERT_EQ(made->value_count, 2);
        EXPECT_NEAR(made->values[0].x, c.x, 1e-9);
        EXPECT_NEAR(made->values[0].y, c.y, 1e-9);
        EXPECT_FALSE(made->flags & OBJ_INFINITE);
    }
}

TEST_F(Drivers, OtherTransfersCompleteOnTheirNumberAndAnUndefinedOneDrawsNothing) {
    length_scale = 30;
    // The vector (3, 4) has length 5. Two units are 60 pixels, so the point lies at 60 * 3/5 = 36
    // and 60 * 4/5 = 48.
    GeomObject* v = make_object(KIND_VEC, 0, {point(0, 0), point(3, 4)}, {at(0, 0), at(3, 4)});
    GeomObject* two = number(2);
    use(KIND_TRANSF);
    EXPECT_EQ(click(v).complete, 0);
    const Answer along = click(two);
    // The vector supplies the direction itself, so the second pick completes the transfer and
    // nothing is left pending.
    EXPECT_EQ(along.complete, 255);
    EXPECT_EQ(along.method, 0);
    EXPECT_EQ(driver_state.placement_pending, 0);
    EXPECT_EQ(variable_value_count, 1);
    GeomObject* made = finish(along);
    ASSERT_NE(made, nullptr);
    EXPECT_NEAR(made->values[0].x, 36, 1e-9);
    EXPECT_NEAR(made->values[0].y, 48, 1e-9);

    // Without a pending direction the preview keeps the pointer only.
    construction_block[1] = at(7, 7);
    preview_transfer(Point{50, 50});
    EXPECT_DOUBLE_EQ(construction_block[0].x, 50);
    EXPECT_DOUBLE_EQ(construction_block[1].x, 7);

    GeomObject* p = point(100, 100);
    GeomObject* undefined = number(std::numeric_limits<double>::max());
    // The undefined flag is set by hand to imitate a number without a usable value.
    undefined->values[0].undefined = 255;
    use(KIND_TRANSF);
    click(p);
    click(undefined);
    const uint32_t before = screen_checksum();
    preview_transfer(Point{100, 60});
    // Without a defined length there is nothing to draw, yet the direction is still stored, as the
    // check below shows.
    EXPECT_EQ(screen_checksum(), before);
    EXPECT_DOUBLE_EQ(construction_block[1].y, -40);
    GeomObject* far = finish(click());
    ASSERT_NE(far, nullptr);
    EXPECT_TRUE(far->flags & OBJ_INFINITE);  // at infinity in the direction shown
    // For a point at infinity the record holds its direction instead of a position.
    EXPECT_DOUBLE_EQ(far->values[0].y, -40);

    // A huge length is drawn clipped, without fault.
    GeomObject* huge = number(1e300, 0x21);
    use(KIND_TRANSF);
    click(p);
    click(huge);
    // Taken just before the preview, so the difference found below is due to it.
    const uint32_t blank = screen_checksum();
    preview_transfer(Point{130, 100});
    EXPECT_DOUBLE_EQ(construction_block[1].x, 30);
    EXPECT_NE(screen_checksum(), blank);  // the dotted line out of the screen
}

}  // namespace

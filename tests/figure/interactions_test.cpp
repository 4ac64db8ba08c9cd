// Interactions through the construction methods: what a press grabs, what each
// step moves (free points translated, turned or dilated about the centre,
// directions, radii, angle marks, axes, loci), and the drags that must be
// refused without leaving anything marked.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

#include "figure/figure_internal.h"
#include "figure/interactions.h"
#include "figure/method_operations.h"
#include "platform/extender.h"
#include "platform/host.h"
#include "tests/view/figure_builder.h"
#include "view/previews.h"
#include "view/redraw.h"
#include "view/view.h"

namespace {

using namespace figure_builder;

constexpr int16_t SHIFT = LEFT_SHIFT_KEY;
constexpr int32_t PLUS_KEY = 0x4E2B, MINUS_KEY = 0x4A2D;

Event event_of(int16_t type, double x, double y, int16_t modifiers = 0, int32_t message = 0) {
    Event e{};
    e.type = type;
    e.message = message;
    e.modifiers = modifiers;
    e.where = Point{static_cast<int16_t>(std::lround(x)), static_cast<int16_t>(std::lround(y))};
    return e;
}

// An object filled straight into its slot: its values are the caller's.
GeomObject* add_raw(int16_t row, int16_t kind, int16_t method, const std::vector<GeomObject*>& parents,
                    ValueRecord* values, int16_t count) {
    // The row counts from 0 while the TYPE_ constants count from 1, which is why a polygon is
    // passed as TYPE_POLYGON - 1. Nothing is computed here: the caller either supplies finished
    // values or calls update_object_flags afterwards.
    GeomObject* o = allocate_object_slot();
    o->type = &object_types[row];
    o->kind = &tool_kinds[kind];
    o->method = method;
    o->final_step = 1;
    o->flags = OBJ_SHOWN;
    o->parent_count = static_cast<int16_t>(parents.size());
    o->parents = static_cast<GeomObject**>(mem_alloc(o->parent_count * sizeof(GeomObject*)));
    int i = 0;
    for (GeomObject* p : parents) o->parents[i++] = p;
    // The pointer is stored without copying the records, so two objects can share one block. The
    // regular polygon test relies on this to let its hidden points read their holder's vertices.
    o->values = values;
    o->value_count = count;
    // The number is taken before the count grows, so the first object in an empty figure gets 1.
    o->number = static_cast<int16_t>(current_figure->count + 1);
    ++current_figure->count;
    return o;
}

// Each test runs on a fresh figure and drives a drag by hand: press builds the moving list, step
// or move_to calls the grabbed object's interact method and recomputes, and
// end_drag_free_moving_list must come before another press in the same test.
class Interactions : public ::testing::Test {
  protected:
    void SetUp() override {
        init_screen_port();
        ASSERT_TRUE(start_figure());
        tool_state.pointer_variant = 1;
        drag_state.key_pending = 0;
        flush_events(EVERY_EVENT);
    }

    void TearDown() override {
        // A test may stop in mid-drag on a failed ASSERT, so the moving list is released here, and
        // the allocation failure, the pointer variant and the mode go back to their defaults.
        // Without this one test's state would reach the next.
        end_drag_free_moving_list();
        fail_allocation(0);
        tool_state.pointer_variant = 1;
        tool_state.mode = ToolMode::pointer;
        flush_events(EVERY_EVENT);
        init_screen_port();
    }

    // A nonzero n turns probing on and arms the extender to fail an allocation; 0 switches both
    // off. The two settings have to change together, so tests go through this helper.
    void fail_allocation(int n) {
        memory_reserve.probing = n ? 255 : 0;
        extender_fail_allocation(n);
    }

    // The press as the drag loop takes it: the grabbed object's start, its
    // dependents, the centre, and the drag state at the press.
    uint8_t press(GeomObject* object, double x, double y, const Event* given = nullptr) {
        // The transform and both first-moving flags are reset before the dependents are collected,
        // so that nothing from an earlier drag remains. A refused collection returns 0 before the
        // drag state is started, and the tests read that 0 as "drag refused".
        reset_drag_transform();
        drag_state.recompute_first_moving = drag_state.redraw_first_moving = 255;
        const Event down = given ? *given : event_of(MOUSE_DOWN, x, y);
        if (!collect_dependents(&down, object, 0)) return 0;
        drag_start_state(&down, object);
        return 255;
    }

    // One step with the pointer at (x, y), then the moving list recomputed
    // in order as the drag loop does.
    int16_t step(const Event& e) {
        // The drag state takes in the event first, because the interact method works from it. The
        // method is looked up through the kind and method number of the first object in the moving
        // list, which is the grabbed one.
        drag_step_state(&e);
        GeomObject* first = moving_list.objects[0];
        const int16_t answer = first->kind->methods[first->method]->interact(255, &first, &e);
        // Only the answer 1 means something moved and needs recomputing. The tests expect 2 when
        // nothing changed and 0 when the drag is over. The loop keeps the list's order, so that
        // parents are updated before the objects built on them; the flag decides whether the
        // grabbed object itself is included.
        if (answer == 1)
            for (int16_t i = drag_state.recompute_first_moving ? 0 : 1; i < moving_list.count; i++)
                update_object_flags(moving_list.objects[i]);
        return answer;
    }
    int16_t move_to(double x, double y, int16_t modifiers = 0) { return step(event_of(NULL_EVENT, x, y, modifiers)); }

    // The rotate and dilate variants take their centre from the selection, so tests using them
    // select a point before the press.
    static void select(GeomObject* point) { object_list_append(current_figure->selection, point, 0); }

    static GeomObject* segment_of(GeomObject* a, GeomObject* b) {
        return make_object(KIND_SEG, 0, {a, b}, {a->values[0], b->values[0]});
    }
    static GeomObject* midpoint_of(GeomObject* a, GeomObject* b) {
        return make_object(KIND_MID, 0, {a, b},
                           {at((a->values[0].x + b->values[0].x) / 2, (a->values[0].y + b->values[0].y) / 2)});
    }
    // Three parents but four records: the first vertex is repeated at the end, so that side i
    // always runs from record i to record i + 1.
    static GeomObject* triangle_of(GeomObject* a, GeomObject* b, GeomObject* c) {
        return make_object(KIND_TR, 0, {a, b, c}, {a->values[0], b->values[0], c->values[0], a->values[0]});
    }

    // Both halves matter: a refusal may empty the list yet leave a mark on some object it had
    // already visited, so every object of the figure is checked as well.
    static bool nothing_marked() {
        for (GeomObject* o : figure_objects())
            if (o->flags & OBJ_MARK) return false;
        return moving_list.count == 0;
    }
};

void expect_at(const GeomObject* o, double x, double y, const char* what = "") {
    EXPECT_NEAR(o->values[0].x, x, 1e-9) << what;
    EXPECT_NEAR(o->values[0].y, y, 1e-9) << what;
}

// ------------------------------------------------------------- points

TEST_F(Interactions, AFreePointGoesToThePointerAndItsDependentsFollow) {
    GeomObject* a = point(100, 100);
    GeomObject* b = point(200, 100);
    GeomObject* s = segment_of(a, b);
    ASSERT_TRUE(press(a, 100, 100));
    EXPECT_EQ(moving_list.objects[0], a);
    // The list holds the point and the segment that depends on it. The other end, b, is a parent
    // of the segment and not a dependent of a, so it is absent and must keep its place.
    ASSERT_EQ(moving_list.count, 2);
    EXPECT_EQ(moving_list.objects[1], s);
    // A point without parents is its own centre, never 0/0.
    EXPECT_EQ(drag_transform.centre_x, 100);
    EXPECT_EQ(drag_transform.centre_y, 100);

    EXPECT_EQ(move_to(130, 90), 1);
    expect_at(a, 130, 90);
    expect_at(b, 200, 100);
    EXPECT_NEAR(s->values[0].x, 130, 1e-9);
    EXPECT_NEAR(s->values[0].y, 90, 1e-9);
    EXPECT_EQ(move_to(130, 90), 2) << "no movement, nothing to do";
    EXPECT_EQ(step(event_of(MOUSE_UP, 130, 90)), 0) << "the release ends the drag";
}

TEST_F(Interactions, ASegmentTranslatesItsFreeEndsOrTurnsAndScalesAboutAFixedOne) {
    GeomObject* a = point(100, 100);
    GeomObject* b = point(200, 100);
    GeomObject* s = segment_of(a, b);
    // The press is between the ends, so neither end is grabbed by itself. Moving from (150, 100)
    // to (160, 120) adds (10, 20) to both free ends.
    ASSERT_TRUE(press(s, 150, 100));
    EXPECT_EQ(move_to(160, 120), 1);
    expect_at(a, 110, 120);
    expect_at(b, 210, 120);
    // The first drag has to be closed before the ends are put back by hand and the segment is
    // pressed again, since press builds a new moving list.
    end_drag_free_moving_list();

    // With the first end fixed, the pointer turns the segment by 45 degrees
    // and lengthens it by the square root of two about that end.
    a->values[0] = at(100, 100);
    b->values[0] = at(200, 100);
    a->flags |= OBJ_FIXED;
    ASSERT_TRUE(press(s, 150, 100));
    EXPECT_TRUE(drag_transform.centre_found);
    // Seen from the fixed end, the pointer goes from (50, 0) to (50, 50). The same turn and
    // scaling takes the free end's offset from (100, 0) to (100, 100), which puts it at (200,
    // 200).
    EXPECT_EQ(move_to(150, 150), 1);
    // The comparison is exact, unlike expect_at: a fixed point must not be rewritten at all, not
    // even with a rounding error.
    EXPECT_EQ(a->values[0].x, 100);
    EXPECT_EQ(a->values[0].y, 100);
    expect_at(b, 200, 200);
}

// Every refusal leaves the figure as it was: nothing marked, nothing listed.
TEST_F(Interactions, RefusedDragsLeaveNothingMarkedOrListed) {
    struct Case {
        const char* what;
        // Each figure is built by a function called inside the loop, because start_figure comes
        // before every case and objects made earlier would belong to the previous figure.
        std::function<GeomObject*()> grabbed;  // pressed at (150, 100)
        int failing_allocation;
    } cases[] = {
        {"a fixed point",
         [] {
             // The grabbed object itself is fixed, the simplest reason for a refusal.
             GeomObject* a = point(150, 100);
             a->flags |= OBJ_FIXED;
             return a;
         },
         0},
        {"both ends fixed",
         [] {
             // One fixed end would serve as a centre to turn about, but with two the segment has
             // no freedom left.
             GeomObject* a = point(100, 100);
             GeomObject* b = point(200, 100);
             a->flags |= OBJ_FIXED;
             b->flags |= OBJ_FIXED;
             return segment_of(a, b);
         },
         0},
        {"a fixed point would move with it",
         [] {
             // The point is free, but its midpoint depends on it and is fixed, so the refusal has
             // to come from looking at the dependents and not just at the grabbed object.
             GeomObject* a = point(150, 100);
             GeomObject* m = midpoint_of(a, point(250, 100));
             m->flags |= OBJ_FIXED;
             return a;
         },
         0},
        {"a segment on a constructed point",
         [] {
             // One end is a midpoint, whose place follows from its parents, so the segment cannot
             // simply carry it along.
             GeomObject* a = point(100, 100);
             return segment_of(a, midpoint_of(a, point(300, 100)));
         },
         0},
        {"the selected centre is not the fixed end",
         [] {
             // The variant is set inside the case because the loop has just put it back to 1. The
             // selected centre (0, 0) and the fixed end (100, 100) would both have to stay still,
             // which no turn about the centre allows.
             tool_state.pointer_variant = 2;
             GeomObject* a = point(100, 100);
             a->flags |= OBJ_FIXED;
             select(point(0, 0));
             return segment_of(a, point(200, 100));
         },
         0},
        {"no room for the moving list", [] { return point(150, 100); }, 1},
        {"the moving list cannot grow past ten",
         [] {
             // Ten vertices and the polygon make eleven entries, one more than the list's first
             // ten. Failing the second allocation lets the list be created and then stops it from
             // growing, when some objects may already be marked.
             std::vector<GeomObject*> vertices;
             auto* records = static_cast<ValueRecord*>(mem_alloc(11 * sizeof(ValueRecord)));
             for (int i = 0; i < 10; i++) {
                 const double angle = 2 * std::numbers::pi * i / 10;
                 records[i] = at(150 + 50 * std::cos(angle), 150 + 50 * std::sin(angle));
                 vertices.push_back(point(records[i].x, records[i].y));
             }
             // The eleventh record closes the outline by repeating the first vertex.
             records[10] = records[0];
             return add_raw(TYPE_POLYGON - 1, KIND_POL, 0, vertices, records, 11);
         },
         2},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(start_figure());
        tool_state.pointer_variant = 1;
        GeomObject* grabbed = c.grabbed();
        ASSERT_NE(grabbed, nullptr) << c.what;
        // The failure is armed after the figure is built, so the count covers only the allocations
        // made by the press. Armed any earlier, it would hit the setup instead.
        fail_allocation(c.failing_allocation);
        EXPECT_EQ(press(grabbed, 150, 100), 0) << c.what;
        // Allocation works again before the state is inspected and the next case builds its
        // figure.
        fail_allocation(0);
        EXPECT_TRUE(nothing_marked()) << c.what;
        end_drag_free_moving_list();
    }
}

// ----------------------------------------------- rotation and dilation

TEST_F(Interactions, TheRotateVariantTurnsAPolygonAboutTheSelectedPoint) {
    tool_state.pointer_variant = 2;
    GeomObject* a = point(100, 100);
    GeomObject* b = point(200, 120);
    GeomObject* c = point(150, 200);
    GeomObject* t = triangle_of(a, b, c);
    select(point(150, 150));
    ASSERT_TRUE(press(t, 150, 110));
    EXPECT_FALSE(drag_transform.centre_found) << "a selected centre turns without scaling";
    // From straight above the centre to straight right of it: a quarter turn.
    EXPECT_EQ(move_to(190, 150), 1);
    expect_at(a, 200, 100);
    expect_at(b, 180, 200);
    expect_at(c, 100, 150);
}

TEST_F(Interactions, ShiftPutsTheGrabbedSideOfAPolygonOnAnAngleStep) {
    tool_state.pointer_variant = 2;
    GeomObject* a = point(100, 100);
    GeomObject* b = point(200, 120);
    GeomObject* t = triangle_of(a, b, point(150, 200));
    select(point(150, 150));
    // The press at (150, 110) lies on the side from a to b, the middle of (100, 100) and (200,
    // 120), so that is the side whose angle must be rounded.
    ASSERT_TRUE(press(t, 150, 110));
    const double length = std::hypot(100, 20);
    // The two pointer positions lie about 41 and 50 from the centre, against 40 at the press. The
    // side's length has to stay the same all the same, since this variant turns without scaling.
    for (const auto& [x, y] : {std::pair{190.0, 160.0}, std::pair{120.0, 190.0}}) {
        EXPECT_EQ(move_to(x, y, SHIFT), 1);
        const double dx = b->values[0].x - a->values[0].x, dy = b->values[0].y - a->values[0].y;
        const double degrees = std::atan2(dy, dx) * 180 / std::numbers::pi;
        // The remainder is the signed distance to the nearest multiple of 15, so a side at 44.9999
        // degrees gives -0.0001. A plain modulo would give 14.9999 and fail.
        const double off_step = std::remainder(degrees, 15.0);
        EXPECT_NEAR(off_step, 0, 1e-6) << "side at " << degrees << " degrees";
        EXPECT_NEAR(std::hypot(dx, dy), length, 1e-9);
    }
}

TEST_F(Interactions, TheDilateVariantPassesThroughTheCentreToTheOtherSide) {
    tool_state.pointer_variant = 3;
    select(point(100, 100));
    GeomObject* a = point(150, 100);
    GeomObject* b = point(200, 100);
    ASSERT_TRUE(press(segment_of(a, b), 175, 100));
    // The press is 75 from the centre, so the factors run through 10/75, 5/75 and -5/75 to -1. The
    // near-zero factors on the way must not spoil the result: at -1 the offsets 50 and 100 become
    // -50 and -100.
    for (double x : {110.0, 105.0, 95.0, 25.0}) EXPECT_EQ(move_to(x, 100), 1) << x;
    expect_at(a, 50, 100);
    expect_at(b, 0, 100);
}

// ------------------------------------------------ directions and radii

TEST_F(Interactions, ACircleByItsCentreChangesOnlyItsRadiusInWholeUnitsWithShift) {
    GeomObject* c = circle(100, 100, 40);
    GeomObject* centre = c->parents[0];
    ASSERT_TRUE(press(c, 140, 100));
    EXPECT_EQ(move_to(170, 104), 1);
    // The radius is kept in the z of the second record, and becomes the pointer's distance from
    // the centre, (70, 4) away. With Shift the distance 71 is then rounded to 2 units of
    // length_scale.
    EXPECT_NEAR(c->values[1].z, std::hypot(70, 4), 1e-9);
    expect_at(centre, 100, 100);
    expect_at(c, 100, 100);
    EXPECT_EQ(move_to(171, 100, SHIFT), 1);
    EXPECT_NEAR(c->values[1].z, 2 * length_scale, 1e-9);
}

TEST_F(Interactions, ALineByOnePointTurnsItsGrabbedHalfToThePointer) {
    struct Case {
        double press_x, move_y;
    } cases[] = {{150, 150}, {50, 50}};  // ahead of the base point, behind it
    for (const Case& k : cases) {
        ASSERT_TRUE(start_figure());
        GeomObject* l = line(100, 100, 1, 0);
        // Pressed ahead and moved to (150, 150), the line takes the direction (50, 50). Pressed
        // behind and moved to (50, 50), the pointer is at (-50, -50) from the base point, and the
        // direction is the opposite of that, again (50, 50).
        ASSERT_TRUE(press(l, k.press_x, 100));
        EXPECT_EQ(move_to(k.press_x, k.move_y), 1);
        EXPECT_NEAR(l->values[1].x, 50, 1e-9) << k.press_x;
        EXPECT_NEAR(l->values[1].y, 50, 1e-9) << k.press_x;
        expect_at(l->parents[0], 100, 100);
        end_drag_free_moving_list();
    }
}

TEST_F(Interactions, AMeasureTransferPointAimsItsDirectionFromItsPointWithTheNumbersSign) {
    // The pointer at (100, 140) is (0, 40) from the point. With a negative number the transferred
    // point lies against its direction, so the direction has to be stored as (0, -40) for the
    // point to follow the pointer.
    for (double value : {2.0, -2.0}) {
        ASSERT_TRUE(start_figure());
        GeomObject* p = point(100, 100);
        GeomObject* n = make_object(KIND_NUM, 0, {}, {at(0, 0, value)});
        GeomObject* t = make_object(KIND_TRANSF, 2, {p, n}, {at(160, 100), at(1, 0)});
        ASSERT_TRUE(press(t, 160, 100));
        EXPECT_EQ(move_to(100, 140), 1);
        EXPECT_NEAR(t->values[1].x, 0, 1e-9);
        EXPECT_NEAR(t->values[1].y, value > 0 ? 40 : -40, 1e-9);
        end_drag_free_moving_list();
    }
}

// ---------------------------------------------------------- angle marks

TEST_F(Interactions, AnAngleMarkFollowsThePointerAndFlipsOnceOnEnteringTheZoneBehindItsArm) {
    GeomObject* mark = make_object(KIND_ANGLE, 0, {point(200, 100), point(100, 100), point(200, 0)},
                                   {at(0, 0, 1), at(0, 0, 1), at(0, 0, 0), at(0, 0, 0)});
    // The records given above are only seeds; this call computes the handle in record 1, and the
    // press needs that position.
    update_object_flags(mark);
    const ValueRecord handle = mark->values[1];
    ASSERT_TRUE(press(mark, handle.x, handle.y));
    EXPECT_EQ(move_to(137, 85), 1);
    // The apex is the second parent, (100, 100), so the pointer at (137, 85) is (37, -15) away and
    // the mark's size becomes about 39.9.
    EXPECT_NEAR(mark->values[3].z, std::hypot(37, 15), 1e-9) << "the handle stays under the pointer";
    ASSERT_GT(mark->values[1].z, 0);

    // The steps form one continuous drag and their order matters, because the flip depends on
    // whether the previous position was already inside the zone. The sign of record 1's z tells
    // which of the two angles is marked, negative for the reflex one.
    const struct {
        double x, y;
        bool reflex;
    } steps[] = {
        {95, 98, true},    // entering the zone: the mark flips
        {94, 97, true},    // still inside: no second flip
        {60, 100, true},   // leaving it changes nothing
        {96, 101, false},  // entering again flips back
    };
    for (const auto& s : steps) {
        EXPECT_EQ(move_to(s.x, s.y), 1);
        EXPECT_EQ(mark->values[1].z < 0, s.reflex) << s.x << ", " << s.y;
    }
}

// ----------------------------------------------------------------- axes

TEST_F(Interactions, AxesRescaleByTheirUnitMarksAndTurnByTheirAxes) {
    // This is the component of a unit of length 30 turned by 45 degrees, about 21.2.
    const double h = 30 / std::numbers::sqrt2;
    // The first mark scales both axes: 30 to 45 gives 45 for each. Pressed at the second mark, 60
    // to 90 pixels is shared by two units, again 45. The second axis's mark changes that axis
    // alone, from 30 to 40. Dragging the first axis turns both, while dragging the second turns
    // only itself.
    struct Case {
        const char* what;
        double press_x, press_y, move_x, move_y;
        int16_t modifiers;
        ValueRecord first, second;
    } cases[] = {
        {"the first unit mark", 230, 200, 245, 200, 0, at(45, 0), at(0, -45)},
        {"the first unit mark, Shift", 230, 200, 250, 200, SHIFT, at(60, 0), at(0, -60)},
        {"the second mark stays under the pointer", 260, 200, 290, 200, 0, at(45, 0), at(0, -45)},
        {"the second axis's mark", 200, 170, 200, 160, 0, at(30, 0), at(0, -40)},
        {"the first axis, ahead", 300, 200, 300, 300, 0, at(h, h), at(h, -h)},
        {"the first axis, behind", 100, 200, 100, 100, 0, at(h, h), at(h, -h)},
        {"the second axis alone", 200, 100, 300, 100, 0, at(30, 0), at(h, -h)},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(start_figure());
        // The unit marks are stored as offsets from the origin, not as positions: (30, 0) stands
        // for the mark at (230, 200), and (0, -30) for the one at (200, 170).
        GeomObject* axes = make_object(KIND_AXES, 0, {point(200, 200)}, {at(200, 200), at(30, 0, 1), at(0, -30, 1)});
        update_object_flags(axes);
        ASSERT_TRUE(press(axes, c.press_x, c.press_y)) << c.what;
        EXPECT_EQ(move_to(c.move_x, c.move_y, c.modifiers), 1) << c.what;
        EXPECT_NEAR(axes->values[1].x, c.first.x, 1e-9) << c.what;
        EXPECT_NEAR(axes->values[1].y, c.first.y, 1e-9) << c.what;
        EXPECT_NEAR(axes->values[2].x, c.second.x, 1e-9) << c.what;
        EXPECT_NEAR(axes->values[2].y, c.second.y, 1e-9) << c.what;
        expect_at(axes, 200, 200);
        end_drag_free_moving_list();
    }
}

// ---------------------------------------------------------------- loci

TEST_F(Interactions, PlusAndMinusChangeALocusSampleCountWithinFiveAndAThousand) {
    // The count goes from 100 to 150 and back from 150 to 100. By the same factor 800 would reach
    // 1200 and 6 would fall to 4, so those two stop at the bounds. At a bound the answer is 2,
    // because nothing is left to recompute.
    struct Case {
        int16_t samples;
        int32_t key;
        int16_t expected;
        int16_t answer;
    } cases[] = {
        {100, PLUS_KEY, 150, 1}, {800, PLUS_KEY, 1000, 1}, {1000, PLUS_KEY, 1000, 2},
        {150, MINUS_KEY, 100, 1}, {6, MINUS_KEY, 5, 1},    {5, MINUS_KEY, 5, 2},
    };
    // The clock runs while the script plays; its only action lies far ahead.
    start_headless_script({ScriptAction{host.ticks() + 100000, ScriptAction::Kind::move, 0, 0, 0, ""}}, "",
                          stop_headless_script);
    for (const Case& c : cases) {
        ASSERT_TRUE(start_figure());
        const std::vector<ValueRecord> samples(c.samples, at(0, 0));
        GeomObject* locus = make_object(KIND_LOCUS, 0, {point(0, 0), point(10, 10)}, samples.data(), c.samples);
        // The key goes in as the press itself. The steps that follow carry only null events, so
        // the change of the count can come from nowhere but this key.
        const Event key = event_of(KEY_DOWN, 0, 0, 0, c.key);
        ASSERT_TRUE(press(locus, 0, 0, &key)) << c.samples;
        EXPECT_EQ(step(event_of(NULL_EVENT, 0, 0)), c.answer) << c.samples;
        EXPECT_EQ(locus->value_count, c.expected) << c.samples;
        EXPECT_EQ(step(event_of(NULL_EVENT, 0, 0)), 0) << "no mouse event within ten ticks ends it";
        end_drag_free_moving_list();
    }
    stop_headless_script();
}

TEST_F(Interactions, PlusAndMinusDuringAnAnimationSetItsDelayWithinBounds) {
    GeomObject* a = point(100, 100);
    ASSERT_TRUE(press(a, 100, 100));
    EXPECT_EQ(animation_step.delay, START_ANIMATION_DELAY);
    const Event plus = event_of(KEY_DOWN, 100, 100, 0, PLUS_KEY), minus = event_of(KEY_DOWN, 100, 100, 0, MINUS_KEY);
    // Plus shortens the delay, and the answer stays 2 for every press, so the key neither moves
    // the point nor ends the drag.
    for (int i = 0; i < 5; i++) EXPECT_EQ(drag_transform_step(a, &plus, 0), 2);
    EXPECT_EQ(animation_step.delay, 0);
    // Five presses more than the maximum, starting from 0, show that the delay stops at its upper
    // bound. A key that is neither plus nor minus then answers 0, which ends the drag.
    for (int i = 0; i < MAX_ANIMATION_DELAY + 5; i++) drag_transform_step(a, &minus, 0);
    EXPECT_EQ(animation_step.delay, MAX_ANIMATION_DELAY);
    const Event other = event_of(KEY_DOWN, 100, 100, 0, 0x1E61);
    EXPECT_EQ(drag_transform_step(a, &other, 0), 0);
}

// ------------------------------------------------------ regular polygons

// A square about C(100, 100) from V(150, 100): the hidden vertex object
// holds C, V and the three further vertices; two hidden points stand for
// the third and fourth vertices; the polygon lists V, the hidden object and
// those points.
TEST_F(Interactions, ARegularPolygonMovesWithItsCentreAndFirstVertexAtTheFirstStep) {
    GeomObject* c = point(100, 100);
    GeomObject* v = point(150, 100);
    auto* block = static_cast<ValueRecord*>(mem_alloc(5 * sizeof(ValueRecord)));
    // The first record carries the circle's radius, 50, in z and the second the angle between
    // vertices, a quarter turn.
    block[0] = at(100, 100, 50);
    block[1] = at(150, 100, std::numbers::pi / 2);
    // The holder's values start at the third record, so C and V sit just before them in the same
    // block. The vertices it computes are (100, 150), (50, 100) and (100, 50).
    GeomObject* holder = add_raw(0, KIND_PREG, 1, {c, v}, block + 2, 3);
    holder->sides = 3u << 16;
    // This clears the shown flag that add_raw sets, which makes the holder a hidden object.
    holder->flags = 0;
    update_object_flags(holder);
    // The two hidden points read the holder's own records, so they have their new places as soon
    // as the holder is recomputed.
    GeomObject* third = add_raw(0, KIND_PREG, 0, {holder}, holder->values + 1, 1);
    GeomObject* fourth = add_raw(0, KIND_PREG, 0, {holder}, holder->values + 2, 1);
    auto* vertices = static_cast<ValueRecord*>(mem_alloc(5 * sizeof(ValueRecord)));
    GeomObject* square = add_raw(REGULAR_POLYGON_ROW, KIND_POLREG, 0, {v, holder, third, fourth}, vertices, 5);
    update_object_flags(square);
    ASSERT_NEAR(square->values[1].x, 100, 1e-9);
    ASSERT_NEAR(square->values[1].y, 150, 1e-9);

    // The press is in the middle of the side from (150, 100) to (100, 150). Moving 10 to the right
    // has to carry C too, although C is not a parent of the square but only of its hidden holder.
    ASSERT_TRUE(press(square, 125, 125));
    EXPECT_EQ(move_to(135, 125), 1);
    expect_at(c, 110, 100);
    expect_at(v, 160, 100);
    EXPECT_NEAR(square->values[1].x, 110, 1e-9) << "no step behind its hidden vertex object";
    EXPECT_NEAR(square->values[1].y, 150, 1e-9);
    EXPECT_NEAR(square->values[3].x, 110, 1e-9);
    EXPECT_NEAR(square->values[3].y, 50, 1e-9);
}

}  // namespace

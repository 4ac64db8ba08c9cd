// Loci and redefinition: the dependency chain a locus keeps as its parents,
// the locus driver and its record counts, keeping loci on their chains, and
// the redefinition of a point (as a free point, on an object, or by a
// transfer onto another point), with the redefinitions that must be refused.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "figure/figure_internal.h"
#include "figure/method_operations.h"
#include "platform/extender.h"
#include "platform/host.h"
#include "shell/commands.h"
#include "shell/shell.h"
#include "shell/toolbox/text_boxes.h"
#include "shell/toolbox/toolbox_internal.h"
#include "tests/support/program_screen.h"
#include "tests/view/figure_builder.h"
#include "view/configure_tool.h"
#include "view/locus_redefine.h"
#include "view/view.h"

namespace {

using namespace figure_builder;

// Method rows of the point-on-object kind.
constexpr int16_t ON_POLYGON = 2, ON_CIRCLE = 3, ON_LOCUS = 7;

// Copies the pick list into a vector in its own order, so that one comparison checks both the
// members and their sequence.
std::vector<GeomObject*> picks() {
    const ObjectList* picked = current_figure->picked;
    return {picked->objects, picked->objects + object_list_count(picked)};
}

// These four flags are working marks of picking, walking and deleting. One left behind would be
// taken for a mark of the next operation, so they must be clear once a command is over.
bool no_temporary_marks() {
    for (GeomObject* o : figure_objects())
        if (o->flags & (OBJ_MARK | OBJ_PICKED | OBJ_DELETE | OBJ_NEW)) return false;
    return true;
}

// Walks the kind's null-terminated method table and each method's zero-terminated signature. The
// mark bits are set in these shared tables while picks are matched, so a leftover would affect
// every later construction of the kind.
bool unmarked(int16_t row) {
    for (int16_t m = 0; tool_kinds[row].methods[m]; ++m)
        for (const uint16_t* w = tool_kinds[row].methods[m]->signature; *w; ++w)
            if (*w & (SIG_MARK_A | SIG_MARK_B)) return false;
    return true;
}

// One pass is enough because parents are stored before their dependents, the order
// in_dependency_order checks.
void recompute_all() {
    for (GeomObject* o : figure_objects()) update_object_flags(o);
}

// Every object after its parents, numbered by its place.
bool in_dependency_order() {
    // Numbers must run 1, 2, 3 in storage order and each parent's number must be smaller than its
    // child's. Redefinition moves records about, so both can break there.
    int16_t n = 0;
    for (GeomObject* o : figure_objects()) {
        if (o->number != ++n) return false;
        for (int16_t i = 0; i < o->parent_count; ++i)
            if (o->parents[i]->number >= o->number) return false;
    }
    return true;
}

// Compares addresses and does not read through the argument, so the question can be put about an
// object that may have been removed.
bool in_figure(const GeomObject* object) {
    for (GeomObject* o : figure_objects())
        if (o == object) return true;
    return false;
}

// Exact comparison is right here: a free point keeps the coordinates it was given, with no
// rounding from a computation.
int free_points_at(double x, double y) {
    int n = 0;
    for (GeomObject* o : figure_objects())
        n += o->kind == &tool_kinds[KIND_PT] && o->values[0].x == x && o->values[0].y == y;
    return n;
}

double distance(const ValueRecord& v, double x, double y) { return std::hypot(v.x - x, v.y - y); }

// The position is just a starting value that recompute_all moves onto the carrier: (200, 100) on
// the circle of radius 40 about (100, 100) becomes (140, 100).
GeomObject* on_object(GeomObject* carrier, int16_t method, double x, double y) {
    return make_object(KIND_PT_ON, method, {carrier}, {at(x, y), at(x + 1, y), at(0, 0)});
}
// The record is zero until the first recompute_all; the same holds for segment_of. Tests that read
// positions recompute first.
GeomObject* midpoint(GeomObject* a, GeomObject* b) { return make_object(KIND_MID, 0, {a, b}, {at(0, 0)}); }
GeomObject* segment_of(GeomObject* a, GeomObject* b) { return make_object(KIND_SEG, 0, {a, b}, {at(0, 0), at(0, 0)}); }

// Runs the locus and redefinition drivers without the click handler, so the helpers do its work:
// filling the candidates before a click and clearing picks and marks afterwards. Preferences and
// the marks in tool_kinds are global, which is why both SetUp and TearDown deal with them.
class LociAndRedefinition : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(set_up_white_screen());
        ASSERT_TRUE(start_figure());
        reset_construction_state();
        reset_redefine_state();
        kept_preferences = preferences;
        // Fixes 50 samples and no envelope form, because the expected record counts below are
        // worked out from these settings.
        preferences.locus_samples = 50;
        preferences.locus_envelope = 0;
        for (ToolKind& kind : tool_kinds) clear_variant_type_marks(&kind);
    }
    void TearDown() override {
        // Allocation failure is switched off first, so that a test that stopped early cannot make
        // the rest of the clean-up fail.
        extender_fail_allocation(0);
        memory_reserve.probing = 0;
        while (in_sub_construction) leave_sub_construction();
        object_list_clear(current_figure->picked);
        for (ToolKind& kind : tool_kinds) clear_variant_type_marks(&kind);
        reset_redefine_state();
        preferences = kept_preferences;
        current_kind = nullptr;
        tool_state.mode = ToolMode::pointer;
        init_screen_port();
    }

    // One click with the candidate under the pointer.
    static uint8_t click(GeomObject* candidate, int16_t* method = nullptr, GeomObject** object = nullptr) {
        // Calls whichever driver current_kind names, so the kind must be set first. The list of
        // expected types is rebuilt for it before each call. A null candidate stands for a click
        // on nothing.
        object_list_clear(candidates);
        if (candidate) object_list_append(candidates, candidate, 0);
        expected_type_list_clear(&expected_types);
        build_expected_type_list(&expected_types, current_kind);
        pick_state.tool_fresh = 255;
        // Impossible starting values, so that a test finding method 0 or a null object knows the
        // driver wrote them.
        int16_t m = -2;
        GeomObject* out = reinterpret_cast<GeomObject*>(1);
        const uint8_t answer = current_kind->driver(&m, &out);
        if (method) *method = m;
        if (object) *object = out;
        return answer;
    }
    // What the click handler does with a complete locus.
    static GeomObject* create_locus(int16_t method) {
        // Must follow the completing click directly, while its chain is still in the pick list.
        // Picks and marks are cleared after creation, not before, since the new locus takes its
        // parents from that chain.
        uint8_t created = 0;
        GeomObject* locus = create_object(method, &created, 255, 1, 0);
        object_list_clear(current_figure->picked);
        clear_object_flag_all(OBJ_MARK | OBJ_PICKED | OBJ_DELETE | OBJ_NEW);
        return locus;
    }
    // Clicks the traced object first and the driving point second. The second click has to answer
    // 255, and its method is the one the locus is created with.
    static GeomObject* locus_of(GeomObject* traced, GeomObject* driver) {
        current_kind = &tool_kinds[KIND_LOCUS];
        int16_t method = -1;
        click(traced);
        EXPECT_EQ(click(driver, &method), 255);
        return create_locus(method);
    }
    // The second click of a redefinition of p: the point q, built for it
    // or (transfer) clicked.
    static void redefine(GeomObject* p, GeomObject* q, uint8_t transfer) {
        // Sets the state the first click and the pop-up would have left, then makes the second
        // click. The driver answers 0 with method 0 and no object whether it redefines or refuses,
        // so callers must judge the outcome by the figure.
        current_kind = &tool_kinds[KIND_REDEFINE];
        redefinition.point = p;
        redefinition.waiting_for_point = 0;
        redefinition.transfer = transfer;
        int16_t method = -2;
        GeomObject* out = reinterpret_cast<GeomObject*>(1);
        EXPECT_EQ(click(q, &method, &out), 0);
        EXPECT_EQ(method, 0);
        EXPECT_EQ(out, nullptr);
        EXPECT_NE(redefinition.waiting_for_point, 0) << "back to the first click";
    }

    Preferences kept_preferences{};
};

// ------------------------------------------------------- the chain

TEST_F(LociAndRedefinition, TheChainRunsFromTheStartThroughItsDependentsToTheEnd) {
    // t hangs on d through m, while b, the other parent of t, depends on nothing in the chain and
    // has to stay out of it. x is built on a and b alone, so no chain leads to it from d.
    GeomObject* a = point(200, 100);
    GeomObject* b = point(200, 200);
    GeomObject* c = circle(100, 100, 40);
    GeomObject* centre = c->parents[0];
    GeomObject* d = on_object(c, ON_CIRCLE, 140, 100);
    GeomObject* m = midpoint(a, d);
    GeomObject* x = midpoint(a, b);
    GeomObject* t = midpoint(m, b);
    struct Case {
        const char* what;
        GeomObject *start, *end;
        std::vector<GeomObject*> chain;
    } cases[] = {
        {"through a midpoint", d, t, {d, m, t}},
        {"a direct dependent", d, m, {d, m}},
        {"from the circle's centre", centre, t, {centre, c, d, m, t}},
        {"no dependency", d, x, {}},
        {"the end before the start", t, d, {}},
        {"the start itself", d, d, {}},
    };
    for (const Case& k : cases) {
        object_list_clear(current_figure->picked);
        // b is picked beforehand to show what happens to an existing selection: a chain replaces
        // it, while a result of 0 leaves it untouched.
        object_list_append(current_figure->picked, b, 0);
        const int16_t n = mark_dependents_until(k.start, k.end);
        EXPECT_EQ(n, static_cast<int16_t>(k.chain.size())) << k.what;
        EXPECT_EQ(picks(), k.chain.empty() ? std::vector<GeomObject*>{b} : k.chain) << k.what;
        EXPECT_TRUE(no_temporary_marks()) << k.what;
    }
}

// ------------------------------------------------------- the locus driver

TEST_F(LociAndRedefinition, TheLocusOfAMidpointOfAPointOnACircleIsACircleOfHalfTheRadius) {
    // Halving the way from a point on the circle to (200, 100) halves the circle itself: the
    // centre (100, 100) goes to (150, 100) and the radius 40 to 20. Sample 12 of 50 is close to a
    // quarter turn, so its chord of about 27.4 lies within 1.5 of 20 * sqrt(2), or 28.3.
    GeomObject* c = circle(100, 100, 40);
    GeomObject* d = on_object(c, ON_CIRCLE, 140, 100);
    GeomObject* a = point(200, 100);
    GeomObject* m = midpoint(d, a);
    recompute_all();
    current_kind = &tool_kinds[KIND_LOCUS];
    int16_t method = -1;
    GeomObject* out = nullptr;
    EXPECT_EQ(click(m, &method, &out), 0);
    EXPECT_EQ(click(d, &method, &out), 255);
    EXPECT_EQ(method, 0);
    EXPECT_EQ(out, nullptr);
    // The picks are now the chain from the driving point to the traced one, although the traced
    // point was clicked first.
    EXPECT_EQ(picks(), (std::vector<GeomObject*>{d, m}));
    // The driver sets the number of records before the object exists, and create_locus makes the
    // locus with that many.
    EXPECT_EQ(variable_value_count, 50);
    EXPECT_TRUE(unmarked(KIND_LOCUS));
    // Computing the samples moves the driving point round its circle. Its place is kept here to
    // check below that it is put back.
    const ValueRecord kept = d->values[0];
    GeomObject* locus = create_locus(method);
    ASSERT_NE(locus, nullptr);
    ASSERT_EQ(locus->value_count, 50);
    EXPECT_EQ(locus->parent_count, 2);
    EXPECT_FALSE(locus->flags & OBJ_MISSING);
    for (int16_t s = 0; s < locus->value_count; ++s) {
        EXPECT_EQ(locus->values[s].undefined, 0) << s;
        EXPECT_NEAR(distance(locus->values[s], 150, 100), 20, 1e-9) << s;
    }
    // The samples go round: the first and the quarter turn apart.
    EXPECT_NEAR(distance(locus->values[0], locus->values[12].x, locus->values[12].y), 20 * std::sqrt(2.0), 1.5);
    EXPECT_NEAR(d->values[0].x, kept.x, 1e-9);
    EXPECT_NEAR(d->values[0].y, kept.y, 1e-9);
}

// A traced point takes one record per sample and a line or segment two, 100 for 50 samples. The
// envelope form brings a line down to one but leaves a segment at two. On a pentagon the 50
// samples are shared out as 10 a side, and the end is counted as well: 51 for a point, 2 * 51 =
// 102 for a segment.
TEST_F(LociAndRedefinition, TheRecordCountFollowsTheSamplesTheCarrierAndTheTracedType) {
    GeomObject* c = circle(100, 100, 40);
    GeomObject* on_c = on_object(c, ON_CIRCLE, 140, 100);
    std::vector<GeomObject*> corners;
    std::vector<ValueRecord> vertices;
    for (int i = 0; i < 5; ++i) {
        const double angle = 2 * std::acos(-1.0) * i / 5;
        vertices.push_back(at(300 + 50 * std::cos(angle), 200 + 50 * std::sin(angle)));
        corners.push_back(point(vertices.back().x, vertices.back().y));
    }
    // A polygon's records close the ring by repeating the first vertex, so five corners need six
    // records.
    vertices.push_back(vertices.front());
    GeomObject* pentagon = make_object(KIND_POL, 0, {corners[0], corners[1], corners[2], corners[3], corners[4]},
                                       vertices.data(), 6);
    GeomObject* on_pentagon = on_object(pentagon, ON_POLYGON, 350, 200);
    GeomObject* a = point(400, 300);
    recompute_all();
    enum Traced { MIDPOINT, LINE, SEGMENT };
    struct Case {
        const char* what;
        GeomObject* driver;
        Traced traced;
        uint8_t envelope;
        bool point_first;
        int16_t method, records;
    } cases[] = {
        {"a point on a circle", on_c, MIDPOINT, 0, false, 0, 50},
        {"a line", on_c, LINE, 0, false, 1, 100},
        {"a line in envelope form", on_c, LINE, 1, false, 1, 50},
        {"a line, the point clicked first", on_c, LINE, 0, true, 1, 100},
        {"a segment", on_c, SEGMENT, 1, false, 2, 100},
        {"a point on a pentagon: 5 sides of 10, both ends", on_pentagon, MIDPOINT, 0, false, 0, 51},
        {"a segment on a pentagon", on_pentagon, SEGMENT, 0, true, 2, 102},
    };
    for (const Case& k : cases) {
        // A new traced object for every case, made after its driving point as a chain requires.
        GeomObject* traced = k.traced == MIDPOINT ? midpoint(k.driver, a)
                             : k.traced == LINE   ? make_object(KIND_LINE, 1, {k.driver, a}, {at(0, 0), at(0, 0)})
                                                  : segment_of(k.driver, a);
        preferences.locus_envelope = k.envelope;
        current_kind = &tool_kinds[KIND_LOCUS];
        int16_t method = -1;
        // Either click order must work. The checks after it expect the driving point first in the
        // picks in both.
        EXPECT_EQ(click(k.point_first ? k.driver : traced), 0) << k.what;
        EXPECT_EQ(click(k.point_first ? traced : k.driver, &method), 255) << k.what;
        EXPECT_EQ(method, k.method) << k.what;
        EXPECT_EQ(variable_value_count, k.records) << k.what;
        EXPECT_EQ(picks(), (std::vector<GeomObject*>{k.driver, traced})) << k.what;
        GeomObject* locus = create_locus(method);
        ASSERT_NE(locus, nullptr) << k.what;
        EXPECT_EQ(locus->value_count, k.records) << k.what;
        // The '+' and '-' keys count the same way.
        set_locus_sample_count(locus, 50);
        EXPECT_EQ(locus->value_count, k.records) << k.what;
    }
}

// The second click has to end the attempt as if nothing had been picked: no object, no picks, no
// marks on objects or in the signatures. It answers 0 with method 0, so the caller has nothing to
// create.
TEST_F(LociAndRedefinition, ALocusWithoutAChainTakesEveryPickBackAndBuildsNothing) {
    GeomObject* c = circle(100, 100, 40);
    GeomObject* d = on_object(c, ON_CIRCLE, 140, 100);
    GeomObject* a = point(200, 100);
    GeomObject* b = point(200, 200);
    GeomObject* m = midpoint(d, a);
    GeomObject* x = midpoint(a, b);
    struct Case {
        const char* what;
        GeomObject *traced, *driver;
    } cases[] = {
        {"the traced point does not depend on the driving point", x, d},
        {"the driving point is on no object", m, a},
        {"the traced point comes before the driving point", d, on_object(c, ON_CIRCLE, 60, 100)},
    };
    for (const Case& k : cases) {
        // Counted inside the loop, after the case table has made its extra point on the circle, so
        // that this point is not taken for something the driver built.
        const int16_t count = current_figure->count;
        current_kind = &tool_kinds[KIND_LOCUS];
        click(k.traced);
        int16_t method = -2;
        GeomObject* out = reinterpret_cast<GeomObject*>(1);
        EXPECT_EQ(click(k.driver, &method, &out), 0) << k.what;
        EXPECT_EQ(method, 0) << k.what;
        EXPECT_EQ(out, nullptr) << k.what;
        EXPECT_TRUE(picks().empty()) << k.what;
        EXPECT_TRUE(unmarked(KIND_LOCUS)) << k.what;
        EXPECT_TRUE(no_temporary_marks()) << k.what;
        EXPECT_EQ(current_figure->count, count) << k.what;
    }
}

// ------------------------------------------------ loci kept on their chains

TEST_F(LociAndRedefinition, RefreshingALocusTakesItsNewChainOrDeletesItWithoutOne) {
    // Changes a parent link by hand and then asks for a refresh, which has to find the chain
    // between the same two ends again: d, m, t at first, then d, t, then none.
    GeomObject* c = circle(100, 100, 40);
    GeomObject* d = on_object(c, ON_CIRCLE, 140, 100);
    GeomObject* a = point(200, 100);
    GeomObject* b = point(200, 200);
    GeomObject* m = midpoint(d, a);
    GeomObject* t = midpoint(m, b);
    recompute_all();
    GeomObject* locus = locus_of(t, d);
    ASSERT_NE(locus, nullptr);
    EXPECT_EQ(locus->parent_count, 3);
    // Something built on the locus, so that the final deletion has a dependent to take along.
    GeomObject* on_locus = on_object(locus, ON_LOCUS, 150, 150);
    ASSERT_NE(on_locus, nullptr);

    // The chain shortens: t now hangs on d directly.
    t->parents[0] = d;
    locus_refresh_parents();
    ASSERT_EQ(locus->parent_count, 2);
    EXPECT_EQ(locus->parents[0], d);
    EXPECT_EQ(locus->parents[1], t);
    EXPECT_TRUE(picks().empty());
    EXPECT_TRUE(no_temporary_marks());

    // Without memory for the new parents the old ones stay.
    t->parents[0] = m;
    // The address is compared as well as the count: a failed refresh must leave the old array in
    // place, still holding d and t. The next refresh, with memory again, has to reach the
    // three-object chain, so the failure does no lasting harm.
    GeomObject** old_parents = locus->parents;
    memory_reserve.probing = 255;
    extender_fail_allocation(1);
    locus_refresh_parents();
    extender_fail_allocation(0);
    memory_reserve.probing = 0;
    EXPECT_EQ(locus->parents, old_parents);
    EXPECT_EQ(locus->parent_count, 2);
    locus_refresh_parents();
    EXPECT_EQ(locus->parent_count, 3);

    // The traced point no longer depends on the driving point: the locus
    // goes with the point built on it.
    const int16_t count = current_figure->count;
    // t is now built on a and b alone. Two objects go, the locus and the point on it, while t
    // itself stays.
    t->parents[0] = a;
    locus_refresh_parents();
    EXPECT_EQ(current_figure->count, count - 2);
    EXPECT_EQ(count_objects_of_type(TYPE_LOCUS), 0);
}

TEST_F(LociAndRedefinition, ALocusWhoseDrivingPointComesAfterItsTracedObjectIsDeleted) {
    GeomObject* c = circle(100, 100, 40);
    GeomObject* d = on_object(c, ON_CIRCLE, 140, 100);
    GeomObject* m = midpoint(d, point(200, 100));
    recompute_all();
    GeomObject* locus = locus_of(m, d);
    ASSERT_NE(locus, nullptr);
    // Exchanging the ends makes the chain run from m to d, and d does not depend on m. No chain is
    // left to keep, so the locus is deleted; nothing is built on it, hence a count lower by one.
    std::swap(locus->parents[0], locus->parents[1]);
    const int16_t count = current_figure->count;
    locus_refresh_parents();
    EXPECT_EQ(current_figure->count, count - 1);
    EXPECT_EQ(count_objects_of_type(TYPE_LOCUS), 0);
}

// ----------------------------------------------------------- redefinition

TEST_F(LociAndRedefinition, APointRedefinedOnACircleKeepsWhatIsBuiltOnItAndMovesWithTheCircle) {
    // p carries a segment, and the segment a midpoint, so the redefinition has to relink a direct
    // child and keep an indirect one. q is the new point on the circle that takes over p's role.
    GeomObject* c = circle(100, 100, 40);
    GeomObject* p = point(300, 50);
    GeomObject* b = point(300, 250);
    make_object(KIND_MID, 1, {segment_of(p, b)}, {at(0, 0)});
    // The look and the label belong to the point as the user knows it. They are set on p and must
    // be found on its replacement, the label as the same text box and not as a copy.
    p->colour = 5;
    p->style = 2;
    p->label_a = 7;
    TextBox* label = create_textbox(300, 40, 40, 12, 8);
    ASSERT_NE(label, nullptr);
    p->text_box = label;
    GeomObject* q = on_object(c, ON_CIRCLE, 140, 140);
    recompute_all();
    // Marks q as made for this redefinition, as it would be after the pop-up's construction; a
    // transfer onto an existing point carries no such mark.
    q->flags |= OBJ_NEW;
    const int16_t count = current_figure->count;

    redefine(p, q, 0);
    EXPECT_EQ(free_points_at(300, 50), 0) << "the old point went";
    EXPECT_EQ(current_figure->count, count - 1);
    EXPECT_TRUE(in_dependency_order());
    EXPECT_TRUE(no_temporary_marks());
    // The records moved; the segment and its midpoint are found by kind.
    GeomObject *segment = nullptr, *mid = nullptr;
    for (GeomObject* o : figure_objects()) {
        if (o->kind == &tool_kinds[KIND_SEG]) segment = o;
        if (o->kind == &tool_kinds[KIND_MID]) mid = o;
    }
    ASSERT_NE(segment, nullptr);
    ASSERT_NE(mid, nullptr);
    EXPECT_EQ(mid->parents[0], segment);
    // From here on objects are reached through the links of the redefined figure, since the
    // pointers taken before the call may name records that have moved.
    GeomObject* on_circle = segment->parents[0];
    EXPECT_EQ(on_circle->kind, &tool_kinds[KIND_PT_ON]);
    EXPECT_EQ(on_circle->colour, 5);
    EXPECT_EQ(on_circle->style, 2);
    EXPECT_EQ(on_circle->label_a, 7);
    EXPECT_EQ(on_circle->text_box, label);
    EXPECT_NEAR(distance(on_circle->values[0], 100, 100), 40, 1e-9);
    EXPECT_NEAR(segment->values[0].x, on_circle->values[0].x, 1e-9);

    // Moving the circle moves the point, and the segment with it.
    GeomObject* centre = on_circle->parents[0]->parents[0];
    // Goes from the point to its circle and from there to the centre. Moving that centre shows
    // that the links work in a computation and do not just look right.
    centre->values[0] = at(150, 100);
    recompute_all();
    EXPECT_NEAR(distance(on_circle->values[0], 150, 100), 40, 1e-9);
    EXPECT_NEAR(segment->values[0].x, on_circle->values[0].x, 1e-9);
    // The other end of the segment stays at y = 250, so the midpoint has to follow the point on
    // the circle by half.
    EXPECT_NEAR(mid->values[0].y, (on_circle->values[0].y + 250) / 2, 1e-9);
}

// Each case would make p depend on itself: directly, through the midpoint built on it, or through
// a circle centred on it. p and its dependents must stay as they were. In the last case the new
// point has no further use and is removed, hence one object fewer. That case has to come last, as
// its q is gone afterwards.
TEST_F(LociAndRedefinition, ARedefinitionThatWouldBuildAPointOnItselfIsRefused) {
    GeomObject* p = point(100, 100);
    GeomObject* b = point(200, 100);
    GeomObject* m = midpoint(p, b);
    GeomObject* around_p = make_object(KIND_CIR, 0, {p}, {at(100, 100), at(140, 100, 40)});
    GeomObject* on_own_circle = on_object(around_p, ON_CIRCLE, 140, 100);
    recompute_all();
    struct Case {
        const char* what;
        GeomObject* q;
        uint8_t transfer, is_new;
        int16_t objects_left;  // of the count before the click
    } cases[] = {
        {"a transfer onto the point itself", p, 255, 0, 0},
        {"a transfer onto a point built on it", m, 255, 0, 0},
        {"a new point on a circle about the point", on_own_circle, 0, 255, -1},
    };
    for (const Case& k : cases) {
        const int16_t count = current_figure->count;
        // Only the point built for the redefinition is marked new; the two transfers name points
        // that existed before and must survive the refusal.
        if (k.is_new) k.q->flags |= OBJ_NEW;
        redefine(p, k.q, k.transfer);
        EXPECT_EQ(current_figure->count, count + k.objects_left) << k.what;
        EXPECT_TRUE(in_figure(p)) << k.what;
        EXPECT_EQ(m->parents[0], p) << k.what;
        EXPECT_TRUE(no_temporary_marks()) << k.what;
    }
}

// Putting c in the place of a turns the segment from a to b into a second segment from c to b. The
// two are then the same construction, so one goes along with a, and the midpoint must hang on the
// one that stays.
TEST_F(LociAndRedefinition, ATransferMergesTheConstructionsItMakesEqual) {
    GeomObject* a = point(100, 100);
    GeomObject* b = point(200, 100);
    GeomObject* c = point(150, 200);
    segment_of(a, b);
    GeomObject* s2 = segment_of(c, b);
    make_object(KIND_MID, 1, {s2}, {at(0, 0)});
    recompute_all();
    const int16_t count = current_figure->count;
    redefine(a, c, 255);
    EXPECT_EQ(current_figure->count, count - 2) << "the point and one segment went";
    EXPECT_EQ(count_objects_of_type(TYPE_SEGMENT), 1);
    EXPECT_TRUE(in_dependency_order());
    GeomObject *segment = nullptr, *mid = nullptr;
    for (GeomObject* o : figure_objects()) {
        if (o->kind == &tool_kinds[KIND_SEG]) segment = o;
        if (o->kind == &tool_kinds[KIND_MID]) mid = o;
    }
    ASSERT_NE(segment, nullptr);
    ASSERT_NE(mid, nullptr);
    EXPECT_EQ(mid->parents[0], segment);
    // Exact values are enough here, since the ends are free points whose coordinates are stored
    // and not computed.
    EXPECT_EQ(segment->parents[0]->values[0].x, 150);
    EXPECT_EQ(segment->parents[1]->values[0].x, 200);
}

// The refusal comes at the first click: the point is not remembered, no auxiliary construction
// starts, and the tool still waits for a point.
TEST_F(LociAndRedefinition, AMacroResultIsNotRedefined) {
    GeomObject* p = point(100, 100);
    MacroUse use{};
    p->macro_use = &use;
    current_kind = &tool_kinds[KIND_REDEFINE];
    GeomObject* out = reinterpret_cast<GeomObject*>(1);
    EXPECT_EQ(click(p, nullptr, &out), 0);
    EXPECT_EQ(out, nullptr);
    EXPECT_NE(redefinition.waiting_for_point, 0);
    EXPECT_EQ(redefinition.point, nullptr);
    EXPECT_FALSE(in_sub_construction);
    // use lives on this test's stack while p stays in the figure, so the pointer has to go before
    // the test returns. The checks above are EXPECTs, which carry on after a failure, so this line
    // is reached.
    p->macro_use = nullptr;
}

// Puts the tool halfway through a transfer by hand. Were the point kept, the next use of the tool
// would take its first click for the second one of a redefinition already given up.
TEST_F(LociAndRedefinition, AChangeOfToolGivesUpTheRedefinitionUnderWay) {
    GeomObject* p = point(100, 100);
    redefinition.point = p;
    redefinition.waiting_for_point = 0;
    redefinition.transfer = 255;
    reset_interaction_after_command();
    EXPECT_NE(redefinition.waiting_for_point, 0);
    EXPECT_EQ(redefinition.transfer, 0);
    EXPECT_EQ(redefinition.point, nullptr);
}

// ------------------------------------------------- the pop-up of the choices

class RedefinitionPopup : public LociAndRedefinition {
  protected:
    // Screen, fonts and mouse come first, as the pop-up draws text and follows the pointer. The
    // clock is set and old events are flushed so that the script alone supplies input. The figure
    // is built after the base SetUp, which starts a new one.
    void SetUp() override {
        ASSERT_TRUE(set_up_white_screen());
        ASSERT_TRUE(load_program_fonts());
        init_mouse();
        headless_set_ticks(1000);
        flush_events(EVERY_EVENT);
        char pattern[] = "/tmp/plexo2_redef_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dump_dir = pattern;
        LociAndRedefinition::SetUp();
        set_menu_look(0);
        c = circle(100, 100, 40);
        // Given as (200, 100) but moved onto the circle by recompute_all, so p lies at (140, 100)
        // when the pop-up opens.
        p = on_object(c, ON_CIRCLE, 200, 100);
        s = segment_of(p, point(300, 300));
        recompute_all();
    }
    void TearDown() override {
        // The script is stopped before its directory is removed and before the base class takes
        // the figure's state down.
        stop_headless_script();
        std::filesystem::remove_all(dump_dir);
        LociAndRedefinition::TearDown();
    }
    // Pressed at (300, 200) on p, the pop-up is tracked while the button is
    // down; the rest of the script chooses.
    void choose(const std::string& after_press) {
        // The pop-up reads events until something is chosen, so the input has to be queued as a
        // script beforehand. The long wait and the last move keep the script running past the
        // choice.
        std::vector<ScriptAction> actions;
        std::string error;
        const std::string script =
            "move 300 200\nwait 5\ndown 300 200\nwait 10\n" + after_press + "wait 400\nmove 600 470\n";
        ASSERT_TRUE(parse_script(script, &actions, &error)) << error;
        // If the script ends while the pop-up still waits, no further input would come and the
        // test would hang. Ending the process with a message turns that into a plain failure.
        start_headless_script(std::move(actions), dump_dir, [] {
            std::fputs("script ran out\n", stderr);
            std::_Exit(1);
        });
        // Takes events until the press at (300, 200) arrives, so the tool is entered with the
        // button down, as from a real click.
        Event e;
        while (!(get_next_event(BUTTON_EVENTS | KEY_EVENTS, &e) && e.type == MOUSE_DOWN)) wait_for_input();
        current_kind = &tool_kinds[KIND_REDEFINE];
        // Returns once the pop-up is closed. It answers 0 for each choice and for none, so the
        // tests look at the redefinition state instead.
        EXPECT_EQ(click(p), 0);
        stop_headless_script();
    }
    // Row n of the pop-up, which opens 10 pixels left of and above the pointer.
    static std::string row(int n) {
        // The font is selected before the line height is read, so both belong to the menu. The
        // pop-up's corner is (290, 190) for a press at (300, 200); row 1 is hit at y = 192, row 2
        // one line height lower. Releasing the button there chooses the row.
        select_menu_font(15);
        const int y = 190 + (n - 1) * menu_line_height() + 2;
        return "move 290 " + std::to_string(y) + "\nwait 10\nup 290 " + std::to_string(y) + "\n";
    }
    GeomObject *c = nullptr, *p = nullptr, *s = nullptr;
    std::string dump_dir;
};

// One object replaces another, so the count stays the same. The free point takes the place p had
// on the circle, (140, 100), and the segment hangs on it.
TEST_F(RedefinitionPopup, AsAFreePointThePointStaysWhereItWasAndNoLongerFollowsItsCircle) {
    const int16_t count = current_figure->count;
    choose(row(1));
    EXPECT_NE(redefinition.waiting_for_point, 0);
    EXPECT_FALSE(in_sub_construction);
    EXPECT_EQ(current_kind, &tool_kinds[KIND_REDEFINE]);
    EXPECT_EQ(current_figure->count, count);
    EXPECT_TRUE(in_dependency_order());
    EXPECT_TRUE(no_temporary_marks());
    GeomObject* segment = nullptr;
    for (GeomObject* o : figure_objects())
        if (o->kind == &tool_kinds[KIND_SEG]) segment = o;
    ASSERT_NE(segment, nullptr);
    GeomObject* free_point = segment->parents[0];
    EXPECT_EQ(free_point->kind, &tool_kinds[KIND_PT]);
    EXPECT_NEAR(free_point->values[0].x, 140, 1e-9);
    EXPECT_NEAR(free_point->values[0].y, 100, 1e-9);
    EXPECT_EQ(count_objects_of_type(TYPE_POINT), 4) << "origin, centre, the free point and the far end";
    // The centre is fetched by number and not through c, as records may have moved; the assertion
    // on its kind guards the number. Moving it must now leave the point at x = 140.
    GeomObject* centre = object_by_number(3);
    ASSERT_EQ(centre->kind, &tool_kinds[KIND_PT]);
    centre->values[0] = at(150, 100);
    recompute_all();
    EXPECT_NEAR(free_point->values[0].x, 140, 1e-9);
}

// This choice needs more clicks, so the redefinition stays open: p is remembered, the
// point-on-object kind becomes current, and the redefinition tool is noted as the outer kind to
// return to. TearDown leaves the construction that is still under way.
TEST_F(RedefinitionPopup, OnAnObjectTheChosenKindTakesTheNextClicks) {
    choose(row(2));
    EXPECT_EQ(redefinition.waiting_for_point, 0);
    EXPECT_EQ(redefinition.transfer, 0);
    EXPECT_EQ(redefinition.point, p);
    EXPECT_TRUE(in_sub_construction);
    EXPECT_EQ(current_kind, &tool_kinds[KIND_PT_ON]);
    EXPECT_EQ(sub_construction_outer_kind, &tool_kinds[KIND_REDEFINE]);
}

// The button is released away from the pop-up and then pressed and released there again, so no row
// is chosen. The figure has not changed, which is why s can still be read directly to see that it
// hangs on p.
TEST_F(RedefinitionPopup, DismissedItLeavesTheToolAtItsFirstClick) {
    const int16_t count = current_figure->count;
    choose("move 600 100\nwait 10\nup 600 100\nwait 5\ndown 600 100\nwait 10\nup 600 100\n");
    EXPECT_NE(redefinition.waiting_for_point, 0);
    EXPECT_FALSE(in_sub_construction);
    EXPECT_EQ(current_figure->count, count);
    EXPECT_EQ(s->parents[0], p);
}

}  // namespace

// Deleting with dependents, compaction, the dependency sort, duplicating
// and copying figures.
#include <vector>

#include "tests/figure/store_fixture.h"

namespace {

// With origin and axes in place as objects 1 and 2, the first object a test adds is number 3. The
// expected numbers below all count from there.
class Deletion : public HandBuiltFigure {
  protected:
    void SetUp() override {
        HandBuiltFigure::SetUp();
        init_tool_table();
        add_origin_and_axes();
    }
};

// Numbers before the call are a 3, b 4, s 5, the circle on a 6, c 7, on_b 8 and the length 9.
// Deleting a takes s and its circle directly and the length through s, so 9 - 4 = 5 remain, and
// delete_object returns that remaining count.
TEST_F(Deletion, APointTakesEverythingBuiltOnItAndTheRestIsRenumbered) {
    GeomObject* a = point(10, 10);
    GeomObject* b = point(20, 20);
    GeomObject* s = segment(a, b);
    circle(a);
    GeomObject* c = point(30, 30);
    GeomObject* on_b = circle(b);
    add(TYPE_NUMBER, KIND_LGTH, {s});
    // The selection and the redraw list hold object pointers. Compaction moves on_b from 8 to 5
    // and c from 7 to 4, so both lists must be redirected while the flags stored beside the
    // entries stay unchanged.
    select_object(on_b, 7, 255);
    object_list_append(current_figure->redraw_list, c, 3);

    EXPECT_EQ(delete_object(a), 5);
    expect_consistent();
    EXPECT_EQ(object(3)->values[0].x, 20);  // b
    EXPECT_EQ(object(4)->values[0].x, 30);  // c
    EXPECT_EQ(object(5)->parents[0], object(3));
    EXPECT_EQ(current_figure->selection->objects[0], object(5));
    EXPECT_EQ(current_figure->selection->flags[0], 7);
    EXPECT_EQ(current_figure->redraw_list->objects[0], object(4));
    EXPECT_EQ(current_figure->axes, object(2));
    EXPECT_NE(current_figure->state & FIGURE_MODIFIED, 0);
}

TEST_F(Deletion, SelectAllThenDeleteLeavesTheHiddenOriginAndAxes) {
    GeomObject* a = point(0, 0);
    segment(a, point(1, 1));
    select_all_objects();
    // A null argument deletes what is selected instead of one given object. Origin and axes
    // survive, which gives the count of 2 and keeps one chunk in use.
    EXPECT_EQ(delete_object(nullptr), 2);
    EXPECT_EQ(object_list_count(current_figure->selection), 0);
    EXPECT_EQ(chunk_count(), 1);
    expect_consistent();
}

TEST_F(Deletion, NeitherTheOriginNorTheAxesNorAnObjectWithAFixedDependentGoes) {
    GeomObject* a = point(0, 0);
    GeomObject* b = point(1, 1);
    GeomObject* s = segment(a, b);
    GeomObject* free_point = point(2, 2);
    // Only s is fixed, yet a and b become undeletable too, because removing either would have to
    // take s along.
    s->flags |= OBJ_FIXED;
    EXPECT_FALSE(is_deletable(a));
    EXPECT_FALSE(is_deletable(b));
    EXPECT_FALSE(is_deletable(s));
    EXPECT_TRUE(is_deletable(free_point));
    EXPECT_EQ(delete_object(a), 6);
    EXPECT_EQ(delete_object(object(1)), 6);
    EXPECT_EQ(delete_object(object(2)), 6);
    // The refusal must also hold when the objects come in through the selection, not just when
    // they are passed directly.
    select_object(object(1), 0, 255);
    select_object(object(2), 0, 255);
    select_object(a, 0, 255);
    EXPECT_EQ(delete_object(nullptr), 6);
    EXPECT_EQ(current_figure->state & FIGURE_MODIFIED, 0);
    // A refused deletion must not leave its working marks behind. A leftover OBJ_DELETE would be
    // acted on by the next delete_marked_objects().
    for (int16_t n = 1; n <= 6; ++n) EXPECT_EQ(object(n)->flags & (OBJ_MARK | OBJ_DELETE), 0);
}

TEST_F(Deletion, ASelectedLabelGoesAloneAndTheFocusFollowsItsBox) {
    GeomObject* a = point(0, 0);
    GeomObject* b = point(1, 1);
    GeomObject* number = add(TYPE_NUMBER, KIND_NUM);
    number->text_box = create_textbox(0, 0, 30, 10, 0);
    a->text_box = create_textbox(0, 0, 30, 10, 0);
    b->text_box = create_textbox(0, 0, 30, 10, 0);
    current_figure->focus = number;
    // The box pointer is kept because it identifies the number after the move. The number goes
    // from slot 5 to slot 4 when b disappears, while its box stays at the same address.
    TextBox* focus_box = number->text_box;
    // The selection flag decides what goes: 101 on a removes only its text box, so a stays as
    // object 3, while 100 on b removes the object. Five objects become four.
    select_object(a, 101, 255);  // a's label
    select_object(b, 100, 255);  // b itself
    EXPECT_EQ(delete_object(nullptr), 4);
    EXPECT_EQ(object(3), a);
    EXPECT_EQ(a->text_box, nullptr);
    EXPECT_EQ(object(4)->text_box, focus_box);
    EXPECT_EQ(current_figure->focus, object(4));
}

TEST_F(Deletion, ObjectsElevenToTwentyOfTwentyFiveLeaveFifteenInTwoChunks) {
    while (current_figure->count < 20) point(current_figure->count, 0);
    // Objects 21 to 24 rest on 3 to 6, and 25 on 21 and 3. None depends on 11 to 20, so that range
    // can be removed without leaving a parent pointer to a deleted object.
    for (int16_t n = 21; n <= 24; ++n) circle(object(static_cast<int16_t>(n - 18)));  // on objects 3-6
    segment(object(21), object(3));
    ASSERT_EQ(chunk_count(), 3);
    // The marks are set by hand to exercise the removal and compaction step on its own. Survivors
    // above the gap drop by ten: 21 becomes 11 and 25 becomes 15, with their parent pointers
    // adjusted to match.
    for (int16_t n = 11; n <= 20; ++n) object(n)->flags |= OBJ_DELETE;
    EXPECT_EQ(delete_marked_objects(), 15);
    EXPECT_EQ(chunk_count(), 2);
    expect_consistent();
    EXPECT_EQ(object(11)->parents[0], object(3));
    EXPECT_EQ(object(15)->parents[0], object(11));
    EXPECT_EQ(object(15)->parents[1], object(3));
}

// Objects of one macro application: X and Y final, I1, I2 and I3
// intermediate; I2 serves both finals, I3 only X.
class MacroDeletion : public Deletion {
  protected:
    void SetUp() override {
        Deletion::SetUp();
        a = point(0, 0);
        i1 = add(TYPE_POINT, KIND_MID, {a});
        i2 = add(TYPE_POINT, KIND_MID, {i1});
        i3 = add(TYPE_POINT, KIND_MID, {i2});
        x = add(TYPE_CIRCLE, KIND_CIR, {i3}, 0, 0, 2);
        y = add(TYPE_CIRCLE, KIND_CIR, {i2}, 0, 0, 2);
        // One record is shared by all five objects of the application. Its initial array holds an
        // object pointer as well, so it needs the same care as parents when objects move or go.
        use = static_cast<MacroUse*>(mem_alloc(sizeof(MacroUse)));
        use->initial_count = 1;
        use->initial = static_cast<GeomObject**>(mem_alloc(sizeof(GeomObject*)));
        use->initial[0] = a;
        for (GeomObject* o : {i1, i2, i3, x, y}) o->macro_use = use;
        // A final_step of 0 sets the intermediates apart from the finals; y gets 2 so that the
        // test can recognise it after it has moved.
        for (GeomObject* o : {i1, i2, i3}) o->final_step = 0;
        y->final_step = 2;
    }
    GeomObject *a, *i1, *i2, *i3, *x, *y;
    MacroUse* use;
};

TEST_F(MacroDeletion, AFinalObjectTakesOnlyTheIntermediatesThatServedItAlone) {
    // Numbers are a 3, i1 4, i2 5, i3 6, x 7, y 8. Deleting x also takes i3, which served nothing
    // else, but i2 and i1 are still needed by y. That leaves 8 - 2 = 6, with y moved to 6.
    EXPECT_EQ(delete_object(x), 6);
    expect_consistent();
    EXPECT_EQ(object(6)->final_step, 2);               // y
    EXPECT_EQ(object(6)->parents[0], object(5));       // i2
    EXPECT_EQ(object(5)->parents[0], object(4));       // i1
    EXPECT_EQ(object(6)->macro_use->initial[0], object(3));
    for (int16_t n = 1; n <= 6; ++n) EXPECT_EQ(object(n)->flags & OBJ_PICKED, 0);
}

TEST_F(MacroDeletion, AnInitialObjectTakesTheWholeApplication) {
    const size_t before_use = extender_bytes_in_use();
    // The parent chain from a reaches every other object of the application, so only origin and
    // axes remain, and the memory in use must fall.
    EXPECT_EQ(delete_object(a), 2);
    EXPECT_LT(extender_bytes_in_use(), before_use);
    expect_consistent();
}

TEST_F(Deletion, ADeletedIntersectionFreesTheBranchOfItsSiblings) {
    GeomObject* c1 = circle(point(0, 0));
    GeomObject* c2 = circle(point(5, 0));
    GeomObject* first = add(TYPE_POINT, KIND_INT, {c1, c2});
    // The same two circles are given in reverse order, so the sibling has to be found whichever
    // way round its parents are listed.
    add(TYPE_POINT, KIND_INT, {c2, c1});
    GeomObject* second = object(8);
    // The new circle is created before the point that uses it, so it is object 9 and other is
    // object 10. other shares c1 but not c2, hence it is no sibling.
    GeomObject* other = add(TYPE_POINT, KIND_INT, {c1, circle(object(3))});
    first->sides = 0x8181;
    second->sides = 0x8282;
    other->sides = 0x8181;
    delete_object(first);
    EXPECT_EQ(object(7)->parents[0], object(6));  // the sibling, moved down
    // The top bit of each byte is cleared and the rest kept: 0x8282 becomes 0x0202. The point on a
    // different pair of circles keeps 0x8181.
    EXPECT_EQ(object(7)->sides, 0x0202u);
    EXPECT_EQ(object(9)->sides, 0x8181u);
}

// ------------------------------------------------------------------ sort

using DependencySort = Deletion;

TEST_F(DependencySort, AnObjectFollowsARedefinedParentAndTheOthersKeepTheirOrder) {
    GeomObject* p = point(0, 0);
    GeomObject* c = circle(p);
    GeomObject* q = point(1, 1);
    GeomObject* r = point(2, 2);
    GeomObject* s = segment(q, r);
    select_object(p, 9, 255);
    // p is object 3 and s is object 7, so this parent comes later than its child. The sort must
    // move p behind s, and c behind p, because c is built on p.
    p->parents = static_cast<GeomObject**>(mem_alloc(sizeof(GeomObject*)));
    p->parents[0] = s;  // p redefined on the segment
    p->parent_count = 1;
    EXPECT_TRUE(sort_objects_by_dependency());
    expect_consistent();
    std::vector<double> order;
    // Each object is reduced to type code times 100 plus its x, which identifies it wherever it
    // lands: q is a point (code 1) with x 1, giving 101.
    for (int16_t n = 3; n <= 7; ++n) order.push_back(object(n)->type->code * 100 + object(n)->values[0].x);
    EXPECT_EQ(order, (std::vector<double>{101, 102, 200, 100, 900}));  // q, r, s, p, c
    EXPECT_EQ(current_figure->selection->objects[0], object(6));
    EXPECT_EQ(object(7)->parents[0], object(6));
    (void)c;
}

TEST_F(DependencySort, ACycleStopsTheSortInsteadOfLoopingForEver) {
    GeomObject* p = point(0, 0);
    GeomObject* c = circle(p);
    p->parents = static_cast<GeomObject**>(mem_alloc(sizeof(GeomObject*)));
    // p and c are now each other's parent, so no valid order exists. The sort has to report false
    // and leave numbers and parent pointers exactly as they were.
    p->parents[0] = c;
    p->parent_count = 1;
    EXPECT_FALSE(sort_objects_by_dependency());
    for (int16_t n = 1; n <= current_figure->count; ++n) EXPECT_EQ(object(n)->number, n);
    EXPECT_EQ(object(3)->parents[0], object(4));
    EXPECT_EQ(object(4)->parents[0], object(3));
}

// --------------------------------------------------------------- copying

using Duplication = Deletion;

TEST_F(Duplication, ACopyOwnsItsValuesParentsAndBox) {
    GeomObject* a = point(1, 2);
    GeomObject* s = segment(a, point(3, 4));
    s->text_box = create_textbox(4, 5, 30, 12, 10);
    insert_into_textbox("ab", 2, s->text_box);
    s->text_box->sel_start = 1;
    s->flags |= OBJ_MARK | OBJ_PICKED | OBJ_DELETE | OBJ_NEW | OBJ_FIXED;
    s->aux_values = static_cast<uint8_t*>(mem_alloc(AUX_VALUES_SIZE));
    s->aux_values[16] = 2;

    GeomObject* copy = duplicate_object(s);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(current_figure->count, 6);
    EXPECT_EQ(copy->number, 6);
    // Marks, picks and the new flag belong to the original's momentary state and are dropped;
    // being shown and being fixed carry over.
    EXPECT_EQ(copy->flags, OBJ_SHOWN | OBJ_FIXED);
    EXPECT_NE(copy->values, s->values);
    EXPECT_EQ(copy->values[1].x, s->values[1].x);
    // The parent array is the copy's own, but its entries still name the same objects, since the
    // copy lives in the same figure.
    EXPECT_NE(copy->parents, s->parents);
    EXPECT_EQ(copy->parents[0], a);
    ASSERT_NE(copy->aux_values, nullptr);
    EXPECT_NE(copy->aux_values, s->aux_values);
    EXPECT_EQ(copy->aux_values[16], 2);
    ASSERT_NE(copy->text_box, nullptr);
    EXPECT_NE(copy->text_box, s->text_box);
    EXPECT_NE(copy->text_box->text, s->text_box->text);
    EXPECT_STREQ(copy->text_box->text, "ab");
    EXPECT_EQ(copy->text_box->sel_start, 0);
    const TextBox* box = copy->text_box;
    // Element 0 gives the size of the table, which must hold itself, one start per line and a
    // closing zero: line_count + 2, or 3 for a single line.
    ASSERT_GE(box->line_starts[0], box->line_count + 2);
    EXPECT_EQ(box->line_starts[box->line_count + 1], 0);
    for (int16_t i = 1; i <= box->line_count; ++i) EXPECT_EQ(box->line_starts[i], s->text_box->line_starts[i]);
}

TEST_F(Duplication, AFailedCopyLeavesTheCountAndTheHeapAsTheyWere) {
    GeomObject* a = point(1, 2);
    GeomObject* s = segment(a, point(3, 4));
    s->text_box = create_textbox(4, 5, 30, 12, 10);
    const size_t before = extender_bytes_in_use();
    int failures = 0;
    // Each round makes the nth allocation fail, so every point of failure is visited in turn. The
    // loop has no bound of its own and ends at the first copy that succeeds, here with n = 6.
    for (int n = 1;; ++n) {
        fail_allocation(n);
        GeomObject* copy = duplicate_object(s);
        // Injection is switched off at once, so that nothing after the call under test can fail by
        // it.
        fail_allocation(0);
        if (copy) break;
        ++failures;
        EXPECT_EQ(current_figure->count, 5) << n;
        EXPECT_EQ(extender_bytes_in_use(), before) << n;
    }
    EXPECT_EQ(failures, 5);  // the box, its text, its line table, the values, the parents
}

class FigureCopy : public Deletion {
  protected:
    // origin, axes, a, b, s(a, b), polygon vertices (PReg 1 on a, b), one
    // vertex (PReg 0), two circles of one macro application on s's ends.
    void SetUp() override {
        Deletion::SetUp();
        a = point(1, 1);
        b = point(2, 2);
        s = segment(a, b);
        vertices = add(TYPE_POINT, KIND_PREG, {a, b}, 0, 0, 0);
        vertices->method = 1;
        vertices->value_count = 3;
        // values points two records into its block: 2 in front plus 3 vertices make the 5
        // allocated. Code that releases the block must step back by two first.
        vertices->values = static_cast<ValueRecord*>(mem_alloc(5 * sizeof(ValueRecord))) + 2;
        for (int i = 0; i < 3; ++i) vertices->values[i] = ValueRecord{10.0 + i, 0, 0, 0};
        vertex = add(TYPE_POINT, KIND_PREG, {vertices}, 0, 0, 0);
        vertex->sides = 2;
        // The vertex owns no values; it points at the third record of the polygon's array, where x
        // is 12. A copied vertex must point into the copied array, or it would depend on the
        // source figure's memory.
        vertex->values = vertices->values + 2;
        vertex->value_count = 1;
        m1 = circle(a);
        m2 = circle(b);
        MacroUse* use = static_cast<MacroUse*>(mem_alloc(sizeof(MacroUse)));
        use->initial_count = 2;
        use->initial = static_cast<GeomObject**>(mem_alloc(2 * sizeof(GeomObject*)));
        use->initial[0] = a;
        use->initial[1] = b;
        use->initial_sides = static_cast<uint8_t*>(mem_alloc(2));
        use->initial_sides[1] = 3;
        // Both circles share one record, so a copy must also end up with a single shared record,
        // not one per circle.
        m1->macro_use = m2->macro_use = use;
        select_object(s, 12, 255);
        select_object(a, 34, 255);
        object_list_append(current_figure->macro_final, m2, 5);
    }
    GeomObject *a, *b, *s, *vertices, *vertex, *m1, *m2;
};

TEST_F(FigureCopy, NumbersParentsListsAndMacroUsesAreKeptTrueInTheCopy) {
    Figure* source = current_figure;
    // A null figure stands for the current one and a limit of 0 for all objects. current_figure
    // must be unchanged afterwards.
    Figure* copy = copy_figure(nullptr, 0);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(current_figure, source);
    ASSERT_EQ(copy->count, source->count);
    // Copying keeps the numbers, so an object's counterpart is found under the same number in the
    // other figure.
    auto twin = [&](GeomObject* o) { return figure_slot(copy, o->number); };
    for (int16_t n = 1; n <= copy->count; ++n) {
        GeomObject* c = figure_slot(copy, n);
        GeomObject* o = figure_slot(source, n);
        EXPECT_EQ(c->number, n);
        for (int16_t i = 0; i < c->parent_count; ++i) EXPECT_EQ(c->parents[i], twin(o->parents[i]));
    }
    EXPECT_EQ(copy->axes, twin(source->axes));
    EXPECT_EQ(twin(vertex)->values, twin(vertices)->values + 2);
    EXPECT_EQ(twin(vertex)->values->x, 12);
    EXPECT_NE(twin(vertices)->values, vertices->values);
    MacroUse* use = twin(m1)->macro_use;
    ASSERT_NE(use, nullptr);
    EXPECT_NE(use, m1->macro_use);
    EXPECT_EQ(twin(m2)->macro_use, use);
    EXPECT_EQ(use->initial[0], twin(a));
    EXPECT_EQ(use->initial[1], twin(b));
    EXPECT_EQ(use->initial_sides[1], 3);
    ASSERT_EQ(object_list_count(copy->selection), 2);
    EXPECT_EQ(copy->selection->objects[0], twin(s));
    EXPECT_EQ(copy->selection->flags[0], 12);
    EXPECT_EQ(copy->selection->objects[1], twin(a));
    EXPECT_EQ(copy->selection->flags[1], 34);
    EXPECT_EQ(copy->macro_final->objects[0], twin(m2));
    EXPECT_EQ(copy->macro_final->flags[0], 5);
    EXPECT_EQ(object_list_count(copy->picked), 0);
    free_figure(copy);
}

TEST_F(FigureCopy, ALimitCopiesTheFirstObjectsOnlyAndAFailureReleasesTheCopy) {
    // The first four objects are origin, axes, a and b. s is number 5, so its selection entry is
    // dropped and only the one for a remains.
    Figure* copy = copy_figure(nullptr, 4);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->count, 4);
    EXPECT_EQ(object_list_count(copy->selection), 1);  // a; s lies beyond the limit
    free_figure(copy);

    const size_t before = extender_bytes_in_use();
    for (int n = 1; n < 40; ++n) {
        fail_allocation(n);
        Figure* partial = copy_figure(nullptr, 0);
        fail_allocation(0);
        if (partial) {
            // A successful copy must be released before the next round, or its memory would upset
            // the comparison with the starting level.
            free_figure(partial);
            continue;
        }
        EXPECT_EQ(extender_bytes_in_use(), before) << n;
    }
    // The source still has its nine objects, origin and axes plus the seven from SetUp, however
    // the copies ended.
    EXPECT_EQ(current_figure->count, 9);
}

}  // namespace

// The object store: chunks and iterators, object lists, the selection, the
// kind tests, the release of objects and figures, and empty texts.
#include <string>
#include <vector>

#include "figure/figure_internal.h"
#include "tests/figure/store_fixture.h"

namespace {

using Storage = HandBuiltFigure;

// A chunk holds ten slots, so 25 objects spread over three chunks: 1 to 10, 11 to 20 and 21 to 25.
// The first point links no chunk either, because the figure starts with one that still has room.
TEST_F(Storage, IterationCrossesChunkBordersBothWaysAndChunksComeWithThe11thAnd21st) {
    std::vector<GeomObject*> made;
    for (int n = 1; n <= 25; ++n) {
        int before = chunk_count();
        made.push_back(point(n, 0));
        int expected = (n == 11 || n == 21) ? before + 1 : before;
        EXPECT_EQ(chunk_count(), expected) << "object " << n;
    }
    // The vector counts from 0 and the objects from 1, so made[10] is the 11th object. It must sit
    // in the first slot of the second chunk, which shows that no slot is left unused at a border.
    EXPECT_EQ(made[10], &current_figure->chunks->next->slots[0]);
    EXPECT_EQ(made[20], &current_figure->chunks->next->next->slots[0]);

    std::vector<GeomObject*> forwards;
    GeomObject* next = nullptr;
    for (GeomObject* o : figure_objects()) forwards.push_back(o);
    EXPECT_EQ(forwards, made);

    // The last object goes in by hand because previous_object gives the predecessor of its
    // argument and so never hands back the starting object. The loop ends when the call returns
    // false, before o takes the new value.
    std::vector<GeomObject*> backwards{made.back()};
    GeomObject* previous = nullptr;
    for (GeomObject* o = made.back(); previous_object(o, &previous); o = previous) backwards.push_back(previous);
    EXPECT_EQ(backwards, std::vector<GeomObject*>(made.rbegin(), made.rend()));

    // Here made[n - 1] is object n and made[n] is object n + 1. For 10 and 20 the step crosses
    // into the next chunk; for 11 and 21 it is the first step inside the new one, where an
    // iterator that handled the border wrongly would go astray.
    for (int n : {10, 11, 20, 21}) {
        EXPECT_TRUE(next_object(made[n - 1], &next));
        EXPECT_EQ(next, made[n]);
        EXPECT_TRUE(previous_object(made[n], &previous));
        EXPECT_EQ(previous, made[n - 1]);
    }
    // A failed step forwards also sets the output to null, which callers such as the fixture's
    // consistency loop can rely on. At the front, the return value alone is checked.
    EXPECT_FALSE(next_object(made.back(), &next));
    EXPECT_EQ(next, nullptr);
    EXPECT_FALSE(previous_object(made.front(), &previous));
}

// Allocating a slot does not raise the figure's count; the fixture's add does that afterwards. A
// caller that gives up a half-made object can therefore just not count it, and the next allocation
// must give out the same slot.
TEST_F(Storage, SlotOfADroppedObjectKeepsItsChunkForTheNextAndStartsClean) {
    for (int n = 1; n <= 10; ++n) point(n, 0);
    GeomObject* dropped = allocate_object_slot();  // the 11th, never counted
    ASSERT_NE(dropped, nullptr);
    EXPECT_EQ(chunk_count(), 2);
    // Four fields get nonzero leftovers, so that the zeros read after the second allocation can
    // come only from the slot being cleared again and not from memory that happened to be clean.
    dropped->label_a = 77;
    dropped->style = 9;
    dropped->blink_phase = 3;
    dropped->flags = 0xFF;

    // The count is still 10, so the request again falls on the 11th slot. A third chunk here would
    // mean that slots are given out by the number of calls instead of by the count.
    GeomObject* again = allocate_object_slot();
    EXPECT_EQ(again, dropped);
    EXPECT_EQ(chunk_count(), 2);
    EXPECT_EQ(again->label_a, 0);
    EXPECT_EQ(again->style, 0);
    EXPECT_EQ(again->blink_phase, 0);
    EXPECT_EQ(again->flags, 0);

    // The second chunk was linked for this slot alone. Releasing the slot with the count still at
    // 10 leaves that chunk without a use, so it goes and one remains.
    release_object_slot(again);
    EXPECT_EQ(chunk_count(), 1);
}

TEST_F(Storage, SlotsAfterReleasedChunksGoIntoNewlyLinkedOnesInOrder) {
    for (int n = 1; n <= 25; ++n) point(n, 0);
    // The data must be freed while the slots can still be reached, since objects 11 to 25 lose
    // their chunks below. Objects 6 to 10 keep their chunk but need the same, because their slots
    // are filled anew.
    for (int16_t n = 6; n <= 25; ++n) free_object_data(figure_slot(current_figure, n));
    // The count is lowered before new points are made, as it decides which slot comes next and
    // which number the object gets: the first new point takes slot 6 and number 6.
    current_figure->count = 5;
    release_spare_chunks(current_figure, 5);
    ASSERT_EQ(chunk_count(), 1);
    // Five objects are kept and thirty are added. Slots 6 to 10 are filled in the old chunk, then
    // new chunks are linked at 11, 21 and 31, which makes four chunks for 35 objects.
    for (int n = 6; n <= 35; ++n) {
        GeomObject* made = point(n, 0);
        EXPECT_EQ(made, figure_slot(current_figure, static_cast<int16_t>(n))) << "object " << n;
    }
    EXPECT_EQ(chunk_count(), 4);
}

TEST_F(Storage, FreeingAFigureAndItsPartnerGivesBackEveryBlock) {
    // The figure made by the fixture goes first, so that the baseline below contains no figure at
    // all. The partner is released before its owner because it is reached through a field of the
    // owner.
    free_figure(current_figure->undo_partner);
    free_figure(current_figure);
    const size_t before = extender_bytes_in_use();
    Figure* figure = new_figure_record();
    ASSERT_NE(figure, nullptr);
    add_origin_and_axes();
    GeomObject* a = point(1, 1);
    GeomObject* b = point(2, 2);
    // With the origin, the axes, two points, these nine segments and the circle below, the figure
    // counts 14 objects. It therefore has two chunks to give back, along with the parent arrays
    // and value records of the objects.
    for (int i = 0; i < 9; ++i) segment(a, b);
    a->text_box = create_textbox(0, 0, 30, 10, 20);
    GeomObject* c = circle(b);
    // A macro use is three heap blocks: the record, the array of initial objects and the array of
    // sides. They hang on the circle alone, so releasing the figure has to reach them through that
    // object.
    MacroUse* use = static_cast<MacroUse*>(mem_alloc(sizeof(MacroUse)));
    use->initial_count = 1;
    use->initial = static_cast<GeomObject**>(mem_alloc(sizeof(GeomObject*)));
    use->initial[0] = b;
    use->initial_sides = static_cast<uint8_t*>(mem_alloc(1));
    c->macro_use = use;
    ASSERT_NE(allocate_object_slot(), nullptr);  // a spare chunk past the count
    // This gives the figure its undo partner, so the byte count at the end covers the storage of
    // two figures and not of one.
    reset_undo(0);
    ASSERT_NE(figure->undo_partner, nullptr);

    // Releasing the partner also clears the owner's link to it. Without that, the release of the
    // owner would be left with a pointer to freed memory.
    free_figure(figure->undo_partner);
    EXPECT_EQ(figure->undo_partner, nullptr);
    free_figure(figure);
    // The call was given the local pointer, yet the global one is reset as well, because the
    // released figure was the current one.
    EXPECT_EQ(current_figure, nullptr);
    EXPECT_EQ(extender_bytes_in_use(), before);
}

TEST_F(Storage, RenumberingAndCountsFollowStorageOrder) {
    add_origin_and_axes();
    GeomObject* a = point(0, 0);
    circle(a);
    circle(a);
    // The stored numbers are wiped so that the 1 to 5 found by the consistency check can come only
    // from renumber_objects.
    for (int16_t n = 1; n <= current_figure->count; ++n) object(n)->number = 0;
    renumber_objects();
    expect_consistent();
    EXPECT_EQ(count_objects_of_type(TYPE_CIRCLE), 2);
    EXPECT_EQ(count_objects_of_type(TYPE_AXES), 1);
    // Point a now has three flags, and clearing the mark must leave the other two. Object 5 is the
    // second circle, after the origin, the axes, a and the first circle.
    a->flags |= OBJ_MARK | OBJ_PICKED;
    object(5)->flags |= OBJ_MARK;
    clear_object_flag_all(OBJ_MARK);
    EXPECT_EQ(a->flags, OBJ_SHOWN | OBJ_PICKED);
    EXPECT_EQ(object(5)->flags, OBJ_SHOWN);
}

// With two objects counted, number 3 gives the slot that the next object will take, although
// nothing is in it yet. A non-null answer therefore does not prove that the object exists; the
// count has to be compared for that.
TEST_F(Storage, ObjectByNumberAnswersTheNextFreeSlotAndNothingBeyond) {
    point(0, 0);
    point(1, 1);
    EXPECT_EQ(object_by_number(0), nullptr);
    EXPECT_EQ(object_by_number(2)->number, 2);
    EXPECT_EQ(object_by_number(3), &current_figure->chunks->slots[2]);
    EXPECT_EQ(object_by_number(4), nullptr);
}

// ------------------------------------------------------------------ lists

using ObjectLists = HandBuiltFigure;

// A new list has 20 places but takes 19 entries, since a null follows the last entry. The 20th
// append is thus the one that doubles the capacity to 40, and afterwards the null stands at index
// 20.
TEST_F(ObjectLists, TheTwentiethEntryGrowsTheListWithEveryFlagKept) {
    ObjectList* list = object_list_create();
    ASSERT_NE(list, nullptr);
    std::vector<GeomObject*> made;
    for (int i = 0; i < 21; ++i) made.push_back(point(i, 0));
    // The flags run from 100 to 119 and differ from entry to entry, so a flag that is lost or
    // shifted when the arrays grow shows up at its index.
    for (int i = 0; i < 19; ++i) ASSERT_TRUE(object_list_append(list, made[i], static_cast<uint8_t>(100 + i)));
    EXPECT_EQ(list->capacity, 20);
    ASSERT_TRUE(object_list_append(list, made[19], 119));
    EXPECT_EQ(list->capacity, 40);
    ASSERT_EQ(object_list_count(list), 20);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(list->objects[i], made[i]);
        EXPECT_EQ(list->flags[i], 100 + i);
    }
    EXPECT_EQ(list->objects[20], nullptr);

    // Shrinking empties the list as well as cutting it to 20 places, so it is not a way to trim a
    // list whose entries are still wanted.
    object_list_shrink(list);
    EXPECT_EQ(list->capacity, 20);
    EXPECT_EQ(object_list_count(list), 0);
    object_list_free(&list);
    EXPECT_EQ(list, nullptr);
}

TEST_F(ObjectLists, AFailedGrowthLeavesTheListAsItWas) {
    ObjectList* list = object_list_create();
    GeomObject* a = point(0, 0);
    // Nineteen entries fill the list to the point where the next append has to grow it.
    for (int i = 0; i < 19; ++i) object_list_append(list, a, static_cast<uint8_t>(i));
    // Growth allocates the object array first and the flag bytes second. Failing the second
    // allocation catches the half-done state, in which the new objects exist without flags and the
    // list must still keep its old arrays.
    fail_allocation(2);  // the flag bytes
    EXPECT_FALSE(object_list_append(list, a, 99));
    // Failing is switched off before the list is used again, which also ends the probing state of
    // the heap that the fixture sets meanwhile.
    fail_allocation(0);
    EXPECT_EQ(list->capacity, 20);
    EXPECT_EQ(object_list_count(list), 19);
    EXPECT_EQ(list->flags[18], 18);
    object_list_free(&list);
}

TEST_F(ObjectLists, RemovalMovesTheFlagsWithTheirObjects) {
    ObjectList* list = object_list_create();
    GeomObject* a = point(0, 0);
    GeomObject* b = point(1, 0);
    GeomObject* c = point(2, 0);
    object_list_append(list, a, 1);
    object_list_append(list, b, 2);
    object_list_append(list, c, 3);
    // The same object enters twice with different flags, which append allows. After the removal
    // below the order is a, c, b with flags 1, 3 and 4, which shows which of the two entries went.
    object_list_append(list, b, 4);
    remove_from_object_list(list, b);  // the first occurrence only
    ASSERT_EQ(object_list_count(list), 3);
    EXPECT_EQ(list->objects[1], c);
    EXPECT_EQ(list->flags[1], 3);
    EXPECT_EQ(list->objects[2], b);
    EXPECT_EQ(list->flags[2], 4);
    // The remaining b at index 2 becomes a, so the list holds a twice and b no more. That makes
    // the next removal a request for an absent object.
    replace_in_object_list(list, b, a);
    EXPECT_EQ(list->objects[2], a);
    remove_from_object_list(list, b);  // absent: nothing happens
    EXPECT_EQ(object_list_count(list), 3);
    object_list_free(&list);
}

// -------------------------------------------------------------- selection

using Selection = HandBuiltFigure;

TEST_F(Selection, SelectAllTakesEveryObjectButTheHiddenOriginAndAxes) {
    add_origin_and_axes();
    // At this point the figure holds nothing but the two hidden objects, so the selection has to
    // stay empty.
    select_all_objects();
    EXPECT_EQ(object_list_count(current_figure->selection), 0);
    GeomObject* a = point(0, 0);
    GeomObject* b = point(1, 0);
    GeomObject* s = segment(a, b);
    // The objects enter in storage order, points before the segment built on them.
    select_all_objects();
    ObjectList* selection = current_figure->selection;
    ASSERT_EQ(object_list_count(selection), 3);
    EXPECT_EQ(selection->objects[0], a);
    EXPECT_EQ(selection->objects[1], b);
    EXPECT_EQ(selection->objects[2], s);
}

TEST_F(Selection, TogglingTwiceKeepsEveryObjectWithItsFlag) {
    GeomObject* a = point(0, 0);
    GeomObject* b = point(1, 0);
    GeomObject* c = point(2, 0);
    GeomObject* d = point(3, 0);
    // The last argument 255 asks for toggling, while 0 replaces the whole selection. The figure
    // has no origin or axes here, so a to d are objects 1 to 4 and their flags are 11 times their
    // numbers.
    select_object(a, 11, 255);
    select_object(b, 22, 255);
    select_object(c, 33, 255);
    // Toggling a selected object takes it out. The entry of c moves from index 2 to 1, and its
    // flag 33 has to move along.
    select_object(b, 22, 255);
    ObjectList* selection = current_figure->selection;
    ASSERT_EQ(object_list_count(selection), 2);
    EXPECT_EQ(selection->objects[1], c);
    EXPECT_EQ(selection->flags[1], 33);
    // b comes back at the end and d goes in and out again, which leaves a, c and b.
    select_object(b, 22, 255);
    select_object(d, 44, 255);
    select_object(d, 44, 255);
    ASSERT_EQ(object_list_count(selection), 3);
    // Comparing with 11 times the number works for any order of entries: for a, c, b the flags
    // have to be 11, 33 and 22.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(selection->flags[i], 11 * selection->objects[i]->number) << "entry " << i;

    select_object(d, 5, 0);  // without toggle: the object alone
    ASSERT_EQ(object_list_count(selection), 1);
    EXPECT_EQ(selection->objects[0], d);
    // A null object with toggling leaves the selection as it is, so d stays selected.
    select_object(nullptr, 0, 255);
    EXPECT_EQ(object_list_count(selection), 1);
}

TEST_F(Selection, ClearingShrinksTheListBackToTwenty) {
    // Thirty entries force at least one growth past the 20 places that a new list has.
    for (int i = 0; i < 30; ++i) select_object(point(i, 0), 0, 255);
    EXPECT_GT(current_figure->selection->capacity, 20);
    clear_selection();
    EXPECT_EQ(object_list_count(current_figure->selection), 0);
    EXPECT_EQ(current_figure->selection->capacity, 20);
}

TEST_F(Selection, ATemporarySelectionIsInstalledOverTheFigureOwnAndPutBack) {
    GeomObject* a = point(0, 0);
    GeomObject* b = point(1, 0);
    select_object(a, 0, 255);
    ObjectList* own = current_figure->selection;
    object_list_append(current_figure->macro_initial, b, 0);
    set_temporary_selection(current_figure->macro_initial);
    // The second installation finds a temporary list already in place. If it saved the current
    // selection again, it would store macro_initial and the figure's own list would be lost.
    set_temporary_selection(current_figure->macro_final);  // the own list stays kept aside
    EXPECT_EQ(current_figure->selection, current_figure->macro_final);
    EXPECT_EQ(saved_selection, own);
    // Only pointers change hands: the own list comes back with its entries, and the saved pointer
    // becomes null, which makes the repeated call below harmless.
    restore_saved_selection();
    EXPECT_EQ(current_figure->selection, own);
    EXPECT_EQ(saved_selection, nullptr);
    EXPECT_EQ(own->objects[0], a);
    restore_saved_selection();  // nothing kept: nothing happens
    EXPECT_EQ(current_figure->selection, own);
}

// ------------------------------------------------------------- kind tests

using KindTests = HandBuiltFigure;

TEST_F(KindTests, AnswerByTypeCodeAndKind) {
    // The objects below point into tool_kinds. The fixture fills type rows of its own but leaves
    // the setting up of this table to the tests that need it.
    init_tool_table();
    struct Case {
        int16_t code;
        int16_t kind;
        // These are the expected answers of the four functions in the order of the checks below;
        // labelled belongs to type_in_kind_type_list.
        bool text_like, value, boxed, labelled;
    };
    // The four groups overlap without coinciding. A number is text-like, a value and boxed at
    // once, a table is text-like and boxed without being a value, axes and loci are boxed without
    // being text-like, and a segment is in none.
    const Case cases[] = {
        {TYPE_POINT, KIND_PT, false, false, false, true},
        {TYPE_LINE, KIND_LINE, false, false, false, true},
        {TYPE_CIRCLE, KIND_CIR, false, false, false, true},
        {TYPE_SEGMENT, KIND_SEG, false, false, false, false},
        {TYPE_AXES, KIND_AXES, false, false, true, false},
        {TYPE_LOCUS, KIND_LOCUS, false, false, true, false},
        {TYPE_TEXT, KIND_TEXT, true, false, false, false},
        {TYPE_NUMBER, KIND_NUM, true, true, true, false},
        {TYPE_NUMBER, KIND_LGTH, true, true, true, false},
        {TYPE_NUMBER, KIND_EQCO, true, true, true, false},
        {TYPE_EQUATION, KIND_EQCO, true, true, true, false},
        {TYPE_PROPERTY, KIND_COL_CHECK, true, false, false, false},
        {TYPE_NUMBER, KIND_FORMULA, true, true, true, false},
        {TYPE_TABLE, KIND_TABLE, true, false, true, false},
    };
    // The objects have neither a text box nor parents, so the answers rest on type and kind. In
    // particular, a boxed object need not have a box at that moment.
    for (const Case& c : cases) {
        GeomObject* o = add(c.code, c.kind);
        EXPECT_EQ(is_text_like_object(o), c.text_like) << c.code << "/" << c.kind;
        EXPECT_EQ(is_value_kind(o), c.value) << c.code << "/" << c.kind;
        EXPECT_EQ(is_boxed_object(o), c.boxed) << c.code << "/" << c.kind;
        EXPECT_EQ(type_in_kind_type_list(o), c.labelled) << c.code << "/" << c.kind;
    }
    EXPECT_FALSE(is_text_like_object(nullptr));
    EXPECT_FALSE(is_value_kind(nullptr));
    EXPECT_FALSE(is_boxed_object(nullptr));
    EXPECT_FALSE(type_in_kind_type_list(nullptr));
}

// ---------------------------------------------------------------- release

using Release = HandBuiltFigure;

TEST_F(Release, AMacroUseGoesWithTheLastObjectOfItsApplication) {
    GeomObject* a = point(0, 0);
    GeomObject* first = circle(a);
    GeomObject* second = circle(a);
    // Taken after the points and circles are made but before the macro use, so that a return to
    // this figure means that all three blocks of the use are gone.
    const size_t before = extender_bytes_in_use();
    MacroUse* use = static_cast<MacroUse*>(mem_alloc(sizeof(MacroUse)));
    use->initial_count = 1;
    use->initial = static_cast<GeomObject**>(mem_alloc(sizeof(GeomObject*)));
    use->initial[0] = a;
    use->initial_sides = static_cast<uint8_t*>(mem_alloc(1));
    // Both circles share one record. The first release must merely drop its own link, because the
    // second circle still reads the record; the bytes in use stay equal to with_use until the last
    // link goes.
    first->macro_use = second->macro_use = use;
    const size_t with_use = extender_bytes_in_use();

    release_macro_use(first);
    EXPECT_EQ(first->macro_use, nullptr);
    EXPECT_EQ(second->macro_use, use);
    EXPECT_EQ(extender_bytes_in_use(), with_use);
    release_macro_use(second);
    EXPECT_EQ(second->macro_use, nullptr);
    EXPECT_EQ(extender_bytes_in_use(), before);
}

TEST_F(Release, ObjectDataFollowsWhatEachKindOwns) {
    GeomObject* centre = point(0, 0);
    // The objects made after this line bring the total to six. They fit in the first chunk, so no
    // chunk is added that would upset the comparison at the end.
    const size_t before = extender_bytes_in_use();
    // A regular polygon's hidden vertex object of method 1 keeps its values
    // two records into its own block; one of method 0 points into them.
    GeomObject* vertices = add(TYPE_POINT, KIND_PREG, {centre}, 0, 0, 0);
    vertices->method = 1;
    vertices->value_count = 3;
    // The block has five records and values points at the third, which leaves three of its own. To
    // free the block, the pointer has to be moved back by two records first.
    vertices->values = static_cast<ValueRecord*>(mem_alloc(5 * sizeof(ValueRecord))) + 2;
    GeomObject* vertex = add(TYPE_POINT, KIND_PREG, {vertices}, 0, 0, 0);
    // This points at the second own record of the other object, inside a block that it does not
    // own. Freeing it here would break the block, so the release may only clear the pointer.
    vertex->values = vertices->values + 1;
    vertex->value_count = 1;
    // A property check keeps its two answer boxes in its value block, and
    // shows one of them.
    GeomObject* check = add(TYPE_PROPERTY, KIND_COL_CHECK, {centre, centre, centre}, 0, 0, 0);
    TextBox** answers = static_cast<TextBox**>(mem_alloc(2 * sizeof(TextBox*)));
    answers[0] = create_textbox(0, 0, 150, 20, 0);
    answers[1] = create_textbox(0, 0, 150, 20, 0);
    check->values = reinterpret_cast<ValueRecord*>(answers);
    // The shown box is the same pointer as answers[1]. It must be freed once, not once as the text
    // box and again as an answer, and answers[0] must go although it is not shown.
    check->text_box = answers[1];
    // A formula has two more slots behind its parents.
    GeomObject* formula = add(TYPE_NUMBER, KIND_FORMULA, {}, 0, 0, 1);
    // The parent count is 0 while the array holds two blocks, so the release cannot go by the
    // count to find them.
    formula->parents = static_cast<GeomObject**>(mem_alloc(2 * sizeof(GeomObject*)));
    formula->parents[0] = static_cast<GeomObject*>(mem_alloc(8));
    formula->parents[1] = static_cast<GeomObject*>(mem_alloc(8));
    GeomObject* labelled = add(TYPE_POINT, KIND_PT);
    labelled->text_box = create_textbox(0, 0, 10, 10, 6);
    labelled->aux_values = static_cast<uint8_t*>(mem_alloc(AUX_VALUES_SIZE));

    // The borrowing vertex comes before the owner of the block, so its pointer is still good when
    // it is handled.
    for (GeomObject* o : {vertex, vertices, check, formula, labelled}) {
        free_object_data(o);
        EXPECT_EQ(o->values, nullptr);
        EXPECT_EQ(o->parents, nullptr);
        EXPECT_EQ(o->text_box, nullptr);
        EXPECT_EQ(o->aux_values, nullptr);
    }
    EXPECT_EQ(extender_bytes_in_use(), before);
}

// ----------------------------------------------------------------- labels

using LabelTyping = HandBuiltFigure;

TEST_F(LabelTyping, TheFocusLabelTakesFivePrintableCharactersAtMost) {
    GeomObject* p = point(100, 100);
    EXPECT_FALSE(edit_current_text_object_key('a'));  // no focus
    current_figure->focus = p;
    // The first key makes the box as well as entering the character. The point is at (100, 100),
    // and y grows downwards, so five above it is a top of 95.
    for (char c : std::string("abcde")) EXPECT_TRUE(edit_current_text_object_key(c)) << c;
    ASSERT_NE(p->text_box, nullptr);  // made at the first key, 5 right of and above the point
    EXPECT_EQ(p->text_box->left, 105);
    EXPECT_EQ(p->text_box->top, 95);
    EXPECT_FALSE(edit_current_text_object_key('f'));
    EXPECT_STREQ(p->text_box->text, "abcde");
    // The text is emptied by hand with its length, end mark and selection in step. Otherwise the
    // keys below could be refused for the limit of five characters and not for being unprintable.
    p->text_box->length = 0;
    p->text_box->text[0] = 0;
    p->text_box->sel_start = p->text_box->sel_end = 0;
    EXPECT_FALSE(edit_current_text_object_key(0x0E08));  // Backspace: a control key
    EXPECT_FALSE(edit_current_text_object_key(127));
    EXPECT_EQ(p->text_box->length, 0);
}

// ------------------------------------------------------------ empty texts

using EmptyTexts = HandBuiltFigure;

TEST_F(EmptyTexts, EmptyNumbersAndOrphanTextsGoWithTheirDependentsButTheFocusStays) {
    add_origin_and_axes();
    GeomObject* no_box = add(TYPE_NUMBER, KIND_NUM);
    GeomObject* flat_box = add(TYPE_NUMBER, KIND_LGTH);
    // A box without width or height counts as an empty number, just like no box at all.
    flat_box->text_box = create_textbox(5, 5, 0, 0, 0);
    GeomObject* kept_number = add(TYPE_NUMBER, KIND_LGTH);
    kept_number->text_box = create_textbox(5, 5, 30, 10, 0);
    add(TYPE_CIRCLE, KIND_COMPAS, {flat_box}, 0, 0, 2);  // built on an empty number
    GeomObject* orphan_text = add(TYPE_TEXT, KIND_TEXT);
    GeomObject* focus_text = add(TYPE_TEXT, KIND_TEXT);
    GeomObject* written = add(TYPE_TEXT, KIND_TEXT);
    written->text_box = create_textbox(5, 5, 30, 10, 10);
    insert_into_textbox("abc", 3, written->text_box);
    // This text has no box either, and what keeps it from being removed is being the focus.
    current_figure->focus = focus_text;
    (void)no_box;
    (void)orphan_text;
    // The objects move when the gaps are closed, so kept_number and written may point at other
    // objects afterwards. The text boxes stay where they are and identify their owners.
    TextBox* kept_box = kept_number->text_box;
    TextBox* written_box = written->text_box;

    remove_empty_text_objects();
    expect_consistent();
    // Of nine objects, 3, 4, 6 and 7 go: the two empty numbers, the circle built on one of them
    // and the orphan text. The kept number moves from 5 to 3, the focus text from 8 to 4 and the
    // written text from 9 to 5.
    ASSERT_EQ(current_figure->count, 5);
    EXPECT_EQ(object(3)->text_box, kept_box);
    EXPECT_EQ(object(4)->type->code, TYPE_TEXT);
    // The focus pointer has to follow its object to the new slot.
    EXPECT_EQ(current_figure->focus, object(4));
    EXPECT_EQ(object(5)->text_box, written_box);
}

TEST_F(Storage, OriginAndAxesAreMadeHiddenWithAUnitOf30) {
    // The construction uses the real tool table, which has to be ready before the call.
    init_tool_table();
    Figure* figure = current_figure;
    ASSERT_EQ(create_origin_and_axes(), 0);
    ASSERT_EQ(figure->count, 2);
    GeomObject* origin = object(1);
    GeomObject* axes = object(2);
    EXPECT_EQ(origin->type->code, TYPE_POINT);
    EXPECT_EQ(axes->type->code, TYPE_AXES);
    EXPECT_EQ(figure->axes, axes);
    EXPECT_EQ(origin->flags & OBJ_SHOWN, 0);
    EXPECT_EQ(axes->flags & OBJ_SHOWN, 0);
    EXPECT_EQ(origin->values[0].x, 0);
    EXPECT_EQ(origin->values[0].y, 0);
    ASSERT_EQ(axes->value_count, 3);
    // Records 1 and 2 are the ends of the unit on the two axes. The second has y of -30 because
    // screen coordinates grow downwards.
    EXPECT_EQ(axes->values[1].x, 30);
    EXPECT_EQ(axes->values[1].y, 0);
    EXPECT_EQ(axes->values[2].x, 0);
    EXPECT_EQ(axes->values[2].y, -30);
    // The two objects are built without leaving a current tool, a picked object or the modified
    // mark, so a new figure does not count as changed by the user.
    EXPECT_EQ(current_kind, nullptr);
    EXPECT_EQ(object_list_count(figure->picked), 0);
    EXPECT_EQ(figure->state & FIGURE_MODIFIED, 0);
}

}  // namespace

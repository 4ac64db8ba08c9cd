// One level of undo through the undo partner.
#include <string>
#include <vector>

#include "tests/figure/store_fixture.h"

namespace {

// The origin and axes take numbers 1 and 2, so a is object 3 and b is object 4. Tests look objects
// up by these numbers after a swap, because the current figure then holds copies at other
// addresses.
class Undo : public HandBuiltFigure {
  protected:
    void SetUp() override {
        HandBuiltFigure::SetUp();
        add_origin_and_axes();
        a = point(10, 20);
        b = point(30, 40);
    }

    // What undo must bring back: each object's number, type, values and
    // parent numbers, in storage order.
    std::vector<std::string> snapshot() {
        std::vector<std::string> lines;
        for (GeomObject* o : figure_objects()) {
            std::string line = std::to_string(o->number) + ":" + std::to_string(o->type->code);
            for (int16_t i = 0; i < o->value_count; ++i)
                line += " " + std::to_string(o->values[i].x) + "," + std::to_string(o->values[i].y);
            // Parents go in by number, not address, so a figure and its copy give equal text. A
            // segment on a and b ends in " p3 p4".
            for (int16_t i = 0; i < o->parent_count; ++i) line += " p" + std::to_string(o->parents[i]->number);
            lines.push_back(line);
        }
        return lines;
    }

    // Both point into the figure that SetUp filled, and still do after a swap has made the partner
    // current.
    GeomObject *a, *b;
};

TEST_F(Undo, ASegmentBuiltOnTwoPointsIsUndoneAndRedone) {
    reset_undo(0);
    EXPECT_EQ(undo_count, 4);
    segment(a, b);
    const std::vector<std::string> with_segment = snapshot();
    // undo_count is still 4 here, so the partner stays at the four objects from before the segment
    // while the current figure has five.
    reset_undo(undo_count);  // the construction appended objects 5 onwards
    undo_count = current_figure->count;
    Figure* before = current_figure;
    ASSERT_NE(before->undo_partner, nullptr);
    EXPECT_EQ(before->undo_partner->count, 4);
    EXPECT_EQ(undo_available, 255);
    EXPECT_EQ(undo_item_flag, 255);

    // Undo exchanges the two figures instead of editing one: the partner becomes current, the
    // links point both ways and undo_count follows to 4.
    perform_undo();
    EXPECT_NE(current_figure, before);
    EXPECT_EQ(current_figure->count, 4);
    EXPECT_EQ(undo_count, 4);
    EXPECT_EQ(current_figure->undo_partner, before);
    EXPECT_EQ(before->undo_partner, current_figure);
    EXPECT_NE(current_figure->state & FIGURE_MODIFIED, 0);

    // The redo is the same swap again, so it must give back the very same figure, not an equal
    // one.
    perform_undo();
    EXPECT_EQ(current_figure, before);
    EXPECT_EQ(snapshot(), with_segment);
}

TEST_F(Undo, ADeletedPointComesBackWithItsDependentsValuesAndNumbersAndRedoRemovesThemAgain) {
    GeomObject* s = segment(a, b);
    circle(a);
    GeomObject* c = point(50, 60);
    circle(c);
    add(TYPE_NUMBER, KIND_LGTH, {s});
    select_object(c, 9, 255);
    const std::vector<std::string> whole = snapshot();
    reset_undo(0);
    // Deleting a (3) takes the segment (5), its circle (6) and the segment's length (9) with it.
    // The result 5 matches what is left of nine objects: 1, 2, 4, 7 and 8.
    EXPECT_EQ(delete_object(a), 5);
    const std::vector<std::string> deleted = snapshot();

    perform_undo();
    EXPECT_EQ(snapshot(), whole);
    // The selection and axes are pointers, so after the swap they must lead to the current
    // figure's own objects 7 and 2, with flag 9 kept.
    ASSERT_EQ(object_list_count(current_figure->selection), 1);
    EXPECT_EQ(current_figure->selection->objects[0], object(7));
    EXPECT_EQ(current_figure->selection->flags[0], 9);
    EXPECT_EQ(current_figure->axes, object(2));
    expect_consistent();

    perform_undo();
    EXPECT_EQ(snapshot(), deleted);
    expect_consistent();
}

TEST_F(Undo, WithAReserveBlockGivenUpTheUndoIsRefusedAndNothingChanges) {
    reset_undo(0);
    segment(a, b);
    Figure* figure = current_figure;
    mem_free(&memory_reserve.reserve[1]);  // given up; a reserve slot is not taken back
    // The capture has to start before perform_undo, which writes its refusal to stderr.
    testing::internal::CaptureStderr();
    perform_undo();
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("No hay suficiente memoria para copiar los objetos."), std::string::npos);
    EXPECT_EQ(current_figure, figure);
    EXPECT_EQ(figure->count, 5);
    EXPECT_EQ(undo_available, 0);
}

TEST_F(Undo, TheSwapClearsEveryGlobalListThatPointsIntoTheOldFigure) {
    reset_undo(0);
    // a belongs to the figure about to be swapped out, so an entry that stayed in one of these
    // lists would point outside the current figure.
    for (ObjectList* list : {candidates, point_on_object_candidates, crossing_candidates, spare_picked_list,
                             common_parent_list})
        object_list_append(list, a, 1);
    perform_undo();
    for (ObjectList* list : {candidates, point_on_object_candidates, crossing_candidates, spare_picked_list,
                             common_parent_list})
        EXPECT_EQ(object_list_count(list), 0);
}

TEST_F(Undo, ATemporarySelectionStaysInstalledAcrossTheSwap) {
    object_list_append(current_figure->macro_initial, b, 6);
    select_object(a, 0, 255);
    set_temporary_selection(current_figure->macro_initial);
    reset_undo(0);
    Figure* before = current_figure;
    perform_undo();
    Figure* partner = current_figure;
    // The temporary selection must be the partner's own macro_initial, holding its copy of b, and
    // not the list of the old figure.
    EXPECT_EQ(partner->selection, partner->macro_initial);
    EXPECT_EQ(partner->selection->objects[0], object(4));
    EXPECT_EQ(before->selection->objects[0], a);  // its own selection is back in it
    restore_saved_selection();
    ASSERT_EQ(object_list_count(partner->selection), 1);
    EXPECT_EQ(partner->selection->objects[0], object(3));
}

TEST_F(Undo, AFailedCopyLeavesNoPartnerAndUndoDoesNothing) {
    reset_undo(0);
    Figure* figure = current_figure;
    // A partner already exists from the first reset_undo, so the null below shows that a failed
    // copy does not keep the old one either.
    fail_allocation(1);
    reset_undo(0);
    fail_allocation(0);
    EXPECT_EQ(figure->undo_partner, nullptr);
    EXPECT_EQ(undo_available, 0);
    perform_undo();
    EXPECT_EQ(current_figure, figure);
    reset_undo(0);
    EXPECT_NE(figure->undo_partner, nullptr);
    EXPECT_EQ(undo_available, 255);
}

TEST_F(Undo, RefreshingThePartnerAgainAndAgainHoldsNoMoreMemory) {
    // Objects whose blocks are owned in every way: values in a block of
    // their own, values inside a polygon's, answer boxes, formula slots, a
    // shared macro application, a label.
    GeomObject* vertices = add(TYPE_POINT, KIND_PREG, {a, b}, 0, 0, 0);
    vertices->method = 1;
    vertices->value_count = 2;
    // values points two records into a block of four, so the address to release is not the one
    // stored in values.
    vertices->values = static_cast<ValueRecord*>(mem_alloc(4 * sizeof(ValueRecord))) + 2;
    GeomObject* vertex = add(TYPE_POINT, KIND_PREG, {vertices}, 0, 0, 0);
    // This lies inside the block of vertices, so it must not be released by itself, and in the
    // copy it must point into the copied block.
    vertex->values = vertices->values + 1;
    vertex->value_count = 1;
    vertex->sides = 1;
    GeomObject* check = add(TYPE_PROPERTY, KIND_COL_CHECK, {a, b, vertex}, 0, 0, 0);
    TextBox** answers = static_cast<TextBox**>(mem_alloc(2 * sizeof(TextBox*)));
    answers[0] = create_textbox(0, 0, 150, 20, 0);
    answers[1] = create_textbox(0, 0, 150, 20, 0);
    // Here values really holds an array of two TextBox pointers, and text_box repeats the first
    // one. The copy must keep that link between its own boxes.
    check->values = reinterpret_cast<ValueRecord*>(answers);
    check->text_box = answers[0];
    GeomObject* formula = add(TYPE_NUMBER, KIND_FORMULA, {}, 0, 0, 1);
    formula->parents = static_cast<GeomObject**>(mem_alloc(2 * sizeof(GeomObject*)));
    // The slot holds a plain four-byte block instead of an object, although no parents were given
    // to add.
    formula->parents[0] = reinterpret_cast<GeomObject*>(mem_alloc(4));
    GeomObject* m1 = circle(a);
    GeomObject* m2 = circle(b);
    MacroUse* use = static_cast<MacroUse*>(mem_alloc(sizeof(MacroUse)));
    use->initial_count = 1;
    use->initial = static_cast<GeomObject**>(mem_alloc(sizeof(GeomObject*)));
    use->initial[0] = a;
    // Two objects share one MacroUse, so the copy must make a single new one for both.
    m1->macro_use = m2->macro_use = use;
    a->text_box = create_textbox(0, 0, 20, 10, 6);
    for (int i = 0; i < 3; ++i) point(i, i);  // 13 objects: two chunks

    reset_undo(0);
    // Measured with one partner in place. Each later reset_undo replaces that partner, so a block
    // missed by the release would raise the total.
    const size_t once = extender_bytes_in_use();
    for (int i = 0; i < 5; ++i) {
        reset_undo(0);
        EXPECT_EQ(extender_bytes_in_use(), once) << i;
    }
    // Two swaps make the original figure current again, so the local pointers match it and the
    // next partner is a copy of it.
    perform_undo();
    perform_undo();
    reset_undo(0);
    EXPECT_EQ(extender_bytes_in_use(), once);
    Figure* partner = current_figure->undo_partner;
    EXPECT_EQ(figure_slot(partner, vertex->number)->values, figure_slot(partner, vertices->number)->values + 1);
    GeomObject* check_copy = figure_slot(partner, check->number);
    EXPECT_EQ(check_copy->text_box, reinterpret_cast<TextBox**>(check_copy->values)[0]);
    const MacroUse* use_copy = figure_slot(partner, m1->number)->macro_use;
    ASSERT_NE(use_copy, nullptr);
    EXPECT_NE(use_copy, use);
    EXPECT_EQ(figure_slot(partner, m2->number)->macro_use, use_copy);
    EXPECT_EQ(use_copy->initial[0], figure_slot(partner, a->number));
}

TEST_F(Undo, EmptyingThePartnerKeepsItsFirstChunkWhateverItsCount) {
    for (int16_t count : {int16_t{0}, int16_t{10}, int16_t{11}, int16_t{20}}) {
        Figure* figure = fresh_figure();
        ASSERT_NE(figure, nullptr);
        while (figure->count < count) point(figure->count, 0);
        reset_undo(0);
        Figure* partner = figure->undo_partner;
        ASSERT_NE(partner, nullptr);
        EXPECT_EQ(partner->count, count);
        // The partner itself survives this call with a count of 0 and exactly one chunk, even when
        // it was copied from an empty figure.
        free_undo_blocks();
        EXPECT_EQ(partner->count, 0);
        ASSERT_NE(partner->chunks, nullptr) << count;
        EXPECT_EQ(partner->chunks->next, nullptr) << count;
    }
}

}  // namespace

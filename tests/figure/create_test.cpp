// A figure built through create_object: numbering and storage order, parents
// in signature order, the side bytes, duplicate refusal, and a failure that
// leaves the figure as it was; the auxiliary construction, the parents of a
// click, taking the last one back; drawing and the selection blink.
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <utility>
#include <vector>

#include "calc/calc.h"
#include "tests/support/program_screen.h"

#include "figure/figure.h"
#include "shell/shell.h"
#include "shell/toolbox/toolbox.h"
#include "view/view.h"

namespace {

using Pick = std::pair<GeomObject*, uint8_t>;

// Each test starts from a figure that already holds two objects, the origin as number 1 and the
// axes as number 2, so the first object a test builds is number 3.
class Construction : public ::testing::Test {
  protected:
    void SetUp() override {
        install_operations();
        init_tool_table();
        ASSERT_TRUE(init_global_lists());
        ASSERT_EQ(create_origin_and_axes(), 0);
        // current_figure is read only after the lists exist and the axes are in, so the cached
        // pointer refers to the figure that the helpers below fill.
        figure = current_figure;
        // These globals outlive a test. One test leaves the Alt modifier set and others leave
        // implicit_point_allowed at 255, which would change the parents or clicks of whichever
        // test runs next.
        input.last_modifiers = 0;
        implicit_point_allowed = 0;
        tool_state.implicit_selector = 0;
        tool_state.candidates_ambiguous = 0;
        tool_state.implicit_pending = 0;
    }
    // Runs after a failed assertion too, so a test that sets reserve_spent to 255 cannot make
    // large allocations fail in the tests after it.
    void TearDown() override { memory_reserve.reserve_spent = 0; }

    // Plays a whole construction: picks in, object made, picks and flags cleaned up. It returns
    // null when create_object refuses. The picks are gone afterwards either way, so tests that
    // inspect the list after a failure call create_object themselves.
    GeomObject* build(int16_t kind_row, int16_t method, std::initializer_list<Pick> picks,
                      uint8_t* created = nullptr) {
        current_kind = &tool_kinds[kind_row];
        object_list_clear(figure->picked);
        for (const Pick& p : picks) object_list_append(figure->picked, p.first, p.second);
        uint8_t made = 0;
        GeomObject* o = create_object(method, &made, 255, 1, 0);
        if (created) *created = made;
        object_list_clear(figure->picked);
        // Stands in for the end of a construction by clearing the low four flag bits on all
        // objects. The numbering test compares flags for equality with OBJ_SHOWN and depends on
        // this.
        clear_object_flag_all(0x0F);
        return o;
    }
    // The coordinates travel through construction_block[0], not through a pick. The record stays
    // there afterwards, so a test that needs other input in the block must write it after its last
    // call to this helper.
    GeomObject* point(double x, double y) {
        construction_block[0] = ValueRecord{x, y, 0, 0};
        return build(KIND_PT, 0, {});
    }
    // The caller closes the outline by repeating the first vertex. A square is given as a, b, c,
    // d, a, which makes five parents and a variable_value_count of 6. The count has to be set
    // before build, which takes no argument for it.
    GeomObject* polygon(std::initializer_list<Pick> vertices) {
        variable_value_count = static_cast<int16_t>(vertices.size() + 1);
        return build(KIND_POL, 0, vertices);
    }
    // Walks the linked chunks rather than dividing the object count, so a chunk left behind with
    // no objects in it is still counted. A chunk holds ten objects.
    int chunk_count() const {
        int n = 0;
        for (ObjectChunk* c = figure->chunks; c; c = c->next) n++;
        return n;
    }
    // Points up to `count` objects.
    void fill_to(int16_t count) {
        while (figure->count < count) ASSERT_NE(point(figure->count, 1), nullptr);
    }
    GeomObject* axes() const { return object_by_number(2); }

    Figure* figure = nullptr;
};

TEST_F(Construction, NumbersFollowStorageOrderAcrossChunks) {
    EXPECT_EQ(figure->count, 2);
    EXPECT_EQ(figure->axes, axes());
    EXPECT_EQ(figure->state & FIGURE_MODIFIED, 0);
    // Running to 21 crosses two chunk borders: object 11 opens the second chunk and object 21 the
    // third.
    for (int16_t n = 3; n <= 21; n++) {
        GeomObject* p = point(n, 2 * n);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->number, n);
        EXPECT_EQ(p->flags, OBJ_SHOWN);  // OBJ_NEW is cleared when the construction ends
        EXPECT_EQ(p->final_step, 1);
        EXPECT_EQ(chunk_count(), n <= 10 ? 1 : n <= 20 ? 2 : 3);
    }
    EXPECT_TRUE(figure->state & FIGURE_MODIFIED);
    int16_t expected = 1;
    for (GeomObject* o : figure_objects()) {
        EXPECT_EQ(o->number, expected);
        if (expected > 2) {
            EXPECT_EQ(o->values[0].y, 2 * expected);
        }
        expected++;
    }
    // The counter ends one past the last number, so 22 shows that the walk met all 21 objects and
    // did not stop at a chunk border.
    EXPECT_EQ(expected, 22);
}

TEST_F(Construction, ParentsTakeTheOrderOfTheSignatureNotOfTheClicks) {
    GeomObject *a = point(10, 10), *b = point(50, 10);
    // Both slots of a segment take a point, so nothing reorders the picks here and b, picked
    // first, stays the first parent.
    GeomObject* ba = build(KIND_SEG, 0, {{b, 0}, {a, 0}});
    ASSERT_NE(ba, nullptr);
    EXPECT_EQ(ba->parents[0], b);
    EXPECT_EQ(ba->parents[1], a);
    EXPECT_EQ(ba->type->code, TYPE_SEGMENT);
    EXPECT_EQ(ba->value_count, 2);

    // The direction was picked before the point.
    GeomObject* line = build(KIND_LINE, 1, {{a, 0}, {b, 0}});
    GeomObject* c = point(30, 40);
    GeomObject* parallel = build(KIND_PAR, 0, {{line, 0}, {c, 0}});
    ASSERT_NE(parallel, nullptr);
    EXPECT_EQ(parallel->parents[0], c);
    EXPECT_EQ(parallel->parents[1], line);
    EXPECT_EQ(parallel->number, figure->count);
}

TEST_F(Construction, PickedSidesAndAxesLandInTheirParentBytes) {
    GeomObject *a = point(0, 0), *b = point(40, 0), *c = point(40, 40), *d = point(0, 40);
    GeomObject* square = polygon({{a, 0}, {b, 0}, {c, 0}, {d, 0}, {a, 0}});
    ASSERT_NE(square, nullptr);
    EXPECT_EQ(square->parent_count, 5);
    EXPECT_EQ(square->sides, 0u);

    // The pick carries bit 7 as well: 0x83 & 0x7F = 3. The polygon is the first parent, so its
    // side lands in the lowest byte of sides.
    GeomObject* perimeter_side = build(KIND_LGTH, 0, {{square, 0x83}});
    ASSERT_NE(perimeter_side, nullptr);
    EXPECT_EQ(perimeter_side->sides, 3u);  // the low seven bits of the pick

    struct Case {
        uint8_t pick;
        uint32_t axis;
    } cases[] = {{1, 1}, {3, 1}, {2, 2}, {0, 2}};
    // An odd pick means axis 1 and an even one, zero included, means axis 2. The axes are the
    // second parent here, so the value sits one byte up: pick 3 gives 0x0100 and pick 0 gives
    // 0x0200.
    for (const Case& k : cases) {
        GeomObject* to_axis = build(KIND_LGTH, 1, {{a, 0}, {axes(), k.pick}});
        ASSERT_NE(to_axis, nullptr);
        EXPECT_EQ(to_axis->sides, k.axis << 8);
        EXPECT_EQ(to_axis->parents[1], axes());
    }
}

TEST_F(Construction, TheSameConstructionAnswersTheExistingObject) {
    GeomObject *a = point(10, 10), *b = point(50, 10);
    uint8_t created = 0;
    GeomObject* ab = build(KIND_SEG, 0, {{a, 0}, {b, 0}}, &created);
    EXPECT_EQ(created, 1);
    int16_t count = figure->count;
    // A segment has no direction, so the reversed picks match the stored one: the existing object
    // comes back, created is 0 and the count stays put.
    EXPECT_EQ(build(KIND_SEG, 0, {{b, 0}, {a, 0}}, &created), ab);
    EXPECT_EQ(created, 0);
    EXPECT_EQ(figure->count, count);

    GeomObject* vector = build(KIND_VEC, 0, {{a, 0}, {b, 0}});
    // A vector does have a direction, so the same two points in reverse make a second object.
    GeomObject* back = build(KIND_VEC, 0, {{b, 0}, {a, 0}}, &created);
    EXPECT_NE(back, vector);
    EXPECT_EQ(created, 1);
    // Two more than before: both vectors were added, and the repeated segment added nothing.
    EXPECT_EQ(figure->count, count + 2);

    // File readers skip the check.
    current_kind = &tool_kinds[KIND_SEG];
    object_list_append(figure->picked, a, 0);
    object_list_append(figure->picked, b, 0);
    // Calls create_object directly because the arguments that build passes turn the search for a
    // duplicate on.
    GeomObject* copy = create_object(0, &created, 0, 1, 255);
    EXPECT_NE(copy, ab);
    EXPECT_EQ(created, 1);
}

// The search for the same construction starts at the first of the new
// object's parents and their parents: a midpoint of A and B made before the
// segment AB is the midpoint of that segment.
TEST_F(Construction, TheSameConstructionStoredBeforeTheParentsIsFound) {
    GeomObject *a = point(10, 10), *b = point(50, 10);
    GeomObject* middle = build(KIND_MID, 0, {{a, 0}, {b, 0}});
    point(90, 90);
    GeomObject* ab = build(KIND_SEG, 0, {{a, 0}, {b, 0}});
    ASSERT_GT(ab->number, middle->number);
    uint8_t created = 255;
    // Method 1 takes the segment as its single parent, yet the answer is the midpoint stored
    // earlier with the two points as parents. A search that began after the segment's own number
    // would miss it.
    EXPECT_EQ(build(KIND_MID, 1, {{ab, 0}}, &created), middle);
    EXPECT_EQ(created, 0);
}

TEST_F(Construction, ADuplicateAtAChunkBorderLeavesNoChunkBehind) {
    // Eight objects plus the vector and the segment below make exactly ten, which fills the first
    // chunk.
    fill_to(8);
    GeomObject *a = object_by_number(3), *b = object_by_number(4);
    build(KIND_VEC, 0, {{a, 0}, {b, 0}});
    GeomObject* ab = build(KIND_SEG, 0, {{a, 0}, {b, 0}});
    ASSERT_EQ(ab->number, 10);
    // With the chunk full, a new object would need slot 11 in a second chunk. Repeating the
    // refused build three times also shows that chunks do not pile up from one attempt to the
    // next.
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(build(KIND_SEG, 0, {{b, 0}, {a, 0}}), ab);
        EXPECT_EQ(figure->count, 10);
        EXPECT_EQ(chunk_count(), 1);
    }
    GeomObject* eleventh = point(1, 1);
    ASSERT_NE(eleventh, nullptr);
    EXPECT_EQ(eleventh->number, 11);
    EXPECT_EQ(chunk_count(), 2);
}

TEST_F(Construction, APickThatNoSlotAcceptsIsRefused) {
    GeomObject *a = point(10, 10), *b = point(50, 10), *c = point(9, 9);
    GeomObject* line = build(KIND_LINE, 1, {{a, 0}, {b, 0}});
    // Fills the first chunk so that a refused construction which had already reserved its slot
    // would show up as a second chunk.
    fill_to(10);
    std::vector<std::vector<Pick>> refused = {
        {{a, 0}, {line, 0}},        // a segment of a point and a line
        {{a, 0}, {b, 0}},           // a parallel to a point
        {{a, 0}, {b, 0}, {c, 0}},   // a third point for a segment
    };
    // Runs parallel to the refused lists: entry i is the tool that is handed pick list i.
    int16_t kinds[] = {KIND_SEG, KIND_PAR, KIND_SEG};
    for (size_t i = 0; i < refused.size(); i++) {
        current_kind = &tool_kinds[kinds[i]];
        object_list_clear(figure->picked);
        for (const Pick& p : refused[i]) object_list_append(figure->picked, p.first, p.second);
        // The 7 is a value create_object would not report, so reading 0 afterwards proves that the
        // refusal wrote the result and did not just leave it alone.
        uint8_t created = 7;
        EXPECT_EQ(create_object(0, &created, 255, 1, 0), nullptr) << i;
        EXPECT_EQ(created, 0);
        EXPECT_EQ(figure->count, 10);
        EXPECT_EQ(chunk_count(), 1);
    }
    // A method the kind does not have.
    EXPECT_EQ(build(KIND_SEG, 4, {{a, 0}, {b, 0}}), nullptr);
}

TEST_F(Construction, FailedValueRecordsLeaveTheFigureAsItWas) {
    fill_to(10);
    // Cleared because filling the figure marked it as modified. The failed construction must not
    // set that mark again.
    figure->state = 0;
    GeomObject *a = object_by_number(3), *b = object_by_number(4), *c = object_by_number(5);
    memory_reserve.reserve_spent = 255;  // a request above the reserve block size now fails
    current_kind = &tool_kinds[KIND_POL];
    // The four picks are a valid closed triangle. Only the request for 3000 value records is too
    // large, so the failure comes from memory and not from a refused parent.
    variable_value_count = 3000;
    object_list_clear(figure->picked);
    for (GeomObject* p : {a, b, c, a}) object_list_append(figure->picked, p, 0);
    uint8_t created = 7;
    EXPECT_EQ(create_object(0, &created, 255, 1, 0), nullptr);
    EXPECT_EQ(created, 0);
    EXPECT_EQ(figure->count, 10);
    EXPECT_EQ(chunk_count(), 1);
    EXPECT_EQ(figure->state, 0);
    // The picks survive a failed construction, since create_object does not empty the list itself.
    EXPECT_EQ(object_list_count(figure->picked), 4);
}

TEST_F(Construction, ANewObjectCarriesNothingOfAStaleSlot) {
    // Asking for one number past the count reaches the next unused slot. Only two objects exist,
    // so that slot lies in the first chunk and is already allocated.
    GeomObject* slot = object_by_number(static_cast<int16_t>(figure->count + 1));
    ASSERT_NE(slot, nullptr);
    // Every byte becomes non-zero, so a field that create_object forgets to set fails one of the
    // checks below instead of passing on memory that happened to be zero.
    std::memset(static_cast<void*>(slot), 0xA5, sizeof(GeomObject));
    GeomObject* p = point(7, 8);
    // Unless the new point really occupies the overwritten slot, the checks that follow would
    // prove nothing.
    ASSERT_EQ(p, slot);
    EXPECT_EQ(p->blink_phase, 0);
    EXPECT_EQ(p->macro_use, nullptr);
    EXPECT_EQ(p->own_name, nullptr);
    EXPECT_EQ(p->text_box, nullptr);
    EXPECT_EQ(p->label_a | p->label_b | p->label_c | p->label_d, 0);
    EXPECT_EQ(p->sides, 0u);
    EXPECT_EQ(p->flags2, 0);
    EXPECT_EQ(p->parent_count, 0);
    EXPECT_EQ(p->parents, nullptr);
    EXPECT_EQ(p->measure_word, 0);
    EXPECT_EQ(p->values[0].x, 7);
}

TEST_F(Construction, CoordinatesOfAPointAreANumberNamedEstasCoordenadas) {
    GeomObject* a = point(10, 10);
    // Written after the point is built, because point() uses the same record. The 255 must not
    // survive: the finished object's first record is expected to be defined.
    construction_block[0] = ValueRecord{5, 6, 7, 255};
    GeomObject* coordinates = build(KIND_EQCO, 0, {{a, 0}, {axes(), 1}});
    ASSERT_NE(coordinates, nullptr);
    EXPECT_EQ(coordinates->type->code, TYPE_NUMBER);
    EXPECT_STREQ(coordinates->own_name, "Estas coordenadas");
    // The axes were picked with 1, which elsewhere ends up in the second byte. This kind keeps no
    // side.
    EXPECT_EQ(coordinates->sides, 0u);
    ASSERT_EQ(coordinates->value_count, 3);
    EXPECT_EQ(coordinates->values[0].undefined, 0);
    // The one input record is spread over three, one coordinate in the x of each: the input y of 6
    // is found in values[1].x.
    EXPECT_EQ(coordinates->values[1].x, 6);
}

TEST_F(Construction, KindsFinishTheirOwnFields) {
    GeomObject *a = point(0, 0), *b = point(40, 0), *c = point(40, 40), *d = point(0, 40), *e = point(20, 60);
    // Set after the points, since point() stores a z of 0 in the first record. The odd value 0.25
    // shows that the angle kind writes its own 1 into z and does not keep what the block held.
    construction_block[0].z = construction_block[1].z = 0.25;
    GeomObject* mark = build(KIND_ANGLE, 0, {{a, 0}, {b, 0}, {c, 0}});
    EXPECT_EQ(mark->values[0].z, 1);
    EXPECT_EQ(mark->values[1].z, 1);

    GeomObject* conic = build(KIND_CON, 0, {{a, 0}, {b, 0}, {c, 0}, {d, 0}, {e, 0}});
    EXPECT_EQ(conic->sides, 1u);
    EXPECT_FALSE(conic->flags & OBJ_MISSING);  // the ellipse through the five points

    variable_value_count = 10;
    GeomObject* locus = build(KIND_LOCUS, 0, {{a, 0}, {b, 0}});
    // Only bits 14 and 15 of sides are compared. They hold the locus options in force when the
    // object was made.
    EXPECT_EQ(locus->sides & 0xC000, locus_option_bits());

    // A second axes object is not the figure's axes.
    GeomObject* more_axes = build(KIND_AXES, 1, {{a, 0}, {b, 0}, {d, 0}});
    ASSERT_NE(more_axes, nullptr);
    EXPECT_EQ(figure->axes, axes());
}

TEST_F(Construction, IntersectionBranchMovesToTheFirstByteAndAThirdPickKeepsSlotTwo) {
    GeomObject *a = point(0, 0), *b = point(40, 0), *c = point(30, 0), *d = point(60, 0);
    GeomObject* first = build(KIND_CIR, 1, {{a, 0}, {b, 0}});
    GeomObject* second = build(KIND_CIR, 1, {{c, 0}, {d, 0}});
    // The branch arrives with the second pick as 0x82, so its number is 2. In the usual layout it
    // would be 0x0200, but an intersection keeps it in the first byte, whichever circle carried
    // it.
    GeomObject* crossing = build(KIND_INT, 3, {{first, 0}, {second, 0x82}});
    ASSERT_NE(crossing, nullptr);
    EXPECT_EQ(crossing->sides, 2u);

    // Here the first pick carries the branch and a point follows as third parent. The point must
    // stay in parents[2], and the branch must still read 1.
    GeomObject* near = build(KIND_INT, 3, {{first, 1}, {second, 0}, {c, 0}});
    ASSERT_NE(near, nullptr);
    EXPECT_EQ(near->parent_count, 3);
    EXPECT_EQ(near->parents[2], c);
    EXPECT_EQ(near->sides, 1u);
}

TEST_F(Construction, TextPutsAPointFirstAndTakesTheAxis) {
    GeomObject* a = point(10, 10);
    variable_value_count = 1;
    // The axes are picked first but the point becomes the first parent. The axis, 3 being odd and
    // so axis 1, goes into the first byte although the axes are the second parent.
    GeomObject* first_axis = build(KIND_TEXT, 0, {{axes(), 3}, {a, 0}});
    ASSERT_NE(first_axis, nullptr);
    EXPECT_EQ(first_axis->parents[0], a);
    EXPECT_EQ(first_axis->parents[1], axes());
    EXPECT_EQ(first_axis->sides, 1u);
    GeomObject* second_axis = build(KIND_TEXT, 0, {{a, 0}, {axes(), 0}});
    ASSERT_NE(second_axis, nullptr);
    EXPECT_EQ(second_axis->sides, 2u);
}

TEST_F(Construction, FormulaTakesItsTextAndCompiledFormOrGivesThemBack) {
    GeomObject* number = build(KIND_NUM, 0, {});
    ASSERT_NE(number, nullptr);
    char* text = static_cast<char*>(mem_alloc(8));
    void* compiled = mem_alloc(16);
    formula_text = text;
    formula_compiled = compiled;

    // Its value records cannot be had: the formula tool keeps both.
    ToolKind& formula = tool_kinds[KIND_FORMULA];
    int16_t count = formula.count;
    // A count of -1 makes the kind take its number of records from variable_value_count, so the
    // 3000 set next produces a request that fails. The table is global, so the real count is put
    // back before the checks.
    formula.count = -1;
    variable_value_count = 3000;
    memory_reserve.reserve_spent = 255;
    EXPECT_EQ(build(KIND_FORMULA, 0, {{number, 1}}), nullptr);
    formula.count = count;
    // After a failure the two globals still own their blocks. Clearing them, or freeing the
    // blocks, would lose the text and the compiled form that the tool needs for another try.
    EXPECT_EQ(formula_text, text);
    EXPECT_EQ(formula_compiled, compiled);

    // reserve_spent is still 255, but that only stops large requests, and with its own count back
    // the formula needs a small one.
    GeomObject* calculation = build(KIND_FORMULA, 0, {{number, 1}});
    ASSERT_NE(calculation, nullptr);
    // Only one parent is counted, although the array holds three pointers. Slots 1 and 2 carry the
    // text and the compiled form, not objects, so code that walks the parents must stop at
    // parent_count.
    EXPECT_EQ(calculation->parent_count, 1);
    EXPECT_EQ(calculation->parents[0], number);
    EXPECT_EQ(reinterpret_cast<char*>(calculation->parents[1]), text);
    EXPECT_EQ(static_cast<void*>(calculation->parents[2]), compiled);
    // The null globals complete the handover: the object now holds the only pointers to both
    // blocks, so the tool cannot reuse or free them.
    EXPECT_EQ(formula_text, nullptr);
    EXPECT_EQ(formula_compiled, nullptr);
}

TEST_F(Construction, AltTakesThePolygonCommonToTwoPointsOnIt) {
    GeomObject *a = point(0, 0), *b = point(40, 0), *c = point(40, 40), *far = point(90, 90);
    GeomObject* triangle = build(KIND_TR, 0, {{a, 0}, {b, 0}, {c, 0}});
    GeomObject* on_side0 = build(KIND_PT_ON, 2, {{triangle, 0}});
    GeomObject* on_side1 = build(KIND_PT_ON, 2, {{triangle, 1}});
    // Same polygon and same method, but the picked side differs, and that is enough for the two
    // points not to count as duplicates.
    ASSERT_NE(on_side1, on_side0);
    EXPECT_EQ(on_side1->sides, 1u);

    GeomObject* plain = build(KIND_LGTH, 1, {{on_side0, 0}, {on_side1, 0}});
    EXPECT_EQ(plain->parent_count, 2);

    input.last_modifiers = ALT_KEY;
    // With Alt held, the polygon that both points lie on is added as a third parent, and the
    // distance is no longer the plain one built above.
    GeomObject* along = build(KIND_LGTH, 1, {{on_side1, 0}, {on_side0, 0}});
    ASSERT_EQ(along->parent_count, 3);
    EXPECT_EQ(along->parents[2], triangle);
    // Alt has no effect when the points share no polygon, so the distance keeps two parents.
    EXPECT_EQ(build(KIND_LGTH, 1, {{on_side0, 0}, {far, 0}})->parent_count, 2);

    // A point on the picked side of its own polygon: the side is its own.
    GeomObject* member = build(KIND_ISON_CHECK, 0, {{on_side1, 0}, {triangle, 1}});
    // The second byte holds side 1 as 0x0100. The 0x80 in the first byte marks that the point was
    // constructed on that very side.
    EXPECT_EQ(member->sides, 0x0180u);
    GeomObject* other_side = build(KIND_ISON_CHECK, 0, {{on_side1, 0}, {triangle, 2}});
    // Side 2 is not the one the point was made on, so the mark is absent and only 2 << 8 remains.
    EXPECT_EQ(other_side->sides, 0x0200u);
}

// ------------------------------------------------- auxiliary constructions

TEST_F(Construction, AnAuxiliaryConstructionTradesListContentsAndRestoresPicks) {
    GeomObject *a = point(1, 1), *b = point(2, 2);
    current_kind = &tool_kinds[KIND_SEG];
    // The pointer is kept to show that the list itself stays in place while its contents are
    // swapped. Code that holds figure->picked across an auxiliary construction therefore remains
    // valid.
    ObjectList* picked = figure->picked;
    object_list_append(picked, a, 5);
    object_list_append(picked, b, 0);
    a->flags |= OBJ_PICKED;
    set_temporary_selection(picked);
    ValueRecord* outer_block = construction_block;
    outer_block[0] = ValueRecord{11, 12, 0, 0};

    enter_sub_construction(&tool_kinds[KIND_PT]);
    enter_sub_construction(&tool_kinds[KIND_INT]);  // one level only
    EXPECT_EQ(current_kind, &tool_kinds[KIND_PT]);
    EXPECT_TRUE(in_sub_construction);
    EXPECT_EQ(figure->picked, picked);
    EXPECT_EQ(object_list_count(picked), 0);
    EXPECT_FALSE(a->flags & OBJ_PICKED);
    // The inner construction works in a block of its own that starts as a copy of the outer one,
    // so x is still 11 there.
    EXPECT_NE(construction_block, outer_block);
    EXPECT_EQ(construction_block[0].x, 11);

    // Changing the inner copy must not reach the outer record, which is read as 11 again after
    // leaving.
    construction_block[0].x = 99;
    object_list_append(picked, b, 0);
    clear_selection();  // empties the auxiliary picks only

    // The first call reports that a level was left. The second finds none and answers 0, so an
    // extra call does no harm.
    EXPECT_EQ(leave_sub_construction(), 255);
    EXPECT_EQ(leave_sub_construction(), 0);
    EXPECT_EQ(current_kind, &tool_kinds[KIND_SEG]);
    EXPECT_FALSE(in_sub_construction);
    EXPECT_EQ(construction_block, outer_block);
    EXPECT_EQ(construction_block[0].x, 11);
    ASSERT_EQ(object_list_count(picked), 2);
    EXPECT_EQ(picked->objects[0], a);
    EXPECT_EQ(picked->flags[0], 5);
    EXPECT_TRUE(a->flags & OBJ_PICKED);
    // b was in the outer list but never carried the flag. Leaving gives back the flags as they
    // were and does not mark all the listed objects.
    EXPECT_FALSE(b->flags & OBJ_PICKED);
    restore_saved_selection();
}

TEST_F(Construction, AClickOnEmptySpaceMakesAFreePointWhereTheToolAllowsIt) {
    current_kind = &tool_kinds[KIND_PT];
    construction_block[0] = ValueRecord{40, 50, 0, 0};
    GeomObject* implicit = nullptr;
    EXPECT_EQ(next_parent_from_click(&implicit), 255);
    ASSERT_NE(implicit, nullptr);
    EXPECT_EQ(implicit->number, figure->count);
    EXPECT_EQ(implicit->values[0].x, 40);
    // The flag is still set because the click only supplies a parent. The construction it belongs
    // to has not ended, and undo can tell such a point from an older one.
    EXPECT_TRUE(implicit->flags & OBJ_NEW);
    EXPECT_EQ(current_kind, &tool_kinds[KIND_PT]);
    EXPECT_FALSE(in_sub_construction);
    ASSERT_EQ(object_list_count(candidates), 1);
    EXPECT_EQ(candidates->objects[0], implicit);

    // A segment takes a free point only while implicit points are allowed.
    GeomObject* a = point(1, 1);
    // point() went through build and left KIND_PT as the current kind, so the segment tool is
    // chosen afterwards. The expected types are then rebuilt from it, since they depend on the
    // current kind.
    current_kind = &tool_kinds[KIND_SEG];
    build_expected_type_list(&expected_types, current_kind);
    object_list_append(figure->picked, a, 0);
    // The point from the first click is still a candidate. Left in place, it could be taken as the
    // parent and the empty-space case would not be reached.
    object_list_clear(candidates);
    int16_t count = figure->count;
    EXPECT_EQ(next_parent_from_click(&implicit), 0);
    EXPECT_EQ(implicit, nullptr);
    EXPECT_EQ(figure->count, count);

    implicit_point_allowed = 255;
    EXPECT_EQ(next_parent_from_click(&implicit), 255);
    ASSERT_NE(implicit, nullptr);
    EXPECT_EQ(figure->count, count + 1);
    EXPECT_EQ(current_kind, &tool_kinds[KIND_SEG]);
    ASSERT_EQ(object_list_count(figure->picked), 1);  // the outer picks are back
    EXPECT_EQ(figure->picked->objects[0], a);
}

TEST_F(Construction, ADismissedChoiceOrAPendingPointGivesNoParent) {
    // The choice is asked in a pop-up on the screen; with no input to come
    // it is dismissed.
    ASSERT_TRUE(set_up_white_screen());
    ASSERT_TRUE(load_program_fonts());
    init_mouse();
    GeomObject *a = point(1, 1), *b = point(2, 1);
    current_kind = &tool_kinds[KIND_SEG];
    GeomObject* implicit = nullptr;
    object_list_append(candidates, a, 0);
    object_list_append(candidates, b, 0);
    tool_state.candidates_ambiguous = 255;
    EXPECT_EQ(next_parent_from_click(&implicit), 0);

    EXPECT_EQ(object_list_count(candidates), 0);  // a dismissal keeps none

    // A dismissal inside an auxiliary construction also abandons that construction: the segment
    // tool returns, and the pick made inside loses its flag.
    enter_sub_construction(&tool_kinds[KIND_INT]);
    object_list_append(figure->picked, a, 0);
    a->flags |= OBJ_PICKED;
    object_list_append(candidates, a, 0);
    object_list_append(candidates, b, 0);
    EXPECT_EQ(next_parent_from_click(&implicit), 0);
    EXPECT_FALSE(in_sub_construction);
    EXPECT_EQ(current_kind, &tool_kinds[KIND_SEG]);
    EXPECT_FALSE(a->flags & OBJ_PICKED);

    tool_state.candidates_ambiguous = 0;
    tool_state.implicit_pending = 255;
    tool_state.implicit_pending_kind = 2;
    EXPECT_EQ(next_parent_from_click(&implicit), 0);
    EXPECT_FALSE(tool_state.implicit_pending);
    // A pending point gives no parent yet. The call uses up the pending mark and opens an
    // auxiliary construction for a point on an object, to be finished by later clicks, so the test
    // leaves it by hand.
    EXPECT_TRUE(in_sub_construction);
    EXPECT_EQ(current_kind, &tool_kinds[KIND_PT_ON]);
    EXPECT_EQ(object_list_count(candidates), 0);
    leave_sub_construction();
}

TEST_F(Construction, TakingBackAnImplicitPointRemovesItAndAnOldPointIsOnlyUnpicked) {
    // Nine objects and then a fill the first chunk, so the implicit point becomes number 11 and is
    // alone in the second. Taking it back must release that chunk as well.
    fill_to(9);
    GeomObject* a = point(5, 5);  // object 10
    current_kind = &tool_kinds[KIND_SEG];
    object_list_append(figure->picked, a, 0);
    a->flags |= OBJ_PICKED;
    implicit_point_allowed = 255;
    build_expected_type_list(&expected_types, current_kind);
    GeomObject* implicit = nullptr;
    ASSERT_EQ(next_parent_from_click(&implicit), 255);
    ASSERT_NE(implicit, nullptr);
    EXPECT_EQ(implicit->number, 11);
    object_list_append(figure->picked, implicit, 0);
    implicit->flags |= OBJ_PICKED;
    // Points the focus at the object about to be removed. If undo did not reset it, the figure
    // would keep a pointer into a released chunk.
    figure->focus = implicit;
    EXPECT_EQ(chunk_count(), 2);

    undo_last_parent();
    EXPECT_EQ(figure->count, 10);
    EXPECT_EQ(chunk_count(), 1);
    EXPECT_EQ(figure->focus, nullptr);
    // The removed point is used only as an address to compare here. Its memory went with the chunk
    // and must not be read.
    EXPECT_EQ(object_list_find(candidates, implicit), -1);
    // The older point's flag goes in the same call, which is why it is flagged and listed afresh
    // before the second undo.
    EXPECT_FALSE(a->flags & OBJ_PICKED);

    object_list_clear(figure->picked);
    object_list_append(figure->picked, a, 0);
    a->flags |= OBJ_PICKED;
    undo_last_parent();
    EXPECT_EQ(figure->count, 10);
    EXPECT_EQ(object_by_number(10), a);
    EXPECT_FALSE(a->flags & OBJ_PICKED);
    EXPECT_EQ(object_list_count(figure->picked), 0);
    undo_last_parent();  // nothing picked: nothing happens
    EXPECT_EQ(figure->count, 10);
}

// ----------------------------------------------------------------- drawing

struct DrawRecord {
    int calls;
    int16_t dash;
    uint8_t colour;
    uint8_t dash_phase;
};
// The draw entry of a type is a plain function that receives only the object, so what it sees has
// to be passed to the test through a global.
DrawRecord drawn;

// Copies the values during the call. The dash and colour may be changed just for drawing and put
// back afterwards, so reading them from the object later would miss the change.
void recording_draw(GeomObject* object) {
    drawn.calls++;
    drawn.dash = object->dash;
    drawn.colour = object->colour;
    drawn.dash_phase = raster.dash_phase;
}

// Replaces the draw function of each type by the recorder, so these tests check what would be
// drawn without needing a screen.
class Drawing : public ::testing::Test {
  protected:
    void SetUp() override {
        install_operations();
        init_tool_table();
        ASSERT_TRUE(init_global_lists());
        for (int i = 0; i < TYPE_COUNT; i++)
            rows[i] = ObjectType{static_cast<int16_t>(i + 1), "", "", recording_draw, nullptr};
        drawn = {};
        tool_state.mode = ToolMode::pointer;
        tool_state.attribute_flags = 0;
        show_intermediate_objects = 0;
    }
    GeomObject make(int16_t code, uint8_t flags, int16_t number = 3, int16_t dash = 0x0101) {
        GeomObject o{};
        // Type codes start at 1 and rows at 0, hence the subtraction. The object points into the
        // fixture's table and must not outlive the test.
        o.type = &rows[code - 1];
        o.flags = flags;
        o.number = number;
        o.final_step = 1;
        o.dash = dash;
        o.colour = 0x35;
        return o;
    }
    ObjectType rows[TYPE_COUNT]{};
};

TEST_F(Drawing, WhatIsDrawnAndHow) {
    struct Case {
        const char* what;
        uint8_t flags;
        int16_t number;
        int16_t final_step;
        uint8_t mode;
        int16_t attributes;
        uint8_t show_intermediate;
        int calls;
        int16_t dash;
    } cases[] = {
        {"shown", OBJ_SHOWN, 3, 1, 2, 0, 0, 1, 0x0101},
        {"missing", OBJ_SHOWN | OBJ_MISSING, 3, 1, 2, 0, 0, 0, 0},
        {"at infinity", OBJ_SHOWN | OBJ_INFINITE, 3, 1, 2, 0, 0, 0, 0},
        {"hidden", 0, 3, 1, 2, 0, 0, 0, 0},
        {"hidden, hide/show tool", 0, 3, 1, 6, static_cast<int16_t>(0x8000), 0, 1, 0x0401},
        {"hidden origin, hide/show tool", 0, 2, 1, 6, static_cast<int16_t>(0x8000), 0, 0, 0},
        {"hidden, thickness tool", 0, 3, 1, 6, 1, 0, 0, 0},
        {"intermediate", OBJ_SHOWN, 3, 0, 2, 0, 0, 0, 0},
        {"intermediate, shown dimmed", OBJ_SHOWN, 3, 0, 2, 0, 255, 1, 0x0401},
    };
    for (const Case& c : cases) {
        GeomObject o = make(TYPE_SEGMENT, c.flags, c.number);
        o.final_step = c.final_step;
        tool_state.mode = static_cast<ToolMode>(c.mode);
        tool_state.attribute_flags = c.attributes;
        show_intermediate_objects = c.show_intermediate;
        drawn = {};
        // A phase left over from earlier blinking. After the table, the point drawn the same way
        // must see 0, so draw_object resets the phase itself.
        raster.dash_phase = 3;
        draw_object(&o);
        EXPECT_EQ(drawn.calls, c.calls) << c.what;
        if (c.calls) {
            EXPECT_EQ(drawn.dash, c.dash) << c.what;
        }
        EXPECT_EQ(o.dash, 0x0101) << c.what;  // the dimmed pattern is only lent
    }
    // A null object is accepted and ignored. The call passes simply by returning.
    draw_object(nullptr);
    GeomObject o = make(TYPE_POINT, OBJ_SHOWN);
    raster.dash_phase = 3;
    draw_object(&o);
    EXPECT_EQ(drawn.dash_phase, 0);
}

TEST_F(Drawing, BlinkStepsEachObjectByItsOwnDashPeriod) {
    EXPECT_EQ(blink_selection(), 0);  // nothing selected
    struct Case {
        int16_t code;
        int16_t dash;
        int period;
    } cases[] = {
        {TYPE_SEGMENT, 0x0702, 7},
        {TYPE_SEGMENT, 0x0003, 5},  // no period: never a division by zero
        {TYPE_SEGMENT, 0x0404, 5},  // solid
        {TYPE_TEXT, 0x0702, 5},
        {TYPE_POINT, 0x0101, 5},
    };
    // All objects are added before any address is taken, because a growing vector moves its
    // elements and would leave the selection with dangling pointers.
    std::vector<GeomObject> objects;
    for (const Case& c : cases) objects.push_back(make(c.code, OBJ_SHOWN, 3, c.dash));
    for (GeomObject& o : objects) object_list_append(current_figure->selection, &o, 0);
    // Twelve steps take both periods past their wrap: 7 returns to 0 at step 7, and 5 at steps 5
    // and 10. At step 8 the dashed segment is at phase 1 and the others at 3.
    for (int step = 1; step <= 12; step++) {
        drawn = {};
        EXPECT_EQ(blink_selection(), 255);
        EXPECT_EQ(drawn.calls, static_cast<int>(objects.size()));
        for (size_t i = 0; i < objects.size(); i++) {
            EXPECT_EQ(objects[i].blink_phase, step % cases[i].period) << i;
            // The blink colour is only lent for the draw call. The object has its own colour back
            // even after an odd phase.
            EXPECT_EQ(objects[i].colour, 0x35);
        }
        // The point is drawn last: in colour 0 on odd phases, with its own phase.
        EXPECT_EQ(drawn.colour, (step % 5) % 2 ? 0x30 : 0x35);
        EXPECT_EQ(drawn.dash_phase, step % 5);
    }
    EXPECT_EQ(tool_state.fills_enabled, 255);
    // The selection belongs to the figure, while the objects are local to this test, so their
    // addresses are removed before the vector is destroyed.
    object_list_clear(current_figure->selection);
}

}  // namespace

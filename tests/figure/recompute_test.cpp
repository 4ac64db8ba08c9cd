// Recomputation: existence from the parents, the compute operation, the at
// infinity rule, the label; and the shared numeric routines.
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <vector>

#include "figure/figure.h"
#include "figure/figure_internal.h"
#include "shell/toolbox/text_boxes.h"
#include "shell/toolbox/toolbox.h"

namespace {

// These are globals because compute is a plain function pointer and test_compute cannot reach the
// fixture. SetUp resets both, so a count or flag left by one test does not leak into the next.
int compute_calls;
// Bits are added with OR, so a test can make the compute raise a flag but not clear one. A cleared
// flag is therefore the work of update_object_flags.
uint8_t compute_sets;  // flags the test compute operation sets

// Leaves two traces of a run: the call counter, and x grown by 1. The second shows in the object
// itself whether its values were recomputed or left alone.
void test_compute(GeomObject* object) {
    compute_calls++;
    object->flags |= compute_sets;
    if (object->values != nullptr) object->values[0].x += 1;
}

// A kind of its own whose one method computes with test_compute.
class Recompute : public ::testing::Test {
  protected:
    void SetUp() override {
        init_tool_table();
        compute_calls = 0;
        compute_sets = 0;
        method.compute = test_compute;
        // Only entry 0 is filled and methods[1] stays null, so an object with method 0 reaches
        // test_compute.
        methods[0] = &method;
        kind.methods = methods;
        // A global that one test sets to 0, so it has to be put back before every test of this
        // fixture.
        points_at_infinity_allowed = 255;
    }
    // Type codes count from 1 and the table from 0, hence the minus 1. The returned pointer
    // belongs to the fixture and is valid until the test ends.
    GeomObject* object(int16_t type_code, std::vector<GeomObject*> parents = {}) {
        GeomObject* o = &pool.emplace_back();
        o->type = &object_types[type_code - 1];
        o->kind = &kind;
        auto& array = parent_arrays.emplace_back(std::move(parents));
        // The array lives in the fixture, not in the caller's list, so the pointer outlasts this
        // call. An object without parents gets a null pointer and a count of 0.
        o->parents = array.empty() ? nullptr : array.data();
        o->parent_count = static_cast<int16_t>(array.size());
        o->values = &value_pool.emplace_back();
        o->value_count = 1;
        return o;
    }
    ConstructionMethod method{};
    ConstructionMethod* methods[2]{};
    ToolKind kind{};
    // Deques rather than vectors: emplace_back on a deque leaves references to earlier elements
    // valid. With a vector, growth would move the objects and break the parent, value and type
    // links already handed out.
    std::deque<GeomObject> pool;
    std::deque<std::vector<GeomObject*>> parent_arrays;
    std::deque<ValueRecord> value_pool;
};

TEST_F(Recompute, ExistenceFollowsTheParentsByType) {
    // The rows vary one parent. Bit 0x08 in parent_flags2 marks an undefined value. A segment goes
    // missing with it, while a text or a formula still computes. The last two formula rows and the
    // plain number row share TYPE_NUMBER, so there the kind decides, not the type.
    struct Case {
        const char* what;
        int16_t type;
        bool formula_kind;
        int16_t parent_type;
        uint8_t parent_flags;
        uint8_t parent_flags2;
        bool missing;
    } cases[] = {
        {"segment, parent fine", TYPE_SEGMENT, false, TYPE_POINT, 0, 0, false},
        {"segment, parent missing", TYPE_SEGMENT, false, TYPE_POINT, OBJ_MISSING, 0, true},
        {"segment, parent at infinity", TYPE_SEGMENT, false, TYPE_POINT, OBJ_INFINITE, 0, false},
        {"segment, parent value undefined", TYPE_SEGMENT, false, TYPE_NUMBER, 0, 0x08, true},
        {"text, number missing", TYPE_TEXT, false, TYPE_NUMBER, OBJ_MISSING, 0, false},
        {"text, number undefined", TYPE_TEXT, false, TYPE_NUMBER, 0, 0x08, false},
        {"text, point missing", TYPE_TEXT, false, TYPE_POINT, OBJ_MISSING, 0, true},
        {"table, number missing", TYPE_TABLE, false, TYPE_NUMBER, OBJ_MISSING, 0, false},
        {"locus, point missing", TYPE_LOCUS, false, TYPE_POINT, OBJ_MISSING, 0, false},
        {"formula, number missing", TYPE_NUMBER, true, TYPE_NUMBER, OBJ_MISSING, 0, false},
        {"formula, number undefined", TYPE_NUMBER, true, TYPE_NUMBER, 0, 0x08, false},
        {"number, number undefined", TYPE_NUMBER, false, TYPE_NUMBER, 0, 0x08, true},
    };
    // The formula rows must point at the real KIND_FORMULA entry to count as formulas, but should
    // still run test_compute. So that entry's method list is swapped for the fixture's and saved
    // here.
    ConstructionMethod** formula_methods = tool_kinds[KIND_FORMULA].methods;
    tool_kinds[KIND_FORMULA].methods = methods;
    for (const Case& c : cases) {
        // The good parent comes first and the varied one second, so a check that stopped at the
        // first parent would fail the rows expecting a missing object.
        GeomObject* fine = object(TYPE_POINT);
        GeomObject* parent = object(c.parent_type);
        parent->flags = c.parent_flags;
        parent->flags2 = c.parent_flags2;
        GeomObject* o = object(c.type, {fine, parent});
        if (c.formula_kind) o->kind = &tool_kinds[KIND_FORMULA];
        o->flags = OBJ_SHOWN | OBJ_MISSING | OBJ_INFINITE;  // last state is not kept
        compute_calls = 0;
        update_object_flags(o);
        EXPECT_EQ((o->flags & OBJ_MISSING) != 0, c.missing) << c.what;
        EXPECT_EQ(o->flags & OBJ_INFINITE, 0) << c.what;
        // A missing object must not be computed at all, and an existing one exactly once.
        EXPECT_EQ(compute_calls, c.missing ? 0 : 1) << c.what;
        EXPECT_TRUE(o->flags & OBJ_SHOWN) << c.what;
    }
    // tool_kinds is global and the fixture's list dies with the test. EXPECT failures do not leave
    // the function, so this line is reached even when a row fails.
    tool_kinds[KIND_FORMULA].methods = formula_methods;
}

TEST_F(Recompute, ObjectComesBackWithItsParentAndKeepsItsLastValues) {
    GeomObject* parent = object(TYPE_POINT);
    GeomObject* o = object(TYPE_LINE, {parent});
    o->values[0].x = 7;
    parent->flags = OBJ_MISSING;
    update_object_flags(o);
    EXPECT_TRUE(o->flags & OBJ_MISSING);
    // Still 7 and not 8: the compute was skipped, so the last good values survive while the parent
    // is gone.
    EXPECT_EQ(o->values[0].x, 7);
    parent->flags = 0;
    update_object_flags(o);
    EXPECT_FALSE(o->flags & OBJ_MISSING);
    // One compute has now run, 7 + 1, with no other step needed to revive the object.
    EXPECT_EQ(o->values[0].x, 8);
}

// The compute reports OBJ_INFINITE, and the global then decides whether OBJ_MISSING is added.
// OBJ_INFINITE stays set in both cases, so the reason for being missing remains readable.
TEST_F(Recompute, AtInfinityExistsOnlyWhilePointsAtInfinityAreAllowed) {
    GeomObject* o = object(TYPE_POINT, {object(TYPE_POINT)});
    compute_sets = OBJ_INFINITE;
    update_object_flags(o);
    EXPECT_EQ(o->flags & (OBJ_INFINITE | OBJ_MISSING), OBJ_INFINITE);
    points_at_infinity_allowed = 0;
    update_object_flags(o);
    EXPECT_EQ(o->flags & (OBJ_INFINITE | OBJ_MISSING), OBJ_INFINITE | OBJ_MISSING);
    // A compute that cannot build the object in this position.
    points_at_infinity_allowed = 255;
    compute_sets = OBJ_MISSING;
    update_object_flags(o);
    // Both parents' state and the infinity rule would let the object exist here, so OBJ_MISSING
    // can only come from the compute and must survive the update. OBJ_INFINITE from the previous
    // update is gone.
    EXPECT_EQ(o->flags & (OBJ_INFINITE | OBJ_MISSING), OBJ_MISSING);
}

TEST_F(Recompute, WithoutComputeOperationFlagsStayAsTheyAre) {
    GeomObject* free_point = object(TYPE_POINT);
    method.compute = nullptr;
    free_point->flags = OBJ_SHOWN | OBJ_MISSING | OBJ_FIXED;
    // Repeated to show that updating is stable: OBJ_MISSING is neither cleared nor toggled, unlike
    // for an object that has a compute operation.
    for (int i = 0; i < 3; i++) update_object_flags(free_point);
    EXPECT_EQ(free_point->flags, OBJ_SHOWN | OBJ_MISSING | OBJ_FIXED);

    // A method index beyond the kind's list (from a damaged file) has none.
    method.compute = test_compute;
    GeomObject* stray = object(TYPE_POINT);
    // The fixture's list has two entries, so index 5 lies outside it and must not be used to read
    // a method.
    stray->method = 5;
    stray->flags = OBJ_MISSING;
    update_object_flags(stray);
    EXPECT_EQ(stray->flags, OBJ_MISSING);
    EXPECT_EQ(compute_calls, 0);
}

TEST_F(Recompute, LabelFollowsItsObjectExceptWhilePrinting) {
    GeomObject* point = object(TYPE_POINT);
    TextBox box{};
    point->text_box = &box;
    // Offsets from the object to the box corner: left is 101 + 5 = 106 and top is 100 - 5 = 95.
    // The box follows the values after the compute, not before it.
    point->label_c = 5;
    point->label_d = -5;
    point->values[0] = {100, 100, 0, 0};
    update_object_flags(point);  // the compute moves it to x 101
    EXPECT_EQ(box.left, 106);
    EXPECT_EQ(box.top, 95);
    printing = 255;
    update_object_flags(point);
    // Reset before the checks because printing is global and SetUp does not touch it.
    printing = 0;
    EXPECT_EQ(box.left, 106);
    // The object itself was computed again while printing, 101 to 102. Only the box stood still;
    // otherwise left would be 107.
    EXPECT_EQ(point->values[0].x, 102);
}

// The block holds point, direction, point, direction. Crossing: (0,0) along (1,1) meets x = 4 at
// (4,4). Distinct parallels give the first direction with undefined 255, z included. Coincident
// lines answer 255 and leave the coordinates alone. In the last row the determinant is about 0.1,
// yet tiny beside products of 1e12, so the test must be relative.
TEST(SharedRoutines, IntersectLines) {
    struct Case {
        const char* what;
        ValueRecord block[4];
        uint8_t answer;
        ValueRecord expected;
    } cases[] = {
        {"crossing", {{0, 0, 0, 0}, {1, 1, 0, 0}, {4, 0, 0, 0}, {0, 1, 0, 0}}, 0, {4, 4, -7, 0}},
        {"parallel distinct", {{0, 0, 0, 0}, {2, 1, 9, 0}, {0, 5, 0, 0}, {-4, -2, 0, 0}}, 0, {2, 1, 9, 255}},
        {"coincident", {{0, 0, 0, 0}, {2, 1, 0, 0}, {4, 2, 0, 0}, {-2, -1, 0, 0}}, 255, {-7, -7, -7, 0}},
        {"nearly parallel, relative test", {{0, 0, 0, 0}, {1e6, 1, 0, 0}, {0, 1, 0, 0}, {1e6, 1 + 1e-7, 0, 0}},
         0, {1e6, 1, 0, 255}},
    };
    for (const Case& c : cases) {
        // Marker values show what is written: a -7 that survives was not touched, while undefined
        // must always be replaced, since no row expects 99.
        ValueRecord result{-7, -7, -7, 99};
        EXPECT_EQ(intersect_lines(c.block, &result), c.answer) << c.what;
        EXPECT_DOUBLE_EQ(result.x, c.expected.x) << c.what;
        EXPECT_DOUBLE_EQ(result.y, c.expected.y) << c.what;
        EXPECT_DOUBLE_EQ(result.z, c.expected.z) << c.what;
        EXPECT_EQ(result.undefined, c.expected.undefined) << c.what;
    }
}

TEST(SharedRoutines, PairMeasuresAreNormalisedAndZeroForAZeroVector) {
    ValueRecord p{3, 4, 0, 0}, q{-4, 3, 0, 0}, zero{0, 0, 0, 0}, tiny{1e-12, 0, 0, 0};
    // The cross product is 3*3 + 4*4 = 25. The divisor 49 is (3 + 4) * (4 + 3), the sums of the
    // absolute coordinates; Euclidean lengths would give 25 and a result of 1.
    EXPECT_DOUBLE_EQ(point_pair_measure_1(&p, &q), 25.0 / 49.0);
    EXPECT_DOUBLE_EQ(point_pair_measure_0(&p, &q), 0.0);
    EXPECT_DOUBLE_EQ(point_pair_measure_0(&p, &p), 25.0 / 49.0);
    // The last argument picks the measure: 1 gives the cross product, which is 0 for a vector with
    // itself.
    EXPECT_DOUBLE_EQ(point_pair_measure(&p, &p, 1), 0.0);
    EXPECT_EQ(point_pair_measure_1(&zero, &p), 0.0);
    // Below the tolerance the product is not divided by.
    EXPECT_DOUBLE_EQ(point_pair_measure_0(&tiny, &p), 3e-12);
}

TEST(SharedRoutines, CosineBetweenVectors) {
    EXPECT_DOUBLE_EQ(cosine_between_vectors(1, 0, 0, 2), 0.0);
    EXPECT_DOUBLE_EQ(cosine_between_vectors(3, 4, -6, -8), -1.0);
    EXPECT_NEAR(cosine_between_vectors(1, 0, 1, 1), std::sqrt(0.5), 1e-15);
    // The vectors are perpendicular, so the answer is near 0. Squaring 1e-300 underflows to 0 and
    // squaring 1e300 overflows to infinity, so a plain dot product over lengths would fail at both
    // ends.
    for (double v : {1e-300, 1e300}) EXPECT_LE(std::fabs(cosine_between_vectors(v, v, v, -v)), 1e-15);
    // No vector, no angle: never a NaN.
    EXPECT_EQ(cosine_between_vectors(0, 0, 1, 1), 1.0);
    EXPECT_EQ(cosine_between_vectors(std::nan(""), 0, 1, 1), 1.0);
}

TEST(SharedRoutines, LinearSideCodeOfAThreePointArc) {
    // The four bytes become the undefined fields of A, B, C and the centre. With only the centre
    // undefined, the position of B decides: x = 5 lies between A and C and gives 3, x = 20 lies
    // beyond C and gives 4.
    struct Case {
        uint8_t a, b, c, centre;
        double bx;  // x of the middle point; A is at 0, C at 10 on the x axis
        int16_t code;
    } cases[] = {
        {255, 255, 255, 255, 5, 1}, {0, 255, 255, 0, 5, 4}, {0, 0, 255, 255, 5, 2},
        {0, 0, 0, 0, 5, 0},         {0, 0, 0, 255, 5, 3},   {0, 0, 0, 255, 20, 4},
    };
    for (const Case& c : cases) {
        ValueRecord v[4] = {{0, 0, 0, c.a}, {c.bx, 0, 0, c.b}, {10, 0, 0, c.c}, {0, 1, 0, c.centre}};
        GeomObject arc{};
        arc.values = v;
        arc.value_count = 4;
        EXPECT_EQ(linear_side_code(&arc), c.code);
    }
    GeomObject short_arc{};
    ValueRecord v[2]{};
    short_arc.values = v;
    // Fewer than four records means there is no C or centre to read, so the count has to be
    // checked first; the answer is then 0.
    short_arc.value_count = 2;
    EXPECT_EQ(linear_side_code(&short_arc), 0);
}

}  // namespace

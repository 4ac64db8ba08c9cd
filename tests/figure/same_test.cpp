// The duplicate tests, by their exact answers: 255 the same construction,
// 0 a different one, 0x1200 for the tests that never match.
#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "figure/figure.h"
#include "figure/figure_internal.h"

namespace {

// Objects built by hand: only the fields the tests read.
class Duplicates : public ::testing::Test {
  protected:
    // TYPE_POLYGON is mapped to row 4 of object_types by hand; the other codes use code minus 1.
    // Kinds are passed as addresses of tool_kinds rows, so two objects share a kind when they
    // share the row.
    GeomObject* object(int16_t type_code, ToolKind* kind = &tool_kinds[KIND_PT], int16_t method = 0) {
        auto* o = &pool.emplace_back();
        o->type = &object_types[type_code == TYPE_POLYGON ? 4 : type_code - 1];
        o->kind = kind;
        o->method = method;
        return o;
    }
    GeomObject* point() { return object(TYPE_POINT); }
    // An object of kind/method over the given parents.
    GeomObject* built(int16_t type_code, int16_t kind_row, int16_t method, std::vector<GeomObject*> parents,
                      uint32_t sides = 0) {
        GeomObject* o = object(type_code, &tool_kinds[kind_row], method);
        auto& array = parent_arrays.emplace_back(std::move(parents));
        // The parents are moved into the fixture's deque, whose elements stay put as it grows, so
        // this pointer holds until the test ends. For an empty list only parent_count says that
        // there is nothing to read.
        o->parents = array.data();
        o->parent_count = static_cast<int16_t>(array.size());
        // The packed choice of the construction, such as a side or a branch. How many of its bits
        // count depends on the duplicate test, as the cases below show.
        o->sides = sides;
        return o;
    }
    std::deque<GeomObject> pool;
    std::deque<std::vector<GeomObject*>> parent_arrays;
};

// A segment from b to a is the one from a to b, but a vector reversed is another vector, so the
// two types need different tests. The new object is the first argument and the existing one the
// second.
TEST_F(Duplicates, SegmentInEitherOrderVectorOnlyInOrder) {
    GeomObject *a = point(), *b = point(), *c = point();
    GeomObject* ab = built(TYPE_SEGMENT, KIND_SEG, 0, {a, b});
    EXPECT_EQ(same_two_parents_unordered(built(TYPE_SEGMENT, KIND_SEG, 0, {b, a}), ab), 255);
    EXPECT_EQ(same_two_parents_unordered(built(TYPE_SEGMENT, KIND_SEG, 0, {a, c}), ab), 0);
    // A line through the same two points is another kind.
    EXPECT_EQ(same_two_parents_unordered(built(TYPE_LINE, KIND_LINE, 1, {a, b}), ab), 0);

    GeomObject* vector = built(TYPE_VECTOR, KIND_VEC, 0, {a, b});
    EXPECT_EQ(same_parents_and_index(built(TYPE_VECTOR, KIND_VEC, 0, {a, b}), vector), 255);
    EXPECT_EQ(same_parents_and_index(built(TYPE_VECTOR, KIND_VEC, 0, {b, a}), vector), 0);
}

// Bit 7 of every byte is left out of the comparison: 0x80808382 without those bits is 0x00000302,
// a match. 0x00000301 differs in a counted bit. A different method or second parent also gives 0.
TEST_F(Duplicates, IndexComparisonIgnoresBranchFlags) {
    GeomObject *a = point(), *b = point(), *c = point();
    GeomObject* circle = built(TYPE_CIRCLE, KIND_CIR, 1, {a, b}, 0x00000302);
    EXPECT_EQ(same_parents_and_index(built(TYPE_CIRCLE, KIND_CIR, 1, {a, b}, 0x80808382), circle), 255);
    EXPECT_EQ(same_parents_and_index(built(TYPE_CIRCLE, KIND_CIR, 1, {a, b}, 0x00000301), circle), 0);
    EXPECT_EQ(same_parents_and_index(built(TYPE_CIRCLE, KIND_CIR, 0, {a, b}, 0x00000302), circle), 0);
    EXPECT_EQ(same_parents_and_index(built(TYPE_CIRCLE, KIND_CIR, 1, {a, c}, 0x00000302), circle), 0);
    // The transformation tests are the same test.
    GeomObject* image = built(TYPE_POINT, KIND_TRAN, 0, {a, b});
    GeomObject* again = built(TYPE_POINT, KIND_TRAN, 0, {a, b});
    // One pair of equal images goes through all five tests, since they share a signature and are
    // expected to give the same answer.
    for (SameOperation test : {same_translation, same_axial_symmetry, same_point_symmetry, same_rotation,
                               same_dilation})
        EXPECT_EQ(test(again, image), 255);
}

TEST_F(Duplicates, KindAndParentsNeedAtLeastOneParent) {
    GeomObject *a = point(), *b = point();
    EXPECT_EQ(same_kind_and_parents(built(TYPE_NUMBER, KIND_SLO, 0, {a}), built(TYPE_NUMBER, KIND_SLO, 0, {a})),
              255);
    // Same kind and same two parents, but swapped: this test compares them in order, unlike
    // same_two_parents_unordered.
    EXPECT_EQ(same_kind_and_parents(built(TYPE_NUMBER, KIND_AREA, 0, {a, b}),
                                    built(TYPE_NUMBER, KIND_AREA, 0, {b, a})),
              0);
    // Numeric edition: a number without parents is never merged.
    EXPECT_EQ(same_parents_and_index(built(TYPE_NUMBER, KIND_NUM, 0, {}), built(TYPE_NUMBER, KIND_NUM, 0, {})), 0);
}

// The low byte of sides belongs to the first parent and the next byte to the second. Swapping the
// parents must therefore swap the bytes: {c1, c2} with 0x0201 equals {c2, c1} with 0x0102. The
// swapped parents with unswapped bytes describe another choice and give 0.
TEST_F(Duplicates, IntersectionsAgreeOnBranchAndSideInEitherOrder) {
    GeomObject* c1 = object(TYPE_CIRCLE);
    GeomObject* c2 = object(TYPE_CIRCLE);
    GeomObject* existing = built(TYPE_POINT, KIND_INT, 3, {c1, c2}, 0x0201);
    struct Case {
        std::vector<GeomObject*> parents;
        uint32_t sides;
        int16_t method;
        int16_t expected;
    } cases[] = {
        {{c1, c2}, 0x0201, 3, 255},
        {{c1, c2}, 0x8281, 3, 255},  // bit 7 of each byte is not a choice
        {{c2, c1}, 0x0102, 3, 255},  // swapped with the bytes swapped
        {{c2, c1}, 0x0201, 3, 0},
        {{c1, c2}, 0x0202, 3, 0},
        {{c1, c2}, 0x0201, 4, 0},
    };
    for (const Case& c : cases) {
        GeomObject* created = built(TYPE_POINT, KIND_INT, c.method, c.parents, c.sides);
        EXPECT_EQ(same_two_parents_with_index(created, existing), c.expected) << std::hex << c.sides;
        // Both variants are held to the same table, so a change to one has to be made to the
        // other.
        EXPECT_EQ(same_two_parents_with_index_b(created, existing), c.expected);
    }
}

// Any corner may come first, but the direction round the polygon counts: b, c, a continues as a,
// b, c does, while a, c, b runs the other way. The number of corners must agree too, so three of
// abcd's four corners do not match.
TEST_F(Duplicates, PolygonsMatchUnderRotationInTheSameSense) {
    GeomObject *a = point(), *b = point(), *c = point(), *d = point();
    GeomObject* abc = built(TYPE_TRIANGLE, KIND_TR, 0, {a, b, c});
    EXPECT_EQ(same_parents_cyclic(built(TYPE_TRIANGLE, KIND_TR, 0, {b, c, a}), abc), 255);
    EXPECT_EQ(same_parents_cyclic(built(TYPE_TRIANGLE, KIND_TR, 0, {c, a, b}), abc), 255);
    EXPECT_EQ(same_parents_cyclic(built(TYPE_TRIANGLE, KIND_TR, 0, {a, c, b}), abc), 0);
    GeomObject* abcd = built(TYPE_POLYGON, KIND_POL, 0, {a, b, c, d});
    EXPECT_EQ(same_parents_cyclic(built(TYPE_POLYGON, KIND_POL, 0, {d, a, b, c}), abcd), 255);
    EXPECT_EQ(same_parents_cyclic(built(TYPE_POLYGON, KIND_POL, 0, {a, b, c}), abcd), 0);
}

// Method 0 is built on two points and method 1 on a segment or polygon, so the parents cannot be
// compared directly. The test first reduces the sided parent to its two end points, then compares
// them in either order.
TEST_F(Duplicates, MidpointOfTwoPointsIsTheMidpointOfTheirSegmentOrSide) {
    GeomObject *a = point(), *b = point(), *c = point();
    GeomObject* ab = built(TYPE_SEGMENT, KIND_SEG, 0, {a, b});
    GeomObject* triangle = built(TYPE_TRIANGLE, KIND_TR, 0, {a, b, c});
    GeomObject* of_points = built(TYPE_POINT, KIND_MID, 0, {b, a});
    EXPECT_EQ(same_segment_end_points(built(TYPE_POINT, KIND_MID, 1, {ab}), of_points), 255);
    // Side 0 of the triangle runs from a to b, side 2 from c back to a.
    EXPECT_EQ(same_segment_end_points(built(TYPE_POINT, KIND_MID, 1, {triangle}, 0x80), of_points), 255);
    // The last side closes the polygon, so its second end wraps round to parent 0. It runs from c
    // to a and still matches the points given as a, c.
    EXPECT_EQ(same_segment_end_points(built(TYPE_POINT, KIND_MID, 1, {triangle}, 2),
                                      built(TYPE_POINT, KIND_MID, 0, {a, c})),
              255);
    // Side 1 joins b and c, which is not the pair a, b.
    EXPECT_EQ(same_segment_end_points(built(TYPE_POINT, KIND_MID, 1, {triangle}, 1), of_points), 0);
    // The perpendicular bisectors, and never across kinds.
    EXPECT_EQ(same_segment_end_points(built(TYPE_LINE, KIND_PBISS, 1, {ab}), built(TYPE_LINE, KIND_PBISS, 0, {a, b})),
              255);
    // The end points agree here, so only the kind check keeps a bisector from being taken for a
    // midpoint.
    EXPECT_EQ(same_segment_end_points(built(TYPE_LINE, KIND_PBISS, 1, {ab}), of_points), 0);
}

// The side index comes from the low byte without bit 7 and must be checked against the parent
// count before it is used to pick corners. A triangle has sides 0 to 2, so 3 is refused.
TEST_F(Duplicates, SideIndexBeyondThePolygonMatchesNothing) {
    GeomObject *a = point(), *b = point(), *c = point();
    GeomObject* triangle = built(TYPE_TRIANGLE, KIND_TR, 0, {a, b, c});
    GeomObject* of_points = built(TYPE_POINT, KIND_MID, 0, {a, b});
    // Side 3 of a triangle and a side byte 0x7F from a damaged file.
    EXPECT_EQ(same_segment_end_points(built(TYPE_POINT, KIND_MID, 1, {triangle}, 3), of_points), 0);
    // The low byte 0xFF without bit 7 is 0x7F, or 127, far beyond the three corners.
    EXPECT_EQ(same_segment_end_points(built(TYPE_POINT, KIND_MID, 1, {triangle}, 0xFFFF), of_points), 0);
    // The upper bytes do not belong to the side.
    EXPECT_EQ(same_segment_end_points(built(TYPE_POINT, KIND_MID, 1, {triangle}, 0x0300), of_points), 255);
    // A sided parent without enough parents of its own.
    GeomObject* bare = built(TYPE_SEGMENT, KIND_SEG, 0, {a});
    // The segment has one parent, so there is no second end point to read and the answer must be
    // 0.
    EXPECT_EQ(same_segment_end_points(built(TYPE_POINT, KIND_MID, 1, {bare}), of_points), 0);
}

// The two numbers agree in kind, method, parents and sides from the start, yet match only once the
// existing one carries bit 0x04 in flags2. The new object never has the bit, so only the existing
// one is asked for it.
TEST_F(Duplicates, CoordinatesMergeOnlyWithAnObjectMadeWithItsText) {
    GeomObject *p = point(), *axes = object(TYPE_AXES);
    GeomObject* existing = built(TYPE_NUMBER, KIND_EQCO, 0, {p, axes}, 0x0100);
    GeomObject* created = built(TYPE_NUMBER, KIND_EQCO, 0, {p, axes}, 0x0100);
    EXPECT_EQ(same_parents_flagged(created, existing), 0);
    existing->flags2 = 0x04;
    EXPECT_EQ(same_parents_flagged(created, existing), 255);
    created->sides = 0x8100;  // all 32 bits count here
    // 0x8100 differs from 0x0100 only in bit 7 of the second byte, a bit that
    // same_parents_and_index would ignore.
    EXPECT_EQ(same_parents_flagged(created, existing), 0);
}

// Method 1 measures between two parents and method 0 takes a segment, which is reduced to its end
// points before comparing. Order does not matter for the two points, but a third parent must be
// present on both sides or on neither, and must then be the same object.
TEST_F(Duplicates, DistanceBetweenPointsIsTheLengthOfTheirSegment) {
    GeomObject *a = point(), *b = point(), *c = point(), *axes = object(TYPE_AXES);
    GeomObject* ab = built(TYPE_SEGMENT, KIND_SEG, 0, {a, b});
    GeomObject* polygon = object(TYPE_POLYGON);
    GeomObject* distance = built(TYPE_NUMBER, KIND_LGTH, 1, {a, b});
    // Set by hand so that the table below tests the parents alone; without this bit every row
    // would answer 0.
    distance->flags2 = 0x04;
    struct Case {
        GeomObject* created;
        int16_t expected;
    } cases[] = {
        {built(TYPE_NUMBER, KIND_LGTH, 1, {b, a}), 255},
        {built(TYPE_NUMBER, KIND_LGTH, 0, {ab}), 255},
        {built(TYPE_NUMBER, KIND_LGTH, 1, {a, c}), 0},
        {built(TYPE_NUMBER, KIND_LGTH, 1, {a, b, polygon}), 0},  // only one has a third parent
        {built(TYPE_NUMBER, KIND_AREA, 0, {a, b}), 0},
    };
    for (const Case& c : cases) EXPECT_EQ(same_distance(c.created, distance), c.expected);

    GeomObject* on_polygon = built(TYPE_NUMBER, KIND_LGTH, 1, {a, b, polygon});
    on_polygon->flags2 = 0x04;
    EXPECT_EQ(same_distance(built(TYPE_NUMBER, KIND_LGTH, 1, {b, a, polygon}), on_polygon), 255);
    // The first two parents match, swapped, so the differing third parent alone causes the 0.
    EXPECT_EQ(same_distance(built(TYPE_NUMBER, KIND_LGTH, 1, {b, a, c}), on_polygon), 0);

    // Without the flag of a measure made with its text, nothing is merged.
    distance->flags2 = 0;
    // The same parents in the same order as the existing distance, so the cleared flag is the only
    // reason for the refusal.
    EXPECT_EQ(same_distance(built(TYPE_NUMBER, KIND_LGTH, 1, {a, b}), distance), 0);

    // The distance from a point to an axis: the same axis only.
    GeomObject* to_axis = built(TYPE_NUMBER, KIND_LGTH, 1, {a, axes}, 0x0100);
    to_axis->flags2 = 0x04;
    EXPECT_EQ(same_distance(built(TYPE_NUMBER, KIND_LGTH, 1, {a, axes}, 0x0100), to_axis), 255);
    EXPECT_EQ(same_distance(built(TYPE_NUMBER, KIND_LGTH, 1, {a, axes}, 0x0200), to_axis), 0);
}

// 0x1200 is not zero as a whole, but its low byte is, and the low byte carries the answer. Code
// that tests the full value for nonzero would read "never" as "same".
TEST_F(Duplicates, NeverTestsAnswer0x1200) {
    GeomObject* a = point();
    GeomObject* b = built(TYPE_POINT, KIND_PT, 0, {});
    for (SameOperation test : {never_same_a, never_same_point_on_object, never_same_c}) {
        // Even an object compared with itself is refused, the strongest case for a match.
        EXPECT_EQ(test(a, a), 0x1200);
        EXPECT_EQ(test(b, a) & 0xFF, 0);
    }
}

}  // namespace

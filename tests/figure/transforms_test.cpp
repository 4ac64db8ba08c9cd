// The transformations of a point (translation, reflection, point symmetry,
// rotation, dilation, inversion), computed through the real method table,
// and the place operations that put a point at step t of n on its object.
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <vector>

#include "figure/figure.h"
#include "figure/figure_internal.h"
#include "figure/method_operations.h"

namespace {

// Absolute bound, applied to x and y separately by the EXPECT_NEAR checks. Expected values are
// written as exact results, so it only has to absorb rounding in trigonometry and division.
constexpr double TOLERANCE = 1e-9;
constexpr double DEGREE = 0.017453292519943295;
constexpr double PI = 3.141592653589793;
// Shift binds before or, so this is (4 << 5) | 1 = 129. It fits the uint8_t that number() takes
// and moves into the high byte of `dash`.
constexpr uint8_t DEGREE_UNIT = 4 << 5 | 1;  // an angle in degrees

// A point's value: a position, or with `infinite` the direction of a point
// at infinity.
struct Spot {
    double x, y;
    // The default lets a finite point be written as {3, 4}; a direction goes through towards(),
    // which sets the mark.
    bool infinite = false;
};
Spot towards(double x, double y) { return Spot{x, y, true}; }

// What a compute leaves in the object: no image, a position, or a direction.
enum class Outcome { missing, position, infinite };
// The coordinates default to 0 because a missing image has none to compare. For an infinite image
// they are the expected components of the direction, length and sign included: (8, 0) and (1, 0)
// are different expectations.
struct Image {
    Outcome outcome;
    double x = 0, y = 0;
};
Image at(double x, double y) { return Image{Outcome::position, x, y}; }
Image to_infinity(double x, double y) { return Image{Outcome::infinite, x, y}; }
const Image missing{Outcome::missing};

ValueRecord record(double x, double y, double z = 0, uint8_t undefined = 0) { return ValueRecord{x, y, z, undefined}; }

// Builds small constructions by hand, without a figure. A test makes parents with parent(),
// point(), number() or circle(), passes them to image_of(), which runs the computation of the kind
// under test, and checks the result with expect_image(). The fixture owns the objects and their
// arrays until the test ends; the GeomObjects merely point into them.
class Transforms : public ::testing::Test {
  protected:
    void SetUp() override {
        init_tool_table();
        points_at_infinity_allowed = 255;
        // The copy has to be taken before the unit is changed. TearDown puts the whole structure
        // back, so neither this setting nor the units a rotation case selects reach later tests.
        kept_preferences = preferences;
        preferences.angle_unit = 1;  // degrees
    }
    void TearDown() override { preferences = kept_preferences; }

    // An object of `type` built by `kind` (method 0) with these records.
    GeomObject* object(int16_t type, int16_t kind, std::vector<GeomObject*> parents, std::vector<ValueRecord> values,
                       uint8_t flags = 0) {
        // The new object is value-initialized, so fields not set below, such as `method`, `style`
        // and `sides`, start at 0. Method 0 of the kind is selected that way.
        GeomObject* o = &pool.emplace_back();
        o->type = &object_types[type - 1];
        o->kind = &tool_kinds[kind];
        o->flags = flags;
        // The array is moved into the fixture first and its address taken afterwards, so the
        // pointer refers to storage that outlives this call. An object without parents gets a null
        // pointer and a count of 0.
        auto& parent_array = parent_arrays.emplace_back(std::move(parents));
        o->parents = parent_array.empty() ? nullptr : parent_array.data();
        o->parent_count = static_cast<int16_t>(parent_array.size());
        auto& value_array = value_arrays.emplace_back(std::move(values));
        // Points straight into the stored vector. Changing a record in place is fine, as the
        // inversion test does, but growing the vector could reallocate it and leave `values`
        // dangling.
        o->values = value_array.data();
        o->value_count = static_cast<int16_t>(value_array.size());
        return o;
    }
    // Parents are free objects: nothing recomputes them behind the test.
    GeomObject* parent(int16_t type, std::vector<ValueRecord> values, uint8_t flags = 0) {
        // KIND_PT is given whatever the type, with no parents; what the object is follows from
        // `type` and its records.
        return object(type, KIND_PT, {}, std::move(values), flags);
    }
    GeomObject* point(Spot s) {
        // Infinity is recorded twice, as 255 in the record's `undefined` and as OBJ_INFINITE in
        // the flags. Both are set here so that the object is consistent for code reading either
        // one.
        return parent(TYPE_POINT, {record(s.x, s.y, 0, s.infinite ? 255 : 0)}, s.infinite ? OBJ_INFINITE : 0);
    }
    GeomObject* number(double value, uint8_t unit = 0, bool infinite = false) {
        // A number keeps its value in z. An infinite number is marked in its record alone, without
        // OBJ_INFINITE, and still carries `value`, so a test can show that the mark outranks the
        // value.
        GeomObject* n = parent(TYPE_NUMBER, {record(0, 0, value, infinite ? 255 : 0)});
        // The unit occupies the high byte of `dash`. With DEGREE_UNIT, 129 << 8 = 33024 does not
        // fit a positive int16_t, so the field becomes negative while its bits stay as intended.
        n->dash = static_cast<int16_t>(unit << 8);
        return n;
    }
    GeomObject* circle(double cx, double cy, double r) {
        // Record 0 is the centre; record 1 is the point at angle 0 with the radius in its z.
        // circle(1, 2, 5) gives (1, 2) and (6, 2, 5).
        return parent(TYPE_CIRCLE, {record(cx, cy), record(cx + r, cy, r)});
    }

    // The point that the kind's method 0 computes from these parents, with
    // `last` as its record 0 before the computation.
    GeomObject* image_of(int16_t kind, std::vector<GeomObject*> parents, uint32_t sides = 0,
                         ValueRecord last = record(-7, -7)) {
        // The record starts at (-7, -7), which no case expects as an image, so a computation that
        // writes nothing cannot pass as a position. Inversion also reads this earlier value, which
        // is why a caller can choose it.
        GeomObject* o = object(TYPE_POINT, kind, std::move(parents), {last}, OBJ_SHOWN);
        // Must precede the update: reflection picks the mirror's side or axis from `sides` while
        // it computes.
        o->sides = sides;
        update_object_flags(o);
        return o;
    }

    static void expect_image(const GeomObject* o, const Image& expected, const char* what) {
        // Keeps just the two existence bits, so OBJ_SHOWN does not disturb the comparison.
        // Comparing for equality also rejects an object that has both bits set.
        uint8_t existence = o->flags & (OBJ_MISSING | OBJ_INFINITE);
        const ValueRecord& v = o->values[0];
        switch (expected.outcome) {
        case Outcome::missing:
            EXPECT_EQ(existence, OBJ_MISSING) << what;
            // Returns before the coordinates are looked at: a missing image promises nothing about
            // its record.
            return;
        case Outcome::position:
            EXPECT_EQ(existence, 0) << what;
            EXPECT_EQ(v.undefined, 0) << what;
            break;
        case Outcome::infinite:
            EXPECT_EQ(existence, OBJ_INFINITE) << what;
            EXPECT_EQ(v.undefined, 255) << what;
            break;
        }
        // Reached for positions and directions alike. A direction is compared component by
        // component, so a parallel vector of another length or of opposite sign fails.
        EXPECT_NEAR(v.x, expected.x, TOLERANCE) << what;
        EXPECT_NEAR(v.y, expected.y, TOLERANCE) << what;
    }

    Preferences kept_preferences{};
    // Deques, because adding at the end leaves references to existing elements valid. With a
    // std::vector, creating a second object could move the first and break the pointers already
    // held in parent arrays.
    std::deque<GeomObject> pool;
    std::deque<std::vector<GeomObject*>> parent_arrays;
    std::deque<std::vector<ValueRecord>> value_arrays;
};

// ------------------------------------------------------------ translation

TEST_F(Transforms, TranslationMovesByTheVectorAndKeepsDirections) {
    // The shift is `to` minus `from`: (4, 6) - (1, 2) = (3, 4), which takes (10, 10) to (13, 14).
    // A direction has no place to shift, so the same vector leaves (1, 1) unchanged.
    struct Case {
        const char* what;
        Spot p;
        ValueRecord from, to;
        Image expected;
    } cases[] = {
        {"by (3, 4)", {10, 10}, record(1, 2), record(4, 6), at(13, 14)},
        {"by a vector of no length", {5, -5}, record(2, 2), record(2, 2), at(5, -5)},
        {"a point at infinity", towards(1, 1), record(1, 2), record(4, 6), to_infinity(1, 1)},
    };
    for (const Case& c : cases) {
        GeomObject* vector = parent(TYPE_VECTOR, {c.from, c.to});
        expect_image(image_of(KIND_TRAN, {point(c.p), vector}), c.expected, c.what);
    }
}

// ----------------------------------------------------------- reflection

TEST_F(Transforms, ReflectionInEachKindOfMirror) {
    // A line or ray is stored as base point and direction, a segment or vector as two end points,
    // and axes as origin and two unit vectors. On y = 1 the point (3, 5) goes to y = 2 * 1 - 5 =
    // -3. Side 1 of the triangle runs from record 1 to record 2, on x = 4, so x = 1 becomes 7. For
    // a direction the base point must drop out: (1, 0) gives (0, 1), whereas reflecting it as a
    // position in that line would give (3, -2).
    struct Case {
        const char* what;
        int16_t type;
        std::vector<ValueRecord> mirror;
        uint32_t sides;  // byte 1: the mirror's side or axis
        Spot p;
        Image expected;
    } cases[] = {
        {"line y = x", TYPE_LINE, {record(0, 0), record(1, 1)}, 0, {2, 0}, at(0, 2)},
        {"ray along x = 0", TYPE_RAY, {record(0, 0), record(0, 1)}, 0, {3, 4}, at(-3, 4)},
        {"segment on y = 1", TYPE_SEGMENT, {record(0, 1), record(4, 1)}, 0, {3, 5}, at(3, -3)},
        {"vector on y = 1", TYPE_VECTOR, {record(4, 1), record(0, 1)}, 0, {3, 5}, at(3, -3)},
        {"side 1 of a triangle, x = 4", TYPE_TRIANGLE,
         {record(0, 0), record(4, 0), record(4, 4), record(0, 0)}, 1 << 8, {1, 2}, at(7, 2)},
        {"second axis through (1, 1)", TYPE_AXES, {record(1, 1), record(30, 0), record(0, -30)}, 2 << 8, {3, 5},
         at(-1, 5)},
        {"first axis through (1, 1)", TYPE_AXES, {record(1, 1), record(30, 0), record(0, -30)}, 1 << 8, {3, 5},
         at(3, -3)},
        {"a point on the mirror stays", TYPE_LINE, {record(0, 0), record(1, 1)}, 0, {5, 5}, at(5, 5)},
        // A direction is mirrored as a direction.
        {"a point at infinity", TYPE_LINE, {record(3, 0), record(1, 1)}, 0, towards(1, 0), to_infinity(0, 1)},
        {"zero-length segment", TYPE_SEGMENT, {record(2, 2), record(2, 2)}, 0, {3, 5}, missing},
        {"zero-length side", TYPE_TRIANGLE, {record(0, 0), record(0, 0), record(4, 4), record(0, 0)}, 0, {3, 5},
         missing},
        {"line without a direction", TYPE_LINE, {record(0, 0), record(0, 0)}, 0, {3, 5}, missing},
    };
    for (const Case& c : cases) {
        GeomObject* mirror = parent(c.type, c.mirror);
        expect_image(image_of(KIND_REFL, {point(c.p), mirror}, c.sides), c.expected, c.what);
    }
}

TEST_F(Transforms, ReflectionInTheLineAtInfinityKeepsOnlyPointsAtInfinity) {
    // The line at infinity has both records marked 255 as well as the flag. It has no finite
    // points to mirror across, so a finite point loses its image and a direction is its own image.
    GeomObject* at_infinity = parent(TYPE_LINE, {record(1, 0, 0, 255), record(0, 1, 0, 255)}, OBJ_INFINITE);
    expect_image(image_of(KIND_REFL, {point({3, 4}), at_infinity}), missing, "finite point");
    expect_image(image_of(KIND_REFL, {point(towards(2, 1)), at_infinity}), to_infinity(2, 1), "point at infinity");
}

// -------------------------------------------------------- point symmetry

TEST_F(Transforms, PointSymmetry) {
    // A finite image is twice the centre minus the point: 2 * (4, 6) - (1, 2) = (7, 10). With both
    // at infinity, (1, 0) and (-2, 0) count as one direction despite sign and length, and the
    // result keeps the components of the point, not those of the centre.
    struct Case {
        const char* what;
        Spot p, centre;
        Image expected;
    } cases[] = {
        {"finite", {1, 2}, {4, 6}, at(7, 10)},
        {"the centre itself", {4, 6}, {4, 6}, at(4, 6)},
        {"point at infinity", towards(1, 0), {4, 6}, to_infinity(1, 0)},
        {"centre at infinity", {1, 2}, towards(0, 1), to_infinity(0, 1)},
        {"both at infinity, one direction", towards(1, 0), towards(-2, 0), to_infinity(1, 0)},
        {"both at infinity, two directions", towards(1, 0), towards(1, 1), missing},
    };
    for (const Case& c : cases)
        expect_image(image_of(KIND_SYM, {point(c.p), point(c.centre)}), c.expected, c.what);
}

// -------------------------------------------------------------- rotation

TEST_F(Transforms, RotationTurnsCounterClockwiseOnTheScreen) {
    // With unit 0 the value is read in the preferred unit, so 90 degrees, 100 grads and pi/2
    // radians must all agree. From the centre (1, 1) the point (3, 1) has the offset (2, 0); a
    // quarter turn makes it (0, -2), hence (1, -1).
    struct Case {
        const char* what;
        int16_t preferred;  // angle unit of the preferences
        double value;
        uint8_t unit;
        Spot p;
        Image expected;
    } cases[] = {
        // The y axis points down: a quarter turn takes (3, 1) above (1, 1).
        {"90 degrees", 1, 90, 0, {3, 1}, at(1, -1)},
        {"-90 degrees", 1, -90, 0, {3, 1}, at(1, 3)},
        {"180 degrees", 1, 180, 0, {3, 1}, at(-1, 1)},
        {"100 grads", 2, 100, 0, {3, 1}, at(1, -1)},
        {"pi/2 radians", 0, PI / 2, 0, {3, 1}, at(1, -1)},
        // A number with an angle unit holds radians, whatever the preference.
        {"angle unit, degree preference", 1, PI / 2, DEGREE_UNIT, {3, 1}, at(1, -1)},
        {"angle unit, grad preference", 2, PI, DEGREE_UNIT, {3, 1}, at(-1, 1)},
        {"the centre stays", 1, 37, 0, {1, 1}, at(1, 1)},
        {"a direction turns", 1, 90, 0, towards(1, 0), to_infinity(0, -1)},
    };
    for (const Case& c : cases) {
        preferences.angle_unit = c.preferred;
        GeomObject* rotated = image_of(KIND_ROT, {point(c.p), point({1, 1}), number(c.value, c.unit)});
        expect_image(rotated, c.expected, c.what);
    }
}

TEST_F(Transforms, RotationAboutACentreAtInfinity) {
    // Only the number of half turns matters here: an even number is the identity, an odd number
    // sends a finite point to the centre's direction, and another angle sends it to the
    // perpendicular one. The 1980 degree case needs that number compared with a tolerance; an
    // exact test would treat it like the quarter turn and lose the image.
    struct Case {
        const char* what;
        double degrees;
        Spot p;
        Image expected;
    } cases[] = {
        {"whole turn: identity", 360, {3, 4}, at(3, 4)},
        {"no turn: identity", 0, {3, 4}, at(3, 4)},
        {"half turn: the centre's direction", 180, {3, 4}, to_infinity(0, 1)},
        {"quarter turn: across the centre's direction", 90, {3, 4}, to_infinity(1, 0)},
        {"both at infinity, half turn", 180, towards(2, 5), to_infinity(2, 5)},
        // 1980 degrees are 11.000000000000002 half turns in doubles.
        {"both at infinity, 11 half turns", 1980, towards(2, 5), to_infinity(2, 5)},
        {"both at infinity, quarter turn", 90, towards(2, 5), missing},
    };
    for (const Case& c : cases) {
        GeomObject* rotated = image_of(KIND_ROT, {point(c.p), point(towards(0, 1)), number(c.degrees)});
        expect_image(rotated, c.expected, c.what);
    }
}

TEST_F(Transforms, RotationByAnInfiniteAngleDoesNotExist) {
    // The record still holds 90, so a computation that ignored the mark would return (1, -1)
    // instead of a missing image.
    GeomObject* rotated = image_of(KIND_ROT, {point({3, 1}), point({1, 1}), number(90, 0, true)});
    expect_image(rotated, missing, "infinite angle");
}

// -------------------------------------------------------------- dilation

TEST_F(Transforms, DilationOfFinitePoints) {
    // The image is centre + factor * (point - centre); with the offset (2, 1), factor 2 gives (1,
    // 1) + (4, 2) = (5, 3). An infinite factor leaves that offset as the direction, and the
    // centre, whose offset is zero, stays. For 1e308 the product 2 * 1e308 exceeds the largest
    // double, about 1.8e308, so the case must end as a direction rather than as an infinite
    // coordinate.
    struct Case {
        const char* what;
        Spot p;
        double factor;
        bool infinite_factor;
        Image expected;
    } cases[] = {
        {"factor 2", {3, 2}, 2, false, at(5, 3)},
        {"factor -1", {3, 2}, -1, false, at(-1, 0)},
        {"factor 0", {3, 2}, 0, false, at(1, 1)},
        {"infinite factor: towards infinity from the centre", {3, 2}, 0, true, to_infinity(2, 1)},
        {"infinite factor leaves the centre", {1, 1}, 0, true, at(1, 1)},
        // Too large for the plane: as good as infinite.
        {"factor 1e308", {3, 2}, 1e308, false, to_infinity(2, 1)},
    };
    for (const Case& c : cases) {
        GeomObject* dilated = image_of(KIND_DIL, {point(c.p), point({1, 1}), number(c.factor, 0, c.infinite_factor)});
        expect_image(dilated, c.expected, c.what);
    }
}

// The infinite cases carry factors 0 and 1 on purpose: read as plain values they would give the
// centre and the identity, so the mark has to be tested first. With both points at infinity in one
// direction the result takes the centre's components, (-1, 0), unlike point symmetry, which keeps
// the point's.
TEST_F(Transforms, DilationWithPointsAtInfinity) {
    struct Case {
        const char* what;
        Spot p, centre;
        double factor;
        bool infinite_factor;
        Image expected;
    } cases[] = {
        {"point at infinity, factor 2", towards(1, 2), {1, 1}, 2, false, to_infinity(1, 2)},
        {"point at infinity, factor 0: the centre", towards(1, 2), {1, 1}, 0, false, at(1, 1)},
        {"point at infinity, infinite factor", towards(1, 2), {1, 1}, 0, true, to_infinity(1, 2)},
        {"centre at infinity, factor 2", {3, 2}, towards(0, 1), 2, false, to_infinity(0, 1)},
        {"centre at infinity, factor 1: identity", {3, 2}, towards(0, 1), 1, false, at(3, 2)},
        {"centre at infinity, infinite factor", {3, 2}, towards(0, 1), 1, true, to_infinity(0, 1)},
        {"both at infinity, one direction", towards(1, 0), towards(-1, 0), 2, false, to_infinity(-1, 0)},
        {"both at infinity, two directions", towards(1, 0), towards(0, 1), 2, false, missing},
    };
    for (const Case& c : cases) {
        GeomObject* dilated = image_of(KIND_DIL, {point(c.p), point(c.centre), number(c.factor, 0, c.infinite_factor)});
        expect_image(dilated, c.expected, c.what);
    }
}

TEST_F(Transforms, DilationFactorIsReadInTheNumbersUnit) {
    // pi/180 radians held by a number shown in degrees is a factor of 1.
    GeomObject* dilated = image_of(KIND_DIL, {point({3, 2}), point({1, 1}), number(DEGREE, DEGREE_UNIT)});
    // Using the stored radians directly as the factor would put the image near (1.035, 1.017),
    // next to the centre.
    expect_image(dilated, at(3, 2), "one degree");
}

// ------------------------------------------------------------- inversion

TEST_F(Transforms, InversionInACircle) {
    // The offset from the centre is scaled by radius² / distance². For (4, 0) and radius 2 that is
    // 4 / 16, giving (1, 0); for (1, 1) it is 4 / 2, giving (2, 2). A zero radius scales the
    // offset to nothing, and a point at infinity also lands on the centre.
    struct Case {
        const char* what;
        Spot p;
        double radius;
        Image expected;
    } cases[] = {
        {"outside", {4, 0}, 2, at(1, 0)},
        {"inside", {1, 1}, 2, at(2, 2)},
        {"on the circle", {0, 2}, 2, at(0, 2)},
        {"zero radius: the centre", {3, 0}, 0, at(0, 0)},
        {"point at infinity: the centre", towards(1, 1), 2, at(0, 0)},
    };
    for (const Case& c : cases)
        expect_image(image_of(KIND_INV, {point(c.p), circle(0, 0, c.radius)}), c.expected, c.what);
}

TEST_F(Transforms, InverseOfTheCentreGoesToInfinityTheWayItCame) {
    // Starts close to the centre to create a history: 0.5 inverts to 4 / 0.5 = 8, so the image's
    // record holds (8, 0).
    GeomObject* p = point({0.5, 0});
    GeomObject* inverse = image_of(KIND_INV, {p, circle(0, 0, 2)});
    expect_image(inverse, at(8, 0), "near the centre");
    // Moves the parent in place; the image changes only at the next update. The distance is then 0
    // and the formula has no value, so the direction comes from the previous image, (8, 0) seen
    // from the centre.
    p->values[0] = record(0, 0);
    update_object_flags(inverse);
    expect_image(inverse, to_infinity(8, 0), "at the centre");
    // The record now holds a direction instead of a position. Another update must keep it, or the
    // image would vanish on a recomputation in which nothing moved.
    update_object_flags(inverse);
    expect_image(inverse, to_infinity(8, 0), "again at the centre");
    // With no way it came (its last image was the centre) it has none.
    expect_image(image_of(KIND_INV, {point({0, 0}), circle(0, 0, 2)}, 0, record(0, 0)), missing, "no history");
}

TEST_F(Transforms, InversionInStraightCirclesAndArcsIsAReflection) {
    // A true arc inverts in its circle (centre and radius in record 3).
    GeomObject* arc = parent(TYPE_ARC, {record(2, 0), record(0, 2), record(-2, 0), record(0, 0, 2), record(0, 0)});
    // The centre (0, 0) and radius 2 come from record 3, so the result equals inversion in the
    // full circle: 4 * 4 / 16 = 1. The arc's extent does not matter.
    expect_image(image_of(KIND_INV, {point({4, 0}), arc}), at(1, 0), "true arc");

    // A straight arc: the line through its middle point (5, 3) with normal (0, 1).
    GeomObject* straight_arc =
        parent(TYPE_ARC, {record(0, 3), record(5, 3), record(9, 3), record(0, 1, 0, 255), record(0, 0)});
    // The mark 255 in record 3 turns its x and y from a centre into a normal. Mirroring in y = 3
    // takes 7 to 2 * 3 - 7 = -1; the direction (1, 1) just has its y reversed.
    expect_image(image_of(KIND_INV, {point({2, 7}), straight_arc}), at(2, -1), "straight arc");
    expect_image(image_of(KIND_INV, {point(towards(1, 1)), straight_arc}), to_infinity(1, -1),
                 "straight arc, point at infinity");

    // A circle whose centre is at infinity: the line x = 2 through record 1.
    GeomObject* straight_circle = parent(TYPE_CIRCLE, {record(1, 0, 0, 255), record(2, 0, 5)});
    // Record 0 is the normal (1, 0) here, and x = 5 mirrors to 2 * 2 - 5 = -1. The 5 in record 1's
    // z has no influence on the result.
    expect_image(image_of(KIND_INV, {point({5, 1}), straight_circle}), at(-1, 1), "straight circle");

    GeomObject* circle_at_infinity = parent(TYPE_CIRCLE, {record(0, 1, 0, 255), record(0, 1, 0, 255)}, OBJ_INFINITE);
    expect_image(image_of(KIND_INV, {point({3, 4}), circle_at_infinity}), to_infinity(3, 3), "circle at infinity");
    expect_image(image_of(KIND_INV, {point(towards(2, 1)), circle_at_infinity}), to_infinity(2, 1),
                 "circle at infinity, point at infinity");
}

// ----------------------------------------------- inputs a file may lack

TEST_F(Transforms, MissingRecordsOrParentsLeaveTheImageMissing) {
    // A vector needs two records, an arc its fourth and a rotation its third parent. Each
    // computation has to check these counts before it reads, since a read past the array would be
    // undefined behaviour, and report the image as missing.
    GeomObject* short_vector = parent(TYPE_VECTOR, {record(1, 1)});
    expect_image(image_of(KIND_TRAN, {point({1, 1}), short_vector}), missing, "vector of one record");
    GeomObject* short_arc = parent(TYPE_ARC, {record(0, 0), record(1, 1)});
    expect_image(image_of(KIND_INV, {point({1, 1}), short_arc}), missing, "arc of two records");
    expect_image(image_of(KIND_ROT, {point({1, 1}), point({0, 0})}), missing, "rotation without its angle");
}

// -------------------------------------------------------------- placing

class Placing : public Transforms {
  protected:
    // A point on `carrier` at step t of n, starting from (-7, -7).
    ValueRecord placed(PlaceOperation place, GeomObject* carrier, int16_t n, double t, uint32_t sides = 0) {
        // Calls the place operation directly, without a method lookup or an update. The (-7, -7)
        // start makes "left alone" visible, since no carrier in these tests has a step there.
        GeomObject* p = object(TYPE_POINT, KIND_PT_ON, {carrier}, {record(-7, -7), record(-7, -7), record(0, 0)});
        p->sides = sides;
        place(p, n, t);
        // Saved because the point itself is not returned; the polygon test reads the chosen side
        // from it after the call.
        last_sides = p->sides;
        return p->values[0];
    }
    static void expect_at(const ValueRecord& v, double x, double y, const char* what) {
        EXPECT_NEAR(v.x, x, TOLERANCE) << what;
        EXPECT_NEAR(v.y, y, TOLERANCE) << what;
        // Also holds for the cases where the point stays: a refused placement must not mark the
        // record as undefined.
        EXPECT_EQ(v.undefined, 0) << what;
    }
    uint32_t last_sides = 0;
};

// The fraction is t / n, so step 2 of 4 on (0, 0) to (8, 4) is (4, 2), and t = n is a valid step
// that reaches the far end.
TEST_F(Placing, OnASegmentBothEndsAreReached) {
    GeomObject* segment = parent(TYPE_SEGMENT, {record(0, 0), record(8, 4)});
    expect_at(placed(place_point_on_segment, segment, 4, 0), 0, 0, "t 0");
    expect_at(placed(place_point_on_segment, segment, 4, 2), 4, 2, "t 2");
    expect_at(placed(place_point_on_segment, segment, 4, 4), 8, 4, "t 4");
}

TEST_F(Placing, OnStraightObjectsStepsRunFromTheBasePoint) {
    struct Case {
        const char* what;
        int16_t type;
        std::vector<ValueRecord> carrier;
        // For axes the number of the axis sits in the low byte here, while a reflection reads it
        // from byte 1: the second axis is 2 in this table and 2 << 8 in the other.
        uint32_t sides;
        int16_t n;
        double t;
        double x, y;
    } cases[] = {
        {"line, half way: base point", TYPE_LINE, {record(10, 20), record(1, 0)}, 0, 100, 50, 10, 20},
        // s = sqrt(100) / 4 = 2.5; 10 steps of 30 / 2.5 pixels.
        {"line, 10 steps on", TYPE_LINE, {record(10, 20), record(1, 0)}, 0, 100, 60, 130, 20},
        {"line, 10 steps back", TYPE_LINE, {record(10, 20), record(1, 0)}, 0, 100, 40, -110, 20},
        {"line, odd n halves down", TYPE_LINE, {record(10, 20), record(2, 0)}, 0, 9, 4, 10, 20},
        {"ray, first step: origin", TYPE_RAY, {record(10, 20), record(0, 3)}, 0, 100, 0, 10, 20},
        {"ray, 10 steps on", TYPE_RAY, {record(10, 20), record(0, 3)}, 0, 100, 10, 10, 140},
        // s = 1; 4 steps of one unit along the second axis (one unit long).
        {"axes, second axis", TYPE_AXES, {record(5, 5), record(30, 0), record(0, -30)}, 2, 16, 12, 5, -115},
        {"axes, first axis", TYPE_AXES, {record(5, 5), record(30, 0), record(0, -30)}, 1, 16, 12, 125, 5},
        {"line without a direction: stays", TYPE_LINE, {record(10, 20), record(0, 0)}, 0, 100, 60, -7, -7},
    };
    // Lines and axes have their base point at step n / 2 in whole numbers, so n = 9 puts it at
    // step 4; a ray has it at step 0. Step length does not depend on the length of a line's or
    // ray's direction: (0, 3) still advances 12 pixels a step, and 10 steps from y = 20 reach 140.
    for (const Case& c : cases)
        expect_at(placed(place_point_on_line, parent(c.type, c.carrier), c.n, c.t, c.sides), c.x, c.y, c.what);
    GeomObject* at_infinity = parent(TYPE_LINE, {record(1, 0, 0, 255), record(0, 1, 0, 255)}, OBJ_INFINITE);
    expect_at(placed(place_point_on_line, at_infinity, 100, 60), -7, -7, "line at infinity: stays");
}

TEST_F(Placing, OnACircleStepsTurnFromAngleZero) {
    // The angle is a full turn times t / n, added towards larger y: step 1 of 4 is (1, 2 + 5).
    // With y pointing down that runs clockwise on the screen, opposite to a positive rotation.
    GeomObject* c = circle(1, 2, 5);
    expect_at(placed(place_point_on_circle, c, 4, 0), 6, 2, "t 0");
    expect_at(placed(place_point_on_circle, c, 4, 1), 1, 7, "t 1");
    expect_at(placed(place_point_on_circle, c, 4, 3), 1, -3, "t 3");
    // A circle whose centre is at infinity (normal (0, 1)) is the line y = 3.
    GeomObject* straight = parent(TYPE_CIRCLE, {record(0, 1, 0, 255), record(0, 3, 5)});
    // Steps as on a line with its base at record 1: s = sqrt(16) / 4 = 1, and 12 - 8 = 4 steps of
    // 30 pixels make 120.
    expect_at(placed(place_point_on_circle, straight, 16, 12), 120, 3, "straight circle");
    GeomObject* at_infinity = parent(TYPE_CIRCLE, {record(0, 1, 0, 255), record(0, 1, 0, 255)}, OBJ_INFINITE);
    expect_at(placed(place_point_on_circle, at_infinity, 4, 1), -7, -7, "circle at infinity: stays");
}

TEST_F(Placing, OnAnArcStepsNeverLeaveTheArc) {
    // Builds a full five-record arc: first, middle and last point, centre with radius, and the
    // three angles. The middle angle decides which of the two ways round the circle the arc takes.
    auto arc = [&](double a0, double am, double a1) {
        auto on = [](double a) { return record(10 + 5 * std::cos(a), 10 + 5 * std::sin(a)); };
        return parent(TYPE_ARC, {on(a0), on(am), on(a1), record(10, 10, 5), record(a0, am, a1)});
    };
    // atan2 answers between -pi and pi, so a point at 350 degrees is reported as -10.
    auto angle_of = [](const ValueRecord& v) { return std::atan2(v.y - 10, v.x - 10); };

    GeomObject* plain = arc(0, PI / 4, PI / 2);
    expect_at(placed(place_point_on_arc, plain, 2, 1), 10 + 5 * std::cos(PI / 4), 10 + 5 * std::sin(PI / 4),
              "plain, middle");
    // Through the angle 0: first point at 350 degrees, middle 10, last 30.
    GeomObject* through_zero = arc(350 * DEGREE, 10 * DEGREE, 30 * DEGREE);
    for (int t = 0; t <= 4; t++) {
        // The sweep from 350 through 10 to 30 is 40 degrees, or 10 a step. Subtracting a whole
        // turn matches angle_of: t = 0 gives -10 and t = 4 gives 30. Interpolating the raw angles
        // 350 and 30 would run the long way round, off the arc.
        double expected = (350 + 10 * t) * DEGREE - 2 * PI;  // -10 .. 30 degrees
        EXPECT_NEAR(angle_of(placed(place_point_on_arc, through_zero, 4, t)), expected, TOLERANCE) << "t " << t;
    }
    // The same arc run the other way: first point at 30, last at 350.
    GeomObject* backwards = arc(30 * DEGREE, 10 * DEGREE, 350 * DEGREE);
    // The sweep is now negative: 30 - 3 * 10 = 0 degrees.
    EXPECT_NEAR(angle_of(placed(place_point_on_arc, backwards, 4, 3)), 0, TOLERANCE);

    // Straight arcs: the segment form runs from A to C; the other forms stay.
    GeomObject* segment = parent(TYPE_ARC, {record(0, 0), record(2, 0), record(4, 0), record(0, 1, 0, 255), record(0, 0)});
    // The middle point (2, 0) lies between the ends, so the arc is the plain segment and step 1 of
    // 4 is (1, 0). In the next case it is at x = 9, outside 0 to 4, and there is no bounded
    // segment to divide.
    expect_at(placed(place_point_on_arc, segment, 4, 1), 1, 0, "straight, segment form");
    GeomObject* outer = parent(TYPE_ARC, {record(0, 0), record(9, 0), record(4, 0), record(0, 1, 0, 255), record(0, 0)});
    expect_at(placed(place_point_on_arc, outer, 4, 1), -7, -7, "straight, line without the segment");
    GeomObject* old_arc = parent(TYPE_ARC, {record(2, 0), record(0, 2), record(-2, 0), record(0, 0, 2)});
    // An arc of four records, as the arc tool makes it, has its angles
    // measured: a quarter of the half turn from A.
    expect_at(placed(place_point_on_arc, old_arc, 4, 1), std::sqrt(2.0), std::sqrt(2.0), "arc of four records");
}

TEST_F(Placing, OnAPolygonEachSideTakesItsShareOfSteps) {
    GeomObject* triangle = object(TYPE_TRIANGLE, KIND_PT, {point({0, 0}), point({30, 0}), point({30, 30})},
                                  {record(0, 0), record(30, 0), record(30, 30), record(0, 0)});
    // With n = 30 each of the three sides gets 10 steps, whatever its length: step 25 is halfway
    // along side 2, at (15, 15). A corner belongs to the side it begins, so step 10 reports side
    // 1. For n = 2, step 1 is 1 * 3 / 2 = 1.5 sides, the middle of side 1. With n = 31, step 30
    // would begin a fourth side and is held at the end of side 2.
    struct Case {
        int16_t n;
        double t;
        double x, y;
        uint32_t side;
    } cases[] = {
        {30, 0, 0, 0, 0},   {30, 5, 15, 0, 0},  {30, 9, 27, 0, 0},  {30, 10, 30, 0, 1},
        {30, 15, 30, 15, 1}, {30, 25, 15, 15, 2}, {30, 29, 3, 3, 2},
        // Fewer steps than sides: spread over the perimeter.
        {2, 1, 30, 15, 1},
        // n = 3 * 10 + 1 steps: the last one ends on the first vertex.
        {31, 30, 0, 0, 2},
    };
    for (const Case& c : cases) {
        // The starting `sides` matches no side number, so side 0 passes only if the operation
        // really writes it.
        ValueRecord v = placed(place_point_on_polygon, triangle, c.n, c.t, 0xFFFFFFFF);
        expect_at(v, c.x, c.y, "on the triangle");
        EXPECT_EQ(last_sides, c.side) << "n " << c.n << " t " << c.t;
    }
}

// A traced point that follows the driving point 100 pixels to the right.
void compute_shifted(GeomObject* object) {
    // Depends on the driver's current record alone, so its result shows where the driver stood
    // when it was computed.
    const ValueRecord& d = object->parents[0]->values[0];
    object->values[0].x = d.x + 100;
    object->values[0].y = d.y;
}

TEST_F(Placing, OnALocusTheDriverIsSampledAndPutBack) {
    // The driving point lies on a square's side 1 with its own records; its
    // method places it on the polygon and has no compute.
    ConstructionMethod driving{};
    driving.place = place_point_on_polygon;
    ConstructionMethod shifting{};
    shifting.compute = compute_shifted;
    // A null entry closes each list. Both objects keep method 0, so they use the first entry, and
    // since the list holds pointers, later changes to `driving` and `shifting` take effect at
    // once.
    ConstructionMethod* driving_list[2] = {&driving, nullptr};
    ConstructionMethod* shifting_list[2] = {&shifting, nullptr};
    ToolKind driving_kind{}, shifting_kind{};
    driving_kind.methods = driving_list;
    shifting_kind.methods = shifting_list;

    GeomObject* square = object(TYPE_POLYGON, KIND_PT, {point({0, 0}), point({40, 0}), point({40, 40}), point({0, 40})},
                                {record(0, 0), record(40, 0), record(40, 40), record(0, 40), record(0, 0)});
    // A consistent state on side 1: (40, 20) is halfway from (40, 0) to (40, 40), matching the 0.5
    // in record 2's z. All of it must survive the sampling.
    GeomObject* driver = object(TYPE_POINT, KIND_PT, {square}, {record(40, 20), record(40, 20), record(0, 0, 0.5)});
    driver->kind = &driving_kind;
    driver->sides = 1;
    GeomObject* traced = object(TYPE_POINT, KIND_PT, {driver}, {record(0, 0)});
    traced->kind = &shifting_kind;
    // Computes the traced point once, to (140, 20), before the locus is used. This is the position
    // that has to reappear after the sampling.
    update_object_flags(traced);
    GeomObject* locus = parent(TYPE_LOCUS, {record(0, 0)});
    // The order matters: the driver is parent 0 and the traced object parent 1. The array is kept
    // by the fixture like those made in object().
    locus->parents = parent_arrays.emplace_back(std::vector<GeomObject*>{driver, traced}).data();
    locus->parent_count = 2;

    // Eight steps on four sides are two a side. Step 1 puts the driver at (20, 0) and the traced
    // point at (120, 0); step 5 puts it at (20, 40) on side 2.
    expect_at(placed(place_point_on_locus, locus, 8, 1), 120, 0, "step 1 of 8: side 0");
    expect_at(placed(place_point_on_locus, locus, 8, 5), 120, 40, "step 5 of 8: side 2");
    // The driver, its side and the chain are exactly as they were.
    EXPECT_EQ(driver->values[0].x, 40);
    // Exact comparisons, without a tolerance: the old values must come back unchanged, and the
    // traced point must match the restored driver.
    EXPECT_EQ(driver->values[0].y, 20);
    EXPECT_EQ(driver->values[2].z, 0.5);
    EXPECT_EQ(driver->sides, 1u);
    EXPECT_EQ(traced->values[0].x, 140);
    EXPECT_EQ(traced->values[0].y, 20);

    // A driver that cannot be placed: the traced object where it is now.
    driving.place = nullptr;
    // Without a place operation the step has no effect, so the traced point's current (140, 20) is
    // taken.
    expect_at(placed(place_point_on_locus, locus, 8, 5), 140, 20, "driver without a place operation");
    // A traced object that does not exist gives no position.
    driving.place = place_point_on_polygon;
    // The lambda captures nothing, so it converts to the plain function pointer in `compute`. It
    // leaves the coordinates alone; the flag by itself must keep them from being used.
    shifting.compute = [](GeomObject* object) { object->flags |= OBJ_MISSING; };
    expect_at(placed(place_point_on_locus, locus, 8, 5), -7, -7, "traced object missing");
}

TEST_F(Placing, StepCountsBelowOneLeaveThePoint) {
    // The step fraction divides by n, so a count of 0 has to be refused before the division, even
    // at t = 0, where the start of the carrier might seem a natural answer.
    GeomObject* segment = parent(TYPE_SEGMENT, {record(0, 0), record(8, 4)});
    expect_at(placed(place_point_on_segment, segment, 0, 0), -7, -7, "segment");
    expect_at(placed(place_point_on_circle, circle(0, 0, 1), 0, 0), -7, -7, "circle");
    expect_at(placed(place_point_on_polygon, segment, 0, 0), -7, -7, "polygon");
}

TEST_F(Placing, MethodTableHoldsThePlaceOperations) {
    // Has no parents: the lookup must work from the kind and the method number, without touching a
    // carrier.
    GeomObject* on_segment = object(TYPE_POINT, KIND_PT_ON, {}, {record(0, 0)});
    on_segment->method = 1;
    EXPECT_EQ(place_operation_of(on_segment), &place_point_on_segment);
    on_segment->method = 6;  // on a grid: no place operation
    EXPECT_EQ(place_operation_of(on_segment), nullptr);
    // A method number beyond the list must yield null rather than read past its end, so callers
    // can treat it like a method that has no place operation.
    on_segment->method = 40;  // past the kind's list
    EXPECT_EQ(place_operation_of(on_segment), nullptr);
}

}  // namespace

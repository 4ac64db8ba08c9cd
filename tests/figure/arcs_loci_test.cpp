// Arcs through three points, angle marks, the three loci and their sample
// counts, axes with their graduation, and grids.
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <numbers>
#include <utility>
#include <vector>

#include "figure/figure.h"
#include "figure/figure_internal.h"
#include "figure/method_operations.h"
#include "platform/extender.h"
#include "shell/toolbox/toolbox.h"

namespace {

// Builds small sets of linked objects by hand, has update_object_flags compute them, and checks
// the value records, flags and sides that result. For loci the fixture supplies test operations in
// place of the figure's own: a place operation moves the driving point along a carrier, and
// compute operations carry that position on to a shifted point and a traced object. Globals steer
// these operations and log the placements. SetUp resets them, but a test that loops over cases
// must clear or set them again itself, and often in a fixed order relative to building the chain.
constexpr double PI = std::numbers::pi;
constexpr double TOLERANCE = 1e-9;

void expect_at(const ValueRecord& record, double x, double y, const char* what) {
    // Compares only x and y. The z and undefined members mean something different in each record,
    // so the tests check them separately.
    EXPECT_NEAR(record.x, x, TOLERANCE) << what;
    EXPECT_NEAR(record.y, y, TOLERANCE) << what;
}

// ------------------------------------------------------ test operations

// Every call of the test place operation: (n, t).
std::vector<std::pair<int16_t, double>> placements;

// The driving point at step t of n between its carrier's records 0 and 1;
// it also writes `sides`, as the polygon operation does.
void place_between_carrier_records(GeomObject* point, int16_t n, double t) {
    // Logged before the move, so a test can tell both how often the locus placed the point and
    // with which range. With the carrier from 0 to 40, step 1 of 4 gives x 10 and step 1 of 5
    // gives x 8.
    placements.emplace_back(n, t);
    const ValueRecord* ends = point->parents[0]->values;
    point->values[0].x = ends[0].x + (ends[1].x - ends[0].x) * t / n;
    point->values[0].y = ends[0].y + (ends[1].y - ends[0].y) * t / n;
    // The chain starts its driving point with sides 3. Writing 7 here lets a test see whether the
    // locus puts back this member as well as the position.
    point->sides = 7;
}

const ValueRecord& first_parent_point(const GeomObject* object) { return object->parents[0]->values[0]; }

// Parent 0's point moved 10 to the right.
void compute_shifted(GeomObject* object) {
    const ValueRecord& p = first_parent_point(object);
    object->values[0] = {p.x + 10, p.y, 0, 0};
}

// The traced point: twice parent 0's point. It does not exist from x
// `missing_from` on, and lies at infinity (in its own direction) at x
// `infinite_at`.
double missing_from, infinite_at;
void compute_doubled(GeomObject* object) {
    const ValueRecord& p = first_parent_point(object);
    object->values[0] = {2 * p.x, 2 * p.y, 0, 0};
    // The flags are only added here, never cleared. A sample that exists after one that did not
    // therefore depends on the caller clearing them before each computation.
    if (p.x >= missing_from) object->flags |= OBJ_MISSING;
    if (p.x == infinite_at) {
        object->flags |= OBJ_INFINITE;
        object->values[0].undefined = 255;
    }
}

// A segment from parent 0's point, 10 pixels down.
void compute_stick(GeomObject* object) {
    const ValueRecord& p = first_parent_point(object);
    object->values[0] = {p.x, p.y, 0, 0};
    object->values[1] = {p.x, p.y + 10, 0, 0};
    if (p.x >= missing_from) object->flags |= OBJ_MISSING;
}

// A line for each position x of parent 0's point.
enum class Family { Tangents, Parallels, Coincident };
Family family;
double missing_line_at;
void compute_family_line(GeomObject* object) {
    double x = first_parent_point(object).x;
    switch (family) {
    case Family::Tangents:  // y = (X - x)·x/10: consecutive lines cross at (a + b, ab/10)
        // Record 0 is a point of the line and record 1 its direction. For x 10 and 20 the lines
        // are y = X - 10 and y = 2X - 40, which cross at (30, 20), as the formula gives.
        object->values[0] = {x, 0, 0, 0};
        object->values[1] = {1, x / 10, 0, 0};
        break;
    case Family::Parallels:
        object->values[0] = {0, x, 0, 0};
        object->values[1] = {1, 0, 0, 0};
        break;
    case Family::Coincident:
        // Only the point moves, and it moves along the line's own direction, so every position
        // gives the same line and no two of them have a single crossing.
        object->values[0] = {x, 0, 0, 0};
        object->values[1] = {1, 0, 0, 0};
        break;
    }
    if (x == missing_line_at) object->flags |= OBJ_MISSING;
}

// Objects with their own parents and mem_alloc'd records (released at the
// end, so that set_locus_sample_count may replace them), and kinds of one
// method for the test operations.
class ArcsLoci : public ::testing::Test {
  protected:
    void SetUp() override {
        init_tool_table();
        placements.clear();
        // These values switch the special cases off: 1e9 lies beyond every position used, and no
        // driving position in these tests brings the parent point to x -1.
        missing_from = 1e9;
        infinite_at = -1;
        missing_line_at = -1;
        family = Family::Tangents;
        printing = 0;
        figure_rescaled = 0;
        heap_limit = extender_limit();
    }
    void TearDown() override {
        // The forced failures and the heap limit are lifted first, so that a test that stopped at
        // an ASSERT leaves nothing behind for the next one.
        extender_fail_allocation(0);
        extender_fail_all_allocations(false);
        extender_set_limit(heap_limit);
        memory_reserve.probing = 0;
        // Goes by the pointer each object holds now, since set_locus_sample_count may have
        // replaced the array that make allocated.
        for (GeomObject& o : pool) mem_free(&o.values);
        printing = 0;
        figure_rescaled = 0;
    }

    GeomObject* make(int16_t type, ToolKind* kind, int16_t method, std::vector<GeomObject*> parents,
                     int16_t records, uint8_t flags = OBJ_SHOWN) {
        // Objects and parent arrays live in deques because emplace_back on a deque leaves the
        // addresses of earlier elements valid. Parents, kinds and tests hold raw pointers into
        // them, which a growing vector would leave dangling.
        GeomObject* o = &pool.emplace_back();
        // Type codes start at 1 and the table at 0.
        o->type = &object_types[type - 1];
        o->kind = kind;
        o->method = method;
        o->flags = flags;
        auto& array = parent_arrays.emplace_back(std::move(parents));
        o->parents = array.empty() ? nullptr : array.data();
        o->parent_count = static_cast<int16_t>(array.size());
        o->value_count = records;
        o->values = static_cast<ValueRecord*>(mem_alloc(records * static_cast<int32_t>(sizeof(ValueRecord))));
        return o;
    }
    GeomObject* point(double x, double y) {
        GeomObject* p = make(TYPE_POINT, &tool_kinds[KIND_PT], 0, {}, 1);
        p->values[0] = {x, y, 0, 0};
        return p;
    }
    GeomObject* point_at_infinity(double dx, double dy) {
        // For a point at infinity x and y hold a direction, not a place. Both the object's flag
        // and the record's undefined byte say so, and they must agree.
        GeomObject* p = point(dx, dy);
        p->flags |= OBJ_INFINITE;
        p->values[0].undefined = 255;
        return p;
    }
    ToolKind* kind_with(ComputeOperation compute, PlaceOperation place = nullptr) {
        // The method is the first entry of a list of two whose second entry stays null. An object
        // using this kind must therefore have method 0. With no place operation its point cannot
        // be moved along a carrier.
        ConstructionMethod& method = method_pool.emplace_back();
        method.compute = compute;
        method.place = place;
        auto& list = method_lists.emplace_back();
        list[0] = &method;
        ToolKind& kind = kind_pool.emplace_back();
        kind.methods = list.data();
        return &kind;
    }

    // Records 0 to 2 belong to the three points, record 3 holds the centre with the radius in z,
    // and record 4 the three angles in x, y and z.
    GeomObject* arc(GeomObject* a, GeomObject* b, GeomObject* c, int16_t records = 5) {
        return make(TYPE_ARC, &tool_kinds[KIND_ARC], 0, {a, b, c}, records);
    }
    // A mark of size factor 1 (a new mark's turn is 0: not yet known).
    GeomObject* mark(GeomObject* a, GeomObject* v, GeomObject* c, double size = 1.0) {
        GeomObject* m = make(TYPE_ANGLE, &tool_kinds[KIND_ANGLE], 0, {a, v, c}, 5);
        // The sign of the size carries the side: positive for the convex angle, negative for the
        // reflex one. Its amount multiplies the automatic radius.
        m->values[1].z = size;
        return m;
    }
    // Axes on one origin with the two given axis records.
    GeomObject* axes_on(GeomObject* origin, ValueRecord first, ValueRecord second) {
        // Axes of method 0 take only the origin from a parent. Their two direction records are
        // data of their own and must be filled in before the axes are computed.
        GeomObject* axes = make(TYPE_AXES, &tool_kinds[KIND_AXES], 0, {origin}, 3);
        axes->values[1] = first;
        axes->values[2] = second;
        return axes;
    }

    // A driving point on a carrier of `carrier_type` from (0, 0) to (40, 0),
    // the shifted point, and the traced object of `traced_compute`.
    struct Chain {
        GeomObject* carrier;
        GeomObject* driver;
        GeomObject* shifted;
        GeomObject* traced;
    };
    Chain chain(int16_t carrier_type, int16_t traced_type, ComputeOperation traced_compute) {
        Chain c{};
        c.carrier = make(carrier_type, kind_with(nullptr), 0, {}, 2);
        c.carrier->values[0] = {0, 0, 0, 0};
        c.carrier->values[1] = {40, 0, 0, 0};
        c.driver = make(TYPE_POINT, kind_with(nullptr, place_between_carrier_records), 0, {c.carrier}, 3);
        // The start at 25 is none of the positions the loci sample, such as 0, 10, 20 or 0, 8, 16.
        // A driving point left at its last sample is thus told from one that was put back.
        c.driver->values[0] = {25, 0, 0, 0};
        c.driver->sides = 3;
        c.shifted = make(TYPE_POINT, kind_with(compute_shifted), 0, {c.driver}, 1);
        c.traced = make(traced_type, kind_with(traced_compute), 0, {c.shifted}, 2);
        // The shifted point is computed before the object that depends on it. With the driving
        // point at 25 it lies at 35, and a doubling traced point at 70.
        update_object_flags(c.shifted);
        update_object_flags(c.traced);
        return c;
    }
    GeomObject* locus(const Chain& c, int16_t method, int16_t records, uint32_t sides = 0) {
        // The driving point comes first, the traced object last, and between them the objects that
        // carry the motion, each after the one it depends on.
        GeomObject* l = make(TYPE_LOCUS, &tool_kinds[KIND_LOCUS], method, {c.driver, c.shifted, c.traced}, records);
        // The value -7 marks a record as unwritten, so tests can tell a sample that was skipped
        // from one computed as zero.
        for (int16_t i = 0; i < records; i++) l->values[i] = {-7, -7, -7, 0};
        l->sides = sides;
        return l;
    }

    size_t heap_limit = 0;
    std::deque<GeomObject> pool;
    std::deque<std::vector<GeomObject*>> parent_arrays;
    std::deque<ConstructionMethod> method_pool;
    std::deque<std::array<ConstructionMethod*, 2>> method_lists;
    std::deque<ToolKind> kind_pool;
};

// ------------------------------------------------------------------ arcs

TEST_F(ArcsLoci, ArcThroughThreeFinitePoints) {
    struct Case {
        const char* what;
        double a[2], b[2], c[2];
        double centre[2], radius;
        double angles[3];
    } cases[] = {
        {"half circle", {10, 0}, {0, 10}, {-10, 0}, {0, 0}, 10, {0, PI / 2, PI}},
        {"off the origin", {0, 0}, {8, 4}, {6, 8}, {3, 4}, 5,
         {std::atan2(-4.0, -3.0), 0, std::atan2(4.0, 3.0)}},
    };
    // In the second case the points lie at (-3, -4), (5, 0) and (3, 4) from the centre (3, 4), all
    // at distance 5. The angles are taken from the centre and rise from the first point through
    // the middle one to the last.
    for (const Case& c : cases) {
        GeomObject* o = arc(point(c.a[0], c.a[1]), point(c.b[0], c.b[1]), point(c.c[0], c.c[1]));
        update_object_flags(o);
        ASSERT_EQ(o->flags & (OBJ_MISSING | OBJ_INFINITE), 0) << c.what;
        const ValueRecord* v = o->values;
        expect_at(v[0], c.a[0], c.a[1], c.what);
        expect_at(v[2], c.c[0], c.c[1], c.what);
        expect_at(v[3], c.centre[0], c.centre[1], c.what);
        EXPECT_EQ(v[3].undefined, 0) << c.what;
        EXPECT_NEAR(v[3].z, c.radius, TOLERANCE) << c.what;
        EXPECT_NEAR(v[4].x, c.angles[0], TOLERANCE) << c.what;
        EXPECT_NEAR(v[4].y, c.angles[1], TOLERANCE) << c.what;
        EXPECT_NEAR(v[4].z, c.angles[2], TOLERANCE) << c.what;
        EXPECT_EQ(linear_side_code(o), 0) << c.what;
    }
}

TEST_F(ArcsLoci, StraightArcsCarryTheNormalOfTheirLine) {
    struct Case {
        const char* what;
        GeomObject *a, *b, *c;
        double normal[2];
        double angle;  // of the normal, in all three angles
        int16_t shape;
    } cases[] = {
        {"aligned, middle point between", point(0, 0), point(5, 0), point(10, 0), {0, 10}, PI / 2, 3},
        {"aligned, middle point outside", point(0, 0), point(15, 0), point(10, 0), {0, 10}, PI / 2, 4},
        {"aligned vertically", point(0, 0), point(0, 5), point(0, 10), {-10, 0}, -PI, 3},
        {"aligned, normal to the left", point(0, 0), point(5, 5), point(10, 10), {-10, 10}, -PI / 4 - PI, 3},
        {"aligned, normal to the right", point(0, 0), point(5, -5), point(10, -10), {10, 10}, PI / 4, 3},
        // One point at infinity: the normal of the other two, taken in the
        // cyclic order A, B, C after the point at infinity.
        {"first at infinity", point_at_infinity(1, 0), point(0, 0), point(10, 5), {-5, 10}, std::atan(-2.0) - PI, 1},
        {"middle at infinity", point(0, 0), point_at_infinity(1, 0), point(10, 5), {5, -10}, std::atan(-2.0), 4},
        {"last at infinity", point(0, 0), point(10, 5), point_at_infinity(1, 0), {-5, 10}, std::atan(-2.0) - PI, 2},
        // Only the two finite points are compared: a direction that happens
        // to equal one of them is no coincidence.
        {"direction equal to a finite point", point_at_infinity(1, 0), point(1, 0), point(5, 5), {-5, 4},
         std::atan(-0.8) - PI, 1},
    };
    // The normal is the direction between the two points compared, (dx, dy), turned to (-dy, dx):
    // from (0, 0) to (10, 0) it is (0, 10). With the middle point at infinity the order is C to A,
    // so (-10, -5) gives (5, -10). The angle is the arc tangent of y / x, less pi where x is
    // negative, so it runs from -3 pi / 2 to pi / 2 and not over the usual range of atan2.
    for (const Case& c : cases) {
        GeomObject* o = arc(c.a, c.b, c.c);
        update_object_flags(o);
        ASSERT_EQ(o->flags & (OBJ_MISSING | OBJ_INFINITE), 0) << c.what;
        const ValueRecord* v = o->values;
        expect_at(v[3], c.normal[0], c.normal[1], c.what);
        // This byte tells readers of the record that x and y are a normal and not a centre.
        EXPECT_EQ(v[3].undefined, 255) << c.what;
        EXPECT_NEAR(v[4].x, c.angle, TOLERANCE) << c.what;
        EXPECT_NEAR(v[4].y, c.angle, TOLERANCE) << c.what;
        EXPECT_NEAR(v[4].z, c.angle, TOLERANCE) << c.what;
        // The code tells the straight shapes apart: 3 with the middle point between the ends, 4
        // with it outside or at infinity, 1 with the first point at infinity and 2 with the last.
        // A true arc has 0.
        EXPECT_EQ(linear_side_code(o), c.shape) << c.what;
    }
}

// Points closer than the tolerance count as one: a distance of 1e-11 is enough to make the arc
// missing, not only exact equality.
TEST_F(ArcsLoci, ArcDoesNotExistWithTwoPointsAtInfinityOrTwoCoincidentPoints) {
    struct Case {
        const char* what;
        GeomObject *a, *b, *c;
    } cases[] = {
        {"two at infinity", point_at_infinity(1, 0), point(0, 0), point_at_infinity(0, 1)},
        {"three at infinity", point_at_infinity(1, 0), point_at_infinity(1, 1), point_at_infinity(0, 1)},
        {"A on B", point(3, 3), point(3, 3 + 1e-11), point(10, 0)},
        {"A on C", point(3, 3), point(5, 0), point(3, 3)},
        {"B on C", point(0, 0), point(5, 5), point(5, 5)},
        {"the two finite points coincide", point(2, 2), point_at_infinity(1, 0), point(2, 2)},
    };
    for (const Case& c : cases) {
        GeomObject* o = arc(c.a, c.b, c.c);
        update_object_flags(o);
        EXPECT_EQ(o->flags & (OBJ_MISSING | OBJ_INFINITE), OBJ_MISSING) << c.what;
        // Even for a missing arc the records must hold finite numbers, with nothing left from a
        // division by a zero distance or determinant.
        for (int i = 0; i < 5; i++) {
            EXPECT_TRUE(std::isfinite(o->values[i].x) && std::isfinite(o->values[i].y)) << c.what;
        }
    }
}

// The number of records decides whether the angles are stored. An arc with four is still valid and
// has its centre and radius.
TEST_F(ArcsLoci, FourRecordArcGetsItsCentreButNoAngles) {
    GeomObject* o = arc(point(10, 0), point(0, 10), point(-10, 0), 4);
    update_object_flags(o);  // a fifth record would be written out of bounds
    EXPECT_EQ(o->flags & OBJ_MISSING, 0);
    expect_at(o->values[3], 0, 0, "centre");
    EXPECT_NEAR(o->values[3].z, 10, TOLERANCE);
}

// ----------------------------------------------------------- angle marks

TEST_F(ArcsLoci, AngleMarkRadiusFollowsTheShorterArm) {
    struct Case {
        double arm;  // both arms, the second one twice as long
        bool printing;
        double radius;
    } cases[] = {
        {100, false, 12.5}, {40, false, 10}, {1000, false, 50},
        {40, true, 5},      {1000, true, 125},
    };
    // The radius is an eighth of the shorter arm, so 100 gives 12.5. On the screen it is held
    // between 10 and 50: 40 would give 5 and is raised, 1000 would give 125 and is cut. While
    // printing neither bound applies.
    for (const Case& c : cases) {
        printing = c.printing ? 255 : 0;
        ValueRecord a{c.arm, 0, 0, 0}, v{0, 0, 0, 0}, b{0, 2 * c.arm, 0, 0};
        double radius = 0, lengths[2];
        ASSERT_TRUE(angle_mark_radius(&a, &v, &b, &radius, lengths)) << c.arm;
        EXPECT_DOUBLE_EQ(radius, c.radius) << c.arm;
        EXPECT_DOUBLE_EQ(lengths[0], c.arm);
        EXPECT_DOUBLE_EQ(lengths[1], 2 * c.arm);
    }
    // An arm of 1e-11 counts as no arm, whether it is the first or the second. The function then
    // returns false and leaves the radius as it was, here the -1 set beforehand.
    ValueRecord v{5, 5, 0, 0}, a{5, 5 + 1e-11, 0, 0}, b{9, 9, 0, 0};
    double radius = -1, lengths[2];
    EXPECT_FALSE(angle_mark_radius(&a, &v, &b, &radius, lengths));
    EXPECT_FALSE(angle_mark_radius(&b, &v, &a, &radius, lengths));
    EXPECT_EQ(radius, -1);
}

TEST_F(ArcsLoci, RightAngleMarkIsASquareOnItsConvexSideOnly) {
    struct Case {
        const char* what;
        double size;
        double middle;  // the middle point's coordinates, both equal
        double square;
    } cases[] = {
        {"convex", 1.0, 12.5 / std::sqrt(2.0), 1.0},
        {"reflex", -1.0, -12.5 / std::sqrt(2.0), 0.0},
        {"convex, twice as large", 2.0, 25 / std::sqrt(2.0), 1.0},
    };
    // The arms of 100 and 100 give the radius 12.5. The middle point lies on the bisector at 45
    // degrees, so both its coordinates are 12.5 / sqrt(2). A negative size puts it on the opposite
    // side, at -135 degrees, with the radius still positive. Records 0 and 2 are where the mark
    // meets the arms, and the z of record 2 says whether a square is drawn.
    for (const Case& c : cases) {
        GeomObject* m = mark(point(100, 0), point(0, 0), point(0, 100), c.size);
        update_object_flags(m);
        ASSERT_EQ(m->flags & OBJ_MISSING, 0) << c.what;
        const ValueRecord* r = m->values;
        double size = 12.5 * std::fabs(c.size);
        expect_at(r[0], size, 0, c.what);
        expect_at(r[1], c.middle, c.middle, c.what);
        expect_at(r[2], 0, size, c.what);
        EXPECT_EQ(r[2].z, c.square) << c.what;
        expect_at(r[3], 0, 0, c.what);
        EXPECT_NEAR(r[3].z, size, TOLERANCE) << c.what;
        EXPECT_NEAR(r[4].x, 0, TOLERANCE) << c.what;
        EXPECT_NEAR(r[4].y, c.size > 0 ? PI / 4 : -3 * PI / 4, TOLERANCE) << c.what;
        EXPECT_NEAR(r[4].z, PI / 2, TOLERANCE) << c.what;
    }
    // Not quite right: no square.
    GeomObject* m = mark(point(100, 0), point(0, 0), point(1, 100));
    update_object_flags(m);
    EXPECT_EQ(m->values[2].z, 0.0);
}

TEST_F(ArcsLoci, SmallMarksAreWidenedToThreePixelsExceptWhileRescaled) {
    struct Case {
        double size;
        bool rescaled;
        double radius;      // record 3's z
        double kept_size;   // record 1's z afterwards
    } cases[] = {
        {0.08, false, 3.0, 0.24},   {-0.08, false, 3.0, -0.24}, {0.0, false, 3.0, -0.24},
        {0.08, true, 1.0, 0.08},    {0.5, false, 6.25, 0.5},
    };
    // The automatic radius is 12.5, so size 0.08 would give 1 pixel. It is raised to 3, and the
    // size is rewritten to 3 / 12.5 = 0.24 with its sign kept. A size of 0 counts as negative here
    // and becomes -0.24. While the figure is rescaled nothing is raised, so the stored size
    // survives a passing small scale.
    for (const Case& c : cases) {
        figure_rescaled = c.rescaled ? 255 : 0;
        GeomObject* m = mark(point(100, 0), point(0, 0), point(0, 100), c.size);  // automatic radius 12.5
        update_object_flags(m);
        ASSERT_EQ(m->flags & OBJ_MISSING, 0) << c.size;
        EXPECT_NEAR(m->values[3].z, c.radius, TOLERANCE) << c.size;
        EXPECT_NEAR(m->values[1].z, c.kept_size, TOLERANCE) << c.size;
        expect_at(m->values[0], c.radius, 0, "first arm");
    }
}

TEST_F(ArcsLoci, StraightAngleMarkStandsSquareOnTheFirstArm) {
    struct Case {
        double size;
        double middle_y, turn;
    } cases[] = {{1.0, -12.5, 1.0}, {-1.0, 12.5, -1.0}};
    // With opposite arms the bisector has no direction of its own, so the middle point is set
    // perpendicular to the first arm. The sign of the size chooses the side and is also stored as
    // the turn in the z of record 0.
    for (const Case& c : cases) {
        GeomObject* m = mark(point(100, 0), point(0, 0), point(-100, 0), c.size);
        update_object_flags(m);
        ASSERT_EQ(m->flags & OBJ_MISSING, 0);
        expect_at(m->values[0], 12.5, 0, "first arm");
        expect_at(m->values[1], 0, c.middle_y, "middle");
        expect_at(m->values[2], -12.5, 0, "second arm");
        EXPECT_EQ(m->values[0].z, c.turn);
        EXPECT_EQ(m->values[2].z, 0.0);
    }
}

TEST_F(ArcsLoci, MarkKeepsItsSideWhileOneArmPassesThroughTheOther) {
    // A stays on the x axis, C turns about V at 100 pixels; the middle
    // point's side of the x axis (sign of y) must not jump.
    struct Step {
        double degrees;  // of C
        double size;     // record 1's z afterwards: convex > 0, reflex < 0
        double turn;     // record 0's z afterwards
        double middle_side;
    };
    struct Case {
        const char* what;
        double size;
        std::vector<Step> steps;
    } cases[] = {
        {"through the straight angle",
         1.0,
         {{60, 1, 0, 1}, {170, 1, -1, 1}, {190, -1, 1, 1}, {200, -1, 1, 1}, {170, 1, -1, 1}}},
        // Having turned convex it stays convex, like any convex mark.
        {"reflex mark through the zero angle", -1.0, {{10, -1, -1, -1}, {-10, 1, 1, -1}, {10, 1, -1, 1}}},
        {"convex mark through the zero angle stays convex", 1.0, {{10, 1, -1, 1}, {-10, 1, 1, -1}}},
        // Exactly aligned arms give no turn: nothing changes however often
        // the mark is computed.
        {"exactly aligned arms", -1.0, {{10, -1, -1, -1}, {0, -1, -1, 0}, {0, -1, -1, 0}, {0, -1, -1, 0}}},
    };
    // The same mark is computed at each step, because the outcome depends on the size and turn it
    // stored the step before. Between 170 and 190 degrees the turn changes from -1 to 1; the size
    // changes sign with it, and the middle point stays at positive y. Through the zero angle a
    // reflex mark turns convex to keep its side, while a convex mark stays convex and its middle
    // point changes sides with the moving arm.
    for (const Case& c : cases) {
        GeomObject* turning = point(0, 0);
        GeomObject* m = mark(point(100, 0), point(0, 0), turning, c.size);
        for (const Step& s : c.steps) {
            double a = s.degrees * PI / 180;
            turning->values[0] = {100 * std::cos(a), 100 * std::sin(a), 0, 0};
            update_object_flags(m);
            ASSERT_EQ(m->flags & OBJ_MISSING, 0) << c.what;
            EXPECT_EQ(m->values[1].z, s.size) << c.what << " at " << s.degrees;
            EXPECT_EQ(m->values[0].z, s.turn) << c.what << " at " << s.degrees;
            double y = m->values[1].y;
            // At exactly aligned arms rounding may leave a tiny y of either sign, so anything
            // below 1e-9 counts as on the axis.
            double side = std::fabs(y) < 1e-9 ? 0 : (y > 0 ? 1 : -1);
            EXPECT_EQ(side, s.middle_side) << c.what << " at " << s.degrees;
        }
    }
}

// A missing arm has two causes here: an end that lies on the vertex within the tolerance, or a
// vertex or end at infinity, which has a direction but no place.
TEST_F(ArcsLoci, AngleMarkDoesNotExistWithoutTwoArms) {
    struct Case {
        const char* what;
        GeomObject *a, *v, *c;
    } cases[] = {
        {"first arm of zero length", point(0, 0), point(0, 0), point(0, 100)},
        {"second arm of zero length", point(100, 0), point(0, 0), point(1e-11, 0)},
        {"vertex at infinity", point(100, 0), point_at_infinity(1, 0), point(0, 100)},
        {"arm towards infinity", point_at_infinity(1, 0), point(0, 0), point(0, 100)},
    };
    for (const Case& c : cases) {
        GeomObject* m = mark(c.a, c.v, c.c);
        update_object_flags(m);
        EXPECT_EQ(m->flags & (OBJ_MISSING | OBJ_INFINITE), OBJ_MISSING) << c.what;
    }
}

// ----------------------------------------------------------------- loci

TEST_F(ArcsLoci, PointLocusSamplesTheChainAndPutsItBack) {
    struct Case {
        const char* what;
        int16_t carrier;
        int16_t range;
        double driver_x[5];
    } cases[] = {
        // Both ends of a segment or vector; a closed carrier's end is its start.
        {"segment", TYPE_SEGMENT, 4, {0, 10, 20, 30, 40}},
        {"vector", TYPE_VECTOR, 4, {0, 10, 20, 30, 40}},
        {"circle", TYPE_CIRCLE, 5, {0, 8, 16, 24, 32}},
        {"line", TYPE_LINE, 5, {0, 8, 16, 24, 32}},
    };
    // Five samples on a segment or vector take steps 0 to 4 of 4, so the last one reaches the end
    // at 40. On a circle or line they take steps 0 to 4 of 5 and stop at 32, because step 5 would
    // repeat the start.
    for (const Case& c : cases) {
        placements.clear();
        Chain ch = chain(c.carrier, TYPE_POINT, compute_doubled);
        GeomObject* l = locus(ch, 0, 5, 0xC000);
        update_object_flags(l);
        ASSERT_EQ(l->flags & OBJ_MISSING, 0) << c.what;
        ASSERT_EQ(placements.size(), 5u) << c.what;
        for (int s = 0; s < 5; s++) {
            EXPECT_EQ(placements[s].first, c.range) << c.what;
            EXPECT_EQ(placements[s].second, s) << c.what;
            // The driving x passes through the shifted point, which adds 10, and the traced point,
            // which doubles it: 8 gives 36.
            expect_at(l->values[s], 2 * (c.driver_x[s] + 10), 0, c.what);
            EXPECT_EQ(l->values[s].undefined, 0) << c.what;
        }
        // The carrier's type code is written into the low bits, while the two high bits given at
        // the start must be kept.
        EXPECT_EQ(l->sides, 0xC000u | static_cast<uint32_t>(c.carrier)) << c.what;
        // The driving point and its chain are back where they were.
        expect_at(ch.driver->values[0], 25, 0, c.what);
        EXPECT_EQ(ch.driver->sides, 3u) << c.what;
        expect_at(ch.shifted->values[0], 35, 0, c.what);
        expect_at(ch.traced->values[0], 70, 0, c.what);
    }
}

TEST_F(ArcsLoci, PointLocusMarksMissingSamples) {
    Chain ch = chain(TYPE_SEGMENT, TYPE_POINT, compute_doubled);
    // The driving point at 0, 10, ... 40 puts the shifted point at 10, ... 50.
    infinite_at = 10;
    // The limits are set only after the chain is built, so the traced point existed before
    // sampling. The shifted point then runs through 10, 20, 30, 40 and 50: the first sample is at
    // infinity, the second is present at 40, and the rest are missing.
    missing_from = 30;
    GeomObject* l = locus(ch, 0, 5);
    update_object_flags(l);
    EXPECT_EQ(l->flags & OBJ_MISSING, 0);
    const uint8_t expected[5] = {255, 0, 255, 255, 255};
    for (int s = 0; s < 5; s++) EXPECT_EQ(l->values[s].undefined, expected[s]) << s;
    expect_at(l->values[1], 40, 0, "present sample");
    // The chain ends as the driving point's position makes it.
    EXPECT_TRUE(ch.traced->flags & OBJ_MISSING);
}

TEST_F(ArcsLoci, LocusWithoutAPlaceableDrivingPointDoesNotExist) {
    Chain ch = chain(TYPE_SEGMENT, TYPE_POINT, compute_doubled);
    GeomObject* free_point = point(5, 5);
    // Two ways to have nothing to sample: a first parent without a carrier to move along, and a
    // locus with only the driving point and no traced object.
    GeomObject* l = make(TYPE_LOCUS, &tool_kinds[KIND_LOCUS], 0, {free_point, ch.traced}, 5);
    update_object_flags(l);
    EXPECT_EQ(l->flags & OBJ_MISSING, OBJ_MISSING);
    GeomObject* alone = make(TYPE_LOCUS, &tool_kinds[KIND_LOCUS], 0, {ch.driver}, 5);
    update_object_flags(alone);
    EXPECT_EQ(alone->flags & OBJ_MISSING, OBJ_MISSING);
    EXPECT_TRUE(placements.empty());
}

// Here the locus itself still counts as existing. Only its samples are undefined, and the driving
// point is never moved, unlike the case above where the whole locus is missing.
TEST_F(ArcsLoci, DrivingPointThatDoesNotExistGivesOnlyMissingSamples) {
    for (uint8_t state : {OBJ_MISSING, OBJ_INFINITE}) {
        placements.clear();
        Chain ch = chain(TYPE_SEGMENT, TYPE_POINT, compute_doubled);
        ch.driver->flags |= state;
        GeomObject* l = locus(ch, 0, 5);
        update_object_flags(l);
        EXPECT_EQ(l->flags & OBJ_MISSING, 0) << int(state);
        EXPECT_TRUE(placements.empty()) << int(state);
        for (int s = 0; s < 5; s++) EXPECT_EQ(l->values[s].undefined, 255) << int(state);
        expect_at(ch.driver->values[0], 25, 0, "driving point untouched");
    }
}

TEST_F(ArcsLoci, ObjectAndLineLociTakeTwoRecordsPerSampleWhileShown) {
    struct Case {
        const char* what;
        int16_t method;
        int16_t traced_type;
    } cases[] = {{"object locus", 2, TYPE_SEGMENT}, {"line locus", 1, TYPE_LINE}};
    for (const Case& c : cases) {
        placements.clear();
        Chain ch = chain(TYPE_SEGMENT, c.traced_type, compute_stick);
        // Six records at two a sample are three samples, so the range is 2 and the driving point
        // stands at 0, 20 and 40. The limit is set after the chain is built and lifted again
        // below, so that it affects neither the hidden locus nor the next case's chain.
        missing_from = 50;  // the third sample: the shifted point at 10, 30, 50
        GeomObject* l = locus(ch, c.method, 6);
        update_object_flags(l);
        ASSERT_EQ(placements.size(), 3u) << c.what;
        EXPECT_EQ(placements[0].first, 2) << c.what;
        const double x[2] = {10, 30};
        for (int s = 0; s < 2; s++) {
            expect_at(l->values[2 * s], x[s], 0, c.what);
            expect_at(l->values[2 * s + 1], x[s], 10, c.what);
        }
        EXPECT_EQ(l->values[4].undefined, 255) << c.what;
        EXPECT_EQ(l->values[5].undefined, 255) << c.what;
        missing_from = 1e9;

        // Hidden: not sampled at all.
        placements.clear();
        l->flags &= ~OBJ_SHOWN;
        // A fresh -7 is written because the first pass filled this record. If it is still there
        // afterwards, the hidden locus wrote nothing.
        l->values[0] = {-7, -7, -7, 0};
        update_object_flags(l);
        EXPECT_TRUE(placements.empty()) << c.what;
        EXPECT_EQ(l->values[0].x, -7) << c.what;
    }
}

TEST_F(ArcsLoci, EnvelopeOfLinesCrossesConsecutiveLines) {
    struct Case {
        const char* what;
        Family family;
        double missing_at;
        // Per record: undefined, and x, y (the crossing, or the direction).
        struct {
            uint8_t undefined;
            double x, y;
        } records[4];
    } cases[] = {
        {"tangents", Family::Tangents, -1, {{0, 10, 0}, {0, 30, 20}, {0, 50, 60}, {0, 70, 120}}},
        {"parallels meet at infinity", Family::Parallels, -1, {{255, 1, 0}, {255, 1, 0}, {255, 1, 0}, {255, 1, 0}}},
        {"coincident lines leave no record", Family::Coincident, -1,
         {{255, -7, -7}, {255, -7, -7}, {255, -7, -7}, {255, -7, -7}}},
        {"a missing line misses both its crossings", Family::Tangents, 20,
         {{0, 10, 0}, {255, -7, -7}, {255, -7, -7}, {0, 70, 120}}},
    };
    for (const Case& c : cases) {
        placements.clear();
        family = c.family;
        missing_line_at = c.missing_at;
        Chain ch = chain(TYPE_SEGMENT, TYPE_LINE, compute_family_line);
        // The driving point at -10, 0, ... 30 gives lines at 0, 10, ... 40.
        ch.carrier->values[0] = {-10, 0, 0, 0};
        ch.carrier->values[1] = {30, 0, 0, 0};
        GeomObject* l = locus(ch, 1, 4, 0x4000);
        // Bit 0x4000 in sides makes this line locus an envelope with one record a sample. Without
        // the bit the same method stores each line in two records.
        update_object_flags(l);
        ASSERT_EQ(placements.size(), 5u) << c.what;
        for (auto& p : placements) EXPECT_EQ(p.first, 4) << c.what;
        for (int i = 0; i < 4; i++) {
            SCOPED_TRACE(c.what);
            EXPECT_EQ(l->values[i].undefined, c.records[i].undefined) << i;
            expect_at(l->values[i], c.records[i].x, c.records[i].y, "record");
        }
    }
}

TEST_F(ArcsLoci, SampleCountSetsTheRecordsForTheCarrier) {
    struct Case {
        const char* what;
        int16_t method;
        uint32_t sides;  // carrier code and envelope bit
        int16_t n;
        int16_t records;
    } cases[] = {
        {"points on a segment", 0, TYPE_SEGMENT, 10, 10},
        {"lines on a segment", 1, TYPE_SEGMENT, 10, 20},
        {"envelope on a segment", 1, TYPE_SEGMENT | 0x4000, 10, 10},
        {"objects on a circle", 2, TYPE_CIRCLE, 10, 20},
        {"points on a triangle: 10 per side and the closing one", 0, TYPE_TRIANGLE, 30, 31},
        {"points on a triangle: at least 2 per side", 0, TYPE_TRIANGLE, 4, 7},
        {"objects on a triangle", 2, TYPE_TRIANGLE, 31, 62},
        {"points on a pentagon", 0, TYPE_POLYGON, 52, 51},
    };
    // On a triangle or polygon the samples are shared out evenly by whole division, with at least
    // 2 a side, and one more closes the outline. So 30 on a triangle gives 3 x 10 + 1 = 31, 4
    // gives 3 x 2 + 1 = 7, and 52 on a pentagon gives 5 x 10 + 1 = 51. Objects need two records a
    // sample, which turns 31 samples into 62 records.
    for (const Case& c : cases) {
        bool pentagon = (c.sides & 0x3FFF) == TYPE_POLYGON;
        std::vector<GeomObject*> vertices;
        for (int i = 0; i < (pentagon ? 5 : 3); i++) vertices.push_back(point(i, 0));
        GeomObject* carrier = make(static_cast<int16_t>(c.sides & 0x3FFF), kind_with(nullptr), 0, vertices, 6);
        GeomObject* driver = make(TYPE_POINT, kind_with(nullptr, place_between_carrier_records), 0, {carrier}, 3);
        // The locus starts with 3 records, a number no case asks for, because an unchanged count
        // would return false.
        GeomObject* l = make(TYPE_LOCUS, &tool_kinds[KIND_LOCUS], c.method, {driver, point(0, 0)}, 3);
        l->sides = c.sides;
        ASSERT_TRUE(set_locus_sample_count(l, c.n)) << c.what;
        ASSERT_EQ(l->value_count, c.records) << c.what;
        // New records are marked undefined until the locus is next computed, so no uncomputed
        // position can be taken for a sample.
        for (int i = 0; i < l->value_count; i++) EXPECT_EQ(l->values[i].undefined, 255) << c.what;
    }
}

// A regular polygon holds its further vertices in a generator: five
// vertices on three parents still give every side its samples.
TEST_F(ArcsLoci, SampleCountOnAPolygonCountsItsVerticesNotItsParents) {
    GeomObject* carrier = make(TYPE_POLYGON, kind_with(nullptr), 0, {point(0, 0), point(1, 0), point(2, 0)}, 6);
    GeomObject* driver = make(TYPE_POINT, kind_with(nullptr, place_between_carrier_records), 0, {carrier}, 3);
    GeomObject* l = make(TYPE_LOCUS, &tool_kinds[KIND_LOCUS], 0, {driver, point(0, 0)}, 3);
    l->sides = TYPE_POLYGON;
    // The five vertices are told from the carrier's six records. Dividing by the three parents
    // would give 17 a side and 3 x 17 + 1 = 52 records in place of 51.
    ASSERT_TRUE(set_locus_sample_count(l, 52));
    EXPECT_EQ(l->value_count, 10 * 5 + 1);
}

// False covers both a refusal and a count that is already right, so a caller cannot take it for an
// error. The unchanged pointer shows that the array was not even reallocated. The 40,000 records
// of the last request exceed what a 16-bit count can hold.
TEST_F(ArcsLoci, SampleCountUnchangedOrImpossibleChangesNothing) {
    Chain ch = chain(TYPE_SEGMENT, TYPE_LINE, compute_stick);
    GeomObject* l = locus(ch, 2, 20);
    ValueRecord* records = l->values;
    EXPECT_FALSE(set_locus_sample_count(l, 10));  // 20 records are 10 samples already
    EXPECT_FALSE(set_locus_sample_count(l, 0));
    EXPECT_FALSE(set_locus_sample_count(l, -4));
    EXPECT_FALSE(set_locus_sample_count(l, 20000));  // 40,000 records
    EXPECT_EQ(l->values, records);
    EXPECT_EQ(l->value_count, 20);
}

TEST_F(ArcsLoci, SampleCountFallsBackWhenMemoryIsShort) {
    Chain ch = chain(TYPE_SEGMENT, TYPE_POINT, compute_doubled);
    GeomObject* l = locus(ch, 0, 100);
    memory_reserve.probing = 255;  // failures give up no reserve block

    extender_fail_allocation(1);
    // The request for 200 fails and the locus still has its 100 records.
    EXPECT_FALSE(set_locus_sample_count(l, 200));
    EXPECT_EQ(l->value_count, 100);
    ASSERT_NE(l->values, nullptr);

    // Room for five records only, once the old ones are released.
    extender_set_limit(extender_bytes_in_use() - 100 * sizeof(ValueRecord) + 6 * sizeof(ValueRecord));
    // False does not mean that the locus is unchanged: it now has five records. Callers must read
    // the count and the pointer again after a failure.
    EXPECT_FALSE(set_locus_sample_count(l, 300));
    EXPECT_EQ(l->value_count, 5);
    ASSERT_NE(l->values, nullptr);

    // Not even that: no records, and the count says so.
    extender_fail_all_allocations(true);
    EXPECT_FALSE(set_locus_sample_count(l, 300));
    extender_fail_all_allocations(false);
    // Count and pointer have to go to zero and null together, or a later computation would write
    // through a null array.
    EXPECT_EQ(l->value_count, 0);
    EXPECT_EQ(l->values, nullptr);
    update_object_flags(l);  // samples nothing, writes nothing
    EXPECT_TRUE(l->flags & OBJ_MISSING);

    extender_set_limit(heap_limit);
    memory_reserve.probing = 0;
    // A locus that lost all its records can be given new ones once there is memory. Eight samples
    // on the segment end at step 7 of 7: the driving point at 40, shifted to 50 and doubled to
    // 100.
    EXPECT_TRUE(set_locus_sample_count(l, 8));
    update_object_flags(l);
    EXPECT_EQ(l->flags & OBJ_MISSING, 0);
    expect_at(l->values[7], 100, 0, "last sample");
}

// ----------------------------------------------------------------- axes

TEST_F(ArcsLoci, GraduationStepKeepsMarksApart) {
    struct Case {
        double first[2];  // the axis record: pixels per unit
        double code;
        double step;      // units between marks
    } cases[] = {
        {{30, 0}, 1, 1},       {{18, 24}, 1, 1},    {{10, 0}, 10, 5},     {{100, 0}, 2, 0.5},
        {{200, 0}, 5, 0.2},    {{1000, 0}, -6, 0.05}, {{3, 0}, 9, 10},    {{0.5, 0}, 17, 100},
    };
    // The code is 8 times a power of ten plus a divisor: 10 is 8 + 2, so 10 / 2 = 5 units, and -6
    // is -8 + 2, so 0.1 / 2 = 0.05. The step chosen keeps the marks about 30 pixels apart or more.
    // At 100 pixels a unit, 0.2 would put them 20 apart, so 0.5 is taken.
    for (const Case& c : cases) {
        GeomObject* axes = axes_on(point(0, 0), {c.first[0], c.first[1], 0, 0}, {0, -30, 0, 0});
        update_object_flags(axes);
        ASSERT_EQ(axes->flags & OBJ_MISSING, 0) << c.first[0];
        EXPECT_EQ(axes->values[1].z, c.code) << c.first[0];
        EXPECT_EQ(axes->values[2].z, 1.0) << c.first[0];
        EXPECT_NEAR(axis_graduation_factor(axes->values[1].z), c.step, 1e-12) << c.first[0];
        EXPECT_GT(c.step * std::hypot(c.first[0], c.first[1]), 29.0) << c.first[0];
    }
    EXPECT_EQ(axis_graduation_factor(8), 10.0);  // a zero divisor counts as 1
    // A code far outside the useful range falls back to a step of 1 and not to an infinite power
    // of ten.
    EXPECT_EQ(axis_graduation_factor(1e300), 1.0);
}

TEST_F(ArcsLoci, AxesFromAnOriginAndFromThreePoints) {
    // The standard axes: origin (0, 0), one unit 30 pixels, second axis up.
    GeomObject* origin = point(0, 0);
    GeomObject* standard = axes_on(origin, {30, 0, 0, 0}, {0, -30, 0, 0});
    update_object_flags(standard);
    EXPECT_EQ(standard->sides, 1u);
    // The sides value tells whether the axes are still the standard ones. It is worked out again
    // at every computation, so moving the origin by 5 pixels is enough to clear it.
    origin->values[0] = {5, 0, 0, 0};
    update_object_flags(standard);
    EXPECT_EQ(standard->flags & OBJ_MISSING, 0);
    expect_at(standard->values[0], 5, 0, "origin");
    EXPECT_EQ(standard->sides, 0u);

    GeomObject* o = make(TYPE_AXES, &tool_kinds[KIND_AXES], 1, {point(10, 10), point(110, 10), point(10, 0)}, 3);
    update_object_flags(o);
    ASSERT_EQ(o->flags & OBJ_MISSING, 0);
    expect_at(o->values[0], 10, 10, "origin");
    // With three points the axis records are differences from the origin: (110, 10) less (10, 10)
    // is (100, 0). At 100 pixels a unit the code is 2, half a unit; at 10 pixels it is 10, five
    // units. Both put the marks 50 pixels apart.
    expect_at(o->values[1], 100, 0, "first axis");
    expect_at(o->values[2], 0, -10, "second axis");
    EXPECT_EQ(o->values[1].z, 2.0);
    EXPECT_EQ(o->values[2].z, 10.0);
    EXPECT_EQ(o->sides, 0u);
}

TEST_F(ArcsLoci, AxesDoNotExistWithoutTwoDistinctDirections) {
    struct Case {
        const char* what;
        GeomObject *o, *p1, *p2;
    } cases[] = {
        {"first axis point on the origin", point(10, 10), point(10, 10), point(10, 40)},
        {"second axis point on the origin", point(10, 10), point(40, 10), point(10 + 1e-11, 10)},
        {"parallel axes", point(10, 10), point(40, 10), point(-20, 10)},
        {"origin at infinity", point_at_infinity(1, 0), point(40, 10), point(10, 40)},
        {"axis point at infinity", point(10, 10), point(40, 10), point_at_infinity(0, 1)},
    };
    for (const Case& c : cases) {
        GeomObject* axes = make(TYPE_AXES, &tool_kinds[KIND_AXES], 1, {c.o, c.p1, c.p2}, 3);
        // The value 77 stands in both codes beforehand, so any graduation written for axes that do
        // not exist would show.
        axes->values[1].z = 77;
        axes->values[2].z = 77;
        update_object_flags(axes);
        EXPECT_EQ(axes->flags & OBJ_MISSING, OBJ_MISSING) << c.what;
        // No graduation is chosen for axes that do not exist.
        EXPECT_EQ(axes->values[1].z, 77) << c.what;
        EXPECT_EQ(axes->values[2].z, 77) << c.what;
        // And the grid on them.
        GeomObject* grid = make(TYPE_GRID, &tool_kinds[KIND_GRID], 0, {axes}, 3);
        update_object_flags(grid);
        EXPECT_EQ(grid->flags & OBJ_MISSING, OBJ_MISSING) << c.what;
    }
    // Axes of method 0 have valid directions of their own, but still cannot exist on an origin at
    // infinity.
    GeomObject* on_infinity = axes_on(point_at_infinity(1, 0), {30, 0, 0, 0}, {0, -30, 0, 0});
    update_object_flags(on_infinity);
    EXPECT_EQ(on_infinity->flags & OBJ_MISSING, OBJ_MISSING);
}

// ----------------------------------------------------------------- grids

TEST_F(ArcsLoci, GridStepsOneGraduationAndTakesTheAxesStyle) {
    struct Case {
        const char* what;
        ValueRecord first, second;  // axis records with their codes
        uint8_t style;
        double grid_first[2], grid_second[2];
        double angle_step;
    } cases[] = {
        {"unit steps", {30, 0, 1, 0}, {0, -30, 1, 0}, 0, {30, 0}, {0, -30}, PI / 6},
        {"steps of 5 and 0.5", {10, 0, 10, 0}, {0, -100, 2, 0}, 2, {50, 0}, {0, -50}, 0.3141592653589793},
        {"step of 0.05", {1000, 0, -6, 0}, {0, -30, 1, 0}, 3, {50, 0}, {0, -30}, 0.5},
        {"code without divisor", {3, 0, 8, 0}, {0, -30, 1, 0}, 1, {30, 0}, {0, -30}, 0.5235987755982988},
    };
    for (const Case& c : cases) {
        // The axes are not computed here, only the grid, so the codes and the origin record stay
        // as the case gives them. That is also why record 0 is filled in by hand.
        GeomObject* axes = make(TYPE_AXES, &tool_kinds[KIND_AXES], 0, {point(7, 8)}, 3);
        axes->values[0] = {7, 8, 0, 0};
        axes->values[1] = c.first;
        axes->values[2] = c.second;
        axes->style = c.style;
        GeomObject* grid = make(TYPE_GRID, &tool_kinds[KIND_GRID], 0, {axes}, 3);
        update_object_flags(grid);
        ASSERT_EQ(grid->flags & OBJ_MISSING, 0) << c.what;
        expect_at(grid->values[0], 7, 8, c.what);
        // Each grid vector is the axis record times its graduation step: 10 pixels with code 10 is
        // 10 x 5 = 50, and -100 with code 2 is -100 x 0.5 = -50.
        expect_at(grid->values[1], c.grid_first[0], c.grid_first[1], c.what);
        expect_at(grid->values[2], c.grid_second[0], c.grid_second[1], c.what);
        EXPECT_DOUBLE_EQ(grid->values[0].z, c.angle_step) << c.what;
        EXPECT_EQ(grid->style, c.style) << c.what;
    }
    // A code that would carry the step beyond the doubles (from a damaged
    // file) leaves no infinity in the grid.
    GeomObject* axes = make(TYPE_AXES, &tool_kinds[KIND_AXES], 0, {point(0, 0)}, 3);
    // The code 8 x 300 + 1 stands for a step of 1e300. Times an axis of 1e10 pixels this exceeds
    // the largest double, about 1.8e308, so the grid has to be marked missing.
    axes->values[1] = {1e10, 0, 8 * 300 + 1, 0};
    axes->values[2] = {0, -30, 1, 0};
    GeomObject* grid = make(TYPE_GRID, &tool_kinds[KIND_GRID], 0, {axes}, 3);
    update_object_flags(grid);
    EXPECT_EQ(grid->flags & OBJ_MISSING, OBJ_MISSING);
}

}  // namespace

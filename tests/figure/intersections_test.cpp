// Intersection points: the selector bytes, the line-circle and
// circle-circle solvers, and the five compute operations with their branch
// choice, fallback and fixed branches.
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <initializer_list>
#include <vector>

#include "figure/figure.h"
#include "figure/figure_internal.h"
#include "figure/method_operations.h"

namespace {

constexpr double TOLERANCE = 1e-9;

// A finite point has 0 in its last field. With 255 there, x and y are no longer a position but a
// direction.
ValueRecord at(double x, double y) { return {x, y, 0, 0}; }
ValueRecord towards(double x, double y) { return {x, y, 0, 255}; }  // a point at infinity
// A point of a circle carrying its radius.
ValueRecord rim(double x, double y, double r) { return {x, y, r, 0}; }

// The intersection kind's methods, in method order.
enum : int16_t { LINE_LINE, LINE_CIRCLE, LINE_CIRCLE_2, CIRCLE_CIRCLE, CIRCLE_CIRCLE_2 };

// The objects here live in the fixture's own pools and belong to no figure. Each test builds the
// parents, then lets intersection() run the production compute operation through
// update_object_flags, and compares flags and coordinates.
class Intersections : public ::testing::Test {
  protected:
    void SetUp() override {
        // The objects point into tool_kinds and are computed through it, so the table has to be
        // filled before the first one is built.
        init_tool_table();
        // Several cases expect parallel lines to meet at infinity, and those results depend on
        // this setting.
        points_at_infinity_allowed = 255;
    }

    // Every object gets the plain point kind, even a circle or a triangle: as a parent it is read
    // by its type and records and is not recomputed. Only intersection() sets another kind. The
    // TYPE_ constants count from 1, hence the - 1.
    GeomObject* object(int16_t type, std::vector<ValueRecord> records, std::vector<GeomObject*> parents = {}) {
        GeomObject* o = &pool.emplace_back();
        o->type = &object_types[type - 1];
        o->kind = &tool_kinds[KIND_PT];
        o->flags = OBJ_SHOWN;
        // The vector is moved into its pool before data() is taken, so the object points at
        // storage that lives as long as the fixture.
        auto& values = record_pool.emplace_back(std::move(records));
        o->values = values.data();
        o->value_count = static_cast<int16_t>(values.size());
        auto& array = parent_pool.emplace_back(std::move(parents));
        o->parents = array.empty() ? nullptr : array.data();
        o->parent_count = static_cast<int16_t>(array.size());
        return o;
    }

    GeomObject* point(double x, double y) { return object(TYPE_POINT, {at(x, y)}); }
    GeomObject* segment(ValueRecord a, ValueRecord b) { return object(TYPE_SEGMENT, {a, b}); }
    GeomObject* line(ValueRecord p, ValueRecord d) { return object(TYPE_LINE, {p, d}); }
    GeomObject* ray(ValueRecord origin, ValueRecord d) { return object(TYPE_RAY, {origin, d}); }
    // The first corner is repeated as a fourth record, so side 2 runs from record 2 to record 3
    // like the other sides.
    GeomObject* triangle(ValueRecord a, ValueRecord b, ValueRecord c) { return object(TYPE_TRIANGLE, {a, b, c, a}); }
    // The second and third records are offsets from the origin that give the axes' directions, not
    // points on the page.
    GeomObject* axes(ValueRecord origin, ValueRecord u, ValueRecord v) { return object(TYPE_AXES, {origin, u, v}); }
    // The second record is the rightmost point of the circle and also holds the radius in z.
    GeomObject* circle(double cx, double cy, double r) { return object(TYPE_CIRCLE, {at(cx, cy), rim(cx + r, cy, r)}); }
    // A circle that is the straight line through p with normal n.
    GeomObject* straight_circle(ValueRecord normal, ValueRecord p) {
        // The normal arrives by value, so marking it with 255 leaves the caller's record alone. A
        // circle whose centre lies at infinity in this direction is treated as a straight line.
        normal.undefined = 255;
        return object(TYPE_CIRCLE, {normal, p});
    }
    // An arc from a through b to c on the circle of centre (cx, cy).
    GeomObject* arc(ValueRecord a, ValueRecord b, ValueRecord c, double cx, double cy) {
        // The radius is measured from the first point, so the caller has to choose a, b and c on
        // one circle around (cx, cy). The fourth record is the centre, with that radius in its z.
        double r = std::hypot(a.x - cx, a.y - cy);
        return object(TYPE_ARC, {a, b, c, rim(cx, cy, r), at(0, 0)});
    }

    // An intersection point of `method` computed once, as recomputation does.
    GeomObject* intersection(int16_t method, std::vector<GeomObject*> parents, uint32_t sides = 0) {
        // The starting point (-77, -77) is a place no case expects, so a compute operation that
        // reports success without writing its result is caught.
        GeomObject* o = object(TYPE_POINT, {at(-77, -77)}, std::move(parents));
        o->kind = &tool_kinds[KIND_INT];
        o->method = method;
        o->sides = sides;
        // Kind, method and selector bytes are all set before this call, because it picks the
        // compute operation from the first two and the operation reads the third.
        update_object_flags(o);
        return o;
    }

    // Deques are used because adding at the end never moves the elements already stored. The
    // objects keep raw pointers to each other and to their records, which a growing vector of
    // objects would break.
    std::deque<GeomObject> pool;
    std::deque<std::vector<ValueRecord>> record_pool;
    std::deque<std::vector<GeomObject*>> parent_pool;
};

// Only the two bits about existence are kept, so OBJ_SHOWN, which object() sets, does not disturb
// the comparison.
uint8_t existence(const GeomObject* o) { return o->flags & (OBJ_MISSING | OBJ_INFINITE); }

// The object's state and, when it exists, its point. A missing object may
// also carry the at-infinity bit of a result it then found off a parent.
void expect_point(const GeomObject* o, uint8_t flags, double x, double y, const char* what) {
    const ValueRecord& v = o->values[0];
    // NaN is refused even for a missing object, whose coordinates are otherwise not compared. The
    // 0, 0 in the tables' missing cases are therefore mere fillers.
    EXPECT_FALSE(std::isnan(v.x) || std::isnan(v.y)) << what;
    if (flags & OBJ_MISSING) {
        EXPECT_TRUE(o->flags & OBJ_MISSING) << what;
        return;
    }
    EXPECT_EQ(existence(o), flags) << what;
    // For a result at infinity these compare the direction, with its length: a line along (3, 4)
    // has to give (3, 4), not a unit vector.
    EXPECT_NEAR(v.x, x, TOLERANCE) << what;
    EXPECT_NEAR(v.y, y, TOLERANCE) << what;
    EXPECT_EQ(v.undefined, (flags & OBJ_INFINITE) ? 255 : 0) << what;
}

constexpr uint8_t EXISTS = 0;
constexpr uint8_t MISSING = OBJ_MISSING;
constexpr uint8_t FAR = OBJ_INFINITE;

// ---------------------------------------------------------------- solvers

struct SolverCase {
    const char* what;
    ValueRecord block[4];
    uint8_t branch;
    uint8_t answer;
    ValueRecord expected;
};

void run_solver(uint8_t (*solve)(const ValueRecord*, ValueRecord*, uint8_t), const SolverCase& c) {
    // The result is filled with values no case expects, and 99 is neither of the marks 0 and 255,
    // so a solver that forgets to write one of the compared fields fails.
    ValueRecord result{-7, -7, -7, 99};
    EXPECT_EQ(solve(c.block, &result, c.branch), c.answer) << c.what;
    // Without an intersection the result record means nothing, so it is not compared.
    if (c.answer != 0) return;
    EXPECT_NEAR(result.x, c.expected.x, TOLERANCE) << c.what;
    EXPECT_NEAR(result.y, c.expected.y, TOLERANCE) << c.what;
    EXPECT_EQ(result.undefined, c.expected.undefined) << c.what;
}

// Branch 0 is the root with the smaller parameter along the line. From (0, 3) along (2, 0) the
// parameters are -2 and 2, so it gives x = -4. From (9, 3) along (-1, 0) they are 5 and 13, so it
// gives x = 4.
TEST(IntersectLineCircle, RootsFollowTheLinesDirection) {
    const ValueRecord centre = at(0, 0), radius5 = rim(5, 0, 5);
    SolverCase cases[] = {
        {"branch 0 behind the foot", {at(0, 3), at(2, 0), centre, radius5}, 0, 0, at(-4, 3)},
        {"branch 1 ahead of it", {at(0, 3), at(2, 0), centre, radius5}, 1, 0, at(4, 3)},
        {"only the low bits choose", {at(0, 3), at(2, 0), centre, radius5}, 0x80, 0, at(-4, 3)},
        {"reversed line, reversed roots", {at(9, 3), at(-1, 0), centre, radius5}, 0, 0, at(4, 3)},
        {"off-centre circle", {at(0, 0), at(0, 1), at(3, 1), rim(8, 1, 5)}, 1, 0, at(0, 5)},
        {"tangent: both branches meet", {at(-2, 5), at(1, 0), centre, radius5}, 0, 0, at(0, 5)},
        {"tangent, other branch", {at(-2, 5), at(1, 0), centre, radius5}, 1, 0, at(0, 5)},
        {"apart", {at(0, 6), at(1, 0), centre, radius5}, 0, 255, {}},
        {"zero radius, line through the centre", {at(-1, -1), at(1, 1), centre, rim(0, 0, 0)}, 1, 0, at(0, 0)},
        {"zero radius, line past it", {at(-1, 0), at(1, 1), centre, rim(0, 0, 0)}, 0, 255, {}},
        {"line of no length on the circle", {at(3, 4), at(0, 0), centre, radius5}, 0, 0, at(3, 4)},
        {"line of no length off it", {at(3, 3), at(0, 0), centre, radius5}, 0, 255, {}},
        // A circle that is the line y = 2 (through Q, normal (0, 1)).
        {"straight circle", {at(0, 0), at(1, 1), towards(0, 1), rim(7, 2, 0)}, 0, 0, at(2, 2)},
        {"straight circle, same line", {at(0, 2), at(3, 0), towards(0, 1), rim(7, 2, 0)}, 0, 255, {}},
        {"straight circle, parallel", {at(0, 0), at(3, 0), towards(0, 1), rim(7, 2, 0)}, 0, 0, towards(3, 0)},
        {"circle at infinity", {at(0, 0), at(3, 1), towards(0, 1), towards(1, 0)}, 0, 0, towards(3, 1)},
        {"point of the circle at infinity", {at(0, 0), at(3, 1), at(0, 0), towards(1, 0)}, 0, 0, towards(3, 1)},
    };
    for (const SolverCase& c : cases) run_solver(intersect_line_circle, c);
}

TEST(IntersectLineCircle, NearTangencyIsRelativeToTheCircleSize) {
    // Just past a circle of radius 1000 the discriminant is about -2e-6,
    // within the relative tolerance: the line touches.
    const ValueRecord block[4] = {at(0, 1000 + 1e-9), at(1, 0), at(0, 0), rim(1000, 0, 1000)};
    ValueRecord result{};
    // The line is 1e-9 outside the circle, so an exact test would report no meeting. Comparing
    // against the size of the circle accepts it as tangent.
    ASSERT_EQ(intersect_line_circle(block, &result, 0), 0);
    // The bound is wide because the root is sensitive here: a discriminant of 2e-6 that is not
    // taken as zero shifts x by its square root, about 0.0014.
    EXPECT_NEAR(result.x, 0, 1e-2);
    EXPECT_NEAR(result.y, 1000, 1e-6);
    // At 1000.01 the discriminant is about -20, far beyond the tolerance, so the line has to miss.
    // The two blocks together hold the tolerance between limits.
    const ValueRecord past[4] = {at(0, 1000.01), at(1, 0), at(0, 0), rim(1000, 0, 1000)};
    EXPECT_EQ(intersect_line_circle(past, &result, 0), 255);
}

// With centres 6 apart and radii 5, the foot is at x = 3 and the height is 4, which gives (3, 4)
// and (3, -4). The side is counted from the first centre to the second, so swapping the circles
// swaps the branches.
TEST(IntersectCircleCircle, BranchesLieOnEitherSideOfTheLineOfCentres) {
    SolverCase cases[] = {
        {"equal circles, branch 0", {at(0, 0), rim(5, 0, 5), at(6, 0), rim(11, 0, 5)}, 0, 0, at(3, 4)},
        {"equal circles, branch 1", {at(0, 0), rim(5, 0, 5), at(6, 0), rim(11, 0, 5)}, 1, 0, at(3, -4)},
        {"swapped circles swap the sides", {at(6, 0), rim(11, 0, 5), at(0, 0), rim(5, 0, 5)}, 0, 0, at(3, -4)},
        {"unequal circles", {at(0, 0), rim(5, 0, 5), at(4, 0), rim(7, 0, 3)}, 0, 0, at(4, 3)},
        {"outer tangency", {at(0, 0), rim(4, 0, 4), at(8, 0), rim(12, 0, 4)}, 1, 0, at(4, 0)},
        {"inner tangency", {at(0, 0), rim(5, 0, 5), at(2, 0), rim(5, 0, 3)}, 0, 0, at(5, 0)},
        {"apart", {at(0, 0), rim(2, 0, 2), at(6, 0), rim(9, 0, 3)}, 0, 255, {}},
        {"one inside the other", {at(0, 0), rim(5, 0, 5), at(1, 0), rim(4, 0, 3)}, 0, 255, {}},
        {"concentric, equal radii", {at(1, 1), rim(6, 1, 5), at(1, 1), rim(6, 1, 5)}, 0, 255, {}},
        {"zero radius on the other circle", {at(5, 0), rim(5, 0, 0), at(0, 0), rim(5, 0, 5)}, 0, 0, at(5, 0)},
        // Apart by 1e-6 with radii 1e5: within the relative tolerance.
        {"touching, large circles", {at(0, 0), rim(1e5, 0, 1e5), at(2e5 + 1e-6, 0), rim(0, 0, 1e5)}, 0, 0,
         at(1e5 + 5e-7, 0)},
        // The line y = 0 against the circle of radius 5 at the origin; the
        // line runs along (-1, 0), so branch 0 is the root at x = 5.
        {"first circle straight", {towards(0, 1), rim(0, 0, 0), at(0, 0), rim(5, 0, 5)}, 0, 0, at(5, 0)},
        {"second circle straight", {at(0, 0), rim(5, 0, 5), towards(0, 1), rim(0, 0, 0)}, 1, 0, at(-5, 0)},
    };
    for (const SolverCase& c : cases) run_solver(intersect_circle_circle, c);
}

// -------------------------------------------------------------- selectors

TEST_F(Intersections, SelectorBytesChooseSidesAxesAndBranches) {
    GeomObject* tri = triangle(at(0, 0), at(4, 0), at(0, 4));
    GeomObject* frame = axes(at(0, 0), at(30, 0), at(0, -30));
    GeomObject* o = object(TYPE_POINT, {at(0, 0)}, {tri, frame});
    // Each parent has one byte, the lowest for parent 0 and the next for parent 1. For a triangle
    // the byte is the side, counted from 0; for axes 2 means the second axis.
    o->sides = 0x0202;  // side 2 of the triangle, second axis
    EXPECT_EQ(linear_parent_first_point(o, 0), &tri->values[2]);
    EXPECT_EQ(linear_parent_second_point(o, 1), &frame->values[2]);
    // Both axes start at the origin, so the first point does not depend on the selector.
    EXPECT_EQ(linear_parent_first_point(o, 1), &frame->values[0]);
    // A selector that fits no side or axis (a damaged file) reads the first.
    o->sides = 0x0003;
    EXPECT_EQ(linear_parent_first_point(o, 0), &tri->values[0]);
    EXPECT_EQ(linear_parent_second_point(o, 1), &frame->values[1]);

    GeomObject* c = circle(0, 0, 5);
    GeomObject* straight_then_curve = object(TYPE_POINT, {at(0, 0)}, {tri, c});
    // The curve is the second parent, so its byte is 0x81: the low bit gives branch 1 and 0x80
    // says that the branch is fixed. The byte 0x02 below it still selects the triangle's side and
    // must survive setting and clearing the flag.
    straight_then_curve->sides = 0x8102;
    EXPECT_EQ(curve_branch_get(straight_then_curve), 1);
    // There is just one curve, so the branch of the other one reads as 0.
    EXPECT_EQ(curve_other_branch_get(straight_then_curve), 0);
    EXPECT_EQ(curve_branch_is_fixed(straight_then_curve), 0x80);
    selector_flag_clear(straight_then_curve);
    EXPECT_EQ(straight_then_curve->sides, 0x0102u);
    selector_flag_set(straight_then_curve);
    EXPECT_EQ(straight_then_curve->sides, 0x8102u);

    GeomObject* two_curves = object(TYPE_POINT, {at(0, 0)}, {c, c});
    two_curves->sides = 0x00000100;
    EXPECT_EQ(curve_branch_get(two_curves), 0);  // the first curve's byte
    EXPECT_EQ(curve_other_branch_get(two_curves), 1);
    // With two curves the flag goes into both bytes: 00 becomes 80 and 01 becomes 81, while the
    // branch bits stay as they were.
    selector_flag_set(two_curves);
    EXPECT_EQ(two_curves->sides, 0x00008180u);
    selector_flag_clear(two_curves);
    EXPECT_EQ(two_curves->sides, 0x00000100u);

    GeomObject* no_curve = object(TYPE_POINT, {at(0, 0)}, {tri, frame});
    // Both bytes look like a fixed branch 1, but neither parent is a curve, so they must not be
    // read as one, and clearing the flag must leave them alone.
    no_curve->sides = 0x8181;
    EXPECT_EQ(curve_branch_get(no_curve), 0);
    EXPECT_EQ(curve_other_branch_get(no_curve), 0);
    EXPECT_EQ(curve_branch_is_fixed(no_curve), 0);
    selector_flag_clear(no_curve);
    EXPECT_EQ(no_curve->sides, 0x8181u);
}

// ------------------------------------------------------- straight, straight

TEST_F(Intersections, LineLine) {
    GeomObject* horizontal = line(at(0, 0), at(1, 0));
    GeomObject* tri = triangle(at(0, 0), at(4, 0), at(0, 4));
    // This is the line x = 1. It meets the triangle's side 0 in (1, 0) and its side 1, from (4, 0)
    // to (0, 4), in (1, 3), so the answer shows which side the selector chose.
    GeomObject* x1 = line(at(1, 7), at(0, -2));
    // Parallel lines that may reach infinity give the first parent's direction, hence (-2, 0) in
    // one case and (1, 0) in another. A segment has no point there and coincident lines have no
    // single one, so both are missing. An axis counts as a whole line: the second one points to
    // (0, -30) yet is met at (0, 5).
    struct Case {
        const char* what;
        GeomObject* first;
        GeomObject* second;
        uint32_t sides;
        uint8_t flags;
        double x, y;
    } cases[] = {
        {"two lines", horizontal, line(at(2, -1), at(0, 1)), 0, EXISTS, 2, 0},
        {"crossing segments", segment(at(0, 0), at(4, 4)), segment(at(0, 4), at(4, 0)), 0, EXISTS, 2, 2},
        {"off the first segment", segment(at(0, 0), at(1, 1)), segment(at(0, 4), at(4, 0)), 0, MISSING, 0, 0},
        {"at a segment's end", segment(at(0, 0), at(2, 2)), segment(at(0, 4), at(4, 0)), 0, EXISTS, 2, 2},
        {"triangle side 0", tri, x1, 0x00, EXISTS, 1, 0},
        {"triangle side 1", tri, x1, 0x01, EXISTS, 1, 3},
        {"triangle side 2 misses", tri, line(at(5, 0), at(1, 1)), 0x02, MISSING, 0, 0},
        {"second axis", axes(at(0, 0), at(30, 0), at(0, -30)), line(at(5, 5), at(1, 0)), 0x02, EXISTS, 0, 5},
        {"ray ahead", ray(at(0, 0), at(1, 0)), line(at(2, 0), at(0, 1)), 0, EXISTS, 2, 0},
        {"behind the ray", ray(at(0, 0), at(1, 0)), line(at(-2, 0), at(0, 1)), 0, MISSING, 0, 0},
        {"on the ray's origin", line(at(0, 3), at(1, 0)), ray(at(5, 3), at(0, 1)), 0, EXISTS, 5, 3},
        {"vector", object(TYPE_VECTOR, {at(0, 0), at(0, 6)}), horizontal, 0, EXISTS, 0, 0},
        {"parallel lines", line(at(0, 1), at(-2, 0)), horizontal, 0, FAR, -2, 0},
        {"coincident lines", line(at(3, 0), at(2, 0)), horizontal, 0, MISSING, 0, 0},
        {"a segment never reaches infinity", segment(at(0, 1), at(3, 1)), horizontal, 0, MISSING, 0, 0},
        {"a ray does", horizontal, ray(at(0, 1), at(3, 0)), 0, FAR, 1, 0},
        {"segment of no length", horizontal, segment(at(2, 3), at(2, 3)), 0, MISSING, 0, 0},
    };
    for (const Case& c : cases) {
        GeomObject* o = intersection(LINE_LINE, {c.first, c.second}, c.sides);
        expect_point(o, c.flags, c.x, c.y, c.what);
    }
}

TEST_F(Intersections, LineLineWithTheLineAtInfinity) {
    // A line through two points at infinity.
    GeomObject* far_line = line(towards(1, 0), towards(0, 1));
    // The flag is set by hand because object() marks everything as an ordinary shown object. It
    // tells the compute operation that this parent is the line at infinity.
    far_line->flags |= OBJ_INFINITE;
    GeomObject* other_far = line(towards(1, 1), towards(1, -1));
    other_far->flags |= OBJ_INFINITE;
    // A line meets the line at infinity in its own direction, whichever parent comes first, and so
    // do a ray and an axis. Segments and triangle sides end before it. Two lines at infinity have
    // no single common point, so that result is missing.
    struct Case {
        const char* what;
        GeomObject* first;
        GeomObject* second;
        uint32_t sides;
        uint8_t flags;
        double x, y;
    } cases[] = {
        {"a line: its own direction", far_line, line(at(5, 5), at(3, 4)), 0, FAR, 3, 4},
        {"first parent finite", line(at(5, 5), at(3, 4)), far_line, 0, FAR, 3, 4},
        {"an axis: its direction", axes(at(0, 0), at(30, 0), at(0, -30)), far_line, 0x02, FAR, 0, -30},
        {"a ray: its direction", ray(at(5, 5), at(-1, 2)), far_line, 0, FAR, -1, 2},
        {"a segment does not reach it", segment(at(5, 5), at(8, 9)), far_line, 0, MISSING, 0, 0},
        {"a triangle side does not", far_line, triangle(at(0, 0), at(4, 0), at(0, 4)), 0x0100, MISSING, 0, 0},
        {"both at infinity", far_line, other_far, 0, MISSING, 0, 0},
    };
    for (const Case& c : cases) {
        GeomObject* o = intersection(LINE_LINE, {c.first, c.second}, c.sides);
        expect_point(o, c.flags, c.x, c.y, c.what);
    }
}

// --------------------------------------------------------- straight, circle

// A line y = 3 meets the circle of radius 5 at the origin in (-4, 3) and
// (4, 3); the segment from (0, 3) to (8, 3) holds only (4, 3). A segment's
// roots are ordered along start minus end, so its branch 0 is (4, 3).
TEST_F(Intersections, LineCircleBranchesFallBackUnlessFixed) {
    GeomObject* c = circle(0, 0, 5);
    GeomObject* y3 = line(at(0, 3), at(2, 0));
    GeomObject* half_segment = segment(at(0, 3), at(8, 3));
    GeomObject* whole_segment = segment(at(-8, 3), at(8, 3));
    // Both roots, x = -4 and x = 4, lie beyond the ends at -1 and 1, so falling back to the other
    // branch does not help either.
    GeomObject* short_segment = segment(at(-1, 3), at(1, 3));
    // The half of the circle below the x axis (y < 0) ...
    GeomObject* low_arc = arc(at(5, 0), at(0, -5), at(-5, 0), 0, 0);
    // Along (0, 1) the first root is (3, -4), which is on the arc, and the second is (3, 4), which
    // is not. Branch 1 therefore has to fall back, or be missing when it is fixed.
    GeomObject* x3 = line(at(3, 0), at(0, 1));  // ... meets x = 3 in (3, -4) only
    // The curve is the second parent, so its byte is the upper one: 0x0100 chooses branch 1,
    // 0x8000 fixes branch 0 and 0x8100 fixes branch 1. In the triangle's case the lower byte
    // selects the side at the same time.
    struct Case {
        const char* what;
        GeomObject* straight;
        GeomObject* curve;
        uint32_t sides;
        uint8_t flags;
        double x, y;
    } cases[] = {
        {"line, branch 0", y3, c, 0x0000, EXISTS, -4, 3},
        {"line, branch 1", y3, c, 0x0100, EXISTS, 4, 3},
        {"whole segment, branch 0", whole_segment, c, 0x0000, EXISTS, 4, 3},
        {"whole segment, branch 1", whole_segment, c, 0x0100, EXISTS, -4, 3},
        {"segment, own branch on it", half_segment, c, 0x0000, EXISTS, 4, 3},
        {"segment, falls back to the other", half_segment, c, 0x0100, EXISTS, 4, 3},
        {"segment, fixed branch on it", half_segment, c, 0x8000, EXISTS, 4, 3},
        {"segment, fixed branch off it", half_segment, c, 0x8100, MISSING, 0, 0},
        {"segment inside the circle", short_segment, c, 0x0000, MISSING, 0, 0},
        {"arc, own branch on it", x3, low_arc, 0x0000, EXISTS, 3, -4},
        {"arc, falls back", x3, low_arc, 0x0100, EXISTS, 3, -4},
        {"arc, fixed branch off it", x3, low_arc, 0x8100, MISSING, 0, 0},
        {"arc, missed by both", line(at(0, 3), at(1, 0)), low_arc, 0x0000, MISSING, 0, 0},
        {"ray, root behind it falls back", ray(at(0, 3), at(1, 0)), c, 0x0000, EXISTS, 4, 3},
        {"tangent", line(at(0, 5), at(1, 0)), c, 0x0100, EXISTS, 0, 5},
        {"apart", line(at(0, 6), at(1, 0)), c, 0x0000, MISSING, 0, 0},
        {"zero radius through the centre", line(at(-1, -1), at(1, 1)), circle(0, 0, 0), 0, EXISTS, 0, 0},
        {"segment of no length on the circle", segment(at(3, 4), at(3, 4)), c, 0, EXISTS, 3, 4},
        {"segment of no length off it", segment(at(1, 1), at(1, 1)), c, 0, MISSING, 0, 0},
        {"triangle side 1", triangle(at(0, 0), at(8, 0), at(0, 8)), circle(0, 8, 4 * std::sqrt(2.0)), 0x0001, EXISTS, 4, 4},
        {"straight circle", line(at(0, 0), at(1, 1)), straight_circle(at(0, 1), at(7, 2)), 0, EXISTS, 2, 2},
        {"straight circle, parallel", line(at(0, 0), at(3, 0)), straight_circle(at(0, 1), at(7, 2)), 0, FAR, 3, 0},
    };
    for (const Case& k : cases) {
        GeomObject* o = intersection(LINE_CIRCLE, {k.straight, k.curve}, k.sides);
        expect_point(o, k.flags, k.x, k.y, k.what);
    }
}

TEST_F(Intersections, LineCircleFallbackIsKeptOnlyWhileTheBranchIsNotFixed) {
    GeomObject* c = circle(0, 0, 5);
    GeomObject* s = segment(at(0, 3), at(8, 3));
    // Branch 1 of this segment is (-4, 3), left of its start at x = 0, so the free point takes the
    // other root.
    GeomObject* o = intersection(LINE_CIRCLE, {s, c}, 0x0100);
    expect_point(o, EXISTS, 4, 3, "falls back");
    // Fixed, the same position leaves the chosen root off the segment, and
    // its value is still the last one computed.
    selector_flag_set(o);
    // Setting the flag changes nothing until the point is recomputed.
    update_object_flags(o);
    expect_point(o, MISSING, 0, 0, "fixed");
    // A missing point keeps the coordinates of its chosen root, not those of the fallback it
    // showed before.
    EXPECT_NEAR(o->values[0].x, -4, TOLERANCE);
    // The segment grows to the left: the chosen root is on it again.
    s->values[0] = at(-8, 3);
    update_object_flags(o);
    expect_point(o, EXISTS, -4, 3, "comes back");
}

// Two points on the same parents with different branches stand for the two roots. Falling back
// makes them coincide as long as only one root is on the segment; fixing both leaves one point in
// place and the other missing.
TEST_F(Intersections, TwinsWithFixedBranchesNeverCoincide) {
    GeomObject* c = circle(0, 0, 5);
    GeomObject* s = segment(at(0, 3), at(8, 3));
    // The two differ only in the branch bit of the circle's byte.
    GeomObject* first = intersection(LINE_CIRCLE, {s, c}, 0x0000);
    GeomObject* second = intersection(LINE_CIRCLE, {s, c}, 0x0100);
    // Without fixed branches both show the one common point on the segment.
    expect_point(first, EXISTS, 4, 3, "first, free");
    expect_point(second, EXISTS, 4, 3, "second, free");
    // Both are fixed before either is recomputed, so each is judged by its own branch from here
    // on.
    selector_flag_set(first);
    selector_flag_set(second);
    update_object_flags(first);
    update_object_flags(second);
    expect_point(first, EXISTS, 4, 3, "first, fixed");
    expect_point(second, MISSING, 0, 0, "second, fixed");
}

// The second point is found from the third parent, without a branch. The circle's centre drops a
// foot on the line, here (0, 3), and the known point (4, 3) is reflected in it to (-4, 3).
TEST_F(Intersections, LineCircleSecondPointReflectsTheKnownOne) {
    GeomObject* c = circle(0, 0, 5);
    GeomObject* known = point(4, 3);
    GeomObject* y3 = line(at(0, 3), at(1, 0));
    // The reflected point still has to lie on both parents, so a segment or arc that holds only
    // the known point leaves the second missing. At a tangency the foot is the known point, which
    // reflects onto itself. A segment of no length gives no direction to reflect along.
    struct Case {
        const char* what;
        GeomObject* straight;
        GeomObject* curve;
        GeomObject* known;
        uint8_t flags;
        double x, y;
    } cases[] = {
        {"line", y3, c, known, EXISTS, -4, 3},
        {"segment holding both", segment(at(8, 3), at(-8, 3)), c, known, EXISTS, -4, 3},
        {"segment holding only the known one", segment(at(0, 3), at(8, 3)), c, known, MISSING, 0, 0},
        {"ray holding both", ray(at(9, 3), at(-1, 0)), c, known, EXISTS, -4, 3},
        {"off the arc", y3, arc(at(5, 0), at(0, -5), at(-5, 0), 0, 0), known, MISSING, 0, 0},
        {"on the arc", y3, arc(at(5, 0), at(0, 5), at(-5, 0), 0, 0), known, EXISTS, -4, 3},
        {"tangent: the known point itself", line(at(0, 5), at(1, 0)), c, point(0, 5), EXISTS, 0, 5},
        {"segment of no length", segment(at(4, 3), at(4, 3)), c, known, MISSING, 0, 0},
        {"straight circle: the known point", y3, straight_circle(at(1, 0), at(4, 0)), known, EXISTS, 4, 3},
    };
    for (const Case& k : cases) {
        GeomObject* o = intersection(LINE_CIRCLE_2, {k.straight, k.curve, k.known});
        expect_point(o, k.flags, k.x, k.y, k.what);
    }
}

// ----------------------------------------------------------- circle, circle

TEST_F(Intersections, CircleCircle) {
    GeomObject* left = circle(0, 0, 5);
    GeomObject* right = circle(6, 0, 5);
    // The half of the left circle below the x axis, holding (3, -4) only.
    GeomObject* low_arc = arc(at(5, 0), at(0, -5), at(-5, 0), 0, 0);
    // The first curve's byte is the lowest: 0x0001 chooses branch 1, and 0x0080 fixes branch 0,
    // which is (3, 4) and off the lower arc. Concentric circles have no line of centres, so even
    // two equal ones give a missing point and not an arbitrary one.
    struct Case {
        const char* what;
        GeomObject* first;
        GeomObject* second;
        uint32_t sides;
        uint8_t flags;
        double x, y;
    } cases[] = {
        {"branch 0", left, right, 0x0000, EXISTS, 3, 4},
        {"branch 1", left, right, 0x0001, EXISTS, 3, -4},
        {"arc, own branch on it", low_arc, right, 0x0001, EXISTS, 3, -4},
        {"arc, falls back", low_arc, right, 0x0000, EXISTS, 3, -4},
        {"arc as second parent, falls back", right, low_arc, 0x0001, EXISTS, 3, -4},
        {"arc, fixed branch off it", low_arc, right, 0x0080, MISSING, 0, 0},
        {"concentric", left, circle(0, 0, 3), 0, MISSING, 0, 0},
        {"the same circle", left, circle(0, 0, 5), 0, MISSING, 0, 0},
        {"outer tangency", circle(0, 0, 4), circle(8, 0, 4), 0x0001, EXISTS, 4, 0},
        {"inner tangency", left, circle(2, 0, 3), 0, EXISTS, 5, 0},
        {"apart", circle(0, 0, 2), circle(6, 0, 3), 0, MISSING, 0, 0},
        {"zero radius on the circle", circle(5, 0, 0), left, 0, EXISTS, 5, 0},
        {"zero radius on the centre", circle(0, 0, 0), left, 0, MISSING, 0, 0},
        {"straight circle", straight_circle(at(0, 1), at(0, 0)), left, 0, EXISTS, 5, 0},
    };
    for (const Case& c : cases) {
        GeomObject* o = intersection(CIRCLE_CIRCLE, {c.first, c.second}, c.sides);
        expect_point(o, c.flags, c.x, c.y, c.what);
    }
}

// The known point is reflected in the line of centres: with both centres on y = 0, (3, 4) goes to
// (3, -4), whichever circle is named first.
TEST_F(Intersections, CircleCircleSecondPointReflectsTheKnownOne) {
    GeomObject* left = circle(0, 0, 5);
    GeomObject* right = circle(6, 0, 5);
    GeomObject* x_axis = straight_circle(at(0, 1), at(0, 0));  // the line y = 0
    GeomObject* around = circle(2, 0, 3);                      // meets it at (5, 0), (-1, 0)
    // When one circle is straight, the other's centre drops a foot on it: (2, 0) lies on y = 0, so
    // (5, 0) goes to (-1, 0). Two straight ones, or equal centres, give nothing to reflect in, and
    // the known point is returned.
    struct Case {
        const char* what;
        GeomObject* first;
        GeomObject* second;
        GeomObject* known;
        uint8_t flags;
        double x, y;
    } cases[] = {
        {"two circles", left, right, point(3, 4), EXISTS, 3, -4},
        {"order of the circles", right, left, point(3, -4), EXISTS, 3, 4},
        {"straight first", x_axis, around, point(5, 0), EXISTS, -1, 0},
        {"straight second", around, x_axis, point(-1, 0), EXISTS, 5, 0},
        {"both straight: the known point", x_axis, straight_circle(at(1, 0), at(3, 0)), point(3, 0), EXISTS, 3, 0},
        {"off the arc", arc(at(5, 0), at(0, 5), at(-5, 0), 0, 0), right, point(3, 4), MISSING, 0, 0},
        {"on the arc", arc(at(5, 0), at(0, -5), at(-5, 0), 0, 0), right, point(3, 4), EXISTS, 3, -4},
        {"equal centres: the known point", left, circle(0, 0, 5), point(3, 4), EXISTS, 3, 4},
    };
    for (const Case& c : cases) {
        GeomObject* o = intersection(CIRCLE_CIRCLE_2, {c.first, c.second, c.known});
        expect_point(o, c.flags, c.x, c.y, c.what);
    }
}

TEST_F(Intersections, MissingParentsOrRecordsLeaveTheObjectMissing) {
    GeomObject* c = circle(0, 0, 5);
    // A second variant without its known point.
    GeomObject* lone = intersection(LINE_CIRCLE_2, {line(at(0, 3), at(1, 0)), c});
    expect_point(lone, MISSING, 0, 0, "no known point");
    GeomObject* cc = intersection(CIRCLE_CIRCLE_2, {c, circle(6, 0, 5)});
    expect_point(cc, MISSING, 0, 0, "no known point, circles");
    // An arc of too few records (a damaged file).
    GeomObject* short_arc = object(TYPE_ARC, {at(5, 0), at(0, 5)});
    expect_point(intersection(CIRCLE_CIRCLE, {c, short_arc}), MISSING, 0, 0, "short arc");
}

}  // namespace

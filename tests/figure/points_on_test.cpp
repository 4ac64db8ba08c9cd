// Points on objects: following the pointer on every kind of carrier,
// keeping the parameter when the carrier moves, the degenerate carriers;
// the range tests, the upgrade of four-record arcs and the measurement
// anchors.
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <vector>

#include "figure/figure.h"
#include "figure/figure_internal.h"
#include "figure/method_operations.h"
#include "shell/toolbox/toolbox.h"

namespace {

// Carriers are built by hand from literal records, points are placed on them, and the position and
// parameter the figure code computes are checked. A point on a carrier has three records:
// position, last computed position, and parameter. point_on and drag write record 0 and run
// update_object_flags; a difference from record 1 makes it read a new parameter, while equal
// records make it apply the stored one to the carrier as it now stands. Tests therefore place a
// point first, then alter the carrier and update again. The later tests call the range, upgrade
// and anchor functions directly on objects built the same way.
constexpr double TOLERANCE = 1e-9;
constexpr double PI = 3.141592653589793;

// The fourth field is 0 for a finite position. In towards it is 255, which marks x and y as a
// direction instead of a place; expect_at and expect_at_infinity check it as undefined.
ValueRecord at(double x, double y, double z = 0) { return {x, y, z, 0}; }
ValueRecord towards(double x, double y) { return {x, y, 0, 255}; }

// Methods of the point-on-object kind, in method order.
enum : int16_t { ON_LINE, ON_SEGMENT, ON_POLYGON, ON_CIRCLE, ON_ARC, ON_CONIC, ON_GRID, ON_LOCUS };

// Objects built by hand on the real tables: carriers hold the records a
// test gives them; only the points on them are computed.
class PointsOn : public ::testing::Test {
  protected:
    // A failed assertion here keeps the test body from running, so object never indexes a tool
    // table that failed to initialise. The global is set again before each test because many cases
    // expect a point at infinity as the result.
    void SetUp() override {
        ASSERT_TRUE(init_tool_table());
        points_at_infinity_allowed = 255;
    }

    // Type codes count from 1, hence the type - 1 below, while kind_row indexes its table
    // directly. The returned object belongs to the fixture and lives until the test ends.
    GeomObject* object(int16_t type, int16_t kind_row, int16_t method, std::vector<GeomObject*> parents,
                       std::vector<ValueRecord> values) {
        // Growing a deque at its end leaves references to its elements valid, so pointers handed
        // out earlier survive later calls. A vector of objects here would leave parents dangling
        // as soon as it reallocated.
        GeomObject* o = &pool.emplace_back();
        o->type = &object_types[type - 1];
        o->kind = &tool_kinds[kind_row];
        o->method = method;
        // The argument is moved from, so the pointer and the count below must be read from the
        // stored array and not from parents.
        auto& parent_array = parent_arrays.emplace_back(std::move(parents));
        o->parents = parent_array.empty() ? nullptr : parent_array.data();
        o->parent_count = static_cast<int16_t>(parent_array.size());
        auto& records = value_arrays.emplace_back(std::move(values));
        // An empty list gives a null pointer with a count of 0. ArcOfFourRecordsGetsItsAngleRecord
        // relies on this to attach an array of its own.
        o->values = records.empty() ? nullptr : records.data();
        o->value_count = static_cast<int16_t>(records.size());
        return o;
    }

    GeomObject* free_point(double x, double y) { return object(TYPE_POINT, KIND_PT, 0, {}, {at(x, y)}); }

    // A point just created on the carrier: record 1 differs from record 0,
    // so its first computation takes its parameter from where it is.
    GeomObject* point_on(GeomObject* carrier, int16_t method, double x, double y) {
        GeomObject* p = object(TYPE_POINT, KIND_PT_ON, method, {carrier}, {at(x, y), at(x + 1, y), at(0, 0)});
        update_object_flags(p);
        return p;
    }

    // The pointer drags the point to (x, y).
    void drag(GeomObject* p, double x, double y) {
        // Record 1 is left alone on purpose: it still holds the last computed position, and its
        // difference from record 0 is what marks the point as dragged.
        p->values[0].x = x;
        p->values[0].y = y;
        update_object_flags(p);
    }

    // Computed coordinates are compared within TOLERANCE, but record 1 must equal record 0
    // exactly, since even a rounding difference would make the next update take the point for a
    // dragged one.
    void expect_at(const GeomObject* p, double x, double y, const char* what = "") {
        EXPECT_NEAR(p->values[0].x, x, TOLERANCE) << what;
        EXPECT_NEAR(p->values[0].y, y, TOLERANCE) << what;
        EXPECT_EQ(p->values[0].undefined, 0) << what;
        EXPECT_EQ(p->flags & (OBJ_MISSING | OBJ_INFINITE), 0) << what;
        // The computed position is remembered: the point is not "moved".
        EXPECT_EQ(p->values[1].x, p->values[0].x) << what;
        EXPECT_EQ(p->values[1].y, p->values[0].y) << what;
    }

    // The direction is compared with its length, not normalised: a carrier direction of (2, 0) has
    // to come back as (2, 0), not (1, 0). The flag test also requires OBJ_MISSING to be clear.
    void expect_at_infinity(const GeomObject* p, double dx, double dy, const char* what = "") {
        EXPECT_EQ(p->flags & (OBJ_MISSING | OBJ_INFINITE), OBJ_INFINITE) << what;
        EXPECT_EQ(p->values[0].undefined, 255) << what;
        EXPECT_NEAR(p->values[0].x, dx, TOLERANCE) << what;
        EXPECT_NEAR(p->values[0].y, dy, TOLERANCE) << what;
    }

    std::deque<GeomObject> pool;
    std::deque<std::vector<GeomObject*>> parent_arrays;
    std::deque<std::vector<ValueRecord>> value_arrays;
};

// ------------------------------------------------------------- segments

TEST_F(PointsOn, SegmentFollowsThePointerOnTheDominantAxisAndStopsAtTheEnds) {
    // The fraction is read on the axis where the segment spans more, then held to 0..1. For (0, 0)
    // to (2, 10) and pointer (5, 5) that is 5 / 10 = 0.5, giving (1, 5); a projection would give
    // 60 / 104, about 0.577. With spans 4 and -4 the pointer (1, -3) gives -3 / -4 = 0.75 on y,
    // where x would give 0.25.
    struct Case {
        const char* what;
        ValueRecord a, b;
        double x, y;          // the pointer
        double t, px, py;     // the fraction and the position
    } cases[] = {
        {"x dominant, between", at(0, 0), at(10, 0), 3, 5, 0.3, 3, 0},
        {"before A", at(0, 0), at(10, 0), -5, 1, 0, 0, 0},
        {"beyond B", at(0, 0), at(10, 0), 15, 0, 1, 10, 0},
        {"y dominant: read on y, not projected", at(0, 0), at(2, 10), 5, 5, 0.5, 1, 5},
        {"A the larger value", at(10, 0), at(0, 0), 3, 0, 0.7, 3, 0},
        {"A the larger value, beyond A", at(10, 0), at(0, 0), 12, 0, 0, 10, 0},
        {"equal spans: y is dominant", at(0, 0), at(4, -4), 1, -3, 0.75, 3, -3},
    };
    for (const Case& c : cases) {
        GeomObject* s = object(TYPE_SEGMENT, KIND_SEG, 0, {}, {c.a, c.b});
        GeomObject* p = point_on(s, ON_SEGMENT, c.x, c.y);
        EXPECT_NEAR(p->values[2].z, c.t, TOLERANCE) << c.what;
        expect_at(p, c.px, c.py, c.what);
    }
}

TEST_F(PointsOn, SegmentPointKeepsItsFractionWhenTheEndsMove) {
    GeomObject* s = object(TYPE_SEGMENT, KIND_SEG, 0, {}, {at(0, 0), at(10, 0)});
    GeomObject* p = point_on(s, ON_SEGMENT, 14, 2);  // dragged beyond B: held there
    expect_at(p, 10, 0);
    drag(p, 2.5, -1);
    // The point itself is not touched, so its stored fraction 0.25 is applied to the new ends: 10
    // + 0.25 * 20 = 15 and 10 + 0.25 * 40 = 20.
    s->values[0] = at(10, 10);
    s->values[1] = at(30, 50);
    update_object_flags(p);
    expect_at(p, 15, 20);
    EXPECT_NEAR(p->values[2].z, 0.25, TOLERANCE);
}

TEST_F(PointsOn, SegmentWithCoincidentEndsHoldsThePointThere) {
    GeomObject* s = object(TYPE_SEGMENT, KIND_SEG, 0, {}, {at(4, 4), at(4, 4)});
    // Both spans are zero, so no fraction can be divided out. Pointers to the left, level and to
    // the right must all end on the common point, with finite coordinates.
    for (double x : {0.0, 4.0, 9.0}) {
        GeomObject* p = point_on(s, ON_SEGMENT, x, 7);
        expect_at(p, 4, 4);
    }
}

// ---------------------------------------------------------------- lines

TEST_F(PointsOn, LineThroughTwoPointsKeepsItsFractionOfTheirDistance) {
    GeomObject* a = free_point(0, 0);
    GeomObject* b = free_point(10, 0);
    GeomObject* line = object(TYPE_LINE, KIND_LINE, 1, {a, b}, {at(0, 0), at(10, 0)});
    GeomObject* p = point_on(line, ON_LINE, 25, 3);  // not held between them
    expect_at(p, 25, 0);
    EXPECT_NEAR(p->values[2].z, 2.5, TOLERANCE);
    drag(p, -5, 3);
    expect_at(p, -5, 0);
    // Moving the parent is enough, although the line's own records still say (10, 0): for this
    // method the fraction is applied between the parent points. The stored -0.5 times the new span
    // (0, 20) gives (0, -10).
    b->values[0] = at(0, 20);
    update_object_flags(p);
    expect_at(p, 0, -10);
}

TEST_F(PointsOn, RayThroughTwoPointsHoldsThePointAtItsOrigin) {
    GeomObject* a = free_point(5, 5);
    GeomObject* b = free_point(5, 15);
    GeomObject* ray = object(TYPE_RAY, KIND_RAY, 1, {a, b}, {at(5, 5), at(0, 10)});
    GeomObject* p = point_on(ray, ON_LINE, 6, 12);
    expect_at(p, 5, 12);
    // On y the fraction is (-30 - 5) / 10 = -3.5, which a ray holds at 0. There is no upper limit:
    // the drag to y = 35 below gives 3 and is kept.
    drag(p, 9, -30);
    expect_at(p, 5, 5);
    EXPECT_EQ(p->values[2].z, 0);
    drag(p, 9, 35);
    expect_at(p, 5, 35);
}

TEST_F(PointsOn, LineThroughAPointAtInfinity) {
    GeomObject* far = free_point(0, 0);
    far->values[0] = towards(0, 1);
    far->flags = OBJ_INFINITE;
    GeomObject* near = free_point(3, 3);
    // Through the finite point in the direction of the other.
    GeomObject* line = object(TYPE_LINE, KIND_LINE, 1, {far, near}, {at(3, 3), towards(0, 1)});
    GeomObject* p = point_on(line, ON_LINE, 3, 8);
    // With one parent at infinity there is no distance to take a fraction of. The expected result
    // is that parent's direction (0, 1), even though the pointer was at the finite place (3, 8).
    expect_at_infinity(p, 0, 1, "one parent at infinity");

    // Both at infinity: the line at infinity, the point on it a direction.
    GeomObject* other = free_point(0, 0);
    other->values[0] = towards(1, 0);
    other->flags = OBJ_INFINITE;
    line->parents[1] = other;
    // The previous result left record 0 marked as a direction. Assigning a whole record clears
    // that mark and also makes the point differ from record 1, so it counts as dragged.
    p->values[0] = at(0.5, 0);
    update_object_flags(p);
    EXPECT_EQ(p->flags & (OBJ_MISSING | OBJ_INFINITE), OBJ_INFINITE);
    EXPECT_EQ(p->values[0].undefined, 255);
    EXPECT_TRUE(std::isfinite(p->values[0].x) && std::isfinite(p->values[0].y));
    // Which direction comes out is left open; it has to be finite and clearly non-zero, because a
    // zero vector would point nowhere.
    EXPECT_GE(std::fabs(p->values[0].x) + std::fabs(p->values[0].y), 0.5);
}

TEST_F(PointsOn, LineByPointAndDirectionKeepsItsDistanceInPixels) {
    GeomObject* line = object(TYPE_LINE, KIND_LINE, 0, {free_point(0, 0)}, {at(0, 0), at(3, 4)});
    GeomObject* p = point_on(line, ON_LINE, 6, 100);  // read on y: m = 25
    expect_at(p, 75, 100);
    // The parameter is a signed length, not the multiple m: 25 times the direction's length 5 is
    // 125. That is why the point stays 125 pixels from the origin when the direction becomes (0,
    // 2), where m would have to be 62.5.
    EXPECT_NEAR(p->values[2].z, 125, TOLERANCE);
    line->values[1] = at(0, 2);  // the direction turns and shrinks
    update_object_flags(p);
    expect_at(p, 0, 125);
    drag(p, 40, -10);
    expect_at(p, 0, -10);
    EXPECT_NEAR(p->values[2].z, -10, TOLERANCE);
}

TEST_F(PointsOn, RayByPointAndDirectionHoldsThePointAtItsOrigin) {
    GeomObject* ray = object(TYPE_RAY, KIND_RAY, 0, {free_point(1, 1)}, {at(1, 1), at(2, 0)});
    // On x the multiple is (-7 - 1) / 2 = -4, behind the origin, so it is held at 0. The drag to x
    // = 9 gives 4 and lands on (9, 1).
    GeomObject* p = point_on(ray, ON_LINE, -7, 4);
    expect_at(p, 1, 1);
    EXPECT_EQ(p->values[2].z, 0);
    drag(p, 9, 4);
    expect_at(p, 9, 1);
}

TEST_F(PointsOn, AxisChosenByTheSelectorByte) {
    GeomObject* axes = object(TYPE_AXES, KIND_AXES, 0, {free_point(10, 10)}, {at(10, 10), at(30, 0), at(0, -30)});
    GeomObject* p = point_on(axes, ON_LINE, 25, 12);  // byte 0: the first axis
    expect_at(p, 25, 10);
    // The selector must be set before the drag, since the update reads it to pick the axis. Value
    // 2 means the second direction record; m is then -1, and times the length 30 it gives the
    // parameter -30.
    p->sides = 2;
    drag(p, 11, 40);  // m = (40 - 10) / -30 on the second axis
    expect_at(p, 10, 40);
    EXPECT_NEAR(p->values[2].z, -30, TOLERANCE);
}

TEST_F(PointsOn, LineDegenerateCarriers) {
    // A line at infinity puts the point at infinity in its direction.
    GeomObject* far = object(TYPE_LINE, KIND_LINE, 0, {free_point(0, 0)}, {towards(1, 1), at(2, 0)});
    far->flags = OBJ_INFINITE;
    // The direction comes from record 1, (2, 0), not from the (1, 1) that marks the line's point
    // as infinite.
    expect_at_infinity(point_on(far, ON_LINE, 4, 4), 2, 0, "line at infinity");
    // A line without direction: the point sits on its point.
    GeomObject* still = object(TYPE_LINE, KIND_LINE, 0, {free_point(3, 3)}, {at(3, 3), at(0, 0)});
    expect_at(point_on(still, ON_LINE, 8, 9), 3, 3, "no direction");
    // Two coincident points: no fraction to take, the point stays on them.
    GeomObject* a = free_point(2, 2);
    // The same object serves as both parents, so their distance is exactly zero and a fraction of
    // it would be a division by zero.
    GeomObject* same = object(TYPE_LINE, KIND_LINE, 1, {a, a}, {at(2, 2), at(0, 0)});
    expect_at(point_on(same, ON_LINE, 5, 6), 2, 2, "coincident points");
}

// ------------------------------------------------------------- polygons

class PointsOnTriangle : public PointsOn {
  protected:
    void SetUp() override {
        PointsOn::SetUp();
        // The first vertex is repeated as the last record, so side i runs from record i to record
        // i + 1 without wrapping, and three sides need four records. The base SetUp has to run
        // first because object uses the tables.
        triangle = object(TYPE_TRIANGLE, KIND_TR, 0, {free_point(0, 0), free_point(10, 0), free_point(0, 10)},
                          {at(0, 0), at(10, 0), at(0, 10), at(0, 0)});
    }
    GeomObject* triangle = nullptr;
};

// Each side's nearest point is held to its ends, and the closest side wins. From (11, -1) both
// side 0 and side 1 are nearest at the corner (10, 0), so the earlier index is kept with w = 1.
// From (1, 4) side 2 is 1 pixel away; it runs from (0, 10) to (0, 0), so w = (4 - 10) / -10 = 0.6.
TEST_F(PointsOnTriangle, PointJumpsToTheNearestSide) {
    struct Case {
        const char* what;
        double x, y;
        uint32_t side;
        double w, px, py;
    } cases[] = {
        {"below side 0", 5, -3, 0, 0.5, 5, 0},
        {"off the long side", 6, 6, 1, 0.5, 5, 5},
        {"left of side 2", -2, 5, 2, 0.5, 0, 5},
        {"beyond a corner: tie to the earlier side", 11, -1, 0, 1, 10, 0},
        {"inside, nearest side 2", 1, 4, 2, 0.6, 0, 4},
        {"very far away", 3e7, 0, 0, 1, 10, 0},
    };
    for (const Case& c : cases) {
        GeomObject* p = point_on(triangle, ON_POLYGON, c.x, c.y);
        EXPECT_EQ(p->sides, c.side) << c.what;
        EXPECT_NEAR(p->values[2].z, c.w, TOLERANCE) << c.what;
        expect_at(p, c.px, c.py, c.what);
    }
}

TEST_F(PointsOnTriangle, PointStaysOnItsSideWhenVerticesMove) {
    GeomObject* p = point_on(triangle, ON_POLYGON, 6, 6);
    ASSERT_EQ(p->sides, 1u);
    // The new place (0, -5) also lies on side 0, which now runs from (0, 0) to (0, -20). The
    // stored index must still win, as the nearest side is looked for only when the point is
    // dragged or its index is out of range.
    triangle->values[1] = at(0, -20);  // side 1 now runs from (0, -20) to (0, 10)
    update_object_flags(p);
    expect_at(p, 0, -5);
    EXPECT_EQ(p->sides, 1u);
    // A side index the polygon does not have (a damaged file) is chosen anew.
    p->sides = 7;
    update_object_flags(p);
    EXPECT_LT(p->sides, 3u);
}

TEST_F(PointsOn, PolygonSideOfZeroLengthTakesItsMiddle) {
    // The records differ from the parent points on purpose: the expected place (4, 4) can come
    // only from the polygon's own records. Records 0 and 1 coincide, so side 0 has no length and
    // its fraction is set to 0.5 instead of being divided out.
    GeomObject* polygon = object(TYPE_POLYGON, KIND_POL, 0, {free_point(0, 0), free_point(0, 0), free_point(10, 0)},
                                 {at(4, 4), at(4, 4), at(10, 40), at(4, 4)});
    GeomObject* p = point_on(polygon, ON_POLYGON, 4, 3);  // as near to sides 1 and 2
    EXPECT_EQ(p->sides, 0u);
    EXPECT_EQ(p->values[2].z, 0.5);
    expect_at(p, 4, 4);
}

// -------------------------------------------------------------- circles

TEST_F(PointsOn, CirclePointKeepsItsAngleFromTheReferencePoint) {
    // Record 0 is the centre; record 1 is the reference point, with the radius in z. The angle is
    // measured from the reference point, so turning that point turns everything on the circle.
    GeomObject* circle = object(TYPE_CIRCLE, KIND_CIR, 1, {}, {at(0, 0), at(10, 0, 10)});
    GeomObject* p = point_on(circle, ON_CIRCLE, 0, 20);
    expect_at(p, 0, 10);
    EXPECT_NEAR(p->values[2].x, 0, TOLERANCE);  // cosine and sine of 90 degrees
    EXPECT_NEAR(p->values[2].y, 1, TOLERANCE);
    circle->values[1] = at(0, 10, 10);  // the reference point turns the circle
    update_object_flags(p);
    expect_at(p, -10, 0);
    circle->values[0] = at(5, 5);
    // The stored cosine 0 and sine 1 turn the new reference offset (20, 0) into (0, 20), which
    // added to the centre (5, 5) gives (5, 25).
    circle->values[1] = at(25, 5, 20);  // moved and grown
    update_object_flags(p);
    expect_at(p, 5, 25);
}

TEST_F(PointsOn, CircleDegenerateConfigurations) {
    struct Case {
        const char* what;
        ValueRecord last;  // record 1: the last computed position
        double x, y;       // dragged onto
        double r;
        double px, py;
    } cases[] = {
        {"on the centre: towards the last position", at(0, -3), 0, 0, 10, 0, -10},
        {"on the centre, last position too", at(1e-12, 0), 0, 0, 10, 10 / std::sqrt(2.0), 10 / std::sqrt(2.0)},
        {"zero radius", at(7, 7), 4, 4, 0, 0, 0},
    };
    for (const Case& c : cases) {
        GeomObject* circle = object(TYPE_CIRCLE, KIND_CIR, 1, {}, {at(0, 0), at(c.r, 0, c.r)});
        // Built directly instead of through point_on, because these cases need a chosen last
        // position. A pointer on the centre gives no direction, so the last position supplies it:
        // (0, -3) leads to (0, -10). When that is only 1e-12 from the centre, the 45 degree
        // diagonal is expected instead.
        GeomObject* p = object(TYPE_POINT, KIND_PT_ON, ON_CIRCLE, {circle}, {at(c.x, c.y), c.last, at(0, 0)});
        update_object_flags(p);
        expect_at(p, c.px, c.py, c.what);
    }
}

TEST_F(PointsOn, CircleAtInfinityOrStraight) {
    GeomObject* far = object(TYPE_CIRCLE, KIND_CIR, 0, {}, {towards(3, 4), towards(3, 4)});
    far->flags = OBJ_INFINITE;
    expect_at_infinity(point_on(far, ON_CIRCLE, 1, 1), 3, 4, "centre at infinity");
    GeomObject* wide = object(TYPE_CIRCLE, KIND_CIR, 1, {}, {at(0, 0), towards(0, -1)});
    wide->flags = OBJ_INFINITE;
    expect_at_infinity(point_on(wide, ON_CIRCLE, 1, 1), 0, -1, "point at infinity");
    // Centre at infinity, finite point: the line through it with that normal.
    GeomObject* line = object(TYPE_CIRCLE, KIND_CIR, 1, {}, {towards(0, 1), at(5, 3, 0)});
    // The normal (0, 1) through (5, 3) describes the line y = 3, so the pointer (7, 9) drops to
    // (7, 3). Unlike the two circles above, this one carries no OBJ_INFINITE flag and the point
    // stays finite.
    expect_at(point_on(line, ON_CIRCLE, 7, 9), 7, 3, "straight");
}

// ----------------------------------------------------------------- arcs

ValueRecord on_circle(double degrees, double r = 10) {
    // The default radius matches the arcs built below. Other radii serve for pointers off the arc,
    // where just the angle should count.
    double a = degrees * PI / 180;
    return at(r * std::cos(a), r * std::sin(a));
}

class PointsOnArc : public PointsOn {
  protected:
    // A true arc of centre (0, 0) through the points at these angles.
    GeomObject* arc(double a, double b, double c, bool angle_record = true) {
        // Records 0 to 2 are the first, middle and last point, record 3 the centre with the radius
        // in z, and record 4 the three angles in radians. atan2 returns them between -PI and PI,
        // so an arc passing 180 degrees has a jump in its angles.
        std::vector<ValueRecord> v = {on_circle(a), on_circle(b), on_circle(c), at(0, 0, 10)};
        if (angle_record)
            v.push_back(ValueRecord{std::atan2(v[0].y, v[0].x), std::atan2(v[1].y, v[1].x),
                                    std::atan2(v[2].y, v[2].x), 0});
        return object(TYPE_ARC, KIND_ARC, 0, {}, v);
    }
    void expect_on_arc_at(const GeomObject* p, double degrees, double t, const char* what) {
        ValueRecord e = on_circle(degrees);
        expect_at(p, e.x, e.y, what);
        EXPECT_NEAR(p->values[2].z, t, TOLERANCE) << what;
    }
};

// The middle point decides which way round the arc runs, and t is the share of that sweep. From
// 170 through -170 to -150 the sweep is 40 degrees, so 175 gives 5 / 40 = 0.125 and -160 gives 30
// / 40 = 0.75. A pointer outside goes to the end nearer in angle: (-3, -8) is about 69 degrees
// from C and 111 from A, so t = 1.
TEST_F(PointsOnArc, PointFollowsThePointerAndSnapsToTheNearerEnd) {
    struct Case {
        const char* what;
        double a, b, c;       // the arc's angles, degrees
        ValueRecord pointer;
        double degrees, t;    // where the point goes
    } cases[] = {
        {"upper half, on it", 0, 90, 180, at(0, 20), 90, 0.5},
        {"upper half, a quarter", 0, 90, 180, on_circle(45, 3), 45, 0.25},
        {"outside, nearer A", 0, 90, 180, at(5, -1), 0, 0},
        {"outside, nearer C", 0, 90, 180, at(-3, -8), 180, 1},
        {"clockwise", 180, 90, 0, on_circle(135, 20), 135, 0.25},
        {"across the cut, before it", 170, -170, -150, on_circle(175), 175, 0.125},
        {"across the cut, after it", 170, -170, -150, on_circle(-160), -160, 0.75},
        {"across the cut, the other way", -150, -170, 170, on_circle(175), 175, 0.875},
        {"major arc", -170, 0, 170, on_circle(-90), -90, 80.0 / 340},
        {"major arc, just past its end", -170, 0, 170, on_circle(170 + 1e-12 * 180 / PI), 170, 1},
    };
    for (const Case& c : cases) {
        GeomObject* p = point_on(arc(c.a, c.b, c.c), ON_ARC, c.pointer.x, c.pointer.y);
        expect_on_arc_at(p, c.degrees, c.t, c.what);
    }
}

TEST_F(PointsOnArc, PointKeepsItsFractionWhenTheArcChanges) {
    GeomObject* a = arc(170, -170, -150);
    GeomObject* p = point_on(a, ON_ARC, on_circle(-160).x, on_circle(-160).y);
    ASSERT_NEAR(p->values[2].z, 0.75, TOLERANCE);
    const GeomObject* quarter = arc(0, 45, 90);
    // All five records are copied, centre and angles included, since a leftover angle record would
    // describe the former arc. The object stays the same, so the point's parent pointer still
    // holds; 0.75 of 90 degrees is 67.5.
    for (int i = 0; i < 5; i++) a->values[i] = quarter->values[i];
    update_object_flags(p);
    expect_on_arc_at(p, 67.5, 0.75, "a quarter now");
}

TEST_F(PointsOnArc, PointOnTheCentreUsesItsLastPosition) {
    // The pointer is on the centre and has no angle of its own. The last position (0, 4) supplies
    // 90 degrees, half of the 180 degree sweep.
    GeomObject* p = object(TYPE_POINT, KIND_PT_ON, ON_ARC, {arc(0, 90, 180)}, {at(0, 0), at(0, 4), at(0, 0)});
    update_object_flags(p);
    expect_on_arc_at(p, 90, 0.5, "from the centre");
}

TEST_F(PointsOnArc, ArcOfFourRecordsMeasuresItsAngles) {
    // Without the angle record the angles have to be measured from the three points and the
    // centre, and the result must match the five-record case: 30 / 40 = 0.75.
    GeomObject* p = point_on(arc(170, -170, -150, false), ON_ARC, on_circle(-160).x, on_circle(-160).y);
    expect_on_arc_at(p, -160, 0.75, "four records");
}

TEST_F(PointsOn, StraightArcs) {
    // The segment AC: B between A and C.
    GeomObject* segment = object(TYPE_ARC, KIND_ARC, 0, {}, {at(0, 0), at(5, 0), at(10, 0), towards(0, 10), at(0, 0)});
    // A centre at infinity makes the arc straight, and the place of B selects its shape. With B
    // inside AC the point behaves as on a segment: x = 3 of 10 gives 0.3, and x = 14 is held at C.
    GeomObject* p = point_on(segment, ON_ARC, 3, 4);
    expect_at(p, 3, 0);
    EXPECT_NEAR(p->values[2].z, 0.3, TOLERANCE);
    drag(p, 14, 1);
    expect_at(p, 10, 0);

    // The line without the segment AC: an end by the stored fraction, or
    // the far point of the line.
    GeomObject* outer = object(TYPE_ARC, KIND_ARC, 0, {}, {at(0, 0), at(15, 0), at(10, 0), towards(0, 10), at(0, 0)});
    struct Case {
        double t;
        bool infinite;
        double x, y;
    } cases[] = {{0, false, 0, 0}, {1, false, 10, 0}, {0.5, true, -10, 0}};
    for (const Case& c : cases) {
        // Records 0 and 1 are equal, so the point does not count as dragged and the stored
        // fraction decides. 0 and 1 are the two ends; 0.5 lies in the part that passes through
        // infinity and gives the direction (-10, 0).
        GeomObject* q = object(TYPE_POINT, KIND_PT_ON, ON_ARC, {outer}, {at(3, 3), at(3, 3), at(0, 0, c.t)});
        update_object_flags(q);
        if (c.infinite) expect_at_infinity(q, c.x, c.y, "far point");
        else expect_at(q, c.x, c.y, "an end");
    }

    // A last point at infinity: the ray from A through B.
    GeomObject* ray = object(TYPE_ARC, KIND_ARC, 0, {}, {at(0, 0), at(5, 0), towards(1, 0), towards(0, 5), at(0, 0)});
    expect_at(point_on(ray, ON_ARC, -3, 2), 0, 0, "behind the ray");
    expect_at(point_on(ray, ON_ARC, 12, 1), 12, 0, "on the ray");
    // A first point at infinity: the ray from C through B.
    GeomObject* back = object(TYPE_ARC, KIND_ARC, 0, {}, {towards(-1, 0), at(5, 0), at(10, 0), towards(0, 5), at(0, 0)});
    // This ray starts at C and runs through B towards negative x, so x = 12 is behind it and is
    // held at 10. It has no other end, so x = -4 is kept.
    expect_at(point_on(back, ON_ARC, 12, 1), 10, 0, "behind the ray from C");
    expect_at(point_on(back, ON_ARC, -4, 1), -4, 0, "on the ray from C");
}

// ---------------------------------------------------------------- loci

// The driving point moves on the x axis, 100 pixels over the whole range;
// the traced point follows at half its height.
int16_t last_range;

// Stands in for the driving point's real carrier. It notes the range it was called with for the
// tests to read, and overwrites sides with 9 so that a missing restore of the driver shows up
// afterwards.
void place_on_test_carrier(GeomObject* point, int16_t n, double t) {
    last_range = n;
    point->values[0].x = 100 * t / n;
    point->values[0].y = 0;
    point->sides = 9;
}

// Reads the driving point's present position, so the driver has to be placed before this runs for
// the result to match the parameter.
void trace_half_height(GeomObject* traced) {
    double x = traced->parents[0]->values[0].x;
    traced->values[0] = at(x, x / 2);
}

class PointsOnLocus : public PointsOn {
  protected:
    // The two kinds are replaced by tables with one method each: the driver is moved through place
    // and the traced point recomputed through compute. They are fixture members because the
    // objects keep pointers to them for the whole test.
    void SetUp() override {
        PointsOn::SetUp();
        driving_method.place = place_on_test_carrier;
        tracing_method.compute = trace_half_height;
        driving_methods[0] = &driving_method;
        tracing_methods[0] = &tracing_method;
        driving_kind.methods = driving_methods;
        tracing_kind.methods = tracing_methods;
    }
    // Samples at every tenth of the range: (10 s, 5 s) for s = 0..10.
    GeomObject* locus(int16_t carrier_type, std::vector<ValueRecord> samples = {}) {
        if (samples.empty())
            for (int s = 0; s <= 10; s++) samples.push_back(at(10.0 * s, 5.0 * s));
        GeomObject* carrier = object(carrier_type, KIND_SEG, 0, {}, {at(0, 0), at(100, 0)});
        driver = object(TYPE_POINT, KIND_PT_ON, 0, {carrier}, {at(7, 0), at(7, 0), at(0, 0)});
        driver->kind = &driving_kind;
        driver->sides = 3;
        traced = object(TYPE_POINT, KIND_PT, 0, {driver}, {at(7, 3.5)});
        traced->kind = &tracing_kind;
        return object(TYPE_LOCUS, KIND_LOCUS, 0, {driver, traced}, samples);
    }
    ConstructionMethod driving_method{}, tracing_method{};
    ConstructionMethod* driving_methods[2]{};
    ConstructionMethod* tracing_methods[2]{};
    ToolKind driving_kind{}, tracing_kind{};
    GeomObject* driver = nullptr;
    GeomObject* traced = nullptr;
};

// The pointer is projected on the step between samples. With steps of (10, 5), (32, 17) gives (320
// + 85) / 125 = 3.24 and so the place (32.4, 16.2). Results outside the samples are held to 0..10:
// (120, 60) would give 12.
TEST_F(PointsOnLocus, PointTakesTheParameterBetweenTheNearestSamples) {
    struct Case {
        const char* what;
        double x, y;
        double t;
    } cases[] = {
        {"between samples 3 and 4", 32, 17, 3.24},
        {"before the first sample", -50, -25, 0},
        {"beyond the last sample", 120, 60, 10},
        {"on a sample", 60, 30, 6},
    };
    for (const Case& c : cases) {
        GeomObject* p = point_on(locus(TYPE_SEGMENT), ON_LOCUS, c.x, c.y);
        EXPECT_NEAR(p->values[2].z, c.t, TOLERANCE) << c.what;
        EXPECT_EQ(last_range, 10) << c.what;  // both ends sampled
        expect_at(p, 10 * c.t, 5 * c.t, c.what);
        // The driving point and the chain are back where they were.
        EXPECT_EQ(driver->values[0].x, 7) << c.what;
        // Following the pointer moves the driver and sets its sides to 9. Finding 3 here shows
        // that the whole state was put back, not just the position.
        EXPECT_EQ(driver->sides, 3u) << c.what;
        EXPECT_EQ(traced->values[0].x, 7) << c.what;
    }
}

TEST_F(PointsOnLocus, RangeFollowsTheCarrier) {
    for (int16_t code : {TYPE_VECTOR, TYPE_TRIANGLE, TYPE_POLYGON}) {
        point_on(locus(code), ON_LOCUS, 32, 17);
        EXPECT_EQ(last_range, 10) << code;
    }
    GeomObject* p = point_on(locus(TYPE_CIRCLE), ON_LOCUS, 30, 15);
    EXPECT_EQ(last_range, 11);
    expect_at(p, 300.0 / 11, 150.0 / 11);
}

TEST_F(PointsOnLocus, LookingBackAtABend) {
    std::vector<ValueRecord> bend = {at(0, 0), at(10, 0), at(10, 10)};
    struct Case {
        const char* what;
        double x, y, t;
    } cases[] = {
        {"ahead of both", 8, 3, 1.05},
        {"behind the next, ahead of the previous", 7, -1, 0.7},
    };
    for (const Case& c : cases) {
        GeomObject* p = point_on(locus(TYPE_CIRCLE, bend), ON_LOCUS, c.x, c.y);
        EXPECT_NEAR(p->values[2].z, c.t, TOLERANCE) << c.what;
    }
}

TEST_F(PointsOnLocus, MissingAndRepeatedSamples) {
    // Sample 1 is a direction, not a place. Read as a place, (1, 0) would be nearest to (9, 4),
    // about 8.9 pixels away against 9.8 for sample 0. With the next sample unusable, the parameter
    // stays at 0.
    std::vector<ValueRecord> gap = {at(0, 0), towards(1, 0), at(20, 10), at(30, 15)};
    GeomObject* p = point_on(locus(TYPE_CIRCLE, gap), ON_LOCUS, 9, 4);  // the missing sample is skipped
    EXPECT_NEAR(p->values[2].z, 0, TOLERANCE);

    // Every step has zero length, so a projection on one would divide by zero. The first sample is
    // kept and the result must be finite.
    std::vector<ValueRecord> still(5, at(20, 20));
    GeomObject* q = point_on(locus(TYPE_CIRCLE, still), ON_LOCUS, 25, 21);
    EXPECT_EQ(q->values[2].z, 0);
    EXPECT_TRUE(std::isfinite(q->values[0].x));

    GeomObject* one = locus(TYPE_CIRCLE, {at(1, 1)});
    GeomObject* r = point_on(one, ON_LOCUS, 4, 4);
    // With one sample there is no step to project on, so the point stays where the pointer put it,
    // at (4, 4), instead of jumping to the sample at (1, 1).
    expect_at(r, 4, 4, "a single sample: nothing to follow");
}

TEST_F(PointsOnLocus, PointAtInfinityWhereTheTracedPointIs) {
    // The traced point now goes to infinity for each driver position. The samples are finite, so a
    // parameter is still found, and the infinite state comes from the recomputation at that
    // parameter.
    tracing_method.compute = [](GeomObject* traced) { traced->values[0] = towards(0, 1); };
    GeomObject* p = point_on(locus(TYPE_SEGMENT), ON_LOCUS, 32, 17);
    expect_at_infinity(p, 0, 1);
}

// ---------------------------------------------------------- range tests

TEST(RangeTests, PointOutsideSegment) {
    // On a length of 10, an excess of 1e-10 counts as rounding and 1e-6 as outside. A segment of
    // no length must still accept the point it consists of.
    const ValueRecord ends[2] = {at(0, 0), at(10, 0)};
    const ValueRecord same[2] = {at(3, 3), at(3, 3)};
    struct Case {
        const char* what;
        ValueRecord p;
        const ValueRecord* ends;
        bool outside;
    } cases[] = {
        {"between", at(4, 0), ends, false},
        {"at an end", at(10, 0), ends, false},
        {"a hair beyond an end (relative)", at(10 + 1e-10, 0), ends, false},
        {"beyond an end", at(10 + 1e-6, 0), ends, true},
        {"before the start", at(-1, 0), ends, true},
        {"at infinity", towards(1, 0), ends, true},
        {"on a segment of no length", at(3, 3), same, false},
    };
    for (const Case& c : cases) EXPECT_EQ(point_outside_segment(&c.p, c.ends) != 0, c.outside) << c.what;
}

TEST(RangeTests, PointBehindRay) {
    // Record 1 is a direction, not a second point, so this ray starts at (1, 1) and runs towards
    // larger y. A point at infinity is accepted even in the opposite direction, whereas the
    // segment test above rejects one.
    const ValueRecord ray[2] = {at(1, 1), at(0, 2)};
    struct Case {
        const char* what;
        ValueRecord p;
        bool behind;
    } cases[] = {
        {"ahead", at(1, 5), false},
        {"at the origin", at(1, 1), false},
        {"a hair behind", at(1, 1 - 1e-12), false},
        {"behind", at(1, 0), true},
        {"at infinity", towards(0, -1), false},
    };
    for (const Case& c : cases) EXPECT_EQ(point_behind_ray(&c.p, ray) != 0, c.behind) << c.what;
}

// The same function must recognise each shape from the records. The outer line is the complement
// of the segment: x = 4 is outside and x = 12 is on it, yet both shapes include their ends. The
// point (0, -10) lies on the full circle but on the half that the arc leaves out.
TEST_F(PointsOnArc, PointOutsideArcByShape) {
    GeomObject* upper = arc(0, 90, 180);
    GeomObject* segment = object(TYPE_ARC, KIND_ARC, 0, {}, {at(0, 0), at(5, 0), at(10, 0), towards(0, 10), at(0, 0)});
    GeomObject* outer = object(TYPE_ARC, KIND_ARC, 0, {}, {at(0, 0), at(15, 0), at(10, 0), towards(0, 10), at(0, 0)});
    GeomObject* last_far = object(TYPE_ARC, KIND_ARC, 0, {}, {at(0, 0), at(5, 0), towards(1, 0), towards(0, 5), at(0, 0)});
    GeomObject* first_far = object(TYPE_ARC, KIND_ARC, 0, {}, {towards(-1, 0), at(5, 0), at(10, 0), towards(0, 5), at(0, 0)});
    struct Case {
        const char* what;
        const GeomObject* arc;
        ValueRecord p;
        bool outside;
    } cases[] = {
        {"true arc, on it", upper, at(0, 10), false},
        {"true arc, across the chord", upper, at(0, -10), true},
        {"true arc, at an end", upper, on_circle(0), false},
        {"true arc, at infinity", upper, towards(0, 1), true},
        {"segment, inside", segment, at(7, 0), false},
        {"segment, beyond", segment, at(12, 0), true},
        {"line without the segment, between", outer, at(4, 0), true},
        {"line without the segment, beyond C", outer, at(12, 0), false},
        {"line without the segment, before A", outer, at(-2, 0), false},
        {"line without the segment, at an end", outer, at(10, 0), false},
        {"ray from A, ahead", last_far, at(8, 0), false},
        {"ray from A, behind", last_far, at(-1, 0), true},
        {"ray from C, ahead", first_far, at(-8, 0), false},
        {"ray from C, behind", first_far, at(11, 0), true},
    };
    for (const Case& c : cases) EXPECT_EQ(point_outside_arc(&c.p, c.arc) != 0, c.outside) << c.what;
}

// ------------------------------------------------------------- old arcs

TEST_F(PointsOn, ArcOfFourRecordsGetsItsAngleRecord) {
    GeomObject* arc = object(TYPE_ARC, KIND_ARC, 0, {free_point(10, 0), free_point(0, 10), free_point(-10, 0)}, {});
    // The array comes from mem_alloc, not from the fixture's vectors, because the upgrade has to
    // make room for a fifth record. Whatever array arc->values then holds is released with
    // mem_free at the end.
    arc->values = static_cast<ValueRecord*>(mem_alloc(4 * sizeof(ValueRecord)));
    arc->value_count = 4;
    // Records 0 to 2 are left unset, so the expected angles 0, PI / 2 and PI can come only from
    // the parent points seen from this centre.
    arc->values[3] = at(0, 0, 10);
    upgrade_arc_records(arc);
    // Stops the test if the count is wrong, since the checks below read record 4, which a
    // four-record array does not have.
    ASSERT_EQ(arc->value_count, 5);
    EXPECT_NEAR(arc->values[4].x, 0, TOLERANCE);
    EXPECT_NEAR(arc->values[4].y, PI / 2, TOLERANCE);
    EXPECT_NEAR(arc->values[4].z, PI, TOLERANCE);
    const ValueRecord* kept = arc->values;
    upgrade_arc_records(arc);  // five records already: nothing to do
    EXPECT_EQ(arc->values, kept);
    mem_free(&arc->values);
}

// --------------------------------------------------------- measurements

TEST_F(PointsOn, DistanceAnchorKeepsAShortOffsetFromItsPoint) {
    GeomObject* q = free_point(10, 10);
    GeomObject* m = object(TYPE_NUMBER, KIND_LGTH, 0, {q}, {at(50, 10), at(0, 0), at(0, 0)});
    place_distance_anchor(m, 1);
    expect_at(m, 40, 10);  // shortened to 30 pixels
    // Only the point moves, so the stored offset (30, 0) is applied again. Measuring afresh from
    // the anchor at (40, 10) would give an offset of about 41 pixels and a different place.
    q->values[0] = at(0, 0);
    place_distance_anchor(m, 1);
    expect_at(m, 30, 0);
    // Writing record 0 counts as a drag. The new offset (5, 4) is about 6.4 pixels long, under the
    // limit of 30, and is kept as it is.
    m->values[0] = at(5, 4);
    place_distance_anchor(m, 1);
    expect_at(m, 5, 4);
}

// The anchor is read on the dominant axis between the point and the other object's nearest point,
// and held between them. From (11, 1), close to the circle's centre, the far end is the reference
// point (15, 0): x = 13 is halfway, so y = 0.5. A value of 0x200 in sides puts 2 in the second
// byte, which selects the second axis for the second parent; its foot from (7, 3) is (0, 3).
TEST_F(PointsOn, DistanceAnchorSlidesBetweenThePointAndTheNearestPointOfTheOther) {
    GeomObject* line = object(TYPE_LINE, KIND_LINE, 0, {}, {at(0, 5), at(2, 0)});
    GeomObject* circle = object(TYPE_CIRCLE, KIND_CIR, 1, {}, {at(10, 0), at(15, 0, 5)});
    GeomObject* axes = object(TYPE_AXES, KIND_AXES, 0, {}, {at(0, 0), at(30, 0), at(0, -30)});
    struct Case {
        const char* what;
        ValueRecord p;
        GeomObject* other;
        uint32_t sides;
        ValueRecord dragged;
        double x, y;
    } cases[] = {
        {"to a point", at(0, 0), free_point(10, 0), 0, at(4, 3), 4, 0},
        {"to a point, beyond it", at(0, 0), free_point(10, 0), 0, at(14, 3), 10, 0},
        {"to a line: the foot", at(0, 0), line, 0, at(1, 2), 0, 2},
        {"to a circle", at(0, 0), circle, 0, at(3, 1), 3, 0},
        {"to a circle, from near its centre", at(11, 1), circle, 0, at(13, 0), 13, 0.5},
        {"to the second axis", at(7, 3), axes, 0x200, at(3, 9), 3, 3},
    };
    for (const Case& c : cases) {
        GeomObject* m = object(TYPE_NUMBER, KIND_LGTH, 0, {free_point(c.p.x, c.p.y), c.other},
                               {c.dragged, at(0, 0), at(0, 0)});
        m->sides = c.sides;
        place_distance_anchor(m, 0);
        expect_at(m, c.x, c.y, c.what);
    }
}

TEST_F(PointsOn, AngleAnchorOnTheBisector) {
    struct Case {
        const char* what;
        ValueRecord a, v, c;
        double x, y;
    } cases[] = {
        {"right angle", at(100, 0), at(0, 0), at(0, 100), 25 / std::sqrt(2.0), 25 / std::sqrt(2.0)},
        {"straight angle", at(100, 0), at(0, 0), at(-100, 0), 0, -12.5},
        {"an arm of no length", at(5, 5), at(5, 5), at(0, 100), 25, 25},
    };
    for (const Case& c : cases) {
        GeomObject* m = object(TYPE_NUMBER, KIND_ANGVAL, 0,
                               {free_point(c.a.x, c.a.y), free_point(c.v.x, c.v.y), free_point(c.c.x, c.c.y)},
                               {at(0, 0), at(0, 0), at(0, 0)});
        place_angle_anchor(m);
        expect_at(m, c.x, c.y, c.what);
    }
}

}  // namespace

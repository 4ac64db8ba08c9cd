// Intersections with conics: straight objects (branches, tangents, the
// fallback and the keep bit, the ruler variant), circles and arcs, two
// conics and conics of lines; every point found lies on both curves.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "conic_board.h"

namespace {

// Each test builds curves whose crossings can be worked out by hand, runs a compute method on a
// fresh point object, and checks the coordinates and the missing and at-infinity flags it leaves.
// The helpers write value records directly, so lines, segments and circles need no parents, while
// the conics come from the board. Coordinate checks go mainly through cross, which stores the
// branch index before computing; tests that need the raw flags build the point by hand in the same
// order. Where the index of a root should not matter, rounded results are gathered in a set.
constexpr double TOL = 1e-9;

// The coordinates mean something only while exists is true; result_of copies them without looking
// at the flag.
struct Crossing {
    bool exists;
    double x, y;
};

Crossing result_of(const GeomObject* o) {
    return {!(o->flags & OBJ_MISSING), o->values[0].x, o->values[0].y};
}

// Record 0 is a point on the line and record 1 its direction, not a second point: line(b, 0, 10,
// 1, 0) is y = 10.
GeomObject* line(ConicBoard& b, double x, double y, double dx, double dy) {
    GeomObject* l = b.make(TYPE_LINE, {}, 2);
    l->values[0] = ValueRecord{x, y, 0, 0};
    l->values[1] = ValueRecord{dx, dy, 0, 0};
    return l;
}

// Unlike a line, both records are end points here, and they limit which roots count.
GeomObject* segment(ConicBoard& b, double x1, double y1, double x2, double y2) {
    GeomObject* s = b.make(TYPE_SEGMENT, {}, 2);
    s->values[0] = ValueRecord{x1, y1, 0, 0};
    s->values[1] = ValueRecord{x2, y2, 0, 0};
    return s;
}

// Record 1 is a point on the circle, with the radius beside it in z.
GeomObject* circle(ConicBoard& b, double cx, double cy, double r) {
    GeomObject* c = b.make(TYPE_CIRCLE, {}, 2);
    c->values[0] = ValueRecord{cx, cy, 0, 0};
    c->values[1] = ValueRecord{cx + r, cy, r, 0};
    return c;
}

// The crossing of branch `branch` (in the byte the method reads).
Crossing cross(ConicBoard& b, void (*compute)(GeomObject*), GeomObject* first, GeomObject* conic, uint32_t sides,
               GeomObject* third = nullptr) {
    GeomObject* o = third ? b.make(TYPE_POINT, {first, conic, third}, 1) : b.make(TYPE_POINT, {first, conic}, 1);
    // The index has to be in place before compute runs. intersect_straight_conic takes it from the
    // second byte, so its callers pass branch << 8; the circle and conic-conic tests pass it
    // unshifted.
    o->sides = sides;
    compute(o);
    return result_of(o);
}

void expect_at(const Crossing& c, double x, double y, const char* name) {
    EXPECT_TRUE(c.exists) << name;
    EXPECT_NEAR(c.x, x, TOL) << name;
    EXPECT_NEAR(c.y, y, TOL) << name;
}

// Both orders give the circle x² + y² = 100. Only the first parent differs, and the circle tests
// depend on it: it is their turning point, which decides the special form the quartic takes.
GeomObject* k0(ConicBoard& b, bool ten_first) {
    if (ten_first) return b.conic({b.point(10, 0), b.point(6, 8), b.point(-10, 0), b.point(0, 10), b.point(0, -10)});
    return b.conic({b.point(6, 8), b.point(10, 0), b.point(-10, 0), b.point(0, 10), b.point(0, -10)});
}

GeomObject* r0(ConicBoard& b) {  // x² − y² − 1
    return b.conic({b.point(1, 0), b.point(-1, 0), b.point(std::sqrt(2.0), 1), b.point(std::sqrt(5.0), 2), b.point(std::sqrt(2.0), -1)});
}

TEST(StraightConic, BranchesTangentsAndRanges) {
    ConicBoard b;
    GeomObject* k = k0(b, false);
    auto at = [&](GeomObject* s, uint32_t branch) { return cross(b, intersect_straight_conic, s, k, branch << 8); };
    expect_at(at(line(b, 0, 0, 1, 0), 0), -10, 0, "y = 0, index 0");
    expect_at(at(line(b, 0, 0, 1, 0), 1), 10, 0, "y = 0, index 1");
    expect_at(at(line(b, 0, 10, 1, 0), 0), 0, 10, "tangent, index 0");
    expect_at(at(line(b, 0, 10, 1, 0), 1), 0, 10, "tangent, index 1");
    EXPECT_FALSE(at(line(b, 0, 20, 1, 0), 0).exists);
    // The roots x = −10 and x = 10 both lie beyond the segment from 0 to 5, so neither index has
    // anything to fall back to.
    EXPECT_FALSE(at(segment(b, 0, 0, 5, 0), 0).exists);
    EXPECT_FALSE(at(segment(b, 0, 0, 5, 0), 1).exists);
    // The segment holds (10, 0) only: the other index falls back to it,
    // unless the keep bit holds the branch.
    expect_at(at(segment(b, 0, 0, 20, 0), 0), 10, 0, "own root");
    expect_at(at(segment(b, 0, 0, 20, 0), 1), 10, 0, "fallback");
    // With 0x80 set there is no fallback: the index whose own root is (−10, 0) stays missing and
    // the other finds (10, 0). The check asks that exactly one exists, not which.
    bool inside0 = at(segment(b, 0, 0, 20, 0), 0x80).exists, inside1 = at(segment(b, 0, 0, 20, 0), 0x81).exists;
    EXPECT_NE(inside0, inside1);

    // Three points on y = 0 and two on y = x + 10 make a line pair, which x = 5 cuts at (5, 0) and
    // (5, 15).
    GeomObject* l0 = b.conic({b.point(0, 0), b.point(10, 0), b.point(20, 0), b.point(0, 10), b.point(10, 20)});
    std::set<std::pair<double, double>> found;
    for (uint32_t i = 0; i < 2; i++) {
        Crossing c = cross(b, intersect_straight_conic, line(b, 5, 0, 0, 1), l0, i << 8);
        EXPECT_TRUE(c.exists);
        // Rounding to 1e-6 lets the sets be compared exactly, and a set leaves the order of the
        // branches open.
        found.insert({std::round(c.x * 1e6) / 1e6, std::round(c.y * 1e6) / 1e6});
    }
    EXPECT_EQ(found, (std::set<std::pair<double, double>>{{5, 0}, {5, 15}}));
}

// A root at infinity that fails the segment gives way to the finite one,
// which then does not carry the at-infinity flag.
TEST(StraightConic, AsymptoticLinesAndTheFallbacksFlag) {
    ConicBoard b;
    GeomObject* r = r0(b);
    // The segment lies on y = x + 1, parallel to the asymptote y = x. In x² − y² = 1 this leaves
    // −2x − 1 = 1, so the one finite root is (−1, 0), inside the segment.
    GeomObject* o = b.make(TYPE_POINT, {segment(b, -5, -4, 5, 6), r}, 1);
    o->sides = 1 << 8;
    intersect_straight_conic(o);
    EXPECT_FALSE(o->flags & (OBJ_MISSING | OBJ_INFINITE));
    EXPECT_NEAR(o->values[0].x, -1, TOL);
    EXPECT_NEAR(o->values[0].y, 0, TOL);
    for (uint32_t i = 0; i < 2; i++) {
        // This line is the asymptote itself: x² − x² = 1 has no finite solution, so both indices
        // must give a point at infinity, whose record holds a direction along (1, 1).
        GeomObject* p = b.make(TYPE_POINT, {line(b, 0, 0, 1, 1), r}, 1);
        p->sides = i << 8;
        intersect_straight_conic(p);
        EXPECT_TRUE(p->flags & OBJ_INFINITE);
        EXPECT_NE(p->values[0].x, 0);
    }
    // The line at infinity meets a line pair in a direction, never (0, 0).
    GeomObject* l0 = b.conic({b.point(0, 0), b.point(10, 0), b.point(20, 0), b.point(0, 10), b.point(10, 20)});
    for (uint32_t i = 0; i < 2; i++) {
        GeomObject* far = line(b, 1, 1, 1, 0);
        far->flags |= OBJ_INFINITE;
        GeomObject* p = b.make(TYPE_POINT, {far, l0}, 1);
        p->sides = i << 8;
        intersect_straight_conic(p);
        EXPECT_TRUE(p->flags & OBJ_INFINITE);
        // The pair's lines run along (1, 0) and (1, 1), so a direction of unit length or more
        // passes this limit and a zero vector does not.
        EXPECT_GT(std::hypot(p->values[0].x, p->values[0].y), 0.5);
    }
}

// The ruler construction through a known common point gives the general
// method's other point.
TEST(StraightConic, VariantAgreesWithTheGeneralMethod) {
    ConicBoard b;
    GeomObject* e = b.ellipse(60, 25, 0.7, 10, -5);
    GeomObject* q0 = e->parents[1];
    for (double angle : {0.2, 1.0, 2.2, 2.9}) {
        GeomObject* l = line(b, q0->values[0].x, q0->values[0].y, std::cos(angle), std::sin(angle));
        Crossing v = cross(b, intersect_straight_conic_variant, l, e, 0, q0);
        Crossing g0 = cross(b, intersect_straight_conic, l, e, 0), g1 = cross(b, intersect_straight_conic, l, e, 1 << 8);
        // One of the two general points is q0 itself. The test does not assume which index gives
        // it, and takes the point more than 1e-6 away.
        Crossing other = std::hypot(g0.x - q0->values[0].x, g0.y - q0->values[0].y) > 1e-6 ? g0 : g1;
        EXPECT_TRUE(v.exists);
        EXPECT_NEAR(v.x, other.x, 1e-7) << angle;
        EXPECT_NEAR(v.y, other.y, 1e-7) << angle;
    }
}

TEST(CircleConic, RootsByIndex) {
    ConicBoard b;
    // The turning point (10, 0) makes the quartic biquadratic.
    GeomObject* k = k0(b, true);
    std::set<std::pair<long, long>> found;
    int missing = 0;
    for (uint32_t i = 0; i < 4; i++) {
        // Subtracting the two circle equations gives x = 5, so y = ±√75 ≈ ±8.660254; the other two
        // indices have no real point.
        Crossing c = cross(b, intersect_circle_conic, circle(b, 10, 0, 10), k, i);
        if (!c.exists) {
            missing++;
            continue;
        }
        found.insert({std::lround(c.x * 1e6), std::lround(c.y * 1e6)});
    }
    EXPECT_EQ(missing, 2);
    EXPECT_EQ(found, (std::set<std::pair<long, long>>{{5000000, 8660254}, {5000000, -8660254}}));
    // The vertical line through the turning point (6, 8): a degree drop.
    GeomObject* k6 = k0(b, false);
    found.clear();
    for (uint32_t i = 0; i < 4; i++) {
        // From (x − 6)² + y² = 64 and x² + y² = 100 follows x = 6, y = ±8, so both crossings share
        // one x and only y tells them apart.
        Crossing c = cross(b, intersect_circle_conic, circle(b, 6, 0, 8), k6, i);
        if (c.exists) found.insert({std::lround(c.x * 1e6), std::lround(c.y * 1e6)});
    }
    EXPECT_EQ(found, (std::set<std::pair<long, long>>{{6000000, 8000000}, {6000000, -8000000}}));
    for (uint32_t i = 0; i < 5; i++) EXPECT_FALSE(cross(b, intersect_circle_conic, circle(b, 100, 0, 10), k, i).exists);
}

// Every crossing found lies on both curves.
TEST(CircleConic, PointsLieOnBothCurves) {
    ConicBoard b;
    // An ellipse, a hyperbola and the parabola y = x²/10, whose fifth parent is its axis
    // direction.
    GeomObject* conics[] = {b.ellipse(60, 25, 0.7, 10, -5), r0(b),
                            b.conic({b.point(-20, 40), b.point(-10, 10), b.point(10, 10), b.point(30, 90), b.direction(0, 1)})};
    for (GeomObject* c : conics)
        for (int n = 0; n < 30; n++) {
            // Repeatable spread: centres within [−30, 30) by [−25, 25), radii within [5, 45). A
            // circle may meet the conic in fewer than four points, so missing results are skipped.
            double cx = std::fmod(n * 17.3, 60) - 30, cy = std::fmod(n * 23.9, 50) - 25, r = 5 + std::fmod(n * 7.7, 40);
            for (uint32_t i = 0; i < 4; i++) {
                Crossing x = cross(b, intersect_circle_conic, circle(b, cx, cy, r), c, i);
                if (!x.exists) continue;
                EXPECT_NEAR(std::hypot(x.x - cx, x.y - cy), r, 1e-6) << n;
                EXPECT_LT(distance_from_conic(c, x.x, x.y), 1e-6) << n;
            }
        }
}

TEST(ConicConic, FourPointsAndLinePairs) {
    ConicBoard b;
    GeomObject* circle_conic = k0(b, false);
    // This is x²/400 + y²/25 = 1. With x² + y² = 100 it gives x² = 80 and y² = 20, hence (±8.944,
    // ±4.472), and all four indices must exist.
    GeomObject* wide = b.conic({b.point(20, 0), b.point(-20, 0), b.point(0, 5), b.point(0, -5), b.point(12, 4)});
    std::set<std::pair<long, long>> found;
    for (uint32_t i = 0; i < 4; i++) {
        Crossing c = cross(b, intersect_conic_conic, circle_conic, wide, i);
        ASSERT_TRUE(c.exists) << i;
        EXPECT_LT(distance_from_conic(circle_conic, c.x, c.y), 1e-9);
        EXPECT_LT(distance_from_conic(wide, c.x, c.y), 1e-9);
        found.insert({std::lround(c.x * 1e3), std::lround(c.y * 1e3)});
    }
    EXPECT_EQ(found, (std::set<std::pair<long, long>>{{8944, 4472}, {8944, -4472}, {-8944, 4472}, {-8944, -4472}}));

    // K1 and L1: line 1 of each names its own parents.
    GeomObject* k1 = b.conic({b.direction(1, 1), b.point(0, 0), b.point(10, 0), b.point(0, 10), b.point(20, 0)});
    GeomObject* l1 = b.conic({b.point(30, 0), b.point(30, 10), b.point(30, 20), b.point(0, 40), b.point(10, 40)});
    // Index 0 pairs y = 0 with x = 30; index 3 pairs y = x + 10 with y = 40.
    expect_at(cross(b, intersect_conic_conic, k1, l1, 0), 30, 0, "line 1 with line 1");
    expect_at(cross(b, intersect_conic_conic, k1, l1, 3), 30, 40, "line 2 with line 2");
    EXPECT_FALSE(cross(b, intersect_conic_conic, k1, l1, 7).exists);
    // Three points give the line y = x/2 and the two directions give the line at infinity. Index 1
    // takes y = x/2 with y = 40, hence x = 80.
    GeomObject* t14 = b.conic({b.point(0, 0), b.point(10, 5), b.point(20, 10), b.direction(1, 1), b.direction(0, 1)});
    expect_at(cross(b, intersect_conic_conic, t14, l1, 1), 80, 40, "type 14 with line 2");
    EXPECT_FALSE(cross(b, intersect_conic_conic, t14, l1, 2).exists);
    // A proper conic with a line pair: the lines as one conic.
    int points = 0;
    for (uint32_t i = 0; i < 4; i++) {
        Crossing c = cross(b, intersect_conic_conic, circle_conic, l1, i);
        if (!c.exists) continue;
        points++;
        EXPECT_LT(distance_from_conic(circle_conic, c.x, c.y), 1e-9);
    }
    EXPECT_EQ(points, 0);  // x = 30 and y = 40 both miss the circle of radius 10
    GeomObject* through = b.conic({b.point(0, 0), b.point(5, 0), b.point(9, 0), b.point(0, 3), b.point(0, 8)});
    // The pair y = 0, x = 0 now comes first and the circle second, the reverse of the loop above.
    // points still holds 0 from there, so 4 counts just (±10, 0) and (0, ±10).
    for (uint32_t i = 0; i < 4; i++) points += cross(b, intersect_conic_conic, through, circle_conic, i).exists;
    EXPECT_EQ(points, 4);
}

}  // namespace

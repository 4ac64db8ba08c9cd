// The conic object: its compute from five parents (points at infinity, the
// codes naming parents, hints, orientation), its hit bands, the projection
// of a point and the placing of a point on it.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "conic_board.h"
#include "conics/solvers.h"
#include "figure/method_operations.h"
#include "shell/toolbox/messages.h"

namespace {

constexpr double TOL = 1e-9;

std::set<int> digits(double code, int count) {
    std::set<int> out;
    for (int i = 0, v = static_cast<int>(code); i < count; i++, v /= 10) out.insert(v % 10);
    return out;
}

TEST(ConicCompute, TypesHintsAndMissingConics) {
    ConicBoard b;
    GeomObject* e0 = b.conic({b.point(12, 8), b.point(20, 0), b.point(-20, 0), b.point(0, 10), b.point(0, -10)});
    EXPECT_EQ(conic_type_of(e0), CONIC_ELLIPSE);
    EXPECT_EQ(e0->hit_hint, cp437_text("Este elipse"));
    EXPECT_FALSE(e0->flags & OBJ_MISSING);

    GeomObject* l0 = b.conic({b.point(0, 0), b.point(10, 0), b.point(20, 0), b.point(0, 10), b.point(10, 20)});
    EXPECT_EQ(conic_type_of(l0), CONIC_CROSSING_LINES);
    EXPECT_EQ(l0->hit_hint, nullptr);

    GeomObject* four = b.conic({b.point(0, 0), b.point(10, 0), b.point(20, 0), b.point(30, 0), b.point(10, 20)});
    EXPECT_TRUE(four->flags & OBJ_MISSING);
    EXPECT_EQ(conic_type_of(four), CONIC_NOT_UNIQUE);

    // A name of the user's own (byte 1 first) stays the one shown.
    char own[] = "\x01Mi c\xa2nica";
    e0->own_name = own;
    b.move(e0->parents[0], 12, 30);  // now a hyperbola through the four others
    compute_conic_five_points(e0);
    EXPECT_NE(conic_type_of(e0), CONIC_ELLIPSE);
    EXPECT_EQ(e0->hit_hint, nullptr);
    e0->own_name = nullptr;
    compute_conic_five_points(e0);
    EXPECT_EQ(e0->hit_hint, cp437_text(conic_type_of(e0) == CONIC_HYPERBOLA ? "Esta hipérbola" : "Esta hipérbola rectangular"));
}

// Points at infinity move last before solving; the codes name parents.
TEST(ConicCompute, PointsAtInfinityAndCodesNamingParents) {
    ConicBoard b;
    // K1: the direction (1, 1) first.
    GeomObject* k1 = b.conic({b.direction(1, 1), b.point(0, 0), b.point(10, 0), b.point(0, 10), b.point(20, 0)});
    ConicWork w = work_of(k1);
    ASSERT_EQ(w.conic_type, CONIC_CROSSING_LINES);
    EXPECT_EQ(digits(w.reduced1, 3), (std::set<int>{1, 2, 4}));  // y = 0
    EXPECT_EQ(digits(w.reduced2, 2), (std::set<int>{0, 3}));     // through (0, 10) along (1, 1)

    // P0 with its direction in each place: the same parabola x² − 10y.
    for (int at = 0; at < 5; at++) {
        std::vector<GeomObject*> p = {b.point(-20, 40), b.point(-10, 10), b.point(10, 10), b.point(30, 90)};
        p.insert(p.begin() + at, b.direction(0, 1));
        GeomObject* c = b.conic({p[0], p[1], p[2], p[3], p[4]});
        ConicWork pw = work_of(c);
        EXPECT_EQ(pw.conic_type, CONIC_PARABOLA) << at;
        EXPECT_NEAR(pw.reduced1, 5, TOL) << at;
        EXPECT_NEAR(pw.centre_x, 0, TOL) << at;
        EXPECT_NEAR(pw.centre_y, 0, TOL) << at;
    }

    // Two directions, one of them first: a line and the line at infinity.
    GeomObject* t14 = b.conic({b.direction(1, 1), b.point(0, 0), b.point(10, 0), b.direction(0, 1), b.point(20, 0)});
    w = work_of(t14);
    ASSERT_EQ(w.conic_type, CONIC_LINE_AND_INFINITY);
    EXPECT_EQ(t14->hit_hint, cp437_text("Este cónica"));
    EXPECT_NEAR(w.a * 5 + w.b * 0 + w.c, 0, TOL);
    EXPECT_EQ(w.d, 0);
    EXPECT_EQ(w.e, 0);
    EXPECT_EQ(w.f, 1);
    EXPECT_EQ(w.reduced1, 124);  // the finite parents
    EXPECT_EQ(w.reduced2, 3);    // 0 and 3: "03"

    // Three directions: two parallel ones make no conic; three distinct the
    // line through the finite two, the codes exchanged.
    GeomObject* parallel = b.conic({b.point(0, 0), b.direction(1, 0), b.point(10, 5), b.direction(-2, 0), b.direction(1, 1)});
    EXPECT_TRUE(parallel->flags & OBJ_MISSING);
    GeomObject* three = b.conic({b.point(0, 0), b.direction(1, 0), b.point(10, 5), b.direction(0, 1), b.direction(1, 1)});
    w = work_of(three);
    ASSERT_EQ(w.conic_type, CONIC_LINE_AND_INFINITY);
    EXPECT_NEAR(w.a * 20 + w.b * 10 + w.c, 0, TOL);
    EXPECT_EQ(w.reduced1, 134);
    EXPECT_EQ(w.reduced2, 2);
    GeomObject* four = b.conic({b.direction(1, 2), b.direction(1, 0), b.point(10, 5), b.direction(0, 1), b.direction(1, 1)});
    EXPECT_TRUE(four->flags & OBJ_MISSING);
}

// The orientation selector flips when the first axis turns round (its x
// the larger part), against the conic's own last axis only.
TEST(ConicCompute, OrientationFollowsTheConicsOwnAxis) {
    ConicBoard b;
    GeomObject* c = b.ellipse(40, 20, 0.1);
    GeomObject* other = b.ellipse(40, 20, -0.5, 100, 0);
    EXPECT_EQ(c->sides, 1u);
    compute_conic_five_points(other);
    compute_conic_five_points(c);
    EXPECT_EQ(c->sides, 1u) << "another conic's axis does not count";
    double a1 = work_of(c).axis1_x;
    for (int i = 0; i < 5; i++) {  // turn it to −0.1: its axis1 comes out reversed
        double x = c->parents[i]->values[0].x, y = c->parents[i]->values[0].y, t = -0.2;
        b.move(c->parents[i], x * std::cos(t) - y * std::sin(t), x * std::sin(t) + y * std::cos(t));
    }
    compute_conic_five_points(c);
    ASSERT_LT(work_of(c).axis1_x * a1, 0);
    EXPECT_EQ(c->sides, 0xFFFFFFFFu);
    compute_conic_five_points(c);
    EXPECT_EQ(c->sides, 0xFFFFFFFFu);
    // Turning smoothly through the vertical does not flip it.
    GeomObject* upright = b.ellipse(40, 20, 1.5);
    for (double t = 1.5; t < 1.65; t += 0.01) {
        GeomObject* fresh = b.ellipse(40, 20, t);
        for (int i = 0; i < 5; i++) b.move(upright->parents[i], fresh->parents[i]->values[0].x, fresh->parents[i]->values[0].y);
        compute_conic_five_points(upright);
    }
    EXPECT_EQ(upright->sides, 1u);
}

struct HitCase {
    int16_t x, y;
    bool hit;
};

TEST(ConicHit, BandsByType) {
    ConicBoard b;
    GeomObject* e0 = b.conic({b.point(12, 8), b.point(20, 0), b.point(-20, 0), b.point(0, 10), b.point(0, -10)});
    GeomObject* k0 = b.conic({b.point(6, 8), b.point(10, 0), b.point(-10, 0), b.point(0, 10), b.point(0, -10)});
    GeomObject* l0 = b.conic({b.point(0, 0), b.point(10, 0), b.point(20, 0), b.point(0, 10), b.point(10, 20)});
    GeomObject* p0 = b.conic({b.point(-20, 40), b.point(-10, 10), b.point(10, 10), b.point(30, 90), b.direction(0, 1)});
    const struct {
        GeomObject* conic;
        HitCase c;
    } cases[] = {
        {e0, {24, 0, true}},   {e0, {26, 0, false}}, {e0, {16, 0, true}}, {e0, {15, 0, false}},
        {e0, {0, 14, true}},   {e0, {0, 16, true}},  {e0, {0, 17, false}}, {e0, {0, 5, false}},
        {k0, {12, 0, true}},   {k0, {14, 0, false}}, {k0, {6, 0, true}},  {k0, {5, 0, false}},
        {l0, {5, 4, true}},    {l0, {5, 6, false}},  {l0, {-14, 0, true}},
        {p0, {0, 0, true}},    {p0, {24, 40, true}}, {p0, {26, 40, false}}, {p0, {-20, 43, true}},
    };
    for (const auto& k : cases) {
        hit_part = 7;
        EXPECT_EQ(hit_test_conic(k.conic, Point{k.c.x, k.c.y}) != 0, k.c.hit) << k.c.x << "," << k.c.y;
        EXPECT_EQ(hit_part, 0);
    }
    e0->flags |= OBJ_MISSING;
    EXPECT_EQ(hit_test_conic(e0, Point{20, 0}), 0);
    // A conic whose five conditions fix nothing draws nothing and is never hit.
    GeomObject* none = b.conic({b.point(0, 0), b.point(10, 0), b.point(20, 0), b.point(0, 10), b.point(10, 20)});
    ConicData d = read_conic_data(none);
    ConicWork w = load_conic_work(d);
    w.conic_type = CONIC_UNDETERMINED;
    w.a = w.b = w.c = w.d = w.e = w.f = 0;
    write_conic_data(none, conic_data_from(w, 255));
    EXPECT_EQ(hit_test_conic(none, Point{3, 3}), 0);
}

// The projection is the nearest of many sampled points of the curve.
TEST(ConicProject, NearestOfSampledPoints) {
    ConicBoard b;
    GeomObject* conics[] = {
        b.ellipse(60, 25, 0.7, 10, -5),
        b.conic({b.point(-20, 40), b.point(-10, 10), b.point(10, 10), b.point(30, 90), b.direction(0, 1)}),
        b.conic({b.point(2, 0), b.point(-2, 0), b.point(4, std::sqrt(3.0)), b.point(6, std::sqrt(8.0)), b.point(6, -std::sqrt(8.0))}),
    };
    for (GeomObject* c : conics) {
        // Sample the curve: every pixel column's and row's crossings, finely.
        std::vector<std::pair<double, double>> curve;
        ConicWork w = work_of(c);
        for (double s = -150; s <= 150; s += 0.01) {
            // x = s: C y² + 2(B s + E) y + (A s² + 2D s + F) = 0
            Roots r = solve_quadratic(w.c, 2 * (w.b * s + w.e), w.a * s * s + 2 * w.d * s + w.f);
            for (int i = 0; i < 2 && r.count == 2; i++) if (r.root[i] != NO_ROOT) curve.push_back({s, r.root[i]});
            Roots q = solve_quadratic(w.a, 2 * (w.b * s + w.d), w.c * s * s + 2 * w.e * s + w.f);
            for (int i = 0; i < 2 && q.count == 2; i++) if (q.root[i] != NO_ROOT) curve.push_back({q.root[i], s});
        }
        for (int n = 0; n < 40; n++) {
            double x = std::fmod(n * 37.3, 140) - 70, y = std::fmod(n * 53.1, 120) - 60, u = 1e9, v = 1e9;
            project_point_on_conic(c, x, y, &u, &v);
            double best = 1e300;
            for (auto [cx, cy] : curve) best = std::min(best, std::hypot(cx - x, cy - y));
            EXPECT_LT(distance_from_conic(c, u, v), 1e-6) << n;
            EXPECT_LE(std::hypot(u - x, v - y), best + 1e-6) << n;
        }
    }
}

TEST(ConicProject, CircleLinesAndNoPoint) {
    ConicBoard b;
    GeomObject* k0 = b.conic({b.point(6, 8), b.point(10, 0), b.point(-10, 0), b.point(0, 10), b.point(0, -10)});
    double u = 0, v = 0;
    project_point_on_conic(k0, 0, 0, &u, &v);
    EXPECT_NEAR(u, 10, TOL);
    EXPECT_NEAR(v, 0, TOL);
    project_point_on_conic(k0, 3, 4, &u, &v);
    EXPECT_NEAR(u, 6, TOL);
    EXPECT_NEAR(v, 8, TOL);
    GeomObject* l0 = b.conic({b.point(0, 0), b.point(10, 0), b.point(20, 0), b.point(0, 10), b.point(10, 20)});
    project_point_on_conic(l0, 5, 3, &u, &v);  // nearer y = 0 than y = x + 10
    EXPECT_NEAR(u, 5, TOL);
    EXPECT_NEAR(v, 0, TOL);
    project_point_on_conic(l0, 0, 9, &u, &v);  // nearer y = x + 10
    EXPECT_NEAR(u, -0.5, TOL);
    EXPECT_NEAR(v, 9.5, TOL);
    l0->flags |= OBJ_MISSING;
    u = v = 7;
    project_point_on_conic(l0, 0, 0, &u, &v);
    EXPECT_EQ(u, 7);
    EXPECT_EQ(v, 7);
}

GeomObject* point_on(ConicBoard& b, GeomObject* conic) {
    GeomObject* p = b.make(TYPE_POINT, {conic}, 3);
    return p;
}

TEST(ConicPlace, SpreadAlongEachType) {
    ConicBoard b;
    GeomObject* e0 = b.conic({b.point(12, 8), b.point(20, 0), b.point(-20, 0), b.point(0, 10), b.point(0, -10)});
    GeomObject* p = point_on(b, e0);
    for (int k = 0; k < 8; k++) {  // eccentric angles 45° apart: (−20 cos, −10 sin) with axis1 (−1, 0)
        place_point_on_conic(p, 8, k);
        EXPECT_NEAR(p->values[0].x, -20 * std::cos(k * M_PI / 4), TOL) << k;
        EXPECT_NEAR(p->values[0].y, -10 * std::sin(k * M_PI / 4), TOL) << k;
    }
    GeomObject* h = b.conic({b.point(2, 0), b.point(-2, 0), b.point(4, std::sqrt(3.0)), b.point(6, std::sqrt(8.0)), b.point(6, -std::sqrt(8.0))});
    GeomObject* q = point_on(b, h);
    int quadrant[4] = {0, 0, 0, 0};
    for (int k = 0; k < 8; k++) {
        place_point_on_conic(q, 8, k);
        double x = q->values[0].x, y = q->values[0].y;
        EXPECT_LT(distance_from_conic(h, x, y), 1e-9) << k;
        quadrant[(x < 0 ? 1 : 0) + (y < 0 ? 2 : 0)]++;
    }
    EXPECT_EQ(quadrant[0], 2);
    EXPECT_EQ(quadrant[1], 2);
    EXPECT_EQ(quadrant[2], 2);
    EXPECT_EQ(quadrant[3], 2);
    GeomObject* p0 = b.conic({b.point(-20, 40), b.point(-10, 10), b.point(10, 10), b.point(30, 90), b.direction(0, 1)});
    GeomObject* r = point_on(b, p0);
    for (int k = 0; k < 6; k++) {
        place_point_on_conic(r, 6, k);
        EXPECT_LT(distance_from_conic(p0, r->values[0].x, r->values[0].y), 1e-9) << k;
        EXPECT_EQ(r->values[0].x > 0, k >= 3) << k;  // the two halves of the curve
    }
    GeomObject* k0 = b.conic({b.point(6, 8), b.point(10, 0), b.point(-10, 0), b.point(0, 10), b.point(0, -10)});
    GeomObject* s = point_on(b, k0);
    place_point_on_conic(s, 4, 1);
    EXPECT_NEAR(s->values[0].x, 0, TOL);
    EXPECT_NEAR(s->values[0].y, 10, TOL);
    EXPECT_FALSE(s->flags & OBJ_MISSING);
    // Counts below 2 and 4 divide by nothing.
    place_point_on_conic(r, 1, 0);
    EXPECT_TRUE(std::isfinite(r->values[0].x));
    place_point_on_conic(q, 2, 5);
    EXPECT_TRUE(std::isfinite(q->values[0].x));
    EXPECT_LT(distance_from_conic(h, q->values[0].x, q->values[0].y), 1e-9);
    GeomObject* l0 = b.conic({b.point(0, 0), b.point(10, 0), b.point(20, 0), b.point(0, 10), b.point(10, 20)});
    GeomObject* t = point_on(b, l0);
    place_point_on_conic(t, 8, 3);
    EXPECT_NEAR(t->values[0].x, -10, TOL);
    EXPECT_NEAR(t->values[0].y, 0, TOL);
}

}  // namespace

namespace {

// The rubber band's box of a turned ellipse against its sampled extremes.
TEST(ConicMarquee, BoxOfATurnedEllipse) {
    ConicBoard b;
    GeomObject* e = b.ellipse(60, 25, 0.7, 10, -5);
    ConicExtent box{};
    ASSERT_NE(intersect_conic_viewport(e, &box), 0);
    double left = 1e9, right = -1e9, top = 1e9, bottom = -1e9;
    for (double t = 0; t < 2 * M_PI; t += 1e-5) {
        double u = 60 * std::cos(t), v = 25 * std::sin(t);
        double x = 10 + u * std::cos(0.7) - v * std::sin(0.7), y = -5 + u * std::sin(0.7) + v * std::cos(0.7);
        left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
    }
    EXPECT_NEAR(box.left, left, 1e-6);
    EXPECT_NEAR(box.right, right, 1e-6);
    EXPECT_NEAR(box.top, top, 1e-6);
    EXPECT_NEAR(box.bottom, bottom, 1e-6);
    GeomObject* k0 = b.conic({b.point(6, 8), b.point(10, 0), b.point(-10, 0), b.point(0, 10), b.point(0, -10)});
    EXPECT_EQ(intersect_conic_viewport(k0, &box), 0);  // only ellipses
    e->flags |= OBJ_MISSING;
    EXPECT_EQ(intersect_conic_viewport(e, &box), 0);
}

}  // namespace

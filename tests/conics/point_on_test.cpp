// Points bound to a conic: derived where they are put, rebuilt while the
// conic moves (on it, on the same branch, line or side of the focus), and
// the limit cases of each type's rule.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "conic_board.h"
#include "figure/interactions.h"

namespace {

struct Spot {
    double x, y;
    bool direction = false;
};

Spot on_turned(double u, double v, double theta, double cx, double cy) {
    return {cx + u * std::cos(theta) - v * std::sin(theta), cy + u * std::sin(theta) + v * std::cos(theta)};
}

// A point on the conic as the point tool makes it: record 1 differs.
GeomObject* point_on_at(ConicBoard& b, GeomObject* conic, double x, double y) {
    GeomObject* p = b.make(TYPE_POINT, {conic}, 3);
    p->values[0] = ValueRecord{x, y, 0, 0};
    p->values[1] = ValueRecord{x + 1, y, 0, 0};
    compute_point_on_conic(p);
    return p;
}

void set_parameters(GeomObject* p, double a, double c, int32_t side) {
    p->values[1] = p->values[0];
    p->values[2].x = a, p->values[2].y = c;
    std::memcpy(&p->values[2].z, &side, sizeof side);
}

// Five parents moved rigidly: turned about a pivot and shifted each step.
struct Motion {
    double turn, shift_x, shift_y, pivot_x, pivot_y;
    Spot at(Spot s, int k) const {
        double c = std::cos(k * turn), n = std::sin(k * turn);
        if (s.direction) return {c * s.x - n * s.y, n * s.x + c * s.y, true};
        double x = s.x - pivot_x, y = s.y - pivot_y;
        return {pivot_x + c * x - n * y + k * shift_x, pivot_y + n * x + c * y + k * shift_y};
    }
};

struct MotionCase {
    const char* name;
    std::vector<Spot> five;
    int16_t type;
    Motion motion;
    std::vector<Spot> extra_starts;  // besides a spot beside each finite parent
};

std::vector<MotionCase> motion_cases() {
    std::vector<MotionCase> cases;
    auto ellipse = [](double a, double bb, double th, double cx, double cy) {
        std::vector<Spot> s;
        for (double t : {0.3, 1.4, 2.6, 3.9, 5.1}) s.push_back(on_turned(a * std::cos(t), bb * std::sin(t), th, cx, cy));
        return s;
    };
    auto hyperbola = [](double a, double bb, double th, double cx, double cy) {
        std::vector<Spot> s;
        for (double t : {-1.2, 0.4, 1.5}) s.push_back(on_turned(a * std::cosh(t), bb * std::sinh(t), th, cx, cy));
        for (double t : {-0.6, 1.1}) s.push_back(on_turned(-a * std::cosh(t), bb * std::sinh(t), th, cx, cy));
        return s;
    };
    auto parabola = [](double p, double th, double cx, double cy) {
        std::vector<Spot> s;
        for (double y : {-40.0, -12.0, 5.0, 22.0, 50.0}) s.push_back(on_turned(y * y / (2 * p), y, th, cx, cy));
        return s;
    };
    Motion whole_turns{0.12, 1, 0.5, 180, 140};
    cases.push_back({"ellipse", ellipse(80, 40, 0.3, 200, 150), CONIC_ELLIPSE, whole_turns, {}});
    cases.push_back({"tall ellipse", ellipse(30, 90, 0, 150, 150), CONIC_ELLIPSE, whole_turns, {}});
    cases.push_back({"hyperbola", hyperbola(30, 20, 0.2, 100, 50), CONIC_HYPERBOLA, whole_turns,
                     {on_turned(-std::sqrt(1300.0), 400 / 30.0, 0.2, 100, 50)}});  // above a focus
    cases.push_back({"rectangular hyperbola", hyperbola(25, 25, -0.5, 80, 90), CONIC_RECTANGULAR, whole_turns, {}});
    // Turned by 0.1 a step: its axis never comes within 0.04 of level, where
    // five points of a parabola classify as an ellipse or a hyperbola.
    cases.push_back({"parabola", parabola(10, 0.4, 50, 60), CONIC_PARABOLA, {0.1, 1, 0.5, 180, 140},
                     {on_turned(0, 0, 0.4, 50, 60), on_turned(10, std::sqrt(200.0), 0.4, 50, 60)}});  // vertex, level with the axis point
    cases.push_back({"circle", {{6, 8}, {10, 0}, {-10, 0}, {0, 10}, {0, -10}}, CONIC_CIRCLE, {0, 1.5, -0.5, 0, 0}, {}});
    // Lines are parallel only exactly: these are shifted, never turned.
    cases.push_back({"parallel lines", {{0, 0}, {10, 0}, {20, 0}, {0, 10}, {10, 10}}, CONIC_PARALLEL_LINES, {0, 1, 2, 0, 0}, {}});
    // Line 1 through two points along the direction (1, 0), named first.
    cases.push_back({"parallel lines with a direction", {{1, 0, true}, {0, 5}, {10, 5}, {0, 15}, {10, 15}},
                     CONIC_PARALLEL_LINES, {0, 1, 2, 0, 0}, {}});
    cases.push_back({"crossing lines", {{0, 0}, {10, 0}, {20, 0}, {0, 10}, {10, 20}}, CONIC_CROSSING_LINES,
                     {0.05, 1, -1, 3, 3}, {{-30, 0.5}, {-20, -9}}});
    cases.push_back({"line and the line at infinity", {{1, 1, true}, {0, 0}, {10, 0}, {0, 1, true}, {20, 0}},
                     CONIC_LINE_AND_INFINITY, {0.05, 2, 1, 0, 0}, {{-30, 1}}});
    return cases;
}

struct MovingConic {
    ConicBoard board;
    std::vector<Spot> five;
    std::vector<GeomObject*> parents;
    GeomObject* conic;
    explicit MovingConic(const std::vector<Spot>& spots) : five(spots) {
        for (Spot s : spots) parents.push_back(s.direction ? board.direction(s.x, s.y) : board.point(s.x, s.y));
        conic = board.conic({parents[0], parents[1], parents[2], parents[3], parents[4]});
    }
    void step(const Motion& m, int k) {
        for (size_t i = 0; i < 5; i++) {
            Spot s = m.at(five[i], k);
            board.move(parents[i], s.x, s.y);
        }
        compute_conic_five_points(conic);
    }
};

// Every type: a point derived where it is put is rebuilt, as the conic
// moves rigidly through whole turns, where the same motion takes it.
TEST(PointOnConic, FollowsTheConicOnItsBranch) {
    for (const MotionCase& c : motion_cases()) {
        MovingConic m(c.five);
        ASSERT_EQ(conic_type_of(m.conic), c.type) << c.name;
        std::vector<Spot> starts = c.extra_starts;
        for (Spot s : c.five)
            if (!s.direction) starts.push_back({s.x + 2.5, s.y - 1.5});
        std::vector<GeomObject*> points;
        std::vector<Spot> derived;
        for (Spot s : starts) {
            GeomObject* p = point_on_at(m.board, m.conic, s.x, s.y);
            ASSERT_FALSE(p->flags & OBJ_MISSING) << c.name;
            EXPECT_LT(distance_from_conic(m.conic, p->values[0].x, p->values[0].y), 1e-6) << c.name;
            points.push_back(p), derived.push_back({p->values[0].x, p->values[0].y});
        }
        for (int k = 1; k <= 60; k++) {
            m.step(c.motion, k);
            ASSERT_EQ(conic_type_of(m.conic), c.type) << c.name << " step " << k;
            for (size_t i = 0; i < points.size(); i++) {
                GeomObject* p = points[i];
                compute_point_on_conic(p);
                Spot want = c.motion.at(derived[i], k);
                ASSERT_FALSE(p->flags & OBJ_MISSING) << c.name << " start " << i << " step " << k;
                EXPECT_NEAR(p->values[0].x, want.x, 1e-6) << c.name << " start " << i << " step " << k;
                EXPECT_NEAR(p->values[0].y, want.y, 1e-6) << c.name << " start " << i << " step " << k;
            }
        }
    }
}


struct FocalFrame {
    double fx, fy, ax, ay, bx, by, sigma;
};

// The focus the point's parameters are offsets from, and the axes.
FocalFrame focal_frame(const GeomObject* conic) {
    ConicWork w = work_of(conic);
    double sigma = static_cast<int32_t>(conic->sides) < 0 ? -1 : 1, c = std::sqrt(std::fabs(1 / w.reduced1 - 1 / w.reduced2));
    return {w.centre_x - sigma * c * w.axis1_x, w.centre_y - sigma * c * w.axis1_y, w.axis1_x, w.axis1_y, w.axis2_x, w.axis2_y, sigma};
}

// Where each rule divides by a vanishing term: straight above a focus (a
// hyperbola's semi-latus rectum is b²/a on the side of q), along an
// asymptote (the finite crossing), the parabola's vertex and the points
// level with its axis point.
TEST(PointOnConic, LimitsOfTheRules) {
    ConicBoard b;
    std::vector<GeomObject*> hp, rp;
    for (double t : {-1.2, 0.4, 1.5, -0.6, 1.1}) {
        double sx = t < 0 && t > -1 ? -1 : 1;
        hp.push_back(b.point(sx * 30 * std::cosh(t), 20 * std::sinh(t)));
        rp.push_back(b.point(sx * 25 * std::cosh(t) + 5, 25 * std::sinh(t) - 3));
    }
    GeomObject* h = b.conic({hp[0], hp[1], hp[2], hp[3], hp[4]});
    GeomObject* r = b.conic({rp[0], rp[1], rp[2], rp[3], rp[4]});
    ASSERT_EQ(conic_type_of(h), CONIC_HYPERBOLA);
    ASSERT_EQ(conic_type_of(r), CONIC_RECTANGULAR);
    struct Focal {
        GeomObject* conic;
        double p, q;
        int32_t side;
    } focal[] = {{h, 0, 5, 1}, {h, 0, -5, 1}, {h, 0, 5, 2}, {r, 1, 1, 1}, {r, 1, -1, 2}};
    for (const Focal& c : focal) {
        GeomObject* p = point_on_at(b, c.conic, 0, 0);
        set_parameters(p, c.p, c.q, c.side);
        compute_point_on_conic(p);
        ASSERT_FALSE(p->flags & OBJ_MISSING) << c.p << " " << c.q;
        double x = p->values[0].x, y = p->values[0].y;
        ASSERT_TRUE(std::isfinite(x) && std::isfinite(y)) << c.p << " " << c.q;
        EXPECT_LT(distance_from_conic(c.conic, x, y), 1e-6) << c.p << " " << c.q;
        FocalFrame f = focal_frame(c.conic);
        double dx = f.sigma * (c.p * f.ax + c.q * f.bx), dy = f.sigma * (c.p * f.ay + c.q * f.by);
        EXPECT_NEAR((x - f.fx) * dy - (y - f.fy) * dx, 0, 1e-6) << c.p << " " << c.q;  // on the focal line
        EXPECT_GT((x - f.fx) * dx + (y - f.fy) * dy, 0) << c.p << " " << c.q;           // ahead of the focus
        if (c.p == 0) {
            EXPECT_NEAR(std::hypot(x - f.fx, y - f.fy), 400 / 30.0, 1e-6);
        }
    }

    // The parabola x² = 20y: vertex (0, 0), axis point (0, 10).
    GeomObject* par = b.conic({b.point(-20, 20), b.point(-10, 5), b.point(10, 5), b.point(30, 45), b.direction(0, 1)});
    ASSERT_EQ(conic_type_of(par), CONIC_PARABOLA);
    ConicWork w = work_of(par);
    ASSERT_NEAR(w.reduced1, 10, 1e-9);
    struct Rule {
        double p, q, x, y;
    } rules[] = {{-10, 0, 0, 0}, {0, 1, 0, 0}, {0, -1, 0, 0}, {-3, 0, 0, 0}};
    rules[1].x = 10 * std::sqrt(2.0) * w.axis2_x, rules[1].y = 10 + 10 * std::sqrt(2.0) * w.axis2_y;
    rules[2].x = -rules[1].x, rules[2].y = 10 - 10 * std::sqrt(2.0) * w.axis2_y;
    for (const Rule& c : rules) {
        GeomObject* p = point_on_at(b, par, 0, 0);
        set_parameters(p, c.p, c.q, 1);
        compute_point_on_conic(p);
        ASSERT_FALSE(p->flags & OBJ_MISSING) << c.p << " " << c.q;
        EXPECT_NEAR(p->values[0].x, c.x, 1e-9) << c.p << " " << c.q;
        EXPECT_NEAR(p->values[0].y, c.y, 1e-9) << c.p << " " << c.q;
    }
    GeomObject* inward = point_on_at(b, par, 0, 0);
    set_parameters(inward, 4, 0, 1);  // straight along the axis into the curve: no crossing
    compute_point_on_conic(inward);
    EXPECT_TRUE(inward->flags & OBJ_MISSING);
}

// Points near one line of a turned pair stay on it, wherever the foot of
// the perpendicular rounds to; a reference named by a direction uses the
// finite parents.
TEST(PointOnConic, PointsKeepTheirLine) {
    ConicBoard b;
    GeomObject* parallel = b.conic({b.point(0, 0), b.point(7, 3), b.point(14, 6), b.point(0, 10), b.point(7, 13)});
    GeomObject* crossing = b.conic({b.point(0, 0), b.point(7, 3), b.point(14, 6), b.point(0, 10), b.point(5, 19)});
    ASSERT_EQ(conic_type_of(parallel), CONIC_PARALLEL_LINES);
    ASSERT_EQ(conic_type_of(crossing), CONIC_CROSSING_LINES);
    for (GeomObject* c : {parallel, crossing}) {
        ConicWork w = work_of(c);
        for (int i = 0; i < 40; i++) {
            double t = 0.37 * i + 0.11;
            GeomObject* p = point_on_at(b, c, 7 * t + 0.3 * std::sin(i), 3 * t - 0.7 * std::cos(i));
            compute_point_on_conic(p);  // a rebuild
            EXPECT_LT(std::fabs(w.a * p->values[0].x + w.b * p->values[0].y + w.c) / std::hypot(w.a, w.b), 1e-9) << i;
        }
    }
    GeomObject* on_crossing = point_on_at(b, crossing, 20, 9);
    ASSERT_NE(on_crossing->aux_values, nullptr);
    int32_t line;
    std::memcpy(&line, on_crossing->aux_values + 16, sizeof line);
    EXPECT_EQ(line, 1);
}

// A point made on a line of a pair does not exist while the conic is
// proper, and comes back where it was; a point new or read from a file
// (records 0 and 1 alike, no parameters) is put on the conic.
TEST(PointOnConic, LinesAndProperConicsAndNewPoints) {
    ConicBoard b;
    GeomObject* q = b.point(20, 0);
    GeomObject* c = b.conic({b.point(0, 0), b.point(10, 0), q, b.point(0, 10), b.point(10, 20)});
    ASSERT_EQ(conic_type_of(c), CONIC_CROSSING_LINES);
    GeomObject* p = point_on_at(b, c, -20, -9.5);  // on y = x + 10
    EXPECT_NEAR(p->values[0].x, -19.75, 1e-9);
    EXPECT_NEAR(p->values[0].y, -9.75, 1e-9);
    b.move(q, 20, 2);
    compute_conic_five_points(c);
    ASSERT_NE(conic_type_of(c), CONIC_CROSSING_LINES);
    compute_point_on_conic(p);
    EXPECT_TRUE(p->flags & OBJ_MISSING);
    b.move(q, 20, 0);
    compute_conic_five_points(c);
    compute_point_on_conic(p);
    EXPECT_FALSE(p->flags & OBJ_MISSING);
    EXPECT_NEAR(p->values[0].x, -19.75, 1e-9);
    EXPECT_NEAR(p->values[0].y, -9.75, 1e-9);

    // The circle of radius 10 about the origin: a file-read point, then a
    // larger radius that keeps its direction from the centre.
    GeomObject* r = b.point(6, 8);
    GeomObject* k0 = b.conic({r, b.point(10, 0), b.point(-10, 0), b.point(0, 10), b.point(0, -10)});
    GeomObject* read = b.make(TYPE_POINT, {k0}, 3);
    read->values[0] = read->values[1] = ValueRecord{3, 4, 0, 0};
    compute_point_on_conic(read);
    EXPECT_NEAR(read->values[0].x, 6, 1e-9);
    EXPECT_NEAR(read->values[0].y, 8, 1e-9);
    const double s = std::sqrt(2.0);
    for (GeomObject* on : {r, k0->parents[1], k0->parents[2], k0->parents[3], k0->parents[4]})
        b.move(on, on->values[0].x * s, on->values[0].y * s);
    compute_conic_five_points(k0);
    drag_state.first_step = 255;
    compute_point_on_conic(read);
    drag_state.first_step = 0;
    EXPECT_NEAR(read->values[0].x, 6 * s, 1e-9);
    EXPECT_NEAR(read->values[0].y, 8 * s, 1e-9);
    EXPECT_EQ(read->values[0].z, work_of(k0).axis1_x);  // the axis, taken at the drag's first step
}

}  // namespace

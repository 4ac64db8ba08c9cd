// The conic through five points against hand-derived coefficients, types,
// lines, crossings and point-index codes (fixtures E0, K0, P0, L0, L1).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "conics/conic_geometry.h"

namespace {

// An absolute limit for distances and crossing points, but a relative one for coefficients, where
// it is multiplied by the largest expected value.
constexpr double TOL = 1e-9;

// Cross and linear terms are stored halved: a x² + 2b xy + c y² + 2d x + 2e y + f. So xy = 100 is
// written b = 1, f = -200, and x² = 10y is a = 1, e = -5.
struct Coefficients {
    double a, b, c, d, e, f;
};


// A line a x + b y + c = 0 through the two points, up to its scale.
void expect_line(double a, double b, double c, double x1, double y1, double x2, double y2, const char* name) {
    // Dividing by the normal's length turns each residue into a distance, so the line's scale and
    // sign drop out. A zero normal ends this helper before the division.
    double n = std::hypot(a, b);
    ASSERT_GT(n, 0) << name;
    EXPECT_NEAR((a * x1 + b * y1 + c) / n, 0, TOL) << name;
    EXPECT_NEAR((a * x2 + b * y2 + c) / n, 0, TOL) << name;
}

// The last `infinite` entries of x and y are directions, not positions: P0 has infinite = 1, so
// its (0, 1) is the direction of the parabola's axis.
struct FivePointCase {
    const char* name;
    double x[5], y[5];
    int16_t infinite;
    int16_t type;
    Coefficients k;  // expected up to the solver's normalisation (compared scaled)
};

// For E0 the largest value is 400, so each coefficient may be off by 4e-7. When all six expected
// values are zero the tolerance is zero too, and the match must be exact.
void expect_coefficients(const ConicWork& w, const Coefficients& k, const char* name) {
    const double got[6] = {w.a, w.b, w.c, w.d, w.e, w.f}, want[6] = {k.a, k.b, k.c, k.d, k.e, k.f};
    double scale = 0;
    for (double v : want) scale = std::max(scale, std::fabs(v));
    for (int i = 0; i < 6; i++) EXPECT_NEAR(got[i], want[i], TOL * scale) << name << " coefficient " << i;
}

TEST(FivePoints, EveryTypeFromFivePoints) {
    // E0 can be checked by hand: (12, 8) gives 144 + 4·64 = 400. Rows for pairs of lines leave k
    // empty because only their type is compared here.
    const FivePointCase cases[] = {
        {"E0 ellipse", {12, 20, -20, 0, 0}, {8, 0, 0, 10, -10}, 0, CONIC_ELLIPSE, {1, 0, 4, 0, 0, -400}},
        {"K0 circle", {6, 10, -10, 0, 0}, {8, 0, 0, 10, -10}, 0, CONIC_CIRCLE, {1, 0, 1, 0, 0, -100}},
        {"P0 parabola", {-20, -10, 10, 30, 0}, {40, 10, 10, 90, 1}, 1, CONIC_PARABOLA, {1, 0, 0, 0, -5, 0}},
        {"hyperbola x² − 4y² − 4", {2, -2, 4, 6, -6}, {0, 0, std::sqrt(3.0), std::sqrt(8.0), -std::sqrt(8.0)}, 0,
         CONIC_HYPERBOLA, {1, 0, -4, 0, 0, -4}},
        {"rectangular xy = 100 with the direction (1, 0)", {10, 20, 5, -10, 1}, {10, 5, 20, -10, 0}, 1,
         CONIC_RECTANGULAR, {0, 1, 0, 0, 0, -200}},
        {"L0 crossing lines", {0, 10, 20, 0, 10}, {0, 0, 0, 10, 20}, 0, CONIC_CROSSING_LINES, {}},
        {"parallel lines", {0, 10, 20, 0, 10}, {0, 0, 0, 10, 10}, 0, CONIC_PARALLEL_LINES, {}},
        {"four on a line", {0, 10, 20, 30, 5}, {0, 0, 0, 0, 5}, 0, CONIC_NOT_UNIQUE, {}},
        {"two points 0.5e-6 apart", {0, 0.5e-6, 20, 0, 10}, {0, 0.5e-6, 3, 10, 20}, 0, CONIC_COINCIDENT, {}},
        {"two equal directions", {0, 10, 3, 1, 2}, {0, 1, 7, 1, 2}, 2, CONIC_COINCIDENT, {}},
        {"line and the line at infinity", {0, 10, 20, 1, 0}, {0, 0, 0, 1, 1}, 2, CONIC_LINE_AND_INFINITY, {}},
        {"a direction along the line", {0, 10, 20, 1, 0}, {0, 0, 0, 0, 1}, 2, CONIC_NOT_UNIQUE, {}},
        {"vertical triple found by its exact zeros", {0, 0, 0, 3, 7}, {0, 5, 9, 1, 2}, 0, CONIC_CROSSING_LINES, {}},
    };
    for (const auto& k : cases) {
        ConicWork w{};
        EXPECT_EQ(solve_conic_through_points(w, k.x, k.y, k.infinite), k.type) << k.name;
        EXPECT_EQ(w.conic_type, k.type) << k.name;
        if (k.type == CONIC_ELLIPSE || k.type == CONIC_CIRCLE || k.type == CONIC_PARABOLA ||
            k.type == CONIC_HYPERBOLA || k.type == CONIC_RECTANGULAR) {
            // The classification may have negated all six: compare with the sign of A or B.
            ConicWork s = w;
            // Only the sign is undone, so a row's magnitudes must already be those the solver
            // yields. B decides when the expected A is zero, as for xy = 100.
            double sign = (k.k.a != 0 ? w.a * k.k.a : w.b * k.k.b) < 0 ? -1 : 1;
            s.a *= sign, s.b *= sign, s.c *= sign, s.d *= sign, s.e *= sign, s.f *= sign;
            expect_coefficients(s, k.k, k.name);
        }
        // With no single conic to report, all six coefficients must be exactly zero.
        if (k.type == CONIC_NOT_UNIQUE || k.type == CONIC_COINCIDENT) expect_coefficients(w, {}, k.name);
    }
}

TEST(FivePoints, LinesCodesAndCrossings) {
    const double x0[5] = {0, 10, 20, 0, 10}, y0[5] = {0, 0, 0, 10, 20};
    ConicWork w{};
    ASSERT_EQ(solve_conic_through_points(w, x0, y0, 0), CONIC_CROSSING_LINES);
    // Read as digits, the codes name the points of each line: 2, 1, 0 lie on y = 0, and 3, 4 on y
    // = x + 10. The two lines meet at (-10, 0).
    EXPECT_EQ(w.reduced1, 210);
    EXPECT_EQ(w.reduced2, 34);
    expect_line(w.a, w.b, w.c, 0, 0, 20, 0, "L0 line 1");
    expect_line(w.d, w.e, w.f, 0, 10, 10, 20, "L0 line 2");
    EXPECT_NEAR(w.centre_x, -10, TOL);
    EXPECT_NEAR(w.centre_y, 0, TOL);

    // The same w is solved again without being cleared, so results of the previous solve must be
    // overwritten. Here x = 30 meets y = 40.
    const double x1[5] = {30, 30, 30, 0, 10}, y1[5] = {0, 10, 20, 40, 40};
    ASSERT_EQ(solve_conic_through_points(w, x1, y1, 0), CONIC_CROSSING_LINES);
    expect_line(w.a, w.b, w.c, 30, 0, 30, 20, "L1 line 1");
    EXPECT_NEAR(w.centre_x, 30, TOL);
    EXPECT_NEAR(w.centre_y, 40, TOL);

    const double xi[5] = {0, 10, 20, 1, 0}, yi[5] = {0, 0, 0, 1, 1};
    ASSERT_EQ(solve_conic_through_points(w, xi, yi, 2), CONIC_LINE_AND_INFINITY);
    expect_line(w.a, w.b, w.c, 0, 0, 20, 0, "line 1 of type 14");
    // The line at infinity is 0x + 0y + 1 = 0. Its normal is zero, which expect_line rejects, so
    // its coefficients are compared directly.
    EXPECT_EQ(w.d, 0);
    EXPECT_EQ(w.e, 0);
    EXPECT_EQ(w.f, 1);

    ConicWork near{};
    const double xn[5] = {0, 1e-7, 0, 3, 7}, yn[5] = {0, 5, 9, 1, 2};
    EXPECT_EQ(check_five_points_degenerate(near, xn, yn, 0), -1);  // t ≠ 0 and a = 0: not on one line
}

// Every proper conic from five points passes through them (the points at
// infinity are asymptotic directions: the quadratic part vanishes there).
TEST(FivePoints, TheConicPassesThroughItsPoints) {
    for (int n = 0; n < 100; n++) {
        double x[5], y[5];
        // Repeatable scattered points, x in [-100, 100) and y in [-90, 90); n = 0, i = 0 gives
        // (11, 16).
        for (int i = 0; i < 5; i++) x[i] = std::fmod(37.0 * (n + 1) * (i + 3), 200) - 100, y[i] = std::fmod(53.0 * (n + 2) * (i * i + 1), 180) - 90;
        ConicWork w{};
        int16_t type = solve_conic_through_points(w, x, y, 0);
        // Other types don't hold a conic's six coefficients. For n = 99 three points fall on x = 0
        // and two on x = -100, a pair of lines.
        if (type != CONIC_ELLIPSE && type != CONIC_HYPERBOLA && type != CONIC_PARABOLA && type != CONIC_CIRCLE &&
            type != CONIC_RECTANGULAR)
            continue;
        double scale = std::max({std::fabs(w.a), std::fabs(w.b), std::fabs(w.c)});
        for (int i = 0; i < 5; i++) {
            // gx and gy are half the gradient, hence the factor 2 below. Value over gradient
            // length approximates the distance to the curve, whatever the coefficients' common
            // scale.
            double gx = w.a * x[i] + w.b * y[i] + w.d, gy = w.b * x[i] + w.c * y[i] + w.e;
            EXPECT_LT(std::fabs(conic_value_at(w, x[i], y[i])) / (2 * std::hypot(gx, gy)), 1e-6 * (1 + scale)) << n;
        }
    }
}

}  // namespace

// The classification of six coefficients and the conic through five points,
// against hand-derived types, elements and point-index codes (the fixtures
// E0, K0, P0, L0, L1, H0, R0 of the conic notes among them).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "conics/conic_geometry.h"

namespace {

constexpr double TOL = 1e-9;

struct Coefficients {
    double a, b, c, d, e, f;
};

ConicWork work_of(const Coefficients& k) {
    ConicWork w{};
    w.a = k.a, w.b = k.b, w.c = k.c, w.d = k.d, w.e = k.e, w.f = k.f;
    return w;
}

// Points that no line of the tests passes through, for the codes.
const double NO_X[5] = {1e6, 2e6, 3e6, 4e6, 5e6};
const double NO_Y[5] = {7e6, 9e6, 1e7, 3e7, 8e6};

struct ClassifyCase {
    const char* name;
    Coefficients k;
    int16_t type;
    double axis1_x, axis1_y, reduced1, reduced2, centre_x, centre_y;
};

TEST(Classify, TypesAxesAndReducedValues) {
    const ClassifyCase cases[] = {
        {"circle x² + y² − 100", {1, 0, 1, 0, 0, -100}, CONIC_CIRCLE, 1, 0, 0.01, 0.01, 0, 0},
        {"B = 0.5e-6 is still a circle", {1, 0.5e-6, 1, 0, 0, -100}, CONIC_CIRCLE, 1, 0, 0.01, 0.01, 0, 0},
        {"x²/4 + y² − 1", {0.25, 0, 1, 0, 0, -1}, CONIC_ELLIPSE, -1, 0, 0.25, 1, 0, 0},
        {"x² + y²/4 − 1", {1, 0, 0.25, 0, 0, -1}, CONIC_ELLIPSE, 0, -1, 0.25, 1, 0, 0},
        {"the ellipse negated", {-0.25, 0, -1, 0, 0, 1}, CONIC_ELLIPSE, -1, 0, 0.25, 1, 0, 0},
        {"R0 x² − y² − 1", {1, 0, -1, 0, 0, -1}, CONIC_RECTANGULAR, 1, 0, 1, -1, 0, 0},
        {"x²/4 − y² − 1", {0.25, 0, -1, 0, 0, -1}, CONIC_HYPERBOLA, 1, 0, 0.25, -1, 0, 0},
        {"H0 x²/9 − y²/16 − 1", {1.0 / 9, 0, -1.0 / 16, 0, 0, -1}, CONIC_HYPERBOLA, 1, 0, 1.0 / 9, -1.0 / 16, 0, 0},
        {"y²/9 − x²/16 − 1: transverse axis vertical", {-1.0 / 16, 0, 1.0 / 9, 0, 0, -1}, CONIC_HYPERBOLA, 0, -1,
         1.0 / 9, -1.0 / 16, 0, 0},
        // (x cos30 + y sin30)²/25 + (−x sin30 + y cos30)²/4 = 1 about (3, −2)
        {"rotated ellipse", {0.0, 0, 0, 0, 0, 0}, CONIC_ELLIPSE, 0, 0, 0.04, 0.25, 3, -2},
        {"parabola x² − y", {1, 0, 0, 0, -0.5, 0}, CONIC_PARABOLA, 0, 1, 0.5, 0, 0, 0},
        {"parabola −x² + y", {-1, 0, 0, 0, 0.5, 0}, CONIC_PARABOLA, 0, 1, 0.5, 0, 0, 0},
        {"parabola y² + 2x", {0, 0, 1, 1, 0, 0}, CONIC_PARABOLA, -1, 0, 1, 0, 0, 0},
        {"single point x² + y²", {1, 0, 1, 0, 0, 0}, CONIC_NO_CURVE, 1, 0, 0, 0, 0, 0},
        {"no real line x² + 1", {1, 0, 0, 0, 0, 1}, CONIC_NO_CURVE, 1, 0, 0, 0, 0, 0},
    };
    for (ClassifyCase k : cases) {
        if (k.name[0] == 'r') {  // fill the rotated ellipse from its frame
            double c = std::cos(M_PI / 6), s = std::sin(M_PI / 6), p = 1.0 / 25, q = 1.0 / 4;
            double A = p * c * c + q * s * s, B = (p - q) * c * s, C = p * s * s + q * c * c;
            k.k = {A, B, C, -(A * 3 + B * -2), -(B * 3 + C * -2), A * 9 + 2 * B * 3 * -2 + C * 4 - 1};
            k.axis1_x = c, k.axis1_y = s;  // the major axis, either way round
        }
        ConicWork w = work_of(k.k);
        EXPECT_EQ(classify_conic(w, NO_X, NO_Y), k.type) << k.name;
        if (k.type == CONIC_NO_CURVE) continue;
        if (k.name[0] == 'r') {
            EXPECT_NEAR(std::fabs(w.axis1_x * k.axis1_x + w.axis1_y * k.axis1_y), 1, TOL) << k.name;
        } else if (k.type != CONIC_CIRCLE) {
            EXPECT_NEAR(w.axis1_x, k.axis1_x, TOL) << k.name;
            EXPECT_NEAR(w.axis1_y, k.axis1_y, TOL) << k.name;
        }
        EXPECT_NEAR(w.axis2_x, -w.axis1_y, TOL) << k.name;
        EXPECT_NEAR(w.axis2_y, w.axis1_x, TOL) << k.name;
        EXPECT_NEAR(w.reduced1, k.reduced1, TOL) << k.name;
        if (k.type != CONIC_PARABOLA) {
            EXPECT_NEAR(w.reduced2, k.reduced2, TOL) << k.name;
        }
        EXPECT_NEAR(w.centre_x, k.centre_x, TOL) << k.name;
        EXPECT_NEAR(w.centre_y, k.centre_y, TOL) << k.name;
    }
    ConicWork ellipse = work_of({1, 2e-6, 1, 0, 0, -100});
    EXPECT_EQ(classify_conic(ellipse, NO_X, NO_Y), CONIC_ELLIPSE);
}

// The det3 zero is the double just below 1e-9.
TEST(Classify, Det3ZeroIsJustBelowOneBillionth) {
    // x² − y² + F: det3 = −F.
    ConicWork at = work_of({1, 0, -1, 0, 0, -9.999999999999999e-10});
    EXPECT_EQ(classify_conic(at, NO_X, NO_Y), CONIC_RECTANGULAR);
    ConicWork below = work_of({1, 0, -1, 0, 0, -std::nextafter(9.999999999999999e-10, 0.0)});
    EXPECT_EQ(classify_conic(below, NO_X, NO_Y), CONIC_CROSSING_LINES);
}

// A parabola whose A is 0 while B is within the det2 zero: its sign comes
// from A + C, its vertex lies on the curve and its axis points inside.
TEST(Classify, ParabolaWithAZeroAndATinyB) {
    ConicWork w = work_of({0, 1e-5, 1, 1, 0, 0});
    ASSERT_EQ(classify_conic(w, NO_X, NO_Y), CONIC_PARABOLA);
    EXPECT_TRUE(std::isfinite(w.centre_x) && std::isfinite(w.axis1_x));
    EXPECT_NEAR(conic_value_at(w, w.centre_x, w.centre_y), 0, 1e-9);
    EXPECT_LT(conic_value_at(w, w.centre_x + w.axis1_x, w.centre_y + w.axis1_y), 0);
    EXPECT_NEAR(w.axis1_x, -1, 1e-4);
}

// A line a x + b y + c = 0 through the two points, up to its scale.
void expect_line(double a, double b, double c, double x1, double y1, double x2, double y2, const char* name) {
    double n = std::hypot(a, b);
    ASSERT_GT(n, 0) << name;
    EXPECT_NEAR((a * x1 + b * y1 + c) / n, 0, TOL) << name;
    EXPECT_NEAR((a * x2 + b * y2 + c) / n, 0, TOL) << name;
}

TEST(Classify, ParallelLinesWhicheverRow) {
    // (x − y − 2)² − 1
    const double x[5] = {1, 2, 3, 4, 5}, y[5] = {0, -1, 2, 3, 2};  // 0, 2, 3 on x − y − 1; 1, 4 on x − y − 3
    ConicWork w = work_of({1, -1, 1, -2, 2, 3});
    ASSERT_EQ(classify_conic(w, x, y), CONIC_PARALLEL_LINES);
    expect_line(w.a, w.b, w.c, 1, 0, 3, 2, "line 1");
    expect_line(w.d, w.e, w.f, 2, -1, 5, 2, "line 2");
    EXPECT_EQ(w.reduced1, 320);
    EXPECT_EQ(w.reduced2, 41);
    EXPECT_NEAR(w.axis1_x, 1, 0);  // no axes of its own
    ConicWork doubled = work_of({1, -1, 1, -1, 1, 1});  // (x − y − 1)²
    ASSERT_EQ(classify_conic(doubled, x, y), CONIC_DOUBLE_LINE);
    expect_line(doubled.a, doubled.b, doubled.c, 1, 0, 3, 2, "double line");
    EXPECT_EQ(doubled.reduced1, 210);
    EXPECT_EQ(doubled.reduced2, 43);
}

}  // namespace

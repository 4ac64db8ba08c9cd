// The root solvers against hand-derived roots: the slot order, the flags of
// the quartic's layout, degree drops and the cases Ferrari's method meets
// with a vanishing resolvent term (biquadratics).
#include <gtest/gtest.h>

#include <cmath>

#include "conics/solvers.h"

namespace {

// Feeds coefficients to the quadratic, cubic and quartic solvers and checks the count, roots and
// flags they return. Tables cover the special forms slot by slot, since callers pick a root by its
// slot and a root in the wrong place is as bad as a wrong value. A final sweep builds quartics
// from chosen roots and checks accuracy without regard to slots.
constexpr double TOL = 1e-9;

// r1 and r2 stand in slot order, not sorted. count is what the solver reports and can exceed the
// number of real roots: the constant 5 reports 2 with both slots empty.
struct QuadraticCase {
    const char* name;
    double a, b, c;
    int16_t count;
    double r1, r2;
};

TEST(Solvers, QuadraticRootsInTheOrderOfTheSignOfA) {
    // The order is that of (−b − √d)/2a before (−b + √d)/2a: for a = 1 the roots come as 1, 2, and
    // for a = −1 the same roots come as 2, 1.
    const QuadraticCase cases[] = {
        {"x² − 3x + 2", 1, -3, 2, 2, 1, 2},
        {"−x² + 3x − 2", -1, 3, -2, 2, 2, 1},
        {"x² − 2x + 1 double", 1, -2, 1, 2, 1, 1},
        {"0x² + 2x − 4", 0, 2, -4, 2, 2, NO_ROOT},
        {"constant 5", 0, 0, 5, 2, NO_ROOT, NO_ROOT},
    };
    for (const auto& k : cases) {
        Roots r = solve_quadratic(k.a, k.b, k.c);
        EXPECT_EQ(r.count, k.count) << k.name;
        EXPECT_NEAR(r.root[0], k.r1, TOL) << k.name;
        EXPECT_NEAR(r.root[1], k.r2, TOL) << k.name;
    }
    // A negative discriminant gives count 0, unlike a vanished leading term, which keeps count 2
    // and marks empty slots with NO_ROOT.
    EXPECT_EQ(solve_quadratic(1, 0, 1).count, 0);
    EXPECT_EQ(solve_quadratic(0, 0, 0).count, EVERY_X_SOLVES);
}

TEST(Solvers, CubicGivesTheLargestRootFirst) {
    // The last argument decides how much is returned: 255 gives all three roots, 0 just the
    // largest.
    Roots all = solve_cubic(1, -6, 11, -6, 255);
    ASSERT_EQ(all.count, 3);
    EXPECT_NEAR(all.root[0], 3, TOL);
    EXPECT_NEAR(all.root[1], 1, TOL);
    EXPECT_NEAR(all.root[2], 2, TOL);
    Roots one = solve_cubic(1, -6, 11, -6, 0);
    EXPECT_EQ(one.count, 1);
    EXPECT_NEAR(one.root[0], 3, TOL);
    Roots cardano = solve_cubic(2, 0, 2, -4, 0);  // 2(x − 1)(x² + x + 2)
    EXPECT_EQ(cardano.count, 1);
    EXPECT_NEAR(cardano.root[0], 1, TOL);
    EXPECT_EQ(solve_cubic(0, 1, -3, 2, 0).count, 3);  // a quadratic's two roots + 1
}

struct QuarticCase {
    const char* name;
    double k[5];
    double root[4];  // NO_ROOT where the slot has none
    // 1 marks a real root, 0 a slot within the degree that has none, and 2 a slot lost to a degree
    // drop. The all-zero quartic has 0 throughout.
    uint8_t flag[4];
};

TEST(Solvers, QuarticSlotsAndFlags) {
    const double N = NO_ROOT;
    // Two real roots on the same side of the mean of all four take slots 0 and 1 on the left, 2
    // and 3 on the right. For (x² + 1)(x − 1)(x − 2) the mean is 3/4, so 1 and 2 go right.
    const QuarticCase cases[] = {
        {"(x² − 1)(x² − 4)", {1, 0, -5, 0, 4}, {-2, -1, 1, 2}, {1, 1, 1, 1}},
        {"x⁴ − 1: the resolvent term vanishes", {1, 0, 0, 0, -1}, {-1, N, N, 1}, {1, 0, 0, 1}},
        {"x⁴ − 3x² − 4: only ±2", {1, 0, -3, 0, -4}, {-2, N, N, 2}, {1, 0, 0, 1}},
        {"(x² + 1)(x − 1)(x − 2): right of the mean", {1, -3, 3, -3, 2}, {N, N, 1, 2}, {0, 0, 1, 1}},
        {"the same times 2", {2, -6, 6, -6, 4}, {N, N, 1, 2}, {0, 0, 1, 1}},
        {"(x² + 1)(x + 1)(x + 2): left of the mean", {1, 3, 3, 3, 2}, {-2, -1, N, N}, {1, 1, 0, 0}},
        {"x⁴ + 1: none", {1, 0, 0, 0, 1}, {N, N, N, N}, {0, 0, 0, 0}},
        {"(x − 1)²(x − 3)²: two double roots", {1, -8, 22, -24, 9}, {1, 1, 3, 3}, {1, 1, 1, 1}},
        {"(x² − 2)(x² − 6x + 10)", {1, -6, 8, 12, -20}, {-std::sqrt(2.0), std::sqrt(2.0), N, N}, {1, 1, 0, 0}},
        {"degree 3, three roots", {0, 1, -6, 11, -6}, {1, 2, 3, N}, {1, 1, 1, 2}},
        {"degree 3, one root left of the mean", {0, 1, 0, 1, 2}, {-1, N, N, N}, {1, 0, 0, 2}},
        {"degree 3, one root right of the mean", {0, 1, 0, 1, -2}, {N, N, 1, N}, {0, 0, 1, 2}},
        {"degree 2", {0, 0, 1, -3, 2}, {1, 2, N, N}, {1, 1, 2, 2}},
        {"degree 2 without roots", {0, 0, 1, 0, 1}, {N, N, N, N}, {0, 0, 2, 2}},
        {"degree 1", {0, 0, 0, 2, -4}, {2, N, N, N}, {1, 2, 2, 2}},
        {"degree 0", {0, 0, 0, 0, 3}, {N, N, N, N}, {2, 2, 2, 2}},
        {"a tiny leading term drops the degree", {1e-17, 0, 1, -3, 2}, {1, 2, N, N}, {1, 1, 2, 2}},
        {"every x", {0, 0, 0, 0, 0}, {N, N, N, N}, {0, 0, 0, 0}},
    };
    for (const auto& k : cases) {
        Roots r = solve_quartic(k.k[0], k.k[1], k.k[2], k.k[3], k.k[4]);
        for (int i = 0; i < 4; i++) {
            EXPECT_EQ(r.flag[i], k.flag[i]) << k.name << " slot " << i;
            if (k.root[i] == NO_ROOT) EXPECT_EQ(r.root[i], NO_ROOT) << k.name << " slot " << i;
            else EXPECT_NEAR(r.root[i], k.root[i], TOL) << k.name << " slot " << i;
        }
    }
    EXPECT_EQ(solve_quartic(0, 0, 0, 0, 0).count, EVERY_X_SOLVES);
}

// Quartics built from known roots, scaled and shifted: every real root is
// found to 1e-9 of its size, whatever the complex pair does.
TEST(Solvers, QuarticFindsBuiltRoots) {
    for (int n = 0; n < 200; n++) {
        // The real roots stay at least 3.1 apart and im is at least 0.5, so each quartic has
        // exactly two real roots, neither double.
        double r1 = -50 + n * 0.37, r2 = r1 + 3.1 + (n % 7), re = (n % 11) - 5.0, im = 0.5 + (n % 5);
        // (x − r1)(x − r2)(x² − 2 re x + re² + im²)
        double p1 = -(r1 + r2), p0 = r1 * r2, q1 = -2 * re, q0 = re * re + im * im;
        // Takes −1.5, −0.5 and 0.5, so both signs of the leading term occur and it is never zero.
        double scale = (n % 3) - 1.5;
        Roots r = solve_quartic(scale, scale * (p1 + q1), scale * (p0 + q0 + p1 * q1), scale * (p1 * q0 + p0 * q1),
                                scale * p0 * q0);
        int found = 0;
        for (int i = 0; i < 4; i++)
            if (r.flag[i] == ROOT_REAL) {
                found++;
                double best = std::min(std::fabs(r.root[i] - r1), std::fabs(r.root[i] - r2));
                // The 1 keeps the relative tolerance from shrinking to nothing for roots near
                // zero.
                EXPECT_LT(best, 1e-9 * (1 + std::fabs(r.root[i]))) << n;
            }
        EXPECT_EQ(found, 2) << n;
    }
}

}  // namespace

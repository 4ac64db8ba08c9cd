// Real roots of polynomials of degree two, three and four, in closed form.
// Each solver answers a value: the roots it found and, for the quartic, a
// flag per root slot. The quartic's four slots stand for the four branches
// of a construction (a circle or a conic meeting a conic), so a slot keeps
// its meaning as the coefficients move: a slot whose root went to infinity
// (the equation lost degree) says so instead of vanishing.
//
// Conventions: a slot without a root holds NO_ROOT; the count 100 means
// that every x solves the equation (all coefficients zero), and then every
// slot holds NO_ROOT and every flag is ROOT_NONE.
#pragma once

#include <cstdint>
#include <limits>

inline constexpr double NO_ROOT = std::numeric_limits<double>::max();
inline constexpr int16_t EVERY_X_SOLVES = 100;

// Quartic slot flags.
enum : uint8_t { ROOT_NONE = 0, ROOT_REAL = 1, ROOT_AT_INFINITY = 2 };

struct Roots {
    int16_t count;     // roots found (slots at infinity included), or EVERY_X_SOLVES
    double root[4];    // the slots; NO_ROOT where none
    uint8_t flag[4];   // quartic only: ROOT_NONE, ROOT_REAL, ROOT_AT_INFINITY
};

// a x² + b x + c = 0. a ≠ 0: count 2 with root[0] = (−b − √D)/(2a) and
// root[1] = (−b + √D)/(2a) (a double root in both), or count 0. a = 0: the
// linear root in root[0] and NO_ROOT in root[1], count 2; NO_ROOT in both
// when only c ≠ 0.
Roots solve_quadratic(double a, double b, double c);

// a x³ + b x² + c x + d = 0. One real root: root[0], count 1. Three: the
// largest in root[0], then the two others (unsorted), count 3; with
// all_roots 0 only root[0], count 1. a = 0: the quadratic's roots in
// root[0..1], NO_ROOT in root[2], count the quadratic's + 1.
Roots solve_cubic(double a, double b, double c, double d, uint8_t all_roots);

// a x⁴ + b x³ + c x² + d x + e = 0, by Ferrari's method. Four real roots:
// sorted, flags all ROOT_REAL. Two real roots r1 ≤ r2: about the mean m of
// the four roots (−b/4a), slots 0 and 3 when r1 < m < r2, slots 0 and 1
// when both lie left of m, slots 2 and 3 otherwise. A leading coefficient
// that is zero against the others (|a| ≤ 1e-12 of the largest) drops the
// degree: the lost roots lie at infinity, in the last slots.
Roots solve_quartic(double a, double b, double c, double d, double e);

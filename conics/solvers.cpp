// The closed-form root solvers. Square roots and arccosines take clamped
// arguments, so no call ever yields a NaN from a rounding past a bound.
#include "conics/solvers.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double SMALLEST_NORMAL = 2.2250738585072014e-308;
constexpr double THIRD_OF_PI = 1.0471975511965976;
// A leading coefficient this small against the largest one counts as zero.
constexpr double DEGREE_DROP = 1e-12;
// A factor's discriminant this far below zero, against its terms, is a
// double root that rounding pushed negative.
constexpr double DOUBLE_ROOT = 1e-10;

double cube_root(double w) { return w > 0 ? std::pow(w, 1.0 / 3.0) : -std::pow(-w, 1.0 / 3.0); }

Roots empty_roots(int16_t count, uint8_t flag) {
    Roots r{count, {NO_ROOT, NO_ROOT, NO_ROOT, NO_ROOT}, {flag, flag, flag, flag}};
    return r;
}

// The monic quartic x⁴ + b x³ + c x² + d x + e at x.
double quartic_at(const double* k, double x) { return (((x + k[0]) * x + k[1]) * x + k[2]) * x + k[3]; }

// At most two Newton steps, each kept only when it brings the value nearer 0.
double polish_root(const double* k, double x) {
    for (int step = 0; step < 2; step++) {
        double value = quartic_at(k, x);
        double slope = ((4 * x + 3 * k[0]) * x + 2 * k[1]) * x + k[2];
        if (value == 0 || slope == 0) break;
        double next = x - value / slope;
        if (!(std::fabs(quartic_at(k, next)) < std::fabs(value))) break;
        x = next;
    }
    return x;
}

// The real roots of x² + p x + q, ascending, into slots; how many (0 or 2).
int solve_factor(double p, double q, double* slots) {
    double disc = p * p - 4 * q;
    if (disc < 0 && -disc <= DOUBLE_ROOT * (p * p + 4 * std::fabs(q))) {
        slots[0] = slots[1] = -p / 2;
        return 2;
    }
    Roots r = solve_quadratic(1, p, q);
    if (r.count != 2) return 0;
    slots[0] = r.root[0];
    slots[1] = r.root[1];
    return 2;
}

// The largest real root of the resolvent cubic of x⁴ + b x³ + c x² + d x + e.
double resolvent_root(double b, double c, double d, double e) {
    Roots r = solve_cubic(8, -4 * c, 2 * (b * d - 4 * e), e * (4 * c - b * b) - d * d, 255);
    double y = r.root[0];
    for (int i = 1; i < r.count && i < 3; i++)
        if (r.root[i] != NO_ROOT) y = std::max(y, r.root[i]);
    return y;
}

// Two real roots r1 ≤ r2 placed about the mean m of the four roots.
void lay_out_pair(Roots& out, double r1, double r2, double m) {
    out = empty_roots(2, ROOT_NONE);
    int first = (r1 < m && m < r2) ? 0 : (r1 + r2 < 2 * m ? 0 : 2);
    int second = (r1 < m && m < r2) ? 3 : first + 1;
    out.root[first] = r1;
    out.root[second] = r2;
    out.flag[first] = out.flag[second] = ROOT_REAL;
}

Roots solve_full_quartic(double a, double b, double c, double d, double e) {
    const double mean = -b / (4 * a);
    const double k[4] = {b / a, c / a, d / a, e / a};
    b = k[0], c = k[1], d = k[2], e = k[3];
    // x⁴ + b x³ + c x² + d x + e = (x² + (b/2 + α) x + y + β)(x² + (b/2 − α) x + y − β)
    // with α² = 2y + b²/4 − c, β² = y² − e and 2αβ = b y − d.
    double y = resolvent_root(b, c, d, e);
    double alpha2 = std::max(2 * y + b * b / 4 - c, 0.0), beta2 = std::max(y * y - e, 0.0);
    double cross = b * y - d, alpha = 0, beta = 0;
    if (alpha2 >= beta2 && alpha2 > 0) {
        alpha = std::sqrt(alpha2);
        beta = cross / (2 * alpha);
    } else if (beta2 > 0) {
        beta = std::sqrt(beta2);
        alpha = cross / (2 * beta);
    }
    double found[4];
    int count = solve_factor(b / 2 + alpha, y + beta, found);
    count += solve_factor(b / 2 - alpha, y - beta, found + count);
    for (int i = 0; i < count; i++) found[i] = polish_root(k, found[i]);
    Roots out = empty_roots(0, ROOT_NONE);
    if (count == 4) {
        std::sort(found, found + 4);
        out.count = 4;
        for (int i = 0; i < 4; i++) out.root[i] = found[i], out.flag[i] = ROOT_REAL;
    } else if (count == 2) {
        lay_out_pair(out, std::min(found[0], found[1]), std::max(found[0], found[1]), mean);
    }
    return out;
}

// The roots of b x³ + c x² + d x + e (the quartic lost its leading term).
Roots solve_dropped_quartic(double b, double c, double d, double e) {
    double largest = std::max({std::fabs(b), std::fabs(c), std::fabs(d), std::fabs(e)});
    if (std::fabs(b) <= DEGREE_DROP * largest) b = 0;
    if (b == 0 && std::fabs(c) <= DEGREE_DROP * largest) c = 0;
    Roots cubic = solve_cubic(b, c, d, e, 255);
    if (cubic.count >= EVERY_X_SOLVES) return empty_roots(EVERY_X_SOLVES, ROOT_NONE);
    Roots out = empty_roots(static_cast<int16_t>(cubic.count + 1), ROOT_NONE);
    out.flag[3] = ROOT_AT_INFINITY;
    if (b != 0) {
        if (cubic.count == 3) {
            std::sort(cubic.root, cubic.root + 3);
            for (int i = 0; i < 3; i++) out.root[i] = cubic.root[i], out.flag[i] = ROOT_REAL;
        } else {
            int slot = 3 * cubic.root[0] < -c / b ? 0 : 2;
            out.root[slot] = cubic.root[0];
            out.flag[slot] = ROOT_REAL;
        }
    } else if (c != 0) {
        out.flag[2] = ROOT_AT_INFINITY;
        for (int i = 0; i < 2; i++)
            if (cubic.root[i] != NO_ROOT) out.root[i] = cubic.root[i], out.flag[i] = ROOT_REAL;
    } else if (d != 0) {
        out.root[0] = -e / d;
        out.flag[0] = ROOT_REAL;
        out.flag[1] = out.flag[2] = ROOT_AT_INFINITY;
    } else {
        out.flag[0] = out.flag[1] = out.flag[2] = ROOT_AT_INFINITY;
    }
    return out;
}

}  // namespace

Roots solve_quadratic(double a, double b, double c) {
    Roots out = empty_roots(2, ROOT_NONE);
    if (a != 0) {
        double disc = b * b - 4 * a * c;
        if (std::fabs(disc) > SMALLEST_NORMAL) {
            if (disc <= 0) return empty_roots(0, ROOT_NONE);
            double s = std::sqrt(disc);
            out.root[0] = (-b - s) / (2 * a);
            out.root[1] = (-b + s) / (2 * a);
        } else {
            out.root[0] = out.root[1] = -b / (2 * a);
        }
    } else if (b != 0) {
        out.root[0] = -c / b;
    } else if (c == 0) {
        return empty_roots(EVERY_X_SOLVES, ROOT_NONE);
    }
    return out;
}

Roots solve_cubic(double a, double b, double c, double d, uint8_t all_roots) {
    if (a == 0) {
        Roots q = solve_quadratic(b, c, d);
        if (q.count >= EVERY_X_SOLVES) return q;
        q.count = static_cast<int16_t>(q.count + 1);
        return q;
    }
    if (a != 1) b /= a, c /= a, d /= a;
    Roots out = empty_roots(1, ROOT_NONE);
    // With x = t − b/3: t³ = p t + q.
    double p = b * b / 3 - c, q = b * c / 3 - 2 * b * b * b / 27 - d;
    double delta = q * q / 4 - p * p * p / 27;
    if (delta >= 0) {
        double s = std::sqrt(delta);
        double big = std::fabs(q / 2 + s) >= std::fabs(q / 2 - s) ? q / 2 + s : q / 2 - s;
        double u = cube_root(big);
        double v = u != 0 ? p / (3 * u) : 0;  // u v = p/3
        out.root[0] = u + v - b / 3;
        return out;
    }
    double r = std::sqrt(q * q / 4 - delta);
    double theta = std::acos(std::clamp(q / (2 * r), -1.0, 1.0)) / 3;
    r = std::cbrt(r);
    out.root[0] = 2 * r * std::cos(theta) - b / 3;
    if (!all_roots) return out;
    out.root[1] = -2 * r * std::cos(THIRD_OF_PI - theta) - b / 3;
    out.root[2] = -2 * r * std::cos(THIRD_OF_PI + theta) - b / 3;
    out.count = 3;
    return out;
}

Roots solve_quartic(double a, double b, double c, double d, double e) {
    double largest = std::max({std::fabs(a), std::fabs(b), std::fabs(c), std::fabs(d), std::fabs(e)});
    if (largest == 0) return empty_roots(EVERY_X_SOLVES, ROOT_NONE);
    if (std::fabs(a) <= DEGREE_DROP * largest) return solve_dropped_quartic(b, c, d, e);
    return solve_full_quartic(a, b, c, d, e);
}

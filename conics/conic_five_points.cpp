// The conic through five points: the degenerate configurations first
// (coincident points, three or four on a line, a line and the line at
// infinity), then the homogeneous linear system with point 0 as origin,
// then the classification. Points at infinity come last and stand for
// directions.
#include <cmath>
#include <utility>

#include "conics/conic_geometry.h"

namespace {

// Fits one conic to five points held in parallel x and y arrays, where the indices from n = 5 -
// infinite_count upwards hold directions. solve_conic_through_points resets the shared ConicWork,
// then lets the degenerate check settle coincident and collinear points, which are described by a
// type code and lines rather than by six coefficients. Only when that check returns -1 do the
// linear solver and then the classification run.
constexpr double POINT_ZERO = 1e-6;  // coincidence, collinearity, pivots

void clear_coefficients(ConicWork& w) { w.a = w.b = w.c = w.d = w.e = w.f = 0; }

// The vector from point i to point k, or k's direction when it is at infinity.
void offset(const double* x, const double* y, int n, int i, int k, double& dx, double& dy) {
    if (k >= n) dx = x[k], dy = y[k];
    else dx = x[k] - x[i], dy = y[k] - y[i];
}

// Tells whether (t, u) and (a, v) are parallel. The quotients put the larger component of the
// first vector below, so steep and flat lines compare alike: (1, 2) and (2, 4) give 1/2 - 2/4 = 0.
// Zero components are settled first, which keeps zero out of the divisors.
bool on_one_line(double t, double u, double a, double v) {
    if (u == 0) return v == 0;
    if (t == 0) return a == 0;
    if (a == 0 || v == 0) return false;
    return std::fabs(t) <= std::fabs(u) ? std::fabs(t / u - a / v) < POINT_ZERO : std::fabs(u / t - v / a) < POINT_ZERO;
}

bool coincident_points(const double* x, const double* y, int n, int infinite) {
    for (int i = 0; i < n; i++)
        for (int j = i + 1; j < n; j++)
            if (std::fabs(x[i] - x[j]) < POINT_ZERO && std::fabs(y[i] - y[j]) < POINT_ZERO) return true;
    // Opposite directions are the same point at infinity, so a cross product replaces the
    // coordinate test.
    return infinite == 2 && std::fabs(y[3] * x[4] - y[4] * x[3]) < POINT_ZERO;
}

struct Triple {
    int i, j, k;
};

// j stops below n, so i and j are finite and only k can be a direction; the triple then means that
// line ij runs that way.
bool find_collinear_triple(const double* x, const double* y, int n, Triple& found) {
    for (int i = 0; i <= 2; i++)
        for (int j = i + 1; j < n; j++)
            for (int k = j + 1; k <= 4; k++) {
                double t, u, a, v;
                offset(x, y, n, i, j, t, u);
                offset(x, y, n, i, k, a, v);
                if (on_one_line(t, u, a, v)) return found = Triple{i, j, k}, true;
            }
    return false;
}

// The two extreme points of the triple (P, Q).
std::pair<int, int> triple_ends(const double* x, const double* y, int n, const Triple& t) {
    if (t.k >= n) return {t.i, t.j};
    // Positions are compared along x, or along y for a vertical line. For x = 0, 5, 3 neither
    // product is negative, so the ends are i and j.
    const double* c = x[t.j] == x[t.i] ? y : x;
    if ((c[t.j] - c[t.i]) * (c[t.k] - c[t.i]) < 0) return {t.j, t.k};
    if ((c[t.i] - c[t.j]) * (c[t.k] - c[t.j]) < 0) return {t.i, t.k};
    return {t.i, t.j};
}

bool on_line_of(const double* x, const double* y, int n, int p, int q, int h) {
    double t = x[q] - x[p], u = y[q] - y[p], a, v;
    offset(x, y, n, p, h, a, v);
    return std::fabs(u * a - v * t) < POINT_ZERO * (std::fabs(t) + std::fabs(u) + std::fabs(a) + std::fabs(v));
}

// The lines of three collinear points and the two others.
int16_t line_pair(ConicWork& w, const double* x, const double* y, int n, const Triple& t) {
    auto [p, q] = triple_ends(x, y, n, t);
    int rest[2], r = 0;
    for (int i = 0; i < 5; i++)
        if (i != t.i && i != t.j && i != t.k) rest[r++] = i;
    int h = rest[0], k = rest[1];
    w.reduced1 = 100 * t.k + 10 * t.j + t.i;
    w.reduced2 = 10 * h + k;
    if (on_line_of(x, y, n, p, q, h) || on_line_of(x, y, n, p, q, k)) return clear_coefficients(w), CONIC_NOT_UNIQUE;
    w.a = y[q] - y[p], w.b = x[p] - x[q], w.c = -w.a * x[p] - w.b * y[p];
    if (h >= n) {
        w.d = 0, w.e = 0, w.f = 1;
        return CONIC_LINE_AND_INFINITY;
    }
    if (k >= n) {
        w.d = y[k], w.e = -x[k], w.f = -w.d * x[h] - w.e * y[h];
        if ((y[q] - y[p]) * x[k] == (x[q] - x[p]) * y[k]) return CONIC_PARALLEL_LINES;
    } else {
        w.d = y[k] - y[h], w.e = x[h] - x[k], w.f = -w.d * x[h] - w.e * y[h];
        if ((x[k] - x[h]) * (y[q] - y[p]) == (x[q] - x[p]) * (y[k] - y[h])) return CONIC_PARALLEL_LINES;
    }
    // The exact parallel tests above compare the same two products that det subtracts, so they
    // must stay ahead of these divisions.
    double det = w.a * w.e - w.b * w.d;
    w.centre_x = (w.b * w.f - w.c * w.e) / det;
    w.centre_y = (w.c * w.d - w.a * w.f) / det;
    return CONIC_CROSSING_LINES;
}

// Columns of the elimination matrix: the unknowns A, C, B, D, E.
using Matrix = double[4][5];

// Moves the largest pivot of column c into row c - 1 and clears the column above it. Run for c =
// 4, 3, 2, this leaves row r empty right of column r + 1, so the unknowns follow from the top row
// down. A tiny pivot changes nothing here; the solver tests for it.
void eliminate_column(Matrix& m, int c) {
    int best = c - 1;
    for (int r = c - 2; r >= 0; r--)
        if (std::fabs(m[r][c]) > std::fabs(m[best][c])) best = r;
    if (std::fabs(m[best][c]) < POINT_ZERO) return;
    for (int i = 0; i <= c; i++) std::swap(m[best][i], m[c - 1][i]);
    for (int r = c - 2; r >= 0; r--) {
        double factor = m[r][c] / m[c - 1][c];
        if (factor == 0) continue;
        for (int i = 0; i <= c; i++) m[r][i] -= factor * m[c - 1][i];
    }
}

double round_small(double v) { return std::fabs(v) < POINT_ZERO ? 0 : v; }

}  // namespace

int16_t check_five_points_degenerate(ConicWork& w, const double* x, const double* y, int16_t infinite_count) {
    int n = 5 - infinite_count;
    if (coincident_points(x, y, n, infinite_count)) return clear_coefficients(w), CONIC_COINCIDENT;
    Triple t{};
    if (!find_collinear_triple(x, y, n, t)) return -1;
    return line_pair(w, x, y, n, t);
}

int16_t solve_conic_linear_system(ConicWork& w, const double* x, const double* y, int16_t infinite_count) {
    int n = 5 - infinite_count;
    Matrix m{};
    for (int k = 1; k <= 4; k++) {
        double X, Y;
        offset(x, y, n, 0, k, X, Y);
        bool finite = k < n;
        // With point 0 as origin the constant term vanishes, leaving four equations for five
        // unknowns known up to scale. A direction has to satisfy the quadratic part alone, hence
        // its zeros for D and E.
        double row[5] = {X * X, Y * Y, 2 * X * Y, finite ? 2 * X : 0, finite ? 2 * Y : 0};
        for (int i = 0; i < 5; i++) m[k - 1][i] = row[i];
    }
    for (int c = 4; c >= 2; c--) eliminate_column(m, c);
    double A, C, B, D, E;
    double r0 = m[0][0], s0 = m[0][1];
    if (std::fabs(r0) < POINT_ZERO && std::fabs(s0) < POINT_ZERO) return 2;
    if (std::fabs(r0) >= POINT_ZERO) {
        if (std::fabs(s0) >= POINT_ZERO) A = 1, C = -r0 / s0;
        else A = 0, C = 1;
    } else {
        A = 1, C = 0;
    }
    if (std::fabs(m[1][2]) > POINT_ZERO) B = -(A * m[1][0] + C * m[1][1]) / m[1][2];
    else A = C = 0, B = 1;
    if (!(std::fabs(m[2][3]) > POINT_ZERO)) return 1;
    D = -(A * m[2][0] + C * m[2][1] + B * m[2][2]) / m[2][3];
    if (!(std::fabs(m[3][4]) > POINT_ZERO)) return 1;
    E = -(A * m[3][0] + C * m[3][1] + B * m[3][2] + D * m[3][3]) / m[3][4];
    B = round_small(B), D = round_small(D), E = round_small(E);
    double x0 = x[0], y0 = y[0];
    w.a = A, w.b = B, w.c = C;
    // Moves the origin back from point 0. With A = C = 1, B = E = 0, D = -1 and point 0 at (10,
    // 0), d is -11 and f is 120, and x² - 22x + 120 is zero at x = 10 and 12.
    w.d = D - A * x0 - B * y0;
    w.e = E - B * x0 - C * y0;
    w.f = A * x0 * x0 + 2 * B * x0 * y0 + C * y0 * y0 - 2 * D * x0 - 2 * E * y0;
    return 0;
}

int16_t solve_conic_through_points(ConicWork& w, const double* x, const double* y, int16_t infinite_count) {
    w = ConicWork{};
    w.axis1_x = 1, w.axis2_y = 1;
    int16_t type = check_five_points_degenerate(w, x, y, infinite_count);
    // The solver runs inside this condition, so the next branch finds w already filled.
    if (type < 1 && solve_conic_linear_system(w, x, y, infinite_count) != 0) {
        clear_coefficients(w);
        type = CONIC_UNDETERMINED;
    } else if (type < 1) {
        type = classify_conic(w, x, y);
    }
    w.conic_type = type;
    return type;
}

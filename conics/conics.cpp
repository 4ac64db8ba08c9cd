// The conic object's operations: its compute from five point parents, its
// hit test, the projection of a point onto it, the placing of a point bound
// to it, and its extent for the rubber band. Each loads the conic's record
// into a work area of its own; only the compute stores one back.
//
// Runs on every mouse move while dragging: nothing allocates, and every
// division is guarded.
#include <algorithm>
#include <cmath>
#include <utility>

#include "conics/conic_geometry.h"
#include "conics/conics.h"
#include "conics/conics_internal.h"
#include "conics/solvers.h"
#include "figure/interactions.h"
#include "shell/toolbox/messages.h"

namespace {

constexpr double PI = 3.14159265358979323846;
// Tolerance for two tests: the cross product of two directions in parallel, and the |dx| + |dy|
// between the two finite points that fix a line.
constexpr double TYPE14_ZERO = 1e-6;
constexpr double HIT_BAND = 5;  // pixels

// The values index conic_hints, so the texts there must stay in this order; COUNT sizes the table.
enum class ConicHint : uint8_t { PARABOLA, ELLIPSE, HYPERBOLA, RECTANGULAR, CIRCLE, LINE_AND_INFINITY, COUNT };
constexpr MessageTable<ConicHint, static_cast<size_t>(ConicHint::COUNT)> conic_hints = {{
    "Esta parábola", "Este elipse", "Esta hipérbola", "Esta hipérbola rectangular", "Este elipse circular",
    "Este cónica",
}};

// The hover hint of a conic of this type; null for the types without one.
const char* hint_of_type(int16_t type) {
    switch (type) {
    case CONIC_PARABOLA: return conic_hints[ConicHint::PARABOLA];
    case CONIC_ELLIPSE: return conic_hints[ConicHint::ELLIPSE];
    case CONIC_HYPERBOLA: return conic_hints[ConicHint::HYPERBOLA];
    case CONIC_RECTANGULAR: return conic_hints[ConicHint::RECTANGULAR];
    case CONIC_CIRCLE: return conic_hints[ConicHint::CIRCLE];
    case CONIC_LINE_AND_INFINITY: return conic_hints[ConicHint::LINE_AND_INFINITY];
    default: return nullptr;
    }
}

// A name the user gave (its text begins with byte 1) stays the one shown.
void set_conic_hint(GeomObject* conic, int16_t type) {
    bool own = conic->own_name != nullptr && conic->own_name[0] == 1;
    conic->hit_hint = own ? nullptr : hint_of_type(type);
}

// Types whose first axis gives a direction worth following from one compute to the next. A circle
// is left out because any diameter is an axis of it.
bool has_axes(int16_t type) {
    return type == CONIC_PARABOLA || type == CONIC_ELLIPSE || type == CONIC_HYPERBOLA || type == CONIC_RECTANGULAR;
}

// For these types the solver leaves point-index codes in reduced1 and reduced2, counted in solver
// slots. CONIC_LINE_AND_INFINITY is absent because line_and_infinity writes its codes in parent
// indices already.
bool is_line_type(int16_t type) {
    return type == CONIC_PARALLEL_LINES || type == CONIC_DOUBLE_LINE || type == CONIC_CROSSING_LINES;
}

// Each digit d of a point-index code (units, tens, hundreds) becomes parent[d].
double map_code(double code, int digits, const int* parent) {
    // Digits are taken from the units up, and a leading zero still counts as slot 0. With parent =
    // {4, 1, 2, 3, 0}, the three-digit code 12 is read as 012 and becomes 412.
    int value = static_cast<int>(code), out = 0, scale = 1;
    for (int i = 0; i < digits; i++, value /= 10, scale *= 10) out += scale * parent[std::clamp(value % 10, 0, 4)];
    return out;
}

// The five parents in solver order, the points at infinity last.
struct FiveParents {
    double x[5], y[5];
    int parent[5];  // solver slot -> parent index
    // Parent indices of the points at infinity in ascending order, noted before any swap; the
    // first infinite_count entries are valid.
    int infinite[5];
    int infinite_count;
};

bool at_infinity(const GeomObject* point) { return (point->flags & OBJ_INFINITE) != 0; }

// Coordinates and parent index move together, so parent[] still leads back from a slot to its
// parent. The infinite list is left as it was.
void swap_slots(FiveParents& f, int i, int j) {
    std::swap(f.x[i], f.x[j]);
    std::swap(f.y[i], f.y[j]);
    std::swap(f.parent[i], f.parent[j]);
}

FiveParents order_five_points(const FivePoints& p) {
    FiveParents f{};
    for (int i = 0; i < 5; i++) {
        f.x[i] = p.x[i], f.y[i] = p.y[i], f.parent[i] = i;
        if (p.infinite[i]) f.infinite[f.infinite_count++] = i;
    }
    // The solver gets just a count of points at infinity, so they must fill the last slots: slot 4
    // for one, slots 3 and 4 for two. With three or more nothing moves.
    if (f.infinite_count == 1) {
        swap_slots(f, f.infinite[0], 4);
    } else if (f.infinite_count == 2) {
        int i = f.infinite[0], j = f.infinite[1];
        // When parent 4 is at infinity it is already in place, and swapping i into slot 4 would
        // push it out to slot i. Otherwise j is at most 3, so the first swap leaves it where it
        // was: for 1 and 3, parent 1 goes to slot 4 and parent 3 stays.
        if (j == 4) swap_slots(f, i, 3);
        else swap_slots(f, i, 4), swap_slots(f, j, 3);
    }
    return f;
}

// Reads the parents without checks, so has_five_points must have passed first.
FivePoints read_five_points(const GeomObject* conic) {
    FivePoints p{};
    for (int i = 0; i < 5; i++) {
        const GeomObject* parent = conic->parents[i];
        p.x[i] = parent->values[0].x, p.y[i] = parent->values[0].y, p.infinite[i] = at_infinity(parent);
    }
    return p;
}

// Cross product of two direction vectors. It is not divided by their lengths, so the tolerance
// acts on the product itself.
bool parallel(const FiveParents& f, int i, int j) {
    return std::fabs(f.y[i] * f.x[j] - f.y[j] * f.x[i]) < TYPE14_ZERO;
}

// Three directions: a line and the line at infinity, unless two agree.
int16_t three_directions(const FiveParents& f) {
    // The slots are still in parent order: no swap happens for three.
    int i = f.infinite[0], j = f.infinite[1], k = f.infinite[2];
    return parallel(f, i, j) || parallel(f, i, k) || parallel(f, j, k) ? CONIC_COINCIDENT : CONIC_LINE_AND_INFINITY;
}

// Type 14: the line through the first two finite points; the codes list
// the finite and the infinite points. False when those two coincide.
bool line_and_infinity(const FivePoints& p, ConicWork& w) {
    // The codes are decimal strings of parent indices: with parents 1 and 3 at infinity,
    // finite_code is 24 (read as 024) and infinite_code is 13.
    int finite[5], nf = 0, infinite_code = 0, finite_code = 0;
    for (int i = 0; i < 5; i++) {
        if (p.infinite[i]) infinite_code = 10 * infinite_code + i;
        else finite[nf++] = i, finite_code = 10 * finite_code + i;
    }
    if (nf < 2) return false;
    const double px = p.x[finite[0]], py = p.y[finite[0]], qx = p.x[finite[1]], qy = p.y[finite[1]];
    if (std::fabs(qx - px) + std::fabs(qy - py) < TYPE14_ZERO) return false;
    // The line is a·x + b·y + c = 0. Through (1, 2) and (4, 2) this gives a = 0, b = -3, c = 6,
    // which is y = 2. The second line, 0·x + 0·y + 1 = 0, is the line at infinity.
    w.a = qy - py, w.b = px - qx, w.c = -px * w.a - py * w.b;
    w.d = 0, w.e = 0, w.f = 1;
    w.reduced1 = finite_code, w.reduced2 = infinite_code;
    // With two finite and three infinite points the codes trade places, so that reduced1 holds the
    // three-point code and reduced2 the two-point one.
    if (nf == 2) std::swap(w.reduced1, w.reduced2);
    w.axis1_x = 1, w.axis1_y = 0, w.axis2_x = 0, w.axis2_y = 1;
    w.centre_x = w.centre_y = 0;
    return true;
}

// The orientation selector follows the first axis when it turns round
// (against this conic's own last axis), so frames on it do not jump.
void follow_orientation(GeomObject* conic, const ConicWork& w) {
    // Reads the record of the previous compute, so this has to run before the new one is written.
    ConicWork last = load_conic_work(read_conic_data(conic));
    if (!has_axes(w.conic_type) || !has_axes(last.conic_type)) return;
    // A sign change in x means a half turn when the axis lies closer to horizontal: (0.9, 0.4) to
    // (-0.9, -0.4) flips the selector. Near the vertical a slight rotation also changes that sign,
    // so (0.1, 0.99) to (-0.1, 0.99) does not. The selector toggles between 1 and the 32-bit
    // pattern of -1.
    if (last.axis1_x * w.axis1_x < 0 && std::fabs(w.axis1_x) > std::fabs(w.axis1_y))
        conic->sides = conic->sides == 1 ? 0xFFFFFFFFu : 1u;
}

void store_type_only(GeomObject* conic, int16_t type) {
    ConicData data = read_conic_data(conic);
    ConicWork w = load_conic_work(data);
    w.conic_type = type;
    ConicData typed = conic_data_from(w, 255);
    // The type travels in centre.z, and that is the one field replaced; the rest of the stored
    // record keeps the geometry of the last successful compute.
    data.centre.z = typed.centre.z;
    write_conic_data(conic, data);
}

bool has_five_points(const GeomObject* conic) {
    // A parent at infinity is accepted, since the solver handles directions, while a missing
    // parent rules the conic out.
    if (!conic || !conic->values || conic->value_count < CONIC_VALUE_COUNT) return false;
    if (!conic->parents || conic->parent_count < 5) return false;
    for (int i = 0; i < 5; i++)
        if (!conic->parents[i] || !conic->parents[i]->values || (conic->parents[i]->flags & OBJ_MISSING)) return false;
    return true;
}

// ------------------------------------------------------------ projection

// The first finite parent of the conic; null when all are at infinity.
const GeomObject* first_finite_parent(const GeomObject* conic) {
    // The parent found lies on the curve, which is what the circle's radius and the projection
    // through Q0 rely on.
    for (int i = 0; i < conic->parent_count && i < 5; i++)
        if (conic->parents[i] && conic->parents[i]->values && !at_infinity(conic->parents[i])) return conic->parents[i];
    return nullptr;
}

double line_distance2(double p, double q, double r, double x, double y) {
    double n = p * p + q * q;
    // A line with p = q = 0, such as the line at infinity, counts as infinitely far, so a
    // comparison picks the other one.
    return n > 0 ? (p * x + q * y + r) * (p * x + q * y + r) / n : std::numeric_limits<double>::infinity();
}

void foot_on_line(double p, double q, double r, double x, double y, double* u, double* v) {
    double n = p * p + q * q;
    // With no direction there is no foot, and *u and *v keep what the caller put there.
    if (n == 0) return;
    *u = (q * (q * x - p * y) - p * r) / n;
    *v = (p * (p * y - q * x) - q * r) / n;
}

// The nearest point of a proper conic (4, 6, 9, 12) through its point Q0:
// the slopes t of the lines through Q0 whose second crossing is stationary.
bool project_on_proper(const ConicWork& w, const GeomObject* conic, double x, double y, double* u, double* v) {
    const GeomObject* q0 = first_finite_parent(conic);
    if (!q0) return false;
    double x0 = q0->values[0].x, y0 = q0->values[0].y, A = w.a, B = w.b, C = w.c;
    // G is minus half the gradient at Q0, and (p, q) is the target seen from Q0. Q0 must lie on
    // the conic: the constant term then drops out, and a line of slope t meets the curve again at
    // a single offset s.
    double Gx = -(A * x0 + B * y0 + w.d), Gy = -(B * x0 + C * y0 + w.e), p = x - x0, q = y - y0;
    double c4 = (2 * Gy - q * C) * (2 * Gy * B - Gx * C) + Gy * p * C * C;
    double c3 = 2 * (Gx * p * C * C - Gy * C * (Gy - p * B) + (2 * Gy * B - Gx * C) * (Gx - q * B) + (2 * Gy - q * C) * Gy * A);
    double c2 = 6 * (Gx * Gy * (A - C) + B * (Gx * p * C - Gy * q * A));
    double c1 = 2 * (-Gx * C * (2 * Gx - p * A) + (Gy * A - 2 * Gx * B) * (Gy - p * B) - Gy * q * A * A + Gx * A * (Gx - q * B));
    double c0 = (2 * Gx - p * A) * (Gy * A - 2 * Gx * B) - Gx * q * A * A;
    // The quartic is the condition that the squared distance from the target to that second
    // crossing is stationary in t. Its roots give candidates, and the nearest one is kept.
    Roots roots = solve_quartic(c4, c3, c2, c1, c0);
    bool found = false;
    double best = 0, bu = 0, bv = 0;
    auto consider = [&](double cu, double cv) {
        // Candidates and target are both offsets from Q0; Q0 itself is added back after the
        // choice. On equal distances the earlier candidate stays.
        double d = (cu - p) * (cu - p) + (cv - q) * (cv - q);
        if (!found || d < best) found = true, best = d, bu = cu, bv = cv;
    };
    for (int i = 0; i < 4; i++) {
        double t = roots.root[i], n = A + 2 * B * t + C * t * t;
        if (roots.flag[i] == ROOT_REAL && n != 0) {
            // For x² + 4y² = 4 with Q0 = (2, 0), G = (-2, 0); slope 0.5 gives n = 2 and s = -2,
            // hence the point (0, -1). A zero n is a direction without a second crossing and is
            // skipped.
            double s = 2 * (Gx + t * Gy) / n;
            consider(s, t * s);
        } else if (roots.flag[i] != ROOT_REAL && C != 0) {
            // A vertical line through Q0 has no finite t, so its second crossing is tried in place
            // of a root that is not real. It lies on the conic, so as a candidate it can win only
            // by being nearer.
            consider(0, 2 * Gy / C);
        }
    }
    if (!found) return false;
    *u = x0 + bu, *v = y0 + bv;
    return true;
}

}  // namespace

// ------------------------------------------------------------ shared helpers

double circle_radius(const ConicWork& w, const GeomObject* conic) {
    // The work area holds no radius; it is measured from the centre to a parent on the circle, and
    // is 0 when no finite parent exists.
    const GeomObject* r = first_finite_parent(conic);
    return r ? std::hypot(r->values[0].x - w.centre_x, r->values[0].y - w.centre_y) : 0;
}

// Returns 1 or 2 for the line the foot fell on, 1 for the other types that succeed, and 0 when
// there is no projection, in which case *u and *v are untouched.
int project_on_conic_work(const ConicWork& w, const GeomObject* conic, double x, double y, double* u, double* v) {
    switch (w.conic_type) {
    case CONIC_PARALLEL_LINES:
    case CONIC_CROSSING_LINES: {
        bool second = line_distance2(w.d, w.e, w.f, x, y) < line_distance2(w.a, w.b, w.c, x, y);
        if (second) foot_on_line(w.d, w.e, w.f, x, y, u, v);
        else foot_on_line(w.a, w.b, w.c, x, y, u, v);
        return second ? 2 : 1;
    }
    case CONIC_DOUBLE_LINE:
    case CONIC_LINE_AND_INFINITY: foot_on_line(w.a, w.b, w.c, x, y, u, v); return 1;
    case CONIC_CIRCLE: {
        double r = circle_radius(w, conic), dx = x - w.centre_x, dy = y - w.centre_y, d = std::hypot(dx, dy);
        // The centre has no nearest point, so the rightmost one is taken: centre (10, 10) with r =
        // 5 gives (15, 10).
        if (d > 1e-10) *u = w.centre_x + r * dx / d, *v = w.centre_y + r * dy / d;
        else *u = w.centre_x + r, *v = w.centre_y;
        return 1;
    }
    case CONIC_UNDETERMINED: *u = x, *v = y; return 1;
    case CONIC_PARABOLA:
    case CONIC_ELLIPSE:
    case CONIC_HYPERBOLA:
    case CONIC_RECTANGULAR: return project_on_proper(w, conic, x, y, u, v) ? 1 : 0;
    default: return 0;
    }
}

// ------------------------------------------------------------ operations

int16_t solve_five_points(const FivePoints& p, ConicWork& w, int* slot_parent) {
    FiveParents f = order_five_points(p);
    int16_t type;
    w = ConicWork{};
    // Four directions or more are settled without the solver, and w stays zeroed apart from its
    // type.
    if (f.infinite_count >= 4) type = CONIC_NOT_UNIQUE;
    else if (f.infinite_count == 3) type = three_directions(f);
    else type = solve_conic_through_points(w, f.x, f.y, static_cast<int16_t>(f.infinite_count));
    // Works from p, in parent order, rather than from the reordered slots. If its two finite
    // points coincide there is no line, and the type falls back to coincident.
    if (type == CONIC_LINE_AND_INFINITY && !line_and_infinity(p, w)) type = CONIC_COINCIDENT;
    w.conic_type = type;
    if (slot_parent)
        for (int i = 0; i < 5; i++) slot_parent[i] = f.parent[i];
    return type;
}

void compute_conic_five_points(GeomObject* conic) {
    if (!has_five_points(conic)) {
        if (conic) conic->flags |= OBJ_MISSING;
        return;
    }
    ConicWork w;
    int parent[5];
    int16_t type = solve_five_points(read_five_points(conic), w, parent);
    set_conic_hint(conic, type);
    if (type == CONIC_COINCIDENT || type == CONIC_NOT_UNIQUE) {
        store_type_only(conic, type);
        conic->flags |= OBJ_MISSING;
        return;
    }
    // For other types reduced1 and reduced2 are coefficients or already mapped codes, and mapping
    // would destroy them.
    if (is_line_type(type)) w.reduced1 = map_code(w.reduced1, 3, parent), w.reduced2 = map_code(w.reduced2, 2, parent);
    follow_orientation(conic, w);
    write_conic_data(conic, conic_data_from(w, 255));
}

uint8_t hit_test_conic(GeomObject* conic, Point where) {
    // Cleared before any return, so a miss leaves no part from an earlier test.
    hit_part = 0;
    if (!conic || (conic->flags & (OBJ_MISSING | OBJ_INFINITE)) || !conic->values || conic->value_count < CONIC_VALUE_COUNT)
        return 0;
    ConicWork w = load_conic_work(read_conic_data(conic));
    double x = where.x, y = where.y, band2 = HIT_BAND * HIT_BAND;
    double X = x - w.centre_x, Y = y - w.centre_y;
    // Pointer in the conic's own frame: u along the first axis, v along the second.
    double u = X * w.axis1_x + Y * w.axis1_y, v = X * w.axis2_x + Y * w.axis2_y;
    // Distance compared in squares, without a root or a division. A line with a = b = 0 makes the
    // right side 0 and is not hit.
    auto near_line = [&](double a, double b, double c) { return (a * x + b * y + c) * (a * x + b * y + c) < band2 * (a * a + b * b); };
    switch (w.conic_type) {
    case CONIC_PARALLEL_LINES:
    case CONIC_CROSSING_LINES: return near_line(w.a, w.b, w.c) || near_line(w.d, w.e, w.f) ? 255 : 0;
    case CONIC_DOUBLE_LINE:
    case CONIC_LINE_AND_INFINITY: return near_line(w.a, w.b, w.c) ? 255 : 0;
    case CONIC_PARABOLA: {
        double p = w.reduced1;
        if (p == 0) return 0;
        // The curve is v² = 2pu. The first test measures along the axis, the second across it,
        // using v² - v0² ≈ 2v(v - v0). With p = 10 and the pointer at (80, 43) the first gives
        // 12.45 and fails, while the second gives 249 < 430 and hits.
        return std::fabs(u - v * v / (2 * p)) < HIT_BAND || (u >= 0 && std::fabs(v * v - 2 * p * u) < 2 * HIT_BAND * std::fabs(v)) ? 255 : 0;
    }
    case CONIC_ELLIPSE:
    case CONIC_HYPERBOLA:
    case CONIC_RECTANGULAR: {
        if (w.reduced1 == 0 || w.reduced2 == 0) return 0;
        // The curve is reduced1·u² + reduced2·v² = 1; u0 and v0 are the squares of its u at this v
        // and its v at this u. Half axes 100 and 50 give 0.0001 and 0.0004; at (103, 0), u0 is
        // 10000 and 609 < 1030 hits. Near the end of an axis one square can turn negative, so both
        // directions are tried.
        double u0 = (1 - w.reduced2 * v * v) / w.reduced1, v0 = (1 - w.reduced1 * u * u) / w.reduced2;
        bool across = u0 > 0 && std::fabs(u * u - u0) < 2 * HIT_BAND * std::fabs(u);
        bool along = v0 >= 0 && std::fabs(v * v - v0) < 2 * HIT_BAND * std::fabs(v);
        return across || along ? 255 : 0;
    }
    case CONIC_CIRCLE: {
        const GeomObject* r = first_finite_parent(conic);
        if (!r) return 0;
        double rx = r->values[0].x - w.centre_x, ry = r->values[0].y - w.centre_y;
        return std::fabs(X * X + Y * Y - rx * rx - ry * ry) < HIT_BAND * (std::fabs(rx) + std::fabs(ry)) ? 255 : 0;
    }
    default: return 0;  // 3, 10, 11 and 16 (which draws nothing) are never hit
    }
}

void project_point_on_conic(GeomObject* conic, double x, double y, double* out_x, double* out_y) {
    if (!conic || (conic->flags & (OBJ_MISSING | OBJ_INFINITE)) || !conic->values || conic->value_count < CONIC_VALUE_COUNT)
        return;
    project_on_conic_work(load_conic_work(read_conic_data(conic)), conic, x, y, out_x, out_y);
}

namespace {

// The frame position (u along axis1, w along axis2) of step v of n.
bool place_on_parabola(double p, int n, double v, double& u, double& w) {
    // The steps split into two halves of h, and v is rounded and clamped into them: n = 10 and v =
    // 7.4 give h = 5, k = 7, side 1, r = 2.
    int h = std::max(1, n / 2), k = std::clamp(static_cast<int>(std::floor(v + 0.5)), 0, 2 * h - 1);
    int side = k / h, r = k % h;
    // Angle of a line through (p, 0) in the frame. The half step keeps it off 0 and PI, where s
    // would be 0 and the division below would fail.
    double theta = (r + 0.5) * PI / h;
    if (std::fabs(theta - PI / 2) > 1e-10) {
        double tau = std::tan(theta), s = tau * tau, e = -p * (1 + s), root = std::sqrt(std::max(e * e - p * p * s * s, 0.0));
        u = (-e + root) / s, w = (u - p) * tau;
        if (w < 0) u = (-e - root) / s, w = (u - p) * tau;
    } else {
        // The upright line has no usable tangent; at u = p the curve gives w² = 2p².
        u = p, w = std::sqrt(2.0) * p;
    }
    if (side == 1) w = -w;
    return true;
}

bool place_on_hyperbola(const ConicWork& c, int n, double v, double& u, double& w) {
    int h = std::max(1, n / 4), k = std::clamp(static_cast<int>(std::floor(v + 0.5)), 0, 4 * h - 1);
    int side = k / h, r = k % h;
    // Half axes a and b and focal distance f; reduced1 must be positive and reduced2 negative for
    // the roots to exist.
    double a = std::sqrt(1 / c.reduced1), b = std::sqrt(-1 / c.reduced2), f = std::sqrt(1 / c.reduced1 - 1 / c.reduced2);
    // The angles of lines through the focus (f, 0) run from the asymptote's angle to PI, with a
    // half step keeping them off both ends.
    double alpha = std::atan(b / a), theta = alpha + (r + 0.5) * (PI - alpha) / h;
    double tau = std::tan(theta), s = tau * tau;
    double k2 = c.reduced1 + c.reduced2 * s, k1 = f * c.reduced2 * s, k0 = c.reduced2 * s * f * f - 1;
    // The line is parallel to an asymptote and the quadratic loses its square term; the caller
    // marks the point missing.
    if (k2 == 0) return false;
    double root = std::sqrt(std::max(k1 * k1 - k2 * k0, 0.0));
    u = (k1 + root) / k2, w = (u - f) * tau;
    if (w < 0) u = (k1 - root) / k2, w = (u - f) * tau;
    // One quarter is computed and mirrored: sides 0 to 3 give (u, w), (-u, w), (-u, -w) and (u,
    // -w).
    if (side == 1 || side == 2) u = -u;
    if (side == 2 || side == 3) w = -w;
    return true;
}

}  // namespace

void place_point_on_conic(GeomObject* point, int16_t n, double v) {
    if (!point || !point->parents || point->parent_count < 1 || !point->values) return;
    const GeomObject* conic = point->parents[0];
    if (!conic || !conic->values || conic->value_count < CONIC_VALUE_COUNT) return;
    ConicWork c = load_conic_work(read_conic_data(conic));
    // Cleared ahead of the switch so that a point comes back once its conic can hold it again; a
    // failed placement sets the flag anew.
    point->flags &= static_cast<uint8_t>(~OBJ_MISSING);
    double u = 0, w = 0;
    bool placed = true;
    switch (c.conic_type) {
    case CONIC_ELLIPSE: {
        if (n <= 0) return;
        // v is used as it comes, without rounding: v = 1 of n = 4 is a quarter turn and lands on
        // the end of the second axis.
        double theta = 2 * PI * v / n;
        u = std::cos(theta) / std::sqrt(c.reduced1), w = std::sin(theta) / std::sqrt(c.reduced2);
        break;
    }
    case CONIC_CIRCLE: {
        if (n <= 0) return;
        double theta = 2 * PI * v / n, r = circle_radius(c, conic);
        point->values[0].x = c.centre_x + r * std::cos(theta);
        point->values[0].y = c.centre_y + r * std::sin(theta);
        return;
    }
    case CONIC_PARABOLA: placed = place_on_parabola(c.reduced1, n, v, u, w); break;
    case CONIC_HYPERBOLA:
    case CONIC_RECTANGULAR: placed = place_on_hyperbola(c, n, v, u, w); break;
    // u and w stay 0, which puts the point at the record's centre.
    case CONIC_CROSSING_LINES: break;
    default: placed = false;
    }
    if (!placed) {
        point->flags |= OBJ_MISSING;
        return;
    }
    // Back from the frame to figure coordinates, the reverse of the step in hit_test_conic.
    point->values[0].x = c.centre_x + u * c.axis1_x + w * c.axis2_x;
    point->values[0].y = c.centre_y + u * c.axis1_y + w * c.axis2_y;
}

uint8_t intersect_conic_viewport(GeomObject* conic, ConicExtent* box) {
    if (!box || !conic || (conic->flags & (OBJ_MISSING | OBJ_INFINITE)) || conic_type_of(conic) != CONIC_ELLIPSE) return 0;
    ConicWork w = load_conic_work(read_conic_data(conic));
    if (w.det2 <= 0) return 0;
    double f = w.det3 / w.det2;  // the constant term about the centre
    // For x² + 4y² = 10000, det2 is 4 and f is -10000, so hx = 100 and hy = 50. The extent is that
    // of the whole ellipse, not cut to the view; clamping at 0 keeps the root defined.
    double hx = std::sqrt(std::max(-f * w.c / w.det2, 0.0)), hy = std::sqrt(std::max(-f * w.a / w.det2, 0.0));
    *box = ConicExtent{w.centre_x - hx, w.centre_x + hx, w.centre_y - hy, w.centre_y + hy};
    return 255;
}

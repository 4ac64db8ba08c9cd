// Intersection points with a conic: of a straight object (a quadratic along
// the line, or Pascal's ruler construction through a known common point),
// of a circle or an arc, and of another conic (a quartic in the slope of
// the lines through a point Q of the first conic), conics of lines through
// their lines.
//
// Conics of lines meet as the product of their lines: a double line is its
// line squared, a line and the line at infinity its line times (0, 0, 1).
// Runs on every mouse move while dragging: nothing allocates, and every
// division is guarded.
#include <algorithm>
#include <cmath>

#include "conics/conic_geometry.h"
#include "conics/conics.h"
#include "conics/conics_internal.h"
#include "conics/solvers.h"
#include "figure/method_operations.h"

namespace {

// Computes one chosen intersection point per object and writes it to values[0], with OBJ_INFINITE
// telling a direction from a finite point. Straight objects are put into the conic's equation as a
// quadratic, or go through Pascal's construction when one common point is known. Circles, arcs and
// conics become an Equation and pass to cross_through_point, while two pairs of lines are crossed
// directly through their defining points. A failed case sets OBJ_MISSING, which nothing here
// clears, so a flag left over from before the call stays set. The branch or root index stored in
// the object selects among the solutions.
constexpr double ASYMPTOTIC = 1e-10;
constexpr double TANGENT = 1e-6;

bool is_proper(int16_t t) {
    return t == CONIC_PARABOLA || t == CONIC_ELLIPSE || t == CONIC_HYPERBOLA || t == CONIC_RECTANGULAR || t == CONIC_CIRCLE;
}
// The double line is left out because its d, e, f are not a second line.
bool is_lines(int16_t t) { return t == CONIC_PARALLEL_LINES || t == CONIC_CROSSING_LINES || t == CONIC_LINE_AND_INFINITY; }
bool is_sided(int16_t code) { return code >= TYPE_SEGMENT && code <= TYPE_POLYGON; }
bool missing(const GeomObject* o) { return !o || !o->values || (o->flags & OBJ_MISSING); }
void mark_missing(GeomObject* o) { o->flags |= OBJ_MISSING; }

void set_infinite_flag(GeomObject* o, bool infinite) {
    if (infinite) o->flags |= OBJ_INFINITE;
    else o->flags &= static_cast<uint8_t>(~OBJ_INFINITE);
}

// The six coefficients of a conic, whatever its type holds.
struct Equation {
    // Unlike ConicWork, whose a to f may hold two lines, this is one quadratic, with b, d and e at
    // half the cross and linear terms.
    double a, b, c, d, e, f;
};

// Multiplies the two line equations and halves the mixed terms to fit the 2B, 2D, 2E convention.
// Lines x - 1 = 0 and y - 2 = 0 give xy - 2x - y + 2, so b = 1/2, d = -1, e = -1/2 and f = 2.
Equation product_of_lines(double a1, double b1, double c1, double a2, double b2, double c2) {
    return {a1 * a2, (a1 * b2 + b1 * a2) / 2, b1 * b2, (a1 * c2 + c1 * a2) / 2, (b1 * c2 + c1 * b2) / 2, c1 * c2};
}

// The equation of a conic of any type with points; false for 3, 10, 11, 16.
bool equation_of(const ConicWork& w, Equation& q) {
    switch (w.conic_type) {
    case CONIC_PARALLEL_LINES:
    case CONIC_CROSSING_LINES: q = product_of_lines(w.a, w.b, w.c, w.d, w.e, w.f); return true;
    case CONIC_DOUBLE_LINE: q = product_of_lines(w.a, w.b, w.c, w.a, w.b, w.c); return true;
    // The line at infinity is the constant 1, so the product has no quadratic part: d and e are
    // half of the line's a and b, and f is its c.
    case CONIC_LINE_AND_INFINITY: q = product_of_lines(w.a, w.b, w.c, 0, 0, 1); return true;
    default:
        if (!is_proper(w.conic_type)) return false;
        q = {w.a, w.b, w.c, w.d, w.e, w.f};
        return true;
    }
}

// The conic's direction at infinity of this branch, never (0, 0).
void direction_at_infinity(const Equation& q, uint8_t branch, ValueRecord* result) {
    // Solves a·x² + 2b·xy + c·y² = 0 for a direction. The two forms below carry opposite signs of
    // s on purpose: (-b + s)(-b - s) = ac, so with a and c nonzero a branch names the same
    // direction in either form. For x² - y², branch 0 is (-1, 1) and branch 1 is (1, 1). A
    // discriminant below the tolerance makes both branches equal.
    double d = q.b * q.b - q.a * q.c, s = d >= ASYMPTOTIC ? std::sqrt(d) : 0;
    if (std::fabs(q.c) > std::fabs(q.a)) *result = ValueRecord{q.c, branch ? -q.b - s : -q.b + s, 0, 255};
    else *result = ValueRecord{branch ? s - q.b : -q.b - s, q.a, 0, 255};
}

// The line P + t·dir meets the conic: 0 with the point of this branch
// (undefined 255 for one at infinity), 255 when there is none.
uint8_t line_with_equation(const Equation& q, int16_t type, const ValueRecord& p, const ValueRecord& dir,
                           uint8_t branch, ValueRecord* result) {
    if (p.undefined) {
        bool has = type == CONIC_HYPERBOLA || type == CONIC_RECTANGULAR || type == CONIC_CROSSING_LINES ||
                   type == CONIC_PARALLEL_LINES || type == CONIC_DOUBLE_LINE;
        if (!has) return 255;
        direction_at_infinity(q, branch, result);
        return 0;
    }
    double x0 = p.x, y0 = p.y, dx = dir.x, dy = dir.y;
    // Substituting P + t·dir gives k2·t² + 2·k1·t + k0 = 0, with k1 half the usual linear
    // coefficient.
    double k2 = q.a * dx * dx + 2 * q.b * dx * dy + q.c * dy * dy;
    double k1 = q.a * x0 * dx + q.b * (x0 * dy + y0 * dx) + q.c * y0 * dy + q.d * dx + q.e * dy;
    double k0 = q.a * x0 * x0 + 2 * q.b * x0 * y0 + q.c * y0 * y0 + 2 * q.d * x0 + 2 * q.e * y0 + q.f;
    double t;
    // A relatively tiny k2 means the line runs along an asymptotic direction, so one of its two
    // meetings is at infinity. Branch 1 takes that one and branch 0 the finite root, unless k1
    // vanishes as well and only the direction is left.
    if (std::fabs(k2) < (std::fabs(k1) + std::fabs(k0)) * ASYMPTOTIC) {
        if (std::fabs(k1) < ASYMPTOTIC || branch) return *result = ValueRecord{dx, dy, 0, 255}, 0;
        t = -k0 / (2 * k1);
    } else {
        double delta = k1 * k1 - k2 * k0;
        // Within the tolerance around zero the line counts as tangent and both branches give the
        // same point. For x² + y² - 25 along (1, 0) from the origin, delta is 25, branch 0 gives t
        // = -5 and branch 1 gives t = 5.
        if (delta <= -TANGENT) return 255;
        if (delta < TANGENT) t = -k1 / k2;
        else t = branch ? (std::sqrt(delta) - k1) / k2 : (-k1 - std::sqrt(delta)) / k2;
    }
    *result = ValueRecord{x0 + t * dx, y0 + t * dy, 0, 0};
    return 0;
}

// Parent 0 as a point and a direction (a side or segment from its first
// point backwards, as the conic methods take it).
void straight_line(const GeomObject* object, ValueRecord& p, ValueRecord& dir) {
    const GeomObject* s = object->parents[0];
    if (is_sided(type_code(s))) {
        const ValueRecord* start = linear_parent_first_point(object, 0);
        p = start[0];
        // Pointing from the second point back to the first fixes which root is branch 0; reversing
        // it would swap the branches of stored objects.
        dir = ValueRecord{start[0].x - start[1].x, start[0].y - start[1].y, 0, 0};
    } else {
        p = s->values[0];
        dir = *linear_parent_second_point(object, 0);
        if (s->flags & OBJ_INFINITE) p.undefined = 255;
    }
}

bool outside_straight(const GeomObject* object, const ValueRecord* point) {
    const GeomObject* s = object->parents[0];
    if (is_sided(type_code(s))) return point_outside_segment(point, linear_parent_first_point(object, 0)) != 0;
    if (type_code(s) == TYPE_RAY) return point_behind_ray(point, s->values) != 0;
    return false;
}

bool has_parents(const GeomObject* object, int count) {
    if (!object || !object->values || !object->parents || object->parent_count < count) return false;
    for (int i = 0; i < count; i++)
        if (missing(object->parents[i])) return false;
    return true;
}

// ------------------------------------------------------ the quartic in m

// A point of the conic to turn the lines about: the first of its parents
// 0, 1, 2 that is finite, else parent 3.
const ValueRecord& turning_point(const GeomObject* conic) {
    // The point must be finite because its coordinates anchor the pencil of lines, and it must lie
    // on the conic so that each line has just one further crossing to find.
    for (int i = 0; i < 3; i++)
        if (!(conic->parents[i]->flags & OBJ_INFINITE)) return conic->parents[i]->values[0];
    return conic->parents[3]->values[0];
}

// The crossing of branch `index` (0..3) of conic 1 (work w, through Q) with
// the conic q2, into the object.
void cross_through_point(GeomObject* object, const ConicWork& w, const ValueRecord& at, const Equation& q2, uint8_t index) {
    if (index > 3) return mark_missing(object);
    double e = at.x, f = at.y, A = w.a, B = w.b, C = w.c;
    // The line (e + t, f + mt) meets conic 1 again at t = H/N and conic 2 where N2·t² + U·t + S =
    // 0. Putting the first into the second and multiplying by N² gives N2·H² + U·H·N + S·N² = 0, a
    // quartic in m. If Q lies on both conics, S is 0 and the tangent at Q is a solution with t =
    // 0, so Q itself is found. For the unit circle with Q = (1, 0), m = 1 gives t = -2/2 and the
    // point (0, -1).
    double h = -2 * (A * e + B * f + w.d), k = -2 * (B * e + C * f + w.e);
    double S = q2.a * e * e + 2 * q2.b * e * f + q2.c * f * f + 2 * q2.d * e + 2 * q2.e * f + q2.f;
    double u = 2 * (q2.a * e + q2.b * f + q2.d), v = 2 * (q2.b * e + q2.c * f + q2.e);
    // Coefficients by power of m: N = A + 2Bm + Cm², N2 likewise, H = h + km, U = u + vm.
    const double N[3] = {A, 2 * B, C}, N2[3] = {q2.a, 2 * q2.b, q2.c}, H[2] = {h, k}, U[2] = {u, v};
    double p[5] = {0, 0, 0, 0, 0};
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++) p[i + j] += S * N[i] * N[j];
    for (int i = 0; i < 2; i++)
        for (int j = 0; j < 2; j++)
            for (int l = 0; l < 3; l++) p[i + j + l] += U[i] * H[j] * N[l] + N2[l] * H[i] * H[j];
    Roots r = solve_quartic(p[4], p[3], p[2], p[1], p[0]);
    ValueRecord& out = object->values[0];
    uint8_t status = r.flag[index];  // all ROOT_NONE when every m solves
    if (status == ROOT_NONE) return mark_missing(object);
    // An infinite slope has no usable m, so the point comes from the limit: the vertical line
    // meets conic 1 again k/C away from Q, or at infinity when C vanishes.
    if (status == ROOT_AT_INFINITY) {  // the vertical line through Q
        if (std::fabs(C) >= ASYMPTOTIC) out = ValueRecord{e, f + k / C, 0, 0};
        else out = ValueRecord{0, 1, 0, 255};
    } else {
        double m = r.root[index], n = A + 2 * B * m + C * m * m;
        // A vanishing n means that slope m is an asymptotic direction of conic 1. The bound grows
        // with 1 + m² because n does, so steep lines are judged like flat ones.
        if (std::fabs(n) <= 1e-9 * (std::fabs(A) + 2 * std::fabs(B) + std::fabs(C)) * (1 + m * m)) {
            out = ValueRecord{1, m, 0, 255};
        } else {
            double t = (h + k * m) / n;
            out = ValueRecord{e + t, f + m * t, 0, 0};
        }
    }
    set_infinite_flag(object, out.undefined != 0);
}

Equation circle_equation(double cx, double cy, double r) { return {1, 0, 1, -cx, -cy, cx * cx + cy * cy - r * r}; }

// Branch index of a circle, an arc or a conic with a conic: byte 0.
uint8_t root_index(const GeomObject* object) { return static_cast<uint8_t>(object->sides & 0x7F); }

// The parent named by digit `place` (0 units, 1 tens) of a code.
const GeomObject* coded_parent(const GeomObject* conic, double code, int place) {
    // Code 310 gives parent 0 for the units and parent 1 for the tens; its third digit is not
    // needed, as two points fix the line.
    int v = static_cast<int>(code);
    for (int i = 0; i < place; i++) v /= 10;
    return conic->parents[std::clamp(v % 10, 0, 4)];
}

}  // namespace

// --------------------------------------------------------------- lines

uint8_t intersect_line_with_conic(const ConicWork& w, const ValueRecord* line, ValueRecord* result, uint8_t branch) {
    Equation q{};
    if (!equation_of(w, q)) return 255;
    return line_with_equation(q, w.conic_type, line[0], line[1], branch, result);
}

void intersect_straight_conic(GeomObject* object) {
    if (!has_parents(object, 2)) return object ? mark_missing(object) : void();
    ConicWork w = load_conic_work(read_conic_data(object->parents[1]));
    ValueRecord line[2];
    straight_line(object, line[0], line[1]);
    uint8_t branch = curve_branch_get(object);
    ValueRecord* result = &object->values[0];
    if (intersect_line_with_conic(w, line, result, branch) != 0) return mark_missing(object);
    // A solution off the segment or behind the ray is swapped for the other one, unless the branch
    // is fixed. The swap is not stored, so the next evaluation starts from the saved branch again.
    if (outside_straight(object, result)) {
        if (curve_branch_is_fixed(object)) return mark_missing(object);
        if (intersect_line_with_conic(w, line, result, static_cast<uint8_t>(branch ^ 1)) != 0 || outside_straight(object, result))
            return mark_missing(object);
    }
    set_infinite_flag(object, result->undefined != 0);
}

uint8_t intersect_lines_at_infinity(const ValueRecord* r, ValueRecord* result) {
    bool first_infinite = r[0].undefined && r[1].undefined, second_infinite = r[2].undefined && r[3].undefined;
    if (first_infinite && second_infinite) return 255;
    // An ordinary line meets the line at infinity in its own direction: the line from (0, 0) to
    // (2, 3) gives (2, 3) with undefined set.
    if (first_infinite || second_infinite) {
        const ValueRecord* l = first_infinite ? r + 2 : r;
        if (l[0].undefined) *result = l[0];
        else if (l[1].undefined) *result = l[1];
        else *result = ValueRecord{l[1].x - l[0].x, l[1].y - l[0].y, 0, 255};
        result->undefined = 255;
        return 0;
    }
    // intersect_lines gets each line as a point followed by a direction, so a point at infinity
    // moves to the second place and loses its undefined mark.
    ValueRecord block[4];
    for (int i = 0; i < 2; i++) {
        const ValueRecord* l = r + 2 * i;
        if (l[0].undefined) block[2 * i] = l[1], block[2 * i + 1] = ValueRecord{l[0].x, l[0].y, 0, 0};
        else if (l[1].undefined) block[2 * i] = l[0], block[2 * i + 1] = ValueRecord{l[1].x, l[1].y, 0, 0};
        else block[2 * i] = l[0], block[2 * i + 1] = ValueRecord{l[1].x - l[0].x, l[1].y - l[0].y, 0, 0};
    }
    return intersect_lines(block, result);
}

void intersect_straight_conic_variant(GeomObject* object) {
    if (!has_parents(object, 3)) return object ? mark_missing(object) : void();
    const GeomObject* conic = object->parents[1];
    if (!conic->parents || conic->parent_count < 5) return mark_missing(object);
    ValueRecord q[5];
    q[0] = object->parents[2]->values[0];
    if (object->parents[2]->flags & OBJ_INFINITE) q[0].undefined = 255;
    ValueRecord* result = &object->values[0];
    if (conic_type_of(conic) == CONIC_DOUBLE_LINE) {
        *result = q[0];
        return set_infinite_flag(object, q[0].undefined != 0);
    }
    // Collects four conic points other than the known one. If that point is among the five, the
    // rest are used; otherwise the first four serve. Duplicates can leave fewer than four, and the
    // construction then fails.
    int n = 1;
    for (int i = 0; i < 5 && n < 5; i++) {
        ValueRecord v = conic->parents[i]->values[0];
        if (v.x == q[0].x && v.y == q[0].y) continue;
        v.undefined = (conic->parents[i]->flags & OBJ_INFINITE) ? 255 : 0;
        q[n++] = v;
    }
    if (n < 5) return mark_missing(object);
    ValueRecord p, dir;
    straight_line(object, p, dir);
    // For a finite q[0] this is a second point of the straight object, which passes through q[0].
    ValueRecord t{q[0].x + dir.x, q[0].y + dir.y, 0, 0};
    ValueRecord x1, x2, x3;
    // The hexagon is q0 q1 q2 q3 q4 X, with X the point sought. Its opposite sides meet in x1
    // (q0q1 and q3q4), x2 (q2q3 and Xq0) and x3 (q1q2 and q4X), which Pascal's theorem puts on one
    // line. So x1 and x2 give x3, and the line x3q4 cuts the straight object in X.
    const ValueRecord l1[4] = {q[0], q[1], q[3], q[4]};
    if (intersect_lines_at_infinity(l1, &x1) != 0) return mark_missing(object);
    const ValueRecord l2[4] = {q[0], t, q[2], q[3]};
    if (intersect_lines_at_infinity(l2, &x2) != 0) return mark_missing(object);
    const ValueRecord l3[4] = {x2, x1, q[1], q[2]};
    if (intersect_lines_at_infinity(l3, &x3) != 0) return mark_missing(object);
    const ValueRecord l4[4] = {x3, q[4], q[0], t};
    if (intersect_lines_at_infinity(l4, result) != 0) return mark_missing(object);
    set_infinite_flag(object, result->undefined != 0);
    // There is no other branch to try here, since the second intersection is the known point.
    if (outside_straight(object, result)) mark_missing(object);
}

// ------------------------------------------------------- circles, arcs

void intersect_circle_conic(GeomObject* object) {
    if (!has_parents(object, 2)) return object ? mark_missing(object) : void();
    const GeomObject *circle = object->parents[0], *conic = object->parents[1];
    ConicWork w = load_conic_work(read_conic_data(conic));
    if (!is_proper(w.conic_type) || !conic->parents || conic->parent_count < 5) return mark_missing(object);
    object->values[0].undefined = 0;
    if (circle->values[0].undefined) return mark_missing(object);
    if (circle->flags & OBJ_INFINITE) {  // a circle through the point at infinity: a line
        // An ellipse or circle has no real direction at infinity; for a parabola both branches
        // coincide.
        if (w.conic_type == CONIC_ELLIPSE || w.conic_type == CONIC_CIRCLE) return mark_missing(object);
        direction_at_infinity({w.a, w.b, w.c, w.d, w.e, w.f}, root_index(object), &object->values[0]);
        return set_infinite_flag(object, true);
    }
    const ValueRecord& c = circle->values[0];
    cross_through_point(object, w, turning_point(conic), circle_equation(c.x, c.y, circle->values[1].z), root_index(object));
}

void intersect_arc_conic(GeomObject* object) {
    if (!has_parents(object, 2)) return object ? mark_missing(object) : void();
    const GeomObject *arc = object->parents[0], *conic = object->parents[1];
    ConicWork w = load_conic_work(read_conic_data(conic));
    if (!is_proper(w.conic_type) || !conic->parents || conic->parent_count < 5 || arc->value_count < 4)
        return mark_missing(object);
    const ValueRecord& c = arc->values[3];
    if (c.undefined) return mark_missing(object);  // the arc's circle is a line
    object->values[0].undefined = 0;
    cross_through_point(object, w, turning_point(conic), circle_equation(c.x, c.y, c.z), root_index(object));
    // The arc test comes last and needs a finite point, so missing and infinite results skip it.
    if (!(object->flags & OBJ_MISSING) && !object->values[0].undefined && point_outside_arc(&object->values[0], arc))
        mark_missing(object);
}

// ----------------------------------------------------------- two conics

uint8_t intersect_point_pair_lines(const GeomObject* p1, const GeomObject* p2, const GeomObject* p3, const GeomObject* p4,
                                   GeomObject* object) {
    const GeomObject* p[4] = {p1, p2, p3, p4};
    double x[4], y[4];
    for (int i = 0; i < 4; i++) x[i] = p[i]->values[0].x, y[i] = p[i]->values[0].y;
    for (int l = 0; l < 4; l += 2) {
        bool first = p[l]->flags & OBJ_INFINITE, second = p[l + 1]->flags & OBJ_INFINITE;
        // Adding the finite partner to a direction makes a second finite point on the same line,
        // so one formula serves both kinds.
        if (first) x[l] += x[l + 1], y[l] += y[l + 1];
        else if (second) x[l + 1] += x[l], y[l + 1] += y[l];
    }
    double a1 = y[1] - y[0], b1 = -(x[1] - x[0]), c1 = -(a1 * x[0] + b1 * y[0]);
    double a2 = y[3] - y[2], b2 = -(x[3] - x[2]), c2 = -(a2 * x[2] + b2 * y[2]);
    double det = a1 * b2 - a2 * b1;
    ValueRecord& out = object->values[0];
    if (std::fabs(det) >= ASYMPTOTIC) {
        // Cramer's rule: the lines (0, 0)-(2, 2) and (0, 2)-(2, 0) have det = -8 and cross at (1,
        // 1).
        out = ValueRecord{(b1 * c2 - b2 * c1) / det, (a2 * c1 - a1 * c2) / det, 0, 0};
        set_infinite_flag(object, false);
        return 0;
    }
    // Distinct parallels leave their direction in the value, yet the object is still marked
    // missing and 255 returned. Coinciding lines leave the value untouched.
    if (std::fabs(a1 * c2 - a2 * c1) >= ASYMPTOTIC || std::fabs(b1 * c2 - b2 * c1) >= ASYMPTOTIC) {
        out = ValueRecord{-(x[1] - x[0]), -(y[1] - y[0]), 0, 255};
        object->flags |= OBJ_INFINITE;
    }
    mark_missing(object);
    return 255;
}

void intersect_conic_conic(GeomObject* object) {
    if (!has_parents(object, 2)) return object ? mark_missing(object) : void();
    const GeomObject *one = object->parents[0], *two = object->parents[1];
    if (!one->parents || one->parent_count < 5 || !two->parents || two->parent_count < 5) return mark_missing(object);
    ConicWork w1 = load_conic_work(read_conic_data(one)), w2 = load_conic_work(read_conic_data(two));
    if (is_lines(w1.conic_type) && is_lines(w2.conic_type)) {
        uint32_t pair = object->sides;
        if (pair > 3) return mark_missing(object);
        bool second1 = pair >= 2, second2 = pair & 1;
        if ((second1 && w1.conic_type == CONIC_LINE_AND_INFINITY) || (second2 && w2.conic_type == CONIC_LINE_AND_INFINITY))
            return mark_missing(object);
        double code1 = second1 ? w1.reduced2 : w1.reduced1, code2 = second2 ? w2.reduced2 : w2.reduced1;
        intersect_point_pair_lines(coded_parent(one, code1, 0), coded_parent(one, code1, 1), coded_parent(two, code2, 0),
                                   coded_parent(two, code2, 1), object);
        return;
    }
    // cross_through_point needs a proper conic to turn its lines about, so one is brought to the
    // front. The parents swap along with the work areas because turning_point must read the conic
    // that w1 describes. If neither is proper, as with a double line and a pair of lines, the
    // point is missing.
    if (!is_proper(w1.conic_type)) std::swap(w1, w2), std::swap(one, two);
    Equation q2{};
    if (!is_proper(w1.conic_type) || !equation_of(w2, q2)) return mark_missing(object);
    cross_through_point(object, w1, turning_point(one), q2, root_index(object));
}

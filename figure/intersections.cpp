// Intersection points of straight objects, circles and arcs: the selector
// bytes of `sides`, the line-circle and circle-circle solvers, and the five
// compute operations of the intersection kind.
//
// A chosen common point stays put while the figure moves: each solver picks
// its root by a side that moves continuously with the parents (along the
// line's direction, or across the line of centres); a point bound to a
// segment, ray or arc falls back to the other root when its own leaves the
// bounded parent, unless its branch is fixed; the second-variant methods
// reflect a known common point and so can never meet it.
//
// Runs on every mouse move while dragging: nothing allocates, every
// division is guarded, and a missing root marks the object instead of
// yielding a NaN.
#include <cmath>

#include "figure/figure_internal.h"
#include "figure/method_operations.h"

namespace {

bool is_sided(int16_t code) { return code >= TYPE_SEGMENT && code <= TYPE_POLYGON; }
bool is_curved(int16_t code) { return code == TYPE_CIRCLE || code == TYPE_ARC || code == TYPE_CONIC; }
bool at_infinity(const ValueRecord& record) { return record.undefined != 0; }

GeomObject* parent(const GeomObject* object, int i) { return object->parents[i]; }

// Byte i of `sides`; parents beyond the fourth carry no choice.
uint8_t selector_byte(const GeomObject* object, int i) {
    return i >= 0 && i < 4 ? static_cast<uint8_t>(object->sides >> (8 * i)) : 0;
}

// The selector byte of the first curved one of parents 0 and 1, as a shift
// into `sides`; -1 when neither is curved.
int curve_selector_shift(const GeomObject* object) {
    for (int i = 0; i < 2 && i < object->parent_count; i++)
        if (is_curved(type_code(parent(object, i)))) return 8 * i;
    return -1;
}

uint8_t curve_selector(const GeomObject* object) {
    int shift = curve_selector_shift(object);
    return shift < 0 ? 0 : static_cast<uint8_t>(object->sides >> shift);
}

// Sets or clears the fixed bit of each curved one of parents 0 and 1.
void set_curve_fixed_bits(GeomObject* object, bool fixed) {
    for (int i = 0; i < 2 && i < object->parent_count; i++) {
        if (!is_curved(type_code(parent(object, i)))) continue;
        uint32_t bit = 0x80u << (8 * i);
        object->sides = fixed ? (object->sides | bit) : (object->sides & ~bit);
    }
}

ValueRecord direction(double x, double y) { return ValueRecord{x, y, 0.0, 0}; }

ValueRecord difference(const ValueRecord& to, const ValueRecord& from) {
    return direction(to.x - from.x, to.y - from.y);
}

// The centre record of a circle (record 0) or an arc (record 3).
const ValueRecord& centre_of(const GeomObject* curve) {
    return type_code(curve) == TYPE_ARC ? curve->values[3] : curve->values[0];
}

// The centre and the point carrying the radius, as the solvers take them.
void put_circle(const GeomObject* curve, ValueRecord* block) {
    if (type_code(curve) == TYPE_ARC) {
        block[0] = curve->values[3];
        block[1] = curve->values[0];
        block[1].z = curve->values[3].z;
    } else {
        block[0] = curve->values[0];
        block[1] = curve->values[1];
    }
}

// The point and the direction of straight parent i. A side or segment runs
// from its start S to the record after it; `backwards` takes S minus that
// record as the direction.
void put_line(const GeomObject* object, int i, bool backwards, ValueRecord* block) {
    if (is_sided(type_code(parent(object, i)))) {
        const ValueRecord* start = linear_parent_first_point(object, i);
        block[0] = *start;
        block[1] = backwards ? difference(start[0], start[1]) : difference(start[1], start[0]);
    } else {
        block[0] = parent(object, i)->values[0];
        block[1] = *linear_parent_second_point(object, i);
    }
}

// True when the point lies off bounded parent i (a segment or polygon side,
// a ray, an arc); lines, axes and circles hold every point of their carrier.
bool outside_parent(const GeomObject* object, int i, const ValueRecord* point) {
    const GeomObject* p = parent(object, i);
    int16_t code = type_code(p);
    if (is_sided(code)) return point_outside_segment(point, linear_parent_first_point(object, i)) != 0;
    if (code == TYPE_RAY) return point_behind_ray(point, p->values) != 0;
    if (code == TYPE_ARC) return point_outside_arc(point, p) != 0;
    return false;
}

bool outside_either_parent(const GeomObject* object, const ValueRecord* point) {
    return outside_parent(object, 0, point) || outside_parent(object, 1, point);
}

// The value records the computes read of a parent of this type.
int16_t records_read(int16_t code) {
    switch (code) {
    case TYPE_POINT: return 1;
    case TYPE_AXES: return 3;
    case TYPE_ARC: return 4;
    default: return 2;
    }
}

// The parents and the value record a compute reads and writes.
bool has_parents(const GeomObject* object, int count) {
    if (object->values == nullptr || object->value_count < 1) return false;
    if (object->parents == nullptr || object->parent_count < count) return false;
    for (int i = 0; i < count; i++) {
        const GeomObject* p = object->parents[i];
        if (p == nullptr || p->values == nullptr || p->value_count < records_read(type_code(p))) return false;
    }
    return true;
}

void mark_missing(GeomObject* object) { object->flags |= OBJ_MISSING; }

void mark_if_at_infinity(GeomObject* object) {
    if (at_infinity(object->values[0])) object->flags |= OBJ_INFINITE;
}

using Solver = uint8_t (*)(const ValueRecord* block, ValueRecord* result, uint8_t branch);

// The common point of the chosen branch; when it lies off a bounded parent,
// the other branch unless the chosen one is fixed.
void settle_branch(GeomObject* object, const ValueRecord* block, Solver solve) {
    ValueRecord* result = &object->values[0];
    if (solve(block, result, curve_branch_get(object)) != 0) {
        mark_missing(object);
        return;
    }
    mark_if_at_infinity(object);
    if (!outside_either_parent(object, result)) return;
    mark_missing(object);
    if (curve_branch_is_fixed(object)) return;
    if (solve(block, result, curve_other_branch_get(object)) == 0 && !outside_either_parent(object, result))
        object->flags &= static_cast<uint8_t>(~OBJ_MISSING);
}

// K moved by twice its distance to the line through `base` perpendicular
// to v: the reflection in that line. K itself when v has no length.
ValueRecord reflect_across(const ValueRecord& k, const ValueRecord& base, double vx, double vy) {
    ValueRecord result = k;
    double g = vx * (base.x - k.x) + vy * (base.y - k.y);
    double n = vx * vx + vy * vy;
    if (n > GEOM_EPSILON) {
        result.x += 2.0 * g * vx / n;
        result.y += 2.0 * g * vy / n;
    }
    result.undefined = 0;
    return result;
}

}  // namespace

// ------------------------------------------------------------ selectors

ValueRecord* linear_parent_first_point(const GeomObject* object, int i) {
    GeomObject* p = parent(object, i);
    int16_t code = type_code(p);
    if (code != TYPE_TRIANGLE && code != TYPE_POLYGON) return &p->values[0];
    // Side k runs to record k + 1, which must lie in the polygon's block.
    int k = selector_byte(object, i) & 0x7F;
    return k + 1 < p->value_count ? &p->values[k] : &p->values[0];
}

ValueRecord* linear_parent_second_point(const GeomObject* object, int i) {
    GeomObject* p = parent(object, i);
    if (type_code(p) != TYPE_AXES) return &p->values[1];
    int axis = selector_byte(object, i) & 0x7F;
    return axis == 2 && p->value_count > 2 ? &p->values[2] : &p->values[1];
}

uint8_t curve_branch_get(const GeomObject* object) { return curve_selector(object) & 0x7F; }

uint8_t curve_other_branch_get(const GeomObject* object) {
    if (curve_selector_shift(object) < 0) return 0;
    return static_cast<uint8_t>((curve_branch_get(object) + 1) & 1);
}

uint8_t curve_branch_is_fixed(const GeomObject* object) { return curve_selector(object) & 0x80; }

void selector_flag_set(GeomObject* object) { set_curve_fixed_bits(object, true); }

void selector_flag_clear(GeomObject* object) { set_curve_fixed_bits(object, false); }

// -------------------------------------------------------------- solvers

uint8_t intersect_line_circle(const ValueRecord* block, ValueRecord* result, uint8_t branch) {
    const ValueRecord& p = block[0];
    const ValueRecord& d = block[1];
    const ValueRecord& c = block[2];
    const ValueRecord& q = block[3];
    const double r = q.z;
    const double nx = -d.y, ny = d.x;
    const double w = nx * nx + ny * ny;
    const double h = (p.y - c.y) * d.x - (p.x - c.x) * d.y;
    result->undefined = 0;

    if (at_infinity(c)) {
        if (at_infinity(q)) {
            // A circle at infinity: it meets the line in the line's own
            // direction, unless the two coincide.
            if (std::fabs(q.x - c.x) + std::fabs(q.y - c.y) >= GEOM_EPSILON) {
                *result = direction(d.x, d.y);
                result->undefined = 255;
                return 0;
            }
            if (std::fabs(d.x - c.x) + std::fabs(d.y - c.y) < GEOM_EPSILON) {
                *result = c;
                return 0;
            }
            return 255;
        }
        // The straight line through Q with normal C.
        const ValueRecord lines[4] = {p, d, q, direction(-c.y, c.x)};
        return intersect_lines(lines, result);
    }
    if (at_infinity(q)) {
        *result = direction(d.x, d.y);
        result->undefined = 255;
        return 0;
    }

    const double length = std::sqrt(w);
    if (length < GEOM_EPSILON) {
        // A line of no length is the single point P.
        if (std::fabs(std::hypot(p.x - c.x, p.y - c.y) - r) >= GEOM_EPSILON) return 255;
        result->x = p.x;
        result->y = p.y;
        return 0;
    }
    const double disc = r * r * w - h * h;
    if (disc <= -GEOM_EPSILON) {
        const double scale = 20.0 * (std::fabs(h) + r * r * length + w * r);
        if (!(scale > 0.0) || disc / scale <= -GEOM_EPSILON) return 255;
    }
    // A slightly negative discriminant counts as a tangent.
    const double along = std::sqrt(std::fabs(disc)) / w;
    const double fx = c.x + h * nx / w;
    const double fy = c.y + h * ny / w;
    const double sign = (branch & 0x7F) == 0 ? -1.0 : 1.0;
    result->x = fx + sign * along * d.x;
    result->y = fy + sign * along * d.y;
    return 0;
}

uint8_t intersect_circle_circle(const ValueRecord* block, ValueRecord* result, uint8_t branch) {
    const ValueRecord& c1 = block[0];
    const ValueRecord& c2 = block[2];
    const double r1 = block[1].z, r2 = block[3].z;
    const double dx = c1.x - c2.x, dy = c1.y - c2.y;
    const double dd = dx * dx + dy * dy;
    result->undefined = 0;

    if (at_infinity(c1) || at_infinity(c2)) {
        // One circle is a straight line: through its Q, along its normal turned.
        const bool first = at_infinity(c1);
        const ValueRecord& normal = first ? c1 : c2;
        const ValueRecord line_circle[4] = {first ? block[1] : block[3], direction(-normal.y, normal.x),
                                            first ? block[2] : block[0], first ? block[3] : block[1]};
        return intersect_line_circle(line_circle, result, branch);
    }

    const double s = r1 + r2, t = r1 - r2;
    const double d = std::sqrt(dd);
    if (d < GEOM_EPSILON) return 255;  // concentric
    // M: the foot of the common chord on the line of centres.
    const double k = -s * t / (2.0 * dd) - 0.5;
    const double mx = c1.x + k * dx, my = c1.y + k * dy;
    auto put_m = [&] {
        result->x = mx;
        result->y = my;
        return uint8_t{0};
    };

    const double outer = s * s - dd;
    if (!(outer > -GEOM_EPSILON || std::fabs(2.0 * s - d) * outer / 2.0 > -GEOM_EPSILON)) {
        // Apart (d > |s| here, so d + s > 0); touching within the tolerance.
        const double gap = d - s;
        if (gap < GEOM_EPSILON || gap / ((d + s) * 10.0) < GEOM_EPSILON) return put_m();
        return 255;
    }
    const double inner = dd - t * t;
    // (inner < 0 means d < |t|, so d - 2t cannot be 0 where it divides.)
    if (!(inner > -GEOM_EPSILON || inner / (2.0 * std::fabs(d - 2.0 * t)) > -GEOM_EPSILON)) {
        // One inside the other; touching within the tolerance.
        const double gap = std::fabs(d - std::fabs(t));
        if (gap < GEOM_EPSILON || gap / ((std::fabs(t) + d) * 10.0) < GEOM_EPSILON) return put_m();
        return 255;
    }
    const double q = std::sqrt(std::fabs(r1 * r1 / dd - k * k));
    const double sign = (branch & 0x7F) == 0 ? 1.0 : -1.0;
    result->x = mx + sign * q * dy;
    result->y = my - sign * q * dx;
    return 0;
}

// ------------------------------------------------------------- computes

void intersection_update_line_line(GeomObject* point) {
    if (!has_parents(point, 2)) return mark_missing(point);
    const bool first_far = parent(point, 0)->flags & OBJ_INFINITE;
    const bool second_far = parent(point, 1)->flags & OBJ_INFINITE;
    if (first_far && second_far) return mark_missing(point);
    ValueRecord block[4];
    if (first_far || second_far) {
        // The line at infinity meets the other in that one's direction; a
        // segment or side never reaches it, which its range test tells.
        const int other = first_far ? 1 : 0;
        put_line(point, other, false, block);
        point->values[0] = block[1];
        point->values[0].undefined = 255;
        point->flags |= OBJ_INFINITE;
        if (outside_parent(point, other, &point->values[0])) mark_missing(point);
        return;
    }
    put_line(point, 0, false, block);
    put_line(point, 1, false, block + 2);
    if (intersect_lines(block, &point->values[0]) != 0) return mark_missing(point);
    mark_if_at_infinity(point);
    if (outside_either_parent(point, &point->values[0])) mark_missing(point);
}

void intersection_update_line_circle(GeomObject* point) {
    if (!has_parents(point, 2)) return mark_missing(point);
    // The line at infinity has no point on a circle of the plane.
    if (parent(point, 0)->flags & OBJ_INFINITE) return mark_missing(point);
    ValueRecord block[4];
    put_line(point, 0, true, block);
    put_circle(parent(point, 1), block + 2);
    settle_branch(point, block, intersect_line_circle);
}

void intersection_update_line_circle_2(GeomObject* point) {
    if (!has_parents(point, 3)) return mark_missing(point);
    ValueRecord line[2];
    put_line(point, 0, false, line);
    const ValueRecord& d = line[1];
    const ValueRecord& c = centre_of(parent(point, 1));
    const ValueRecord& k = parent(point, 2)->values[0];
    ValueRecord* result = &point->values[0];
    if (at_infinity(c) || at_infinity(k)) {
        // A straight circle meets the line only once: in the known point.
        *result = k;
        mark_if_at_infinity(point);
        return;
    }
    const double n = d.x * d.x + d.y * d.y;
    if (n < GEOM_EPSILON) return mark_missing(point);  // a side of no length
    const double g = d.x * (c.x - k.x) + d.y * (c.y - k.y);
    result->x = k.x + 2.0 * g * d.x / n;
    result->y = k.y + 2.0 * g * d.y / n;
    result->undefined = 0;
    if (outside_either_parent(point, result)) mark_missing(point);
}

void intersection_update_circle_circle(GeomObject* point) {
    if (!has_parents(point, 2)) return mark_missing(point);
    ValueRecord block[4];
    put_circle(parent(point, 0), block);
    put_circle(parent(point, 1), block + 2);
    settle_branch(point, block, intersect_circle_circle);
}

void intersection_update_circle_circle_2(GeomObject* point) {
    if (!has_parents(point, 3)) return mark_missing(point);
    // A straight circle (or arc) has its centre record at infinity.
    const bool straight0 = at_infinity(centre_of(parent(point, 0)));
    const bool straight1 = at_infinity(centre_of(parent(point, 1)));
    const ValueRecord& k = parent(point, 2)->values[0];
    ValueRecord* result = &point->values[0];
    if (straight0 && straight1) {
        *result = k;
        mark_if_at_infinity(point);
        return;
    }
    // Item 0 is the straight one when there is one.
    const GeomObject* item0 = parent(point, straight1 ? 1 : 0);
    const GeomObject* item1 = parent(point, straight1 ? 0 : 1);
    const ValueRecord& a = centre_of(item0);
    const ValueRecord& b = centre_of(item1);
    // Perpendicular to the line of centres; along a straight circle.
    const bool straight = straight0 || straight1;
    const double vx = straight ? a.y : a.y - b.y;
    const double vy = straight ? -a.x : b.x - a.x;
    *result = reflect_across(k, b, vx, vy);
    if (outside_either_parent(point, result)) mark_missing(point);
}

// Placing a point on its object by parameter: the point at step t of n along
// parent 0 (loci sample their driving point with it, the animation steps a
// point with it). Each operation writes `x` and `y` of the point's record 0
// (on a polygon also `sides`) and recomputes no dependent, except on a
// locus, whose chain it runs and leaves as it found it.
//
// Pre: n >= 1, and 0 <= t < n on closed and unbounded objects, 0 <= t <= n
// on segments. A parent that gives no position for the step (at infinity,
// of no length or direction, records missing) leaves the point where it is.
// Nothing here allocates.
#include <cmath>
#include <numbers>

#include "figure/figure_internal.h"
#include "figure/method_operations.h"

namespace {

constexpr double TWO_PI = 2 * std::numbers::pi;

bool has_records(const GeomObject* object, int16_t count) {
    return object != nullptr && object->values != nullptr && object->value_count >= count;
}

// Parent 0 of the point when it holds `count` records and the point has a
// record 0 to write; null otherwise.
GeomObject* carrier_of(GeomObject* point, int16_t count) {
    if (!has_records(point, 1) || point->parents == nullptr || point->parent_count < 1) return nullptr;
    GeomObject* carrier = point->parents[0];
    return has_records(carrier, count) ? carrier : nullptr;
}

void move_to(GeomObject* point, double x, double y) {
    if (!std::isfinite(x) || !std::isfinite(y)) return;
    point->values[0].x = x;
    point->values[0].y = y;
}

void move_between(GeomObject* point, const ValueRecord& a, const ValueRecord& b, double f) {
    move_to(point, a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f);
}

// Step t of n on the line through `base` along d: steps of a unit length
// (length_scale pixels) shrinking with √n, on both sides of the base point, or from it forwards on
// a ray.
void step_along_line(GeomObject* point, const ValueRecord& base, const ValueRecord& d, int16_t n, double t,
                     bool from_base) {
    double length = std::fabs(d.x) + std::fabs(d.y);
    if (length < GEOM_EPSILON) return;
    double s = std::sqrt(static_cast<double>(n)) / 4.0;
    double c = from_base ? t : t - n / 2;
    double g = length_scale * c / (length * s);
    move_to(point, base.x + g * d.x, base.y + g * d.y);
}

bool usable(int16_t n, double t) { return n >= 1 && std::isfinite(t); }

// The parts of a point that a place operation and the computes it sets off
// change: its first three records and its side.
struct PointState {
    ValueRecord records[3];
    int16_t count;
    uint32_t sides;
};

PointState save_point(const GeomObject* point) {
    PointState state{};
    state.count = point->value_count < 3 ? point->value_count : 3;
    for (int16_t i = 0; i < state.count; i++) state.records[i] = point->values[i];
    state.sides = point->sides;
    return state;
}

void restore_point(GeomObject* point, const PointState& state) {
    for (int16_t i = 0; i < state.count; i++) point->values[i] = state.records[i];
    point->sides = state.sides;
}

void recompute_parents(GeomObject* object) {
    for (int16_t i = 0; i < object->parent_count; i++) update_object_flags(object->parents[i]);
}

}  // namespace

int16_t polygon_vertex_count(const GeomObject* polygon) {
    const int16_t code = type_code(polygon);
    if ((code != TYPE_TRIANGLE && code != TYPE_POLYGON) || !polygon->values) return 0;
    // m sides need m + 1 records (the last repeats vertex 0).
    const int16_t m = polygon->value_count > 1 ? static_cast<int16_t>(polygon->value_count - 1) : 0;
    return code == TYPE_TRIANGLE && m > 3 ? 3 : m;
}

PlaceOperation place_operation_of(const GeomObject* point) {
    const ConstructionMethod* method = method_of(point);
    return method != nullptr ? method->place : nullptr;
}

void place_point_on_segment(GeomObject* point, int16_t n, double t) {
    GeomObject* segment = carrier_of(point, 2);
    if (segment == nullptr || !usable(n, t)) return;
    move_between(point, segment->values[0], segment->values[1], t / n);
}

void place_point_on_line(GeomObject* point, int16_t n, double t) {
    GeomObject* line = carrier_of(point, 2);
    if (line == nullptr || !usable(n, t) || (line->flags & OBJ_INFINITE)) return;
    const ValueRecord* d = linear_parent_second_point(point, 0);
    if (d == nullptr) return;
    step_along_line(point, line->values[0], *d, n, t, type_code(line) == TYPE_RAY);
}

void place_point_on_circle(GeomObject* point, int16_t n, double t) {
    GeomObject* circle = carrier_of(point, 2);
    if (circle == nullptr || !usable(n, t) || (circle->flags & OBJ_INFINITE)) return;
    const ValueRecord& centre = circle->values[0];
    if (centre.undefined) {
        // A circle whose centre is at infinity is the line through its
        // record 1 across the centre's direction.
        ValueRecord along{centre.y, -centre.x, 0, 0};
        step_along_line(point, circle->values[1], along, n, t, false);
        return;
    }
    double r = circle->values[1].z, theta = TWO_PI * t / n;
    move_to(point, centre.x + r * std::cos(theta), centre.y + r * std::sin(theta));
}

void place_point_on_arc(GeomObject* point, int16_t n, double t) {
    GeomObject* arc = carrier_of(point, 4);
    if (arc == nullptr || !usable(n, t)) return;
    const ValueRecord* v = arc->values;
    if (v[3].undefined) {
        // A straight arc: only the segment form has steps of its own.
        if (linear_side_code(arc) == 3) move_between(point, v[0], v[2], t / n);
        return;
    }
    double angles[3];
    read_arc_angles(arc, angles);
    double a0 = angles[0], am = angles[1], a1 = angles[2];
    bool crosses_zero = (am < a0 && am < a1) || (am > a0 && am > a1);
    double theta;
    if (!crosses_zero) {
        theta = a0 + t * (a1 - a0) / n;
    } else {
        double w = TWO_PI - std::fabs(a1 - a0);
        theta = a1 > a0 ? a0 - t * w / n : a0 + t * w / n;
    }
    double r = v[3].z;
    move_to(point, v[3].x + r * std::cos(theta), v[3].y + r * std::sin(theta));
}

void place_point_on_polygon(GeomObject* point, int16_t n, double t) {
    GeomObject* polygon = carrier_of(point, 2);
    if (polygon == nullptr || !usable(n, t)) return;
    const int16_t m = polygon_vertex_count(polygon);
    if (m < 1) return;
    // Whole steps per side; fewer steps than sides spread over the sides.
    double per_side = n >= m ? static_cast<double>(n / m) : static_cast<double>(n) / m;
    double u = t / per_side;
    if (u < 0) u = 0;
    if (u > m) u = m;
    int16_t k = static_cast<int16_t>(u);
    if (k > m - 1) k = static_cast<int16_t>(m - 1);
    move_between(point, polygon->values[k], polygon->values[k + 1], u - k);
    point->sides = static_cast<uint32_t>(k);
}

void place_point_on_locus(GeomObject* point, int16_t n, double t) {
    GeomObject* locus = carrier_of(point, 1);
    if (locus == nullptr || !usable(n, t) || locus->parents == nullptr || locus->parent_count < 1) return;
    GeomObject* driver = locus->parents[0];
    GeomObject* traced = locus->parents[locus->parent_count - 1];
    if (!has_records(driver, 1) || !has_records(traced, 1)) return;
    PointState kept = save_point(driver);
    if (PlaceOperation place = place_operation_of(driver)) place(driver, n, t);
    recompute_parents(locus);
    const ValueRecord& image = traced->values[0];
    if (!(traced->flags & (OBJ_MISSING | OBJ_INFINITE)) && !image.undefined) move_to(point, image.x, image.y);
    restore_point(driver, kept);
    recompute_parents(locus);
}

// The property checks: whether three points are collinear, two straight
// objects parallel or perpendicular, a point equally far from two others,
// a point on an object. Each shows its first answer box when the property
// holds and its second when it does not. Tolerances are absolute, in
// window pixels or in normalised products.
#include <cmath>

#include "calc/calc_internal.h"
#include "conics/conics.h"
#include "figure/figure.h"
#include "figure/method_operations.h"

namespace {

constexpr double COLLINEAR_TOLERANCE = 1e-10;  // normalised cross product
constexpr double TOLERANCE = 1e-9;             // normalised products, pixels
constexpr double SIDE_TOLERANCE = 1e-10;       // chord sides, a ray's origin

bool has_records(const GeomObject* o, int16_t n) { return o && o->values && o->value_count >= n; }
bool ready(const GeomObject* check, int16_t parents) {
    if (!check->parents || check->parent_count < parents) return false;
    for (int16_t i = 0; i < parents; ++i)
        if (!has_records(check->parents[i], 1)) return false;
    return true;
}

ValueRecord minus(const ValueRecord& p, const ValueRecord& q) { return ValueRecord{p.x - q.x, p.y - q.y, 0, 0}; }
double dot(const ValueRecord& u, const ValueRecord& v) { return u.x * v.x + u.y * v.y; }
double distance(const ValueRecord& p, const ValueRecord& q) { return std::hypot(p.x - q.x, p.y - q.y); }
const ValueRecord& position(const GeomObject* check, int i) { return check->parents[i]->values[0]; }

// Points the object's shown box at the answer.
void show_answer(GeomObject* check, bool holds) {
    TextBox* const* answers = reinterpret_cast<TextBox* const*>(check->values);
    if (answers) check->text_box = answers[holds ? 0 : 1];
}

// The direction of straight parent i: a line's, a ray's, the chosen axis;
// a segment's, a vector's or the chosen side's end minus its start.
ValueRecord straight_direction(const GeomObject* check, int i) {
    switch (type_code(check->parents[i])) {
    case TYPE_LINE:
    case TYPE_RAY:
    case TYPE_AXES: return *linear_parent_second_point(check, i);
    default: {
        const ValueRecord* start = linear_parent_first_point(check, i);
        return minus(start[1], start[0]);
    }
    }
}

bool on_segment(const ValueRecord& p, const ValueRecord& s0, const ValueRecord& s1) {
    const ValueRecord to_start = minus(s0, p);
    const ValueRecord along = minus(s0, s1);
    return point_pair_measure_1(&to_start, &along) < TOLERANCE && dot(minus(s1, p), to_start) <= 0;
}

// (M.y - S.y)(E.x - S.x) - (E.y - S.y)(M.x - S.x): the side of the chord SE.
double chord_side(const ValueRecord& s, const ValueRecord& e, const ValueRecord& m) {
    return (m.y - s.y) * (e.x - s.x) - (e.y - s.y) * (m.x - s.x);
}

bool on_arc(const ValueRecord& p, const ValueRecord* v) {
    if (std::fabs(distance(p, v[3]) - v[3].z) >= TOLERANCE) return false;
    const double c1 = chord_side(v[0], v[2], v[1]), c2 = chord_side(v[0], v[2], p);
    return (c1 >= -SIDE_TOLERANCE && c2 >= -SIDE_TOLERANCE) || (c1 <= SIDE_TOLERANCE && c2 <= SIDE_TOLERANCE);
}

bool on_polygon(const ValueRecord& p, const GeomObject* polygon) {
    const int16_t n = polygon->parent_count;
    if (!has_records(polygon, n + 1)) return false;
    for (int16_t k = 0; k < n; ++k)
        if (on_segment(p, polygon->values[k], polygon->values[k + 1])) return true;
    return false;
}

bool on_conic(const ValueRecord& p, GeomObject* conic) {
    double qx = p.x + 1, qy = p.y;  // stays off when the conic offers no point
    project_point_on_conic(conic, p.x, p.y, &qx, &qy);
    return std::hypot(p.x - qx, p.y - qy) < TOLERANCE;
}

bool on_straight(const GeomObject* check, const ValueRecord& p) {
    const GeomObject* o = check->parents[1];
    const ValueRecord u = minus(p, o->values[0]);
    const ValueRecord d = *linear_parent_second_point(check, 1);
    if (point_pair_measure_1(&u, &d) >= TOLERANCE) return false;
    return type_code(o) != TYPE_RAY || dot(u, d) >= -SIDE_TOLERANCE;
}

bool point_is_on(const GeomObject* check) {
    const ValueRecord& p = position(check, 0);
    GeomObject* o = check->parents[1];
    switch (type_code(o)) {
    case TYPE_CIRCLE: return has_records(o, 2) && std::fabs(distance(p, o->values[0]) - o->values[1].z) < TOLERANCE;
    case TYPE_ARC: return has_records(o, 4) && on_arc(p, o->values);
    case TYPE_CONIC: return on_conic(p, o);
    case TYPE_SEGMENT:
    case TYPE_VECTOR: return has_records(o, 2) && on_segment(p, o->values[0], o->values[1]);
    case TYPE_TRIANGLE:
    case TYPE_POLYGON: return on_polygon(p, o);
    case TYPE_LINE:
    case TYPE_RAY:
    case TYPE_AXES: return has_records(o, type_code(o) == TYPE_AXES ? 3 : 2) && on_straight(check, p);
    default: return false;
    }
}

bool straight_parents_ready(const GeomObject* check) {
    return ready(check, 2) && has_records(check->parents[0], 2) && has_records(check->parents[1], 2);
}

}  // namespace

uint8_t straight_directions_test(GeomObject* check, uint8_t mode) {
    if (!straight_parents_ready(check)) return 0;
    const ValueRecord u = straight_direction(check, 0), v = straight_direction(check, 1);
    const double measure = mode == 0 ? point_pair_measure_1(&u, &v) : point_pair_measure_0(&u, &v);
    return measure < TOLERANCE ? 1 : 0;
}

void compute_collinear_check(GeomObject* check) {
    if (!ready(check, 3)) return;
    const ValueRecord ab = minus(position(check, 0), position(check, 1));
    const ValueRecord ac = minus(position(check, 0), position(check, 2));
    show_answer(check, point_pair_measure_1(&ab, &ac) < COLLINEAR_TOLERANCE);
}

void compute_parallel_check(GeomObject* check) {
    if (straight_parents_ready(check)) show_answer(check, straight_directions_test(check, 0) != 0);
}

void compute_perpendicular_check(GeomObject* check) {
    if (straight_parents_ready(check)) show_answer(check, straight_directions_test(check, 1) != 0);
}

void compute_equidistant_check(GeomObject* check) {
    if (!ready(check, 3)) return;
    const ValueRecord& a = position(check, 0);
    show_answer(check, std::fabs(distance(a, position(check, 1)) - distance(a, position(check, 2))) < TOLERANCE);
}

void compute_member_check(GeomObject* check) {
    if (!ready(check, 2)) return;
    show_answer(check, point_is_on(check));
}

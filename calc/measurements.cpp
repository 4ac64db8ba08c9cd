// Measurements: distances, lengths, path lengths along a polygon,
// perimeters, areas, slopes and angles, computed from the parents in
// internal units and shown through format_real_number. An infinite or
// undefined measure is record 0's `undefined` byte with the largest double.
#include <cmath>
#include <numbers>

#include "calc/calc.h"
#include "calc/calc_internal.h"
#include "calc/checked_math.h"
#include "calc/polygon_area.h"
#include "conics/conics.h"
#include "figure/figure.h"

namespace {

// An absolute limit used for unlike things: radians, coordinate differences, a normalised product
// and the final value in internal units. Changing it moves all of these limits together.
constexpr double EPSILON = 1e-10;
constexpr double PI = std::numbers::pi;
constexpr double TWO_PI = 2 * std::numbers::pi;

// The result of one measure: its value, or undefined.
struct Measure {
    double value = 0;
    bool undefined = false;
    // Both members change together: the flag ends up as the record's byte, and format_real_number
    // recognises the huge value as infinite even without that byte.
    void set_undefined() {
        undefined = true;
        value = NO_ROOT_VALUE;
    }
};

bool has_records(const GeomObject* o, int16_t n) { return o && o->values && o->value_count >= n; }
// Dereferences its argument, so callers run has_records on it first.
bool point_at_infinity(const GeomObject* p) {
    return (p->flags & OBJ_INFINITE) || (has_records(p, 1) && p->values[0].undefined);
}
double distance(const ValueRecord& a, const ValueRecord& b) { return std::hypot(a.x - b.x, a.y - b.y); }

// An angle difference in [-pi + eps, pi]; values just above -pi read pi.
double normalise_angle(double v) {
    // One turn each way is enough because callers subtract two directions that each lie within a
    // single turn. For example, 3pi/2 - 0 exceeds pi and becomes -pi/2.
    if (v > PI) v -= TWO_PI;
    if (v < -PI) v += TWO_PI;
    if (v - EPSILON < -PI) v = PI;
    return v;
}

double positive_direction(double dx, double dy) {
    double a = checked_atan2(dy, dx);
    return a < 0 ? a + TWO_PI : a;
}

// The top three bits of a unit code are its dimension, and 1 is length. Circles, polygons and
// conics use this to choose between perimeter and area.
bool is_length_unit(const GeomObject* m) { return number_unit_code(m) >> 5 == 1; }

void measure_angle(GeomObject* m, Measure* r) {
    GeomObject *a = m->parents[0], *v = m->parents[1], *c = m->parents[2];
    if (!has_records(a, 1) || !has_records(v, 1) || !has_records(c, 1)) return;
    // Without a finite vertex there are no directions to compare. Three infinite points mark the
    // measure missing; with another mix the value stays 0.
    if (point_at_infinity(v)) {
        if (point_at_infinity(a) && point_at_infinity(c)) m->flags |= OBJ_MISSING;
        return;
    }
    double alpha[2];
    GeomObject* ends[2] = {a, c};
    for (int k = 0; k < 2; ++k) {
        const ValueRecord& p = ends[k]->values[0];
        double dx = p.x, dy = p.y;
        // An infinite point's x and y already are a direction, so the vertex is subtracted only
        // from finite ends.
        if (!point_at_infinity(ends[k])) {
            dx -= v->values[0].x;
            dy -= v->values[0].y;
        }
        // An end lying on the vertex has no direction. The loop still finishes, but
        // compute_measurement drops the value once this flag is set.
        if (std::fabs(dx) + std::fabs(dy) < EPSILON) m->flags |= OBJ_MISSING;
        alpha[k] = positive_direction(dx, dy);
    }
    // Window y grows downwards, so the sign is turned to make counter-clockwise on the screen
    // positive. With the vertex at (0, 0), a at (1, 0) and c at (0, -1), the directions are 0 and
    // 3pi/2, the difference becomes -pi/2 and the result is pi/2.
    r->value = -normalise_angle(alpha[1] - alpha[0]);
}

// The vertex index of a point of the polygon, else its side (bounded).
int16_t place_on_polygon(const GeomObject* point, const GeomObject* polygon, int16_t n) {
    // Vertices are matched by identity, not by position. Vertex k starts side k, so both kinds of
    // answer share one numbering.
    for (int16_t k = 0; k < polygon->parent_count && k < n; ++k)
        if (polygon->parents[k] == point) return k;
    const int16_t side = static_cast<int16_t>(point->sides & 0x7F);
    return side < n ? side : 0;
}

void measure_path(GeomObject* m, Measure* r) {
    GeomObject *p = m->parents[0], *q = m->parents[1], *g = m->parents[2];
    const int16_t n = g->parent_count;
    if (n < 1 || !has_records(g, n + 1) || !has_records(p, 1) || !has_records(q, 1)) return;
    const ValueRecord* v = g->values;
    const int16_t i = place_on_polygon(p, g, n), j = place_on_polygon(q, g, n);
    if (i == j) {
        // On a common side the path is the difference of the distances from the side's start. A
        // negative one means q lies behind p, so the whole perimeter is added: on a square of side
        // 10 with p at 7 and q at 3, -4 + 40 = 36.
        r->value = distance(q->values[0], v[j]) - distance(p->values[0], v[i]);
        if (r->value < 0)
            for (int16_t k = 0; k < n; ++k) r->value += distance(v[k], v[(k + 1) % n]);
        return;
    }
    int16_t k = static_cast<int16_t>((i + 1) % n);
    // The rest of p's side, then whole sides up to vertex j, then the start of q's side. On the
    // same square, with p at 7 on side 0 and q at 3 on side 2, this gives 3 + 10 + 3 = 16. The
    // path follows the vertex order, so swapping p and q measures the other way round.
    r->value = distance(p->values[0], v[k]);
    while (k != j) {
        r->value += distance(v[k], v[(k + 1) % n]);
        k = static_cast<int16_t>((k + 1) % n);
    }
    r->value += distance(v[k], q->values[0]);
}

void measure_distance(GeomObject* m, Measure* r) {
    GeomObject *p = m->parents[0], *s = m->parents[1];
    if (!has_records(p, 1) || !has_records(s, 1)) return;
    // For other types only the flag counts: a circle whose record 0 has the undefined byte is a
    // straight line, which distance_point_to_circle can still measure.
    const bool s_infinite = type_code(s) == TYPE_POINT ? point_at_infinity(s) : (s->flags & OBJ_INFINITE) != 0;
    if (point_at_infinity(p)) {
        // Two infinite points in the same direction keep the distance 0; in different directions
        // the distance is undefined.
        if (!s_infinite) r->set_undefined();
        else if (type_code(s) == TYPE_POINT && point_pair_measure_1(&p->values[0], &s->values[0]) >= EPSILON)
            r->set_undefined();
        return;
    }
    if (s_infinite) return r->set_undefined();
    double d = 0;
    switch (type_code(s)) {
    case TYPE_POINT: d = distance(p->values[0], s->values[0]); break;
    case TYPE_CIRCLE:
        if (!has_records(s, 2)) return;
        distance_point_to_circle(p->values[0], s->values, &d);
        break;
    case TYPE_AXES:
    case TYPE_LINE: {
        const bool second_axis = type_code(s) == TYPE_AXES && ((m->sides >> 8) & 0x7F) == 2;
        if (second_axis && s->style != 0) {
            m->flags |= OBJ_MISSING;
            return;
        }
        if (!has_records(s, second_axis ? 3 : 2)) return;
        // The axes keep their origin in record 0 and the two directions in records 1 and 2, so the
        // chosen axis is copied into the point and direction layout of a line.
        const ValueRecord line[2] = {s->values[0], s->values[second_axis ? 2 : 1]};
        distance_point_to_line(p->values[0], line, &d);
        break;
    }
    default: return;
    }
    // An exact comparison works because distance_point_to_line assigns this value for a zero
    // direction rather than computing it.
    if (d == NO_ROOT_VALUE) return r->set_undefined();
    r->value = d;
}

void measure_slope(double dx, double dy, Measure* r) {
    // A vertical direction has no slope. Otherwise the minus sign makes a line rising to the right
    // on the screen positive: dx = 2, dy = -1 gives 0.5.
    if (std::fabs(dx) < EPSILON) return r->set_undefined();
    r->value = -dy / dx;
}

void measure_circle(GeomObject* m, const GeomObject* c, Measure* r) {
    // Cleared first so that a flag set by an earlier computation doesn't outlast the circle's
    // infinite state.
    m->flags &= static_cast<uint8_t>(~OBJ_INFINITE);
    if (!has_records(c, 2)) return;
    const bool straight = c->values[0].undefined != 0;
    if (c->flags & OBJ_INFINITE) {
        if (straight) m->flags |= OBJ_INFINITE;
        else r->set_undefined();
        return;
    }
    if (straight) return r->set_undefined();
    const double radius = c->values[1].z;
    r->value = is_length_unit(m) ? TWO_PI * radius : PI * radius * radius;
}

void measure_polygon(GeomObject* m, const GeomObject* g, Measure* r) {
    const int16_t n = g->parent_count;
    if (n < 1 || !has_records(g, n + 1)) return;
    if (g->flags & OBJ_INFINITE) return r->set_undefined();
    if (is_length_unit(m)) {
        for (int16_t k = 0; k < n; ++k) r->value += distance(g->values[k], g->values[k + 1]);
        return;
    }
    // The closing copy of the first vertex is passed too, since polygon_area rejects an unclosed
    // list. Its negative answer means failure, while 0 is a real area.
    const double area = polygon_area(static_cast<int16_t>(n + 1), g->values);
    if (area < 0) return r->set_undefined();
    r->value = area;
}

// The sign tells the size of the angle at the middle point: negative when it is obtuse, positive
// when it is acute.
double dot_at_middle(const ValueRecord* v) {
    return (v[0].x - v[1].x) * (v[2].x - v[1].x) + (v[0].y - v[1].y) * (v[2].y - v[1].y);
}

void measure_arc(const GeomObject* a, Measure* r) {
    if (!has_records(a, 5)) return r->set_undefined();
    const ValueRecord* v = a->values;
    const double d = dot_at_middle(v);
    // An arc through three collinear points has no circle. If the middle point lies between the
    // ends it is a plain segment; otherwise its length is undefined.
    if (v[3].undefined) {
        if (d < 0) r->value = distance(v[2], v[0]);
        else r->set_undefined();
        return;
    }
    double start = v[4].x, end = v[4].z;
    if (start < 0) start += TWO_PI;
    if (end < 0) end += TWO_PI;
    // This is the smaller of the two arcs between the ends. An acute angle at the middle point
    // means that point is on the larger one, so the rest of the turn is taken instead. At a right
    // angle both are pi and the choice doesn't matter.
    double value = std::fabs(normalise_angle(end - start));
    if (d > 0) value = TWO_PI - value;
    r->value = value * v[3].z;
}

void measure_angle_mark(const GeomObject* a, Measure* r) {
    if (!has_records(a, 5)) return r->set_undefined();
    double t0 = a->values[4].x, t1 = a->values[4].y;
    if (t0 < 0) t0 += TWO_PI;
    if (t1 < 0) t1 += TWO_PI;
    // Doubling happens after normalising, so angles beyond a half turn survive. With t0 = 0 and t1
    // = 7pi/4 the difference becomes -pi/4 and the result is pi/2.
    r->value = -2 * normalise_angle(t1 - t0);
}

// An ellipse's perimeter by the series in h = ((a - b)/(a + b))^2, exact
// for a circle; its area pi a b. Other conics have neither.
void measure_conic(const GeomObject* m, const GeomObject* conic, Measure* r) {
    double a = 0, b = 0;
    if (!read_conic_semi_axes(conic, &a, &b)) return r->set_undefined();
    if (!is_length_unit(m)) {
        r->value = PI * a * b;
        return;
    }
    // Avoids 0/0 in h; the perimeter stays 0.
    if (a + b == 0) return;
    const double h = (a - b) * (a - b) / ((a + b) * (a + b));
    r->value = PI * (a + b) * (1 + h / 4 + h * h / 64 + h * h * h / 256 + 25 * h * h * h * h / 16384);
}

// Chooses the measure by the first parent's type, then cleans and formats the value in one place.
// A helper that returns early without a flag leaves 0, which is shown as an ordinary number.
void compute_measurement(GeomObject* m) {
    if (!m->parents || m->parent_count < 1 || !has_records(m, 1)) return;
    Measure r;
    GeomObject* p = m->parents[0];
    switch (type_code(p)) {
    case TYPE_POINT:
        if (m->parent_count >= 3 && is_kind(m, KIND_ANGVAL)) measure_angle(m, &r);
        else if (m->parent_count >= 3) measure_path(m, &r);
        else if (m->parent_count == 2) measure_distance(m, &r);
        break;
    case TYPE_LINE:
    case TYPE_RAY:
        if (has_records(p, 2)) measure_slope(p->values[1].x, p->values[1].y, &r);
        break;
    case TYPE_SEGMENT:
    case TYPE_VECTOR:
        if (!has_records(p, 2)) break;
        // The object's own unit decides the meaning: without a unit a segment shows its slope,
        // with one its length.
        if (!unit_code_has_unit(number_unit_code(m))) measure_slope(p->values[0].x - p->values[1].x, p->values[0].y - p->values[1].y, &r);
        else r.value = distance(p->values[1], p->values[0]);
        break;
    case TYPE_CIRCLE: measure_circle(m, p, &r); break;
    case TYPE_TRIANGLE:
    case TYPE_POLYGON: measure_polygon(m, p, &r); break;
    case TYPE_ARC: measure_arc(p, &r); break;
    case TYPE_ANGLE: measure_angle_mark(p, &r); break;
    case TYPE_CONIC: measure_conic(m, p, &r); break;
    default: break;
    }
    if (m->flags & OBJ_MISSING) return;
    // A negative decimals byte asks for the absolute value; number_decimals reads the same byte's
    // magnitude as the count of decimals.
    if (static_cast<int8_t>(m->thickness) < 0 && r.value < 0) r.value = -r.value;
    // Rounding noise, and also -0.0 from a horizontal slope, becomes plain 0, so no minus sign or
    // scientific form is shown for it.
    if (!r.undefined && r.value != NO_ROOT_VALUE && std::fabs(r.value) < EPSILON) r.value = 0;
    if (!std::isfinite(r.value)) r.set_undefined();
    m->values[0].undefined = r.undefined ? 255 : 0;
    format_real_number(r.value, m, r.undefined ? 255 : 0);
}

}  // namespace

// The second record is a direction, not a second point. For a line through (0, 0) along (3, 4) and
// the point (5, 0), |3 * 0 - 4 * 5| / 5 = 4.
void distance_point_to_line(const ValueRecord& p, const ValueRecord* line, double* d) {
    const double dx = line[1].x, dy = line[1].y;
    const double length = std::sqrt(dx * dx + dy * dy);
    if (length == 0) {
        *d = NO_ROOT_VALUE;
        return;
    }
    *d = std::fabs(dx * (p.y - line[0].y) - dy * (p.x - line[0].x)) / length;
}

void distance_point_to_circle(const ValueRecord& p, const ValueRecord* circle, double* d) {
    // A circle that has become straight keeps a point of the line in record 1 and its normal in
    // record 0; the normal is turned a quarter to get the direction.
    if (circle[0].undefined) {
        const ValueRecord line[2] = {circle[1], ValueRecord{-circle[0].y, circle[0].x, 0, 0}};
        distance_point_to_line(p, line, d);
        return;
    }
    *d = std::fabs(distance(p, circle[0]) - circle[1].z);
}

void compute_measure_slot(GeomObject* object) { compute_measurement(object); }

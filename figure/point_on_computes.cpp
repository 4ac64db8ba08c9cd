// Points on objects. Each keeps its place on its carrier with one parameter
// in record 2; record 1 is the position the last computation wrote, so a
// record 0 that differs from it was moved by hand (the drag, a place
// operation) and gives the parameter anew. Also the range tests of points
// computed on the carrier of a bounded object, the upgrade of four-record
// arcs, and the text anchors of distance and angle measurements.
//
// The computes run on every mouse move while dragging: they allocate
// nothing and guard every division, so no record becomes a NaN or an
// infinity. A carrier at infinity puts the point at infinity (its record 0
// a direction, undefined 255); a point never stops existing on its own.
#include <cmath>
#include <numbers>

#include "figure/figure.h"
#include "figure/figure_internal.h"
#include "figure/method_operations.h"
#include "shell/toolbox/toolbox.h"

namespace {

constexpr double RANGE_TOLERANCE = 1e-9;     // segment test, relative to the distances
constexpr double TWO_PI = 2 * std::numbers::pi;
constexpr double ANCHOR_OFFSET_LIMIT = 30.0;  // pixels
constexpr double ANCHOR_CENTRE_NEAR = 5.0;    // pixels, sum of absolute differences
constexpr double ANCHOR_DEFAULT_OFFSET = 20.0;

// ------------------------------------------------------------- vectors

struct Vec {
    double x, y;
};

Vec vec(const ValueRecord& r) { return {r.x, r.y}; }
ValueRecord record_of(Vec p) { return {p.x, p.y, 0, 0}; }
Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y}; }
Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y}; }
Vec operator*(Vec a, double s) { return {a.x * s, a.y * s}; }
double dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y; }
double cross(Vec a, Vec b) { return a.x * b.y - a.y * b.x; }
double length(Vec a) { return std::hypot(a.x, a.y); }
double manhattan(Vec a) { return std::fabs(a.x) + std::fabs(a.y); }

// -------------------------------------------------------- point records

// The object has its three records and its first `parents` parents with
// theirs (a point on an object: its carrier).
bool has_parents_and_records(const GeomObject* object, int parents) {
    if (object == nullptr || object->values == nullptr || object->value_count < 3) return false;
    if (object->parents == nullptr || object->parent_count < parents) return false;
    for (int i = 0; i < parents; i++)
        if (object->parents[i] == nullptr || object->parents[i]->values == nullptr) return false;
    return true;
}

bool has_point_records(const GeomObject* point) { return has_parents_and_records(point, 1); }

GeomObject* carrier_of(const GeomObject* point) { return point->parents[0]; }

// Record 0 no longer holds what the last computation wrote (exact test).
bool was_moved(const GeomObject* point) {
    const ValueRecord* v = point->values;
    return v[0].x != v[1].x || v[0].y != v[1].y;
}

void set_position(ValueRecord* record, Vec p) {
    record->x = p.x;
    record->y = p.y;
    record->undefined = 0;
}

// Record 0 becomes the point at infinity in the direction of `direction`.
void set_at_infinity(GeomObject* point, const ValueRecord& direction) {
    point->values[0].x = direction.x;
    point->values[0].y = direction.y;
    point->values[0].undefined = 255;
    point->flags |= OBJ_INFINITE;
}

void remember_position(GeomObject* point) { point->values[1] = point->values[0]; }

// The parameter t of the foot of p on the line a + t d; 0 when d is too
// short to tell.
double foot_parameter(Vec p, Vec a, Vec d) {
    double squared = dot(d, d);
    return squared < GEOM_EPSILON ? 0 : dot(p - a, d) / squared;
}

Vec foot_on_line(Vec p, Vec a, Vec d) { return a + d * foot_parameter(p, a, d); }

// The foot's parameter held within [0, upper].
double nearest_fraction(Vec p, Vec a, Vec d, double upper) {
    double t = foot_parameter(p, a, d);
    if (!(t > 0)) return 0;
    return t > upper ? upper : t;
}

// ------------------------------------------------------ straight carriers

// The fraction from a to b of the pointer's position c, read on the
// dominant axis of b - a; `stored` when that axis gives no length.
double straight_fraction(const ValueRecord& a, const ValueRecord& b, const ValueRecord& c, uint8_t clamp,
                         double stored) {
    bool on_y = std::fabs(b.x - a.x) <= std::fabs(b.y - a.y);
    double from = on_y ? a.y : a.x, to = on_y ? b.y : b.x, at = on_y ? c.y : c.x;
    double lo = std::fmin(from, to), hi = std::fmax(from, to);
    double t;
    if (clamp && at <= lo) t = 0;
    else if (clamp && at >= hi) t = 1;
    else if (hi - lo < GEOM_EPSILON) return stored;
    else t = (at - lo) / (hi - lo);
    return from > to ? 1 - t : t;
}

bool is_through_two_points(const GeomObject* line) {
    return (line->kind == &tool_kinds[KIND_LINE] || line->kind == &tool_kinds[KIND_RAY]) && line->method == 1 &&
           line->parents != nullptr && line->parent_count >= 2 && line->parents[0] != nullptr &&
           line->parents[1] != nullptr && line->parents[0]->values != nullptr && line->parents[1]->values != nullptr;
}

// A line or ray through P and Q: the point keeps its fraction of PQ.
void place_on_two_points(GeomObject* point, const GeomObject* line) {
    const GeomObject* p = line->parents[0];
    const GeomObject* q = line->parents[1];
    bool p_infinite = (p->flags & OBJ_INFINITE) != 0, q_infinite = (q->flags & OBJ_INFINITE) != 0;
    if (p_infinite != q_infinite) {
        set_at_infinity(point, (p_infinite ? p : q)->values[0]);
        return;
    }
    const ValueRecord block[2] = {p->values[0], q->values[0]};
    ValueRecord* v = point->values;
    place_on_straight(block, point, 0);
    if (type_code(line) == TYPE_RAY && v[2].z < 0) {  // held at the origin
        v[1] = v[0];
        v[2].z = 0;
        place_on_straight(block, point, 0);
    }
    if (p_infinite) set_at_infinity(point, v[0]);
}

// A line given by a point and a direction (or a ray, an axis): the point
// keeps its signed distance in pixels from the line's point.
void place_on_point_and_direction(GeomObject* point, const GeomObject* line) {
    ValueRecord* v = point->values;
    const ValueRecord* d = linear_parent_second_point(point, 0);
    if (line->flags & OBJ_INFINITE) {
        set_at_infinity(point, *d);
        return;
    }
    Vec p0 = vec(line->values[0]), dir = vec(*d);
    if (manhattan(dir) < GEOM_EPSILON) {
        set_position(&v[0], p0);
        return;
    }
    double m;
    if (was_moved(point)) {
        m = std::fabs(dir.x) <= std::fabs(dir.y) ? (v[0].y - p0.y) / dir.y : (v[0].x - p0.x) / dir.x;
        if (type_code(line) == TYPE_RAY && m < 0) m = 0;
        v[2].z = m * length(dir);
    } else {
        m = v[2].z / length(dir);
    }
    set_position(&v[0], p0 + dir * m);
}

// ------------------------------------------------------------- polygons

// The fraction along side a-b of the side's point nearest to p.
double side_fraction(Vec p, Vec a, Vec b) {
    Vec d = b - a;
    double squared = dot(d, d);
    double o = dot(p - a, d);
    if (o < 0) return 0;
    if (squared < GEOM_EPSILON) return 0.5;
    if (dot(p - b, d) <= 0) return o / squared;
    return 1;
}

// Gives the point the side nearest to it (ties to the earlier side) and
// its fraction along it; answers the side.
uint32_t take_nearest_side(GeomObject* point, const ValueRecord* vertices, int sides) {
    Vec p = vec(point->values[0]);
    double best = GEOM_HUGE, best_w = 0;
    int best_side = 0;
    for (int i = 0; i < sides; i++) {
        Vec a = vec(vertices[i]), b = vec(vertices[i + 1]);
        double w = side_fraction(p, a, b);
        Vec candidate = a + (b - a) * w;
        double distance = dot(p - candidate, p - candidate);
        if (distance < best) {
            best = distance;
            best_w = w;
            best_side = i;
        }
    }
    point->values[2].z = best_w;
    point->sides = static_cast<uint32_t>(best_side);
    return point->sides;
}

// ---------------------------------------------------------------- arcs

}  // namespace

void read_arc_angles(const GeomObject* arc, double angles[3]) {
    const ValueRecord* v = arc->values;
    if (arc->value_count >= 5) {
        angles[0] = v[4].x;
        angles[1] = v[4].y;
        angles[2] = v[4].z;
        return;
    }
    for (int i = 0; i < 3; i++) angles[i] = std::atan2(v[i].y - v[3].y, v[i].x - v[3].x);
}

namespace {

// The sweep of a true arc: from angle a, `sense` (+1 or -1) radians by
// radian, over `span` radians. An arc crosses the angle cut at +-pi when
// its middle angle lies outside the interval of its end angles.
struct ArcSweep {
    double start, span, sense;
};

ArcSweep arc_sweep(const double angles[3]) {
    double a = angles[0], b = angles[1], c = angles[2];
    bool crosses_cut = (b - a) * (b - c) > 0;
    double sense = c <= a ? -1.0 : 1.0;
    if (crosses_cut) return {a, TWO_PI - std::fabs(c - a), -sense};
    return {a, std::fabs(c - a), sense};
}

// The parameter (0 at A, 1 at C) of a point of the circle at angle e. A
// point beyond the ends (only by rounding, once snapped) goes to the nearer.
double arc_fraction(const ArcSweep& sweep, double e) {
    if (sweep.span < GEOM_EPSILON) return 0;
    double swept = std::fmod((e - sweep.start) * sweep.sense, TWO_PI);
    if (swept < 0) swept += TWO_PI;
    if (swept <= sweep.span) return swept / sweep.span;
    return swept - sweep.span < TWO_PI - swept ? 1 : 0;
}

// Record 0 moved onto the circle of centre o and radius r: along the ray
// from o, or, from the centre itself, towards the last position.
Vec project_on_circle(const GeomObject* point, Vec o, double r) {
    Vec u = vec(point->values[0]) - o;
    if (std::fabs(u.x) < GEOM_EPSILON && std::fabs(u.y) < GEOM_EPSILON) u = vec(point->values[1]) - o;
    if (std::fabs(u.x) < GEOM_EPSILON && std::fabs(u.y) < GEOM_EPSILON) u = {1.0, 1.0};
    return u * (r / length(u));
}

// A straight arc with one end at infinity: the ray from its finite end
// through its middle point.
void place_on_arc_ray(GeomObject* point, Vec origin, Vec through) {
    ValueRecord* v = point->values;
    Vec d = through - origin;
    if (was_moved(point)) v[2].z = nearest_fraction(vec(v[0]), origin, d, GEOM_HUGE);
    set_position(&v[0], origin + d * v[2].z);
}

void place_on_straight_arc(GeomObject* point, const GeomObject* arc) {
    ValueRecord* v = point->values;
    const ValueRecord* r = arc->values;
    Vec a = vec(r[0]), b = vec(r[1]), c = vec(r[2]);
    switch (linear_side_code(arc)) {
    case 1:
        place_on_arc_ray(point, c, b);
        return;
    case 2:
        place_on_arc_ray(point, a, b);
        return;
    case 3:  // the segment AC
        if (was_moved(point)) v[2].z = nearest_fraction(vec(v[0]), a, c - a, 1.0);
        set_position(&v[0], a + (c - a) * v[2].z);
        return;
    default:  // the line without the segment AC: an end, or the far point
        if (v[2].z == 0) set_position(&v[0], a);
        else if (v[2].z == 1) set_position(&v[0], c);
        else set_at_infinity(point, record_of({-r[3].y, r[3].x}));
        return;
    }
}

void place_on_true_arc(GeomObject* point, const GeomObject* arc) {
    ValueRecord* v = point->values;
    const ValueRecord* r = arc->values;
    Vec o = vec(r[3]);
    double radius = r[3].z;
    double angles[3];
    read_arc_angles(arc, angles);
    ArcSweep sweep = arc_sweep(angles);
    if (was_moved(point)) {
        set_position(&v[0], o + project_on_circle(point, o, radius));
        if (point_outside_arc(&v[0], arc)) {
            Vec a = vec(r[0]), c = vec(r[2]);
            bool nearer_a = dot(vec(v[0]) - (a + c) * 0.5, c - a) < 0;
            set_position(&v[0], nearer_a ? a : c);
        }
        v[2].z = arc_fraction(sweep, std::atan2(v[0].y - o.y, v[0].x - o.x));
    }
    double angle = sweep.start + sweep.sense * v[2].z * sweep.span;
    set_position(&v[0], o + Vec{std::cos(angle), std::sin(angle)} * radius);
}

// --------------------------------------------------------------- loci

// The parameters of the samples run over [0, range]: one step short of the
// sample count on carriers sampled from end to end (a segment or vector; a
// triangle or polygon, back to its first vertex).
int16_t locus_parameter_range(const GeomObject* locus) {
    const GeomObject* driver = locus->parents[0];
    int16_t count = locus->value_count;
    if (driver->parents == nullptr || driver->parent_count < 1) return count;
    switch (type_code(driver->parents[0])) {
    case TYPE_SEGMENT:
    case TYPE_VECTOR:
    case TYPE_TRIANGLE:
    case TYPE_POLYGON:
        return static_cast<int16_t>(count - 1);
    default:
        return count;
    }
}

// The fraction along sample s to sample `to` of the foot of p; 0 when
// either sample is missing or they coincide.
double sample_fraction(Vec p, const ValueRecord& s, const ValueRecord& to) {
    if (s.undefined || to.undefined) return 0;
    return foot_parameter(p, vec(s), vec(to) - vec(s));
}

// The nearest sample to p by the sum of absolute differences counted in
// whole pixels (ties to the earlier), missing samples skipped; -1 if none.
int nearest_sample(Vec p, const ValueRecord* samples, int count) {
    int best = -1;
    double best_distance = GEOM_HUGE;
    for (int s = 0; s < count; s++) {
        if (samples[s].undefined) continue;
        double distance = std::trunc(manhattan(p - vec(samples[s])));
        if (distance < best_distance) {
            best_distance = distance;
            best = s;
        }
    }
    return best;
}

// The parameter of p between the samples around its nearest one; `stored`
// when no sample is there.
double locus_parameter(Vec p, const ValueRecord* samples, int count, int16_t range, double stored) {
    int k = nearest_sample(p, samples, count);
    if (k < 0) return stored;
    bool look_back = true;
    if (k == count - 1) {
        k--;
        look_back = false;
    }
    double v = sample_fraction(p, samples[k], samples[k + 1]);
    double t = k + v;
    if (k > 0 && look_back) {
        double e = sample_fraction(p, samples[k], samples[k - 1]);
        if (v <= 0) t = e > 0 ? k - e : k;
        else t = e > 0 ? k + (v - e) / 2.0 : k + v;
    }
    return std::fmax(0.0, std::fmin(t, static_cast<double>(range)));
}

void update_parents(const GeomObject* object) {
    for (int i = 0; i < object->parent_count; i++)
        if (object->parents[i] != nullptr) update_object_flags(object->parents[i]);
}

// --------------------------------------------------------- measurements

// The point of x nearest to p: x itself, the foot of the perpendicular on
// a line, ray or axis (parent 1 of object), the nearest point of a circle.
Vec nearest_point_of(const GeomObject* object, const GeomObject* x, Vec p) {
    Vec base = vec(x->values[0]);
    switch (type_code(x)) {
    case TYPE_LINE:
    case TYPE_RAY:
    case TYPE_AXES:
        return foot_on_line(p, base, vec(*linear_parent_second_point(object, 1)));
    case TYPE_CIRCLE: {
        if (x->value_count < 2) return base;
        const ValueRecord& b = x->values[1];
        Vec u = p - base;
        if (manhattan(u) < ANCHOR_CENTRE_NEAR) return vec(b);
        return base + u * (b.z / length(u));
    }
    default:
        return base;
    }
}

}  // namespace

// ------------------------------------------------------------- placing

void place_on_straight(const ValueRecord* block, GeomObject* point, uint8_t clamp) {
    ValueRecord* v = point->values;
    const ValueRecord& a = block[0];
    const ValueRecord& b = block[1];
    if (was_moved(point)) v[2].z = straight_fraction(a, b, v[0], clamp, v[2].z);
    set_position(&v[0], vec(a) + (vec(b) - vec(a)) * v[2].z);
}

// -------------------------------------------------------------- computes

void compute_point_on_segment(GeomObject* point) {
    if (!has_point_records(point) || carrier_of(point)->value_count < 2) return;
    place_on_straight(carrier_of(point)->values, point, 255);
    remember_position(point);
}

void compute_point_on_line(GeomObject* point) {
    if (!has_point_records(point) || carrier_of(point)->value_count < 2) return;
    const GeomObject* line = carrier_of(point);
    if (is_through_two_points(line)) place_on_two_points(point, line);
    else place_on_point_and_direction(point, line);
    remember_position(point);
}

void compute_point_on_polygon(GeomObject* point) {
    if (!has_point_records(point)) return;
    const GeomObject* polygon = carrier_of(point);
    int sides = polygon->parent_count < polygon->value_count - 1 ? polygon->parent_count : polygon->value_count - 1;
    if (sides >= 1) {
        const ValueRecord* vertices = polygon->values;
        uint32_t k = point->sides & 0xFFFF;
        if (was_moved(point) || k >= static_cast<uint32_t>(sides)) k = take_nearest_side(point, vertices, sides);
        Vec a = vec(vertices[k]), b = vec(vertices[k + 1]);
        set_position(&point->values[0], a + (b - a) * point->values[2].z);
    }
    remember_position(point);
}

void compute_point_on_circle(GeomObject* point) {
    if (!has_point_records(point) || carrier_of(point)->value_count < 2) return;
    const GeomObject* circle = carrier_of(point);
    ValueRecord* v = point->values;
    const ValueRecord& centre = circle->values[0];
    const ValueRecord& reference = circle->values[1];
    Vec o = vec(centre), w = vec(reference) - o;
    double r = reference.z;
    if (circle->flags & OBJ_INFINITE) {
        // The circle's points at infinity: the direction it holds.
        if (centre.undefined && (cross(vec(reference), o) == 0 || !reference.undefined)) set_at_infinity(point, centre);
        else if (reference.undefined) set_at_infinity(point, reference);
        else set_at_infinity(point, v[0]);
    } else if (centre.undefined) {
        // A straight line through the reference point, with normal `centre`.
        set_position(&v[0], foot_on_line(vec(v[0]), vec(reference), Vec{o.y, -o.x}));
    } else if (was_moved(point)) {
        if (r >= GEOM_EPSILON) {
            Vec u = project_on_circle(point, o, r);
            v[2].x = dot(u, w) / (r * r);
            v[2].y = cross(w, u) / (r * r);
            set_position(&v[0], o + u);
        } else {
            set_position(&v[0], o);
        }
    } else {
        double c = v[2].x, s = v[2].y;
        set_position(&v[0], o + Vec{c * w.x - s * w.y, s * w.x + c * w.y});
    }
    remember_position(point);
}

void compute_point_on_arc(GeomObject* point) {
    if (!has_point_records(point) || carrier_of(point)->value_count < 4) return;
    const GeomObject* arc = carrier_of(point);
    if (arc->values[3].undefined) place_on_straight_arc(point, arc);
    else place_on_true_arc(point, arc);
    remember_position(point);
}

void compute_point_on_locus(GeomObject* point) {
    if (!has_point_records(point)) return;
    const GeomObject* locus = carrier_of(point);
    int count = locus->value_count;
    if (locus->parents == nullptr || locus->parent_count < 1 || locus->parents[0] == nullptr ||
        locus->parents[0]->values == nullptr || count < 2) {
        remember_position(point);
        return;
    }
    ValueRecord* v = point->values;
    GeomObject* driver = locus->parents[0];
    int16_t range = locus_parameter_range(locus);
    if (was_moved(point)) v[2].z = locus_parameter(vec(v[0]), locus->values, count, range, v[2].z);

    ValueRecord saved = driver->values[0];
    uint32_t saved_sides = driver->sides;
    if (PlaceOperation place = place_operation_of(driver)) place(driver, range, v[2].z);
    update_parents(locus);
    const GeomObject* traced = locus->parents[locus->parent_count - 1];
    if (traced != nullptr && traced->values != nullptr) {
        v[0] = traced->values[0];
        if (v[0].undefined) set_at_infinity(point, v[0]);
    }
    driver->values[0] = saved;
    driver->sides = saved_sides;
    update_parents(locus);
    remember_position(point);
}

// ----------------------------------------------------------- range tests

uint8_t point_outside_segment(const ValueRecord* point, const ValueRecord* ends) {
    if (point->undefined) return 255;
    Vec p = vec(*point), a = vec(ends[0]), b = vec(ends[1]);
    double f = manhattan(p - a) + manhattan(p - b);
    double m = dot(p - a, p - b);
    return (f != 0 ? m / f : m) > RANGE_TOLERANCE ? 255 : 0;
}

uint8_t point_behind_ray(const ValueRecord* point, const ValueRecord* ray) {
    if (point->undefined) return 0;
    return dot(vec(*point) - vec(ray[0]), vec(ray[1])) < -GEOM_EPSILON ? 255 : 0;
}

uint8_t point_outside_arc(const ValueRecord* point, const GeomObject* arc) {
    if (point->undefined) return 255;
    if (arc == nullptr || arc->values == nullptr || arc->value_count < 4) return 255;
    const ValueRecord* r = arc->values;
    Vec p = vec(*point), a = vec(r[0]), b = vec(r[1]), c = vec(r[2]);
    switch (linear_side_code(arc)) {
    case 0:  // outside: across the chord AC from B
        if (length(p - c) < GEOM_EPSILON || length(p - a) < GEOM_EPSILON) return 0;
        return cross(c - a, b - a) * cross(c - a, p - a) < 0 ? 255 : 0;
    case 1: {  // the ray from C through B
        const ValueRecord ray[2] = {r[2], record_of(b - c)};
        return point_behind_ray(point, ray);
    }
    case 2: {  // the ray from A through B
        const ValueRecord ray[2] = {r[0], record_of(b - a)};
        return point_behind_ray(point, ray);
    }
    case 3: {
        const ValueRecord ends[2] = {r[0], r[2]};
        return point_outside_segment(point, ends);
    }
    default: {  // the line without the segment AC: outside strictly between A and C
        Vec d = {r[3].y, -r[3].x};
        if (dot(c - a, d) > 0) d = d * -1.0;
        const ValueRecord from_a[2] = {r[0], record_of(d)};
        const ValueRecord from_c[2] = {r[2], record_of(d * -1.0)};
        return point_behind_ray(point, from_a) && point_behind_ray(point, from_c) ? 255 : 0;
    }
    }
}

// ------------------------------------------------------------ old arcs

void upgrade_arc_records(GeomObject* arc) {
    if (arc == nullptr || arc->values == nullptr || arc->value_count != 4) return;
    auto* records = static_cast<ValueRecord*>(mem_alloc(5 * static_cast<int32_t>(sizeof(ValueRecord))));
    if (records == nullptr) return;
    for (int i = 0; i < 4; i++) records[i] = arc->values[i];
    mem_free(&arc->values);
    arc->values = records;
    arc->value_count = 5;
    update_object_flags(arc);
}

// ------------------------------------------------------ measurement texts

void place_distance_anchor(GeomObject* object, int16_t mode) {
    if (!has_parents_and_records(object, 1)) return;
    ValueRecord* v = object->values;
    Vec q = vec(object->parents[0]->values[0]);
    if (mode == 1) {
        if (was_moved(object)) {
            Vec offset = vec(v[0]) - q;
            double size = length(offset);
            if (size > ANCHOR_OFFSET_LIMIT) offset = offset * (ANCHOR_OFFSET_LIMIT / size);
            v[2].x = offset.x;
            v[2].y = offset.y;
        }
        set_position(&v[0], q + Vec{v[2].x, v[2].y});
    } else {
        Vec foot = q;
        if (has_parents_and_records(object, 2)) foot = nearest_point_of(object, object->parents[1], q);
        const ValueRecord block[2] = {record_of(q), record_of(foot)};
        place_on_straight(block, object, 255);
    }
    remember_position(object);
}

void place_angle_anchor(GeomObject* object) {
    if (!has_parents_and_records(object, 3)) return;
    const ValueRecord& a = object->parents[0]->values[0];
    const ValueRecord& vertex = object->parents[1]->values[0];
    const ValueRecord& c = object->parents[2]->values[0];
    Vec v = vec(vertex);
    Vec anchor = v + Vec{ANCHOR_DEFAULT_OFFSET, ANCHOR_DEFAULT_OFFSET};
    double radius = 0, lengths[2] = {0, 0};
    if (angle_mark_radius(&a, &vertex, &c, &radius, lengths)) {
        Vec q1 = v + (vec(a) - v) * (radius / lengths[0]);
        Vec q2 = v + (vec(c) - v) * (radius / lengths[1]);
        Vec w = (q1 + q2) * 0.5 - v;
        double size = length(w);
        if (size > GEOM_EPSILON) anchor = v + w * (2.0 * radius / size);
        else anchor = v + Vec{(q1 - v).y, -(q1 - v).x};
    }
    set_position(&object->values[0], anchor);
    remember_position(object);
}

// The compute operations of arcs through three points, angle marks, the
// three loci (with the sampler they share and their sample count), axes
// with their graduation, and grids.
//
// Like every compute operation these run on each mouse move of a drag: they
// allocate nothing (set_locus_sample_count excepted, which is not a
// compute), guard every division, and leave no NaN or infinity in a record.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "figure/figure_internal.h"
#include "figure/method_operations.h"
#include "shell/toolbox/toolbox.h"

uint8_t figure_rescaled = 0;

namespace {

constexpr double PI = std::numbers::pi;

// Angle marks, in pixels: the smallest radius drawn, and the automatic
// radius (the shorter arm over the divisor, kept within the bounds).
constexpr double MARK_MINIMUM_RADIUS = 3.0;
constexpr double MARK_RADIUS_DIVISOR = 8.0;
constexpr double MARK_LOWEST_RADIUS = 10.0;
constexpr double MARK_HIGHEST_RADIUS = 50.0;
// |cosine| of the arms above this: nearly aligned.
constexpr double NEARLY_ALIGNED = 0.9;

// The smallest spacing of graduation marks, in pixels.
constexpr double GRADUATION_SPACING = 29.0;
// Pixels per unit of the standard axes (those every figure starts with).
constexpr double STANDARD_UNIT = 30.0;
// Graduation exponents beyond these would leave the doubles.
constexpr int32_t GRADUATION_EXPONENT_LIMIT = 300;

// Bits of a locus's `sides`: the carrier's type code and the envelope form
// of a line locus.
constexpr uint32_t LOCUS_CARRIER_BITS = 0x3FFF;
constexpr uint32_t LOCUS_ENVELOPE = 0x4000;
// The sampler is told to take the parameter range from the carrier.
constexpr int32_t RANGE_BY_CARRIER = -1;

void mark_missing(GeomObject* object) { object->flags |= OBJ_MISSING; }

bool has_records(const GeomObject* object, int16_t count) {
    return object != nullptr && object->values != nullptr && object->value_count >= count;
}

bool at_infinity(const GeomObject* point) {
    return (point->flags & OBJ_INFINITE) || point->values[0].undefined;
}

// |dx| + |dy|.
double taxicab(double dx, double dy) { return std::fabs(dx) + std::fabs(dy); }

bool coincide(const ValueRecord& a, const ValueRecord& b) {
    return taxicab(a.x - b.x, a.y - b.y) < GEOM_EPSILON;
}

void set_position(ValueRecord& record, double x, double y) {
    record.x = x;
    record.y = y;
    record.undefined = 0;
}

double angle_seen_from(const ValueRecord& centre, const ValueRecord& point) {
    return std::atan2(point.y - centre.y, point.x - centre.x);
}

// The first `count` parents of a point-built object: each must be there
// with its record 0. False when one is not.
bool parents_with_records(const GeomObject* object, int count) {
    if (object->parents == nullptr || object->parent_count < count) return false;
    for (int j = 0; j < count; j++)
        if (!has_records(object->parents[j], 1)) return false;
    return true;
}

// ------------------------------------------------------------------ arcs

// The direction angle of a straight arc's normal: atan(n.y / n.x), less π
// when n.x < 0; ±π/2 for a vertical normal. Written with atan2 so that a
// tiny n.x cannot overflow the quotient.
double normal_angle(const ValueRecord& normal) {
    if (normal.x == 0.0) return normal.y <= 0.0 ? -PI / 2 : PI / 2;
    if (normal.x > 0.0) return std::atan2(normal.y, normal.x);
    return std::atan2(-normal.y, -normal.x) - PI;
}

// Record 3 of a straight arc with its one point at infinity: the normal of
// the line through the other two, taken in cyclic order after it.
bool set_normal_through_finite_points(ValueRecord* v, int infinite) {
    const ValueRecord& before = v[(infinite + 2) % 3];
    const ValueRecord& after = v[(infinite + 1) % 3];
    double nx = after.y - before.y, ny = before.x - after.x;
    if (taxicab(nx, ny) < GEOM_EPSILON) return false;
    v[3].x = nx;
    v[3].y = ny;
    v[3].undefined = 255;
    return true;
}

// Record 3 of an arc through three finite, distinct points: the
// circumcentre with the radius, or the normal of their line when they are
// aligned. False when the centre lies beyond the doubles.
bool set_centre_of_finite_points(ValueRecord* v) {
    const ValueRecord &a = v[0], &b = v[1], &c = v[2];
    double ux = b.x - a.x, uy = b.y - a.y, wx = c.x - a.x, wy = c.y - a.y;
    double m = 2.0 * (ux * wy - uy * wx);
    if (std::fabs(m) / (taxicab(ux, uy) * taxicab(wx, wy)) <= GEOM_EPSILON) {
        v[3].x = -wy;
        v[3].y = wx;
        v[3].undefined = 255;
        return true;
    }
    double s = c.x * c.x + c.y * c.y - (a.x * a.x + a.y * a.y);
    double t = b.x * b.x + b.y * b.y - (a.x * a.x + a.y * a.y);
    double x = (-uy * s + wy * t) / m, y = (ux * s - wx * t) / m;
    double radius = std::hypot(x - a.x, y - a.y);
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(radius)) return false;
    set_position(v[3], x, y);
    v[3].z = radius;
    return true;
}

// Record 4: the angles of A, B and C from the centre, or the normal's
// direction three times for a straight arc.
void set_arc_angles(ValueRecord* v) {
    ValueRecord& angles = v[4];
    angles.undefined = 0;
    if (v[3].undefined) {
        angles.x = angles.y = angles.z = normal_angle(v[3]);
        return;
    }
    angles.x = angle_seen_from(v[3], v[0]);
    angles.y = angle_seen_from(v[3], v[1]);
    angles.z = angle_seen_from(v[3], v[2]);
}

// ----------------------------------------------------------- angle marks

// The arm's point at `distance` from the vertex (the arm is `length` long).
void set_on_arm(ValueRecord& record, const ValueRecord& vertex, const ValueRecord& end, double length,
                double distance) {
    double f = distance / length;
    set_position(record, vertex.x + (end.x - vertex.x) * f, vertex.y + (end.y - vertex.y) * f);
}

// While one arm passes through the other (nearly aligned arms), the turn of
// the angle changes sign: the mark follows it so that it stays where it
// was, changing between the convex and the reflex side near a straight
// angle, and a reflex mark becoming convex near a zero angle. The turn is
// taken from the mark's first computation; exactly aligned arms keep it.
void follow_turn_of_arms(ValueRecord* r, double cosine, double cross, double* size) {
    double& turn = r[0].z;
    if (cross == 0.0) return;
    if (turn == 0.0) {
        turn = cross > 0.0 ? 1.0 : -1.0;
        return;
    }
    if (turn * cross > 0.0) return;
    turn = -turn;
    if (cosine < 0.0 || r[1].z < 0.0) {
        r[1].z = -r[1].z;
        *size = -*size;
    }
}

// ----------------------------------------------------------------- loci

// The object the driving point moves on; null when it has none.
GeomObject* locus_carrier(const GeomObject* driver) {
    return driver->parents != nullptr && driver->parent_count > 0 ? driver->parents[0] : nullptr;
}

// The chain between the driving point and the traced object, the traced
// object last, recomputed in storage order.
void recompute_locus_chain(const GeomObject* locus) {
    for (int j = 1; j < locus->parent_count; j++) update_object_flags(locus->parents[j]);
}

// Moves the driving point (parent 0) over `samples` steps of its carrier
// and hands each step's traced object (the last parent) to store(s,
// traced), then puts the driving point back and recomputes the chain. The
// parameter range is `range`, or with RANGE_BY_CARRIER samples - 1 on a
// segment or vector (both ends sampled) and samples on other carriers.
// While the driving point does not exist or lies at infinity its carrier
// has no points to sample: every sample is handed over as missing (null).
// The locus does not exist when its driving point cannot be placed.
template <typename StoreSample>
void sample_locus(GeomObject* locus, int32_t samples, int32_t range, StoreSample store) {
    if (locus->parents == nullptr || locus->parent_count < 2) return mark_missing(locus);
    for (int j = 0; j < locus->parent_count; j++)
        if (locus->parents[j] == nullptr) return mark_missing(locus);
    GeomObject* driver = locus->parents[0];
    GeomObject* traced = locus->parents[locus->parent_count - 1];
    PlaceOperation place = place_operation_of(driver);
    GeomObject* carrier = locus_carrier(driver);
    if (place == nullptr || carrier == nullptr || !has_records(driver, 1)) return mark_missing(locus);

    int16_t carrier_code = type_code(carrier);
    locus->sides = (locus->sides & ~LOCUS_CARRIER_BITS) | (static_cast<uint32_t>(carrier_code) & LOCUS_CARRIER_BITS);
    if (driver->flags & (OBJ_MISSING | OBJ_INFINITE)) {
        for (int32_t s = 0; s < samples; s++) store(s, nullptr);
        return;
    }
    if (range == RANGE_BY_CARRIER)
        range = carrier_code == TYPE_SEGMENT || carrier_code == TYPE_VECTOR ? samples - 1 : samples;
    auto steps = static_cast<int16_t>(std::clamp<int32_t>(range, 1, INT16_MAX));

    ValueRecord saved_position = driver->values[0];
    uint32_t saved_sides = driver->sides;
    for (int32_t s = 0; s < samples; s++) {
        place(driver, steps, static_cast<double>(s));
        recompute_locus_chain(locus);
        store(s, traced);
    }
    driver->values[0] = saved_position;
    driver->sides = saved_sides;
    recompute_locus_chain(locus);
}

bool sample_missing(const GeomObject* traced, uint8_t missing_flags, int16_t records) {
    return traced == nullptr || (traced->flags & missing_flags) || !has_records(traced, records);
}

// Two records per sample: the traced object's records 0 and 1.
void sample_two_records(GeomObject* locus) {
    sample_locus(locus, locus->value_count / 2, RANGE_BY_CARRIER, [locus](int32_t s, const GeomObject* traced) {
        ValueRecord* sample = &locus->values[2 * s];
        if (sample_missing(traced, OBJ_MISSING, 2)) {
            sample[0].undefined = sample[1].undefined = 255;
            return;
        }
        sample[0] = traced->values[0];
        sample[1] = traced->values[1];
    });
}

// One record per pair of consecutive lines: where they cross (at infinity
// for parallel lines), missing when they coincide or one of them is.
void sample_envelope(GeomObject* locus) {
    ValueRecord lines[4];  // the previous line's point and direction, then this line's
    bool previous_present = false;
    int32_t records = locus->value_count;
    sample_locus(locus, records + 1, records, [&](int32_t s, const GeomObject* traced) {
        bool present = !sample_missing(traced, OBJ_MISSING | OBJ_INFINITE, 2);
        if (present) {
            lines[2] = traced->values[0];
            lines[3] = traced->values[1];
        }
        if (s > 0) {
            ValueRecord& crossing = locus->values[s - 1];
            if (!previous_present || !present || intersect_lines(lines, &crossing) == 255) crossing.undefined = 255;
        }
        if (present) {
            lines[0] = lines[2];
            lines[1] = lines[3];
        }
        previous_present = present;
    });
}

int32_t records_per_sample(const GeomObject* locus) {
    bool one = locus->method == 0 || (locus->method == 1 && (locus->sides & LOCUS_ENVELOPE));
    return one ? 1 : 2;
}

// The vertex count of a triangle or polygon carrier (the carrier's parent
// count); 0 for other carriers.
int32_t carrier_vertex_count(const GeomObject* locus) {
    auto code = static_cast<int16_t>(locus->sides & LOCUS_CARRIER_BITS);
    if (code != TYPE_TRIANGLE && code != TYPE_POLYGON) return 0;
    if (locus->parents == nullptr || locus->parent_count < 1 || locus->parents[0] == nullptr) return 0;
    const GeomObject* carrier = locus_carrier(locus->parents[0]);
    return carrier != nullptr ? polygon_vertex_count(carrier) : 0;
}

// Fresh records, each a missing sample until the locus is computed.
bool allocate_samples(GeomObject* locus, int32_t count) {
    if (count < 1 || count > INT16_MAX) return false;
    auto* records = static_cast<ValueRecord*>(mem_alloc(count * static_cast<int32_t>(sizeof(ValueRecord))));
    if (records == nullptr) return false;
    for (int32_t i = 0; i < count; i++) records[i].undefined = 255;
    locus->values = records;
    locus->value_count = static_cast<int16_t>(count);
    return true;
}

// ----------------------------------------------------------------- axes

// A graduation code b + 8·e as an integer: 1 (the unit step) when the
// field holds none.
void choose_graduation_of_axis(ValueRecord& axis) {
    double length = std::hypot(axis.x, axis.y);  // pixels per unit
    if (!(length > 0.0) || !std::isfinite(length)) return;
    auto exponent = static_cast<int32_t>(std::ceil(std::log10(GRADUATION_SPACING / length)));
    double power = length * std::pow(10.0, exponent);  // pixels of 10^e units
    int32_t divisor = GRADUATION_SPACING < power / 5.0 ? 5 : GRADUATION_SPACING < power / 2.0 ? 2 : 1;
    axis.z = static_cast<double>(divisor + 8 * exponent);
}

// π/10 for style 2, 0.5 for style 3, π/6 for the others.
double grid_angle_step(uint8_t style) {
    if (style == 2) return PI / 10;
    if (style == 3) return 0.5;
    return PI / 6;
}

}  // namespace

// ------------------------------------------------------------------ arcs

void compute_arc_through_three_points(GeomObject* arc) {
    if (!parents_with_records(arc, 3) || !has_records(arc, 4)) return mark_missing(arc);
    ValueRecord* v = arc->values;
    int infinite = -1, infinite_count = 0;
    for (int i = 0; i < 3; i++) {
        const GeomObject* point = arc->parents[i];
        v[i] = point->values[0];
        if (at_infinity(point)) {
            v[i].undefined = 255;
            infinite = i;
            infinite_count++;
        }
    }
    if (infinite_count >= 2) return mark_missing(arc);
    // With one point at infinity only the other two are positions: the
    // normal fails exactly when they coincide.
    if (infinite_count == 1) {
        if (!set_normal_through_finite_points(v, infinite)) return mark_missing(arc);
    } else {
        if (coincide(v[0], v[1]) || coincide(v[0], v[2]) || coincide(v[1], v[2])) return mark_missing(arc);
        if (!set_centre_of_finite_points(v)) return mark_missing(arc);
    }
    if (arc->value_count == 5) set_arc_angles(v);
}

// ----------------------------------------------------------- angle marks

bool angle_mark_radius(const ValueRecord* a, const ValueRecord* vertex, const ValueRecord* c, double* radius,
                       double lengths[2]) {
    lengths[0] = std::hypot(a->x - vertex->x, a->y - vertex->y);
    lengths[1] = std::hypot(c->x - vertex->x, c->y - vertex->y);
    if (lengths[0] < GEOM_EPSILON || lengths[1] < GEOM_EPSILON) return false;
    double automatic = std::min(lengths[0], lengths[1]) / MARK_RADIUS_DIVISOR;
    if (!printing) automatic = std::clamp(automatic, MARK_LOWEST_RADIUS, MARK_HIGHEST_RADIUS);
    *radius = automatic;
    return true;
}

void compute_angle_mark(GeomObject* mark) {
    if (!parents_with_records(mark, 3) || !has_records(mark, 4)) return mark_missing(mark);
    // An arm towards a point at infinity has no point for the mark.
    for (int j = 0; j < 3; j++)
        if (at_infinity(mark->parents[j])) return mark_missing(mark);
    const ValueRecord& a = mark->parents[0]->values[0];
    const ValueRecord& vertex = mark->parents[1]->values[0];
    const ValueRecord& c = mark->parents[2]->values[0];
    double radius = 0.0, lengths[2];
    if (!angle_mark_radius(&a, &vertex, &c, &radius, lengths)) return mark_missing(mark);

    ValueRecord* r = mark->values;
    double size = r[1].z * radius;  // negative on the reflex side
    if (std::fabs(size) < MARK_MINIMUM_RADIUS && !figure_rescaled) {
        size = size > 0.0 ? MARK_MINIMUM_RADIUS : -MARK_MINIMUM_RADIUS;
        r[1].z = size / radius;
    }
    set_on_arm(r[0], vertex, a, lengths[0], std::fabs(size));
    set_on_arm(r[2], vertex, c, lengths[1], std::fabs(size));
    double mx = (r[0].x + r[2].x) / 2.0 - vertex.x, my = (r[0].y + r[2].y) / 2.0 - vertex.y;
    double middle = std::hypot(mx, my);
    if (middle > GEOM_EPSILON) {
        double cosine = cosine_between_vectors(a.x - vertex.x, a.y - vertex.y, c.x - vertex.x, c.y - vertex.y);
        double cross = (c.x - vertex.x) * (a.y - vertex.y) - (c.y - vertex.y) * (a.x - vertex.x);
        if (std::fabs(cosine) > NEARLY_ALIGNED) follow_turn_of_arms(r, cosine, cross, &size);
        set_position(r[1], vertex.x + mx * size / middle, vertex.y + my * size / middle);
        r[2].z = std::fabs(cosine) < GEOM_EPSILON && size > 0.0 ? 1.0 : 0.0;
    } else {
        // A straight angle: the middle point stands square on the first arm.
        r[2].z = 0.0;
        double rx = r[0].x - vertex.x, ry = r[0].y - vertex.y;
        if (r[1].z < 0.0) {
            r[0].z = -1.0;
            set_position(r[1], vertex.x - ry, vertex.y + rx);
        } else {
            r[0].z = 1.0;
            set_position(r[1], vertex.x + ry, vertex.y - rx);
        }
    }
    set_position(r[3], vertex.x, vertex.y);
    r[3].z = std::fabs(size);
    if (mark->value_count == 5) {
        r[4].x = angle_seen_from(vertex, r[0]);
        r[4].y = angle_seen_from(vertex, r[1]);
        r[4].z = angle_seen_from(vertex, r[2]);
        r[4].undefined = 0;
    }
}

// ----------------------------------------------------------------- loci

void compute_point_locus(GeomObject* locus) {
    if (!has_records(locus, 1)) return mark_missing(locus);
    sample_locus(locus, locus->value_count, RANGE_BY_CARRIER, [locus](int32_t s, const GeomObject* traced) {
        ValueRecord& sample = locus->values[s];
        if (sample_missing(traced, OBJ_MISSING | OBJ_INFINITE, 1)) {
            if (traced != nullptr && has_records(traced, 1)) sample = traced->values[0];
            sample.undefined = 255;
            return;
        }
        sample = traced->values[0];
    });
}

void compute_line_locus(GeomObject* locus) {
    if ((locus->flags & OBJ_SHOWN) == 0) return;
    if (!has_records(locus, 1)) return mark_missing(locus);
    if (locus->sides & LOCUS_ENVELOPE) return sample_envelope(locus);
    sample_two_records(locus);
}

void compute_object_locus(GeomObject* locus) {
    if ((locus->flags & OBJ_SHOWN) == 0) return;
    if (!has_records(locus, 2)) return mark_missing(locus);
    sample_two_records(locus);
}

int16_t locus_sample_count(const GeomObject* locus) {
    return static_cast<int16_t>(locus->value_count / records_per_sample(locus));
}

bool set_locus_sample_count(GeomObject* locus, int16_t n) {
    int32_t count = n;
    int32_t vertices = carrier_vertex_count(locus);
    if (vertices > 0) count = std::max<int32_t>(n / vertices, 2) * vertices + 1;
    count *= records_per_sample(locus);
    // A count no locus can hold (from a damaged file) changes nothing.
    if (count < 1 || count > INT16_MAX || count == locus->value_count) return false;

    int16_t previous = locus->value_count;
    mem_free(&locus->values);
    locus->value_count = 0;
    if (allocate_samples(locus, count)) return true;
    if (!allocate_samples(locus, previous)) allocate_samples(locus, 5);
    return false;
}

// ----------------------------------------------------------------- axes

int32_t axis_graduation_code(double z) {
    if (!(z >= INT32_MIN && z <= INT32_MAX)) return 1;
    return static_cast<int32_t>(z);
}

double axis_graduation_factor(double code) {
    int32_t c = axis_graduation_code(code);
    int32_t exponent = std::clamp(c >> 3, -GRADUATION_EXPONENT_LIMIT, GRADUATION_EXPONENT_LIMIT);
    int32_t divisor = c & 7;
    if (divisor == 0) divisor = 1;
    return std::pow(10.0, exponent) / divisor;
}

void validate_axes(GeomObject* axes) {
    if (!has_records(axes, 3)) return mark_missing(axes);
    const ValueRecord* v = axes->values;
    if (taxicab(v[1].x, v[1].y) < GEOM_EPSILON || taxicab(v[2].x, v[2].y) < GEOM_EPSILON ||
        point_pair_measure_1(&v[1], &v[2]) < GEOM_EPSILON)
        mark_missing(axes);
    bool standard = v[0].x == 0.0 && v[0].y == 0.0 && v[1].x == STANDARD_UNIT && v[1].y == 0.0 &&
                    v[2].x == 0.0 && v[2].y == -STANDARD_UNIT;
    axes->sides = standard ? 1 : 0;
}

void choose_axis_graduation(GeomObject* axes) {
    if (!has_records(axes, 3)) return;
    choose_graduation_of_axis(axes->values[1]);
    choose_graduation_of_axis(axes->values[2]);
}

namespace {

void finish_axes(GeomObject* axes) {
    validate_axes(axes);
    if ((axes->flags & OBJ_MISSING) == 0) choose_axis_graduation(axes);
}

}  // namespace

void compute_axes_from_origin(GeomObject* axes) {
    if (!parents_with_records(axes, 1) || !has_records(axes, 3)) return mark_missing(axes);
    const GeomObject* origin = axes->parents[0];
    if (at_infinity(origin)) return mark_missing(axes);
    axes->values[0] = origin->values[0];
    finish_axes(axes);
}

void compute_axes_from_three_points(GeomObject* axes) {
    if (!parents_with_records(axes, 3) || !has_records(axes, 3)) return mark_missing(axes);
    for (int j = 0; j < 3; j++)
        if (at_infinity(axes->parents[j])) return mark_missing(axes);
    const ValueRecord& origin = axes->parents[0]->values[0];
    ValueRecord* v = axes->values;
    v[0] = origin;
    for (int i = 1; i <= 2; i++) {
        const ValueRecord& p = axes->parents[i]->values[0];
        set_position(v[i], p.x - origin.x, p.y - origin.y);
    }
    finish_axes(axes);
}

void compute_grid(GeomObject* grid) {
    const GeomObject* axes = grid->parents != nullptr && grid->parent_count > 0 ? grid->parents[0] : nullptr;
    if (axes == nullptr || (axes->flags & OBJ_MISSING) || !has_records(axes, 3) || !has_records(grid, 3))
        return mark_missing(grid);
    ValueRecord* v = grid->values;
    for (int i = 0; i < 3; i++) v[i] = axes->values[i];
    for (int i = 1; i <= 2; i++) {
        if (axis_graduation_code(v[i].z) == 1) continue;
        double factor = axis_graduation_factor(v[i].z);
        v[i].x *= factor;
        v[i].y *= factor;
        if (!std::isfinite(v[i].x) || !std::isfinite(v[i].y)) return mark_missing(grid);
    }
    grid->style = axes->style;
    v[0].z = grid_angle_step(grid->style);
}

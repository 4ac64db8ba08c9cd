// The compute operations of segments, vectors, triangles, polygons and
// regular polygons, lines, rays, circles, parallels, perpendiculars,
// midpoints, perpendicular bisectors and angle bisectors.
//
// Each runs inside update_object_flags, with the object's OBJ_MISSING and
// OBJ_INFINITE cleared and every parent existing. It writes the object's
// value records in place and may set OBJ_MISSING (cannot be built in this
// position) or OBJ_INFINITE (exists without a finite position). A point at
// infinity carries its direction in a record whose `undefined` is 255.
//
// Nothing here allocates. Counts and side selectors may come from a figure
// file, so every record is checked against its array before it is read or
// written; an object whose records do not fit does not exist. No division
// or root is taken without a guard, so no value becomes a NaN or infinity.
#include <cmath>

#include "figure/figure_internal.h"
#include "figure/method_operations.h"

namespace {

constexpr uint8_t DIRECTION = 255;  // ValueRecord.undefined of a point at infinity

bool at_infinity(const GeomObject* object) { return (object->flags & OBJ_INFINITE) != 0; }

void mark_missing(GeomObject* object) { object->flags |= OBJ_MISSING; }

void mark_infinite(GeomObject* object) { object->flags |= OBJ_INFINITE; }

const ValueRecord& position_of(const GeomObject* object, int j) { return object->parents[j]->values[0]; }

// Below the tolerance in the sum of the absolute coordinates.
bool is_zero_vector(double x, double y) { return std::fabs(x) + std::fabs(y) < GEOM_EPSILON; }

// A finite position or vector; `z` keeps what it held.
void set_position(ValueRecord* record, double x, double y) {
    record->x = x;
    record->y = y;
    record->undefined = 0;
}

// A copy of a direction, marked as one.
void set_direction(ValueRecord* record, const ValueRecord& direction) {
    *record = direction;
    record->undefined = DIRECTION;
}

void set_midpoint(ValueRecord* record, const ValueRecord& a, const ValueRecord& b) {
    set_position(record, (a.x + b.x) / 2.0, (a.y + b.y) / 2.0);
}

// The object reads record 0 of its first `parents` parents and writes its
// own first `records` records. False, with the object marked missing, when
// a figure file left it fewer. A parent may own no count of records (a
// regular polygon's vertex shares one of its polygon's block).
bool has_inputs(GeomObject* object, int parents, int records) {
    bool fits = object->parent_count >= parents && object->parents != nullptr && object->values != nullptr &&
                object->value_count >= records;
    for (int j = 0; fits && j < parents; j++)
        fits = object->parents[j] != nullptr && object->parents[j]->values != nullptr;
    if (!fits) mark_missing(object);
    return fits;
}

// Record 0 is a point at infinity and record 1 a direction: the line through
// them is the line at infinity, unless the two directions agree and leave it
// undetermined.
void mark_line_at_infinity(GeomObject* object) {
    const ValueRecord* v = object->values;
    if (point_pair_measure_1(&v[0], &v[1]) >= GEOM_EPSILON) mark_infinite(object);
    else mark_missing(object);
}

// ------------------------------------------------------- straight parents

// The two records that bound a segment-like parent: a segment's or
// vector's ends, or side k (records k and k + 1) of a triangle or polygon.
// False for another type, or a side beyond the parent's records.
bool read_side(const GeomObject* parent, uint32_t k, const ValueRecord** start, const ValueRecord** end) {
    int16_t code = type_code(parent);
    if (code == TYPE_SEGMENT || code == TYPE_VECTOR) k = 0;
    else if (code != TYPE_TRIANGLE && code != TYPE_POLYGON) return false;
    if (static_cast<int32_t>(k) + 1 >= parent->value_count) return false;
    *start = &parent->values[k];
    *end = &parent->values[k + 1];
    return true;
}

// The side picked on parent 0 of a midpoint or bisector of a segment.
bool read_first_side(const GeomObject* object, const ValueRecord** start, const ValueRecord** end) {
    return read_side(object->parents[0], object->sides & 0x7F, start, end);
}

// What straight parent 1 of a parallel or perpendicular gives: a side from
// `start` to `end`, or, with `start` null, the direction record `end` of a
// line, a ray or the chosen axis of an axes object.
struct DirectionSource {
    const ValueRecord* start;
    const ValueRecord* end;
};

// The side of a triangle or polygon is the one its selector byte names, or,
// when the first selector byte has bit 7 (set with Alt on a point of that
// polygon), the side the point through which the line runs lies on.
bool read_direction_source(const GeomObject* object, DirectionSource* source) {
    const GeomObject* straight = object->parents[1];
    uint32_t k = (object->sides >> 8) & 0x7F;
    int16_t code = type_code(straight);
    if (code == TYPE_LINE || code == TYPE_RAY) {
        k = 1;
    } else if (code != TYPE_AXES) {
        if (object->sides & 0x80) k = object->parents[0]->sides & 0xFFFF;
        return read_side(straight, k, &source->start, &source->end);
    }
    if (k < 1 || static_cast<int32_t>(k) >= straight->value_count) return false;
    source->start = nullptr;
    source->end = &straight->values[k];
    return true;
}

// ----------------------------------------------------------- shared steps

// Record 0 and record 1 of a line through P (parent 0) and Q (parent 1);
// the line does not exist when they coincide.
void compute_line_through(GeomObject* object) {
    const GeomObject* p = object->parents[0];
    const GeomObject* q = object->parents[1];
    ValueRecord* v = object->values;
    if (at_infinity(p)) {
        set_direction(&v[1], position_of(object, 0));
        v[0] = position_of(object, 1);
        if (at_infinity(q)) mark_line_at_infinity(object);
        return;
    }
    v[0] = position_of(object, 0);
    if (at_infinity(q)) {
        set_direction(&v[1], position_of(object, 1));
        return;
    }
    const ValueRecord& a = v[0];
    const ValueRecord& b = position_of(object, 1);
    set_position(&v[1], b.x - a.x, b.y - a.y);
    if (is_zero_vector(v[1].x, v[1].y)) mark_missing(object);
}

// The perpendicular bisector of the finite points a and b: through their
// midpoint, square to ab; it does not exist when they coincide.
void compute_bisector_of(GeomObject* object, const ValueRecord& a, const ValueRecord& b) {
    ValueRecord* v = object->values;
    set_position(&v[1], b.y - a.y, a.x - b.x);
    if (is_zero_vector(v[1].x, v[1].y)) {
        mark_missing(object);
        return;
    }
    set_midpoint(&v[0], a, b);
}

}  // namespace

// ------------------------------------------------------- vertex lists

void regular_polygon_vertex(int16_t count, ValueRecord* block) {
    const ValueRecord& centre = block[0];
    const double radius = centre.z;
    const double step = block[1].z;
    double angle = std::atan2(block[1].y - centre.y, block[1].x - centre.x);
    for (int16_t i = 2; i <= count + 1; ++i) {
        angle += step;
        block[i] = radius >= GEOM_EPSILON
                       ? ValueRecord{centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle), 0, 0}
                       : ValueRecord{centre.x, centre.y, 0, 0};
    }
}

// A segment or vector keeps its two ends; a triangle or polygon its
// vertices and then vertex 0 again. Coincident points are allowed.
void compute_vertex_list(GeomObject* object) {
    int16_t code = type_code(object);
    bool closed = code != TYPE_SEGMENT && code != TYPE_VECTOR;
    int16_t n = object->parent_count;
    if (!has_inputs(object, n, closed ? n + 1 : n)) return;
    for (int i = 0; i < n; i++) {
        if (at_infinity(object->parents[i])) {
            mark_missing(object);
            return;
        }
    }
    for (int i = 0; i < n; i++) object->values[i] = position_of(object, i);
    if (closed && n > 0) object->values[n] = position_of(object, 0);
}

// The hidden vertex object of a regular polygon (parents: centre, first
// vertex). Its `values` point two records into its block; the high 16 bits
// of `sides` count the vertices after the first, which are its own records.
void compute_regular_polygon_vertices(GeomObject* object) {
    int32_t further = static_cast<int32_t>(object->sides >> 16);
    if (!has_inputs(object, 2, further)) return;
    ValueRecord* block = object->values - 2;
    // A direction is no centre or vertex to turn about.
    if (at_infinity(object->parents[0]) || at_infinity(object->parents[1]) || !std::isfinite(block[1].z)) {
        mark_missing(object);
        return;
    }
    const ValueRecord& centre = position_of(object, 0);
    const ValueRecord& vertex = position_of(object, 1);
    set_position(&block[0], centre.x, centre.y);
    set_position(&block[1], vertex.x, vertex.y);
    block[0].z = std::hypot(vertex.x - centre.x, vertex.y - centre.y);
    regular_polygon_vertex(static_cast<int16_t>(further), block);
}

// A further vertex of a regular polygon: its record is one of the
// generator's, computed with it, so only its existence is the generator's
// (which recompute gives it before this is called); without its record
// it does not exist.
void compute_regular_polygon_vertex_point(GeomObject* object) {
    has_inputs(object, 1, 0);
}

// ------------------------------------------------------ lines and rays

// Record 1 holds the direction given at creation.
void compute_line_through_point_with_direction(GeomObject* object) {
    if (!has_inputs(object, 1, 2)) return;
    ValueRecord* v = object->values;
    v[0] = position_of(object, 0);
    v[1].undefined = 0;
    if (v[0].undefined) {
        mark_line_at_infinity(object);
        return;
    }
    if (is_zero_vector(v[1].x, v[1].y)) mark_missing(object);
}

void compute_through_two_points_unordered(GeomObject* object) {
    if (has_inputs(object, 2, 2)) compute_line_through(object);
}

// From its origin towards the second point, which must be finite.
void compute_ray_through_two_points(GeomObject* object) {
    if (!has_inputs(object, 2, 2)) return;
    if (at_infinity(object->parents[1])) mark_missing(object);
    else compute_line_through(object);
}

// ------------------------------------------------------------ circles

// Record 1's `z` holds the radius given at creation; record 1 becomes the
// point of the circle right of the centre.
void compute_circle_with_fixed_radius(GeomObject* object) {
    if (!has_inputs(object, 1, 2)) return;
    ValueRecord* v = object->values;
    v[0] = position_of(object, 0);
    if (at_infinity(object->parents[0])) {
        v[1].x = v[0].x;
        v[1].y = v[0].y;
        v[1].undefined = v[0].undefined;
        mark_infinite(object);
        return;
    }
    set_position(&v[1], v[0].x + v[1].z, v[0].y);
}

// Through Q about C. With C at infinity and Q finite the circle is the
// straight line through Q whose normal record 0 holds; it keeps its radius.
void compute_circle_centre_and_point(GeomObject* object) {
    if (!has_inputs(object, 2, 2)) return;
    ValueRecord* v = object->values;
    const ValueRecord& q = position_of(object, 1);
    v[0] = position_of(object, 0);
    v[1].x = q.x;
    v[1].y = q.y;
    v[1].undefined = q.undefined;
    if (v[1].undefined) mark_infinite(object);
    if (at_infinity(object) || at_infinity(object->parents[0])) return;
    v[1].z = std::hypot(q.x - v[0].x, q.y - v[0].y);
}

// ------------------------------------------- parallels and perpendiculars

// Through P with the direction of its straight parent L. A direction of no
// length gives no line.
void compute_parallel_line(GeomObject* object) {
    if (!has_inputs(object, 2, 2)) return;
    DirectionSource source;
    if (!read_direction_source(object, &source)) {
        mark_missing(object);
        return;
    }
    ValueRecord* v = object->values;
    const GeomObject* straight = object->parents[1];
    v[0] = position_of(object, 0);
    if (source.start != nullptr) v[1] = {source.start->x - source.end->x, source.start->y - source.end->y, 0, 0};
    else v[1] = *source.end;
    if (v[0].undefined) {
        if (at_infinity(straight)) mark_infinite(object);
        else mark_line_at_infinity(object);
        return;
    }
    if (at_infinity(straight) || is_zero_vector(v[1].x, v[1].y)) mark_missing(object);
}

// Through P, square to its straight parent L.
void compute_perpendicular_line(GeomObject* object) {
    if (!has_inputs(object, 2, 2)) return;
    DirectionSource source;
    if (at_infinity(object->parents[1]) || !read_direction_source(object, &source)) {
        mark_missing(object);
        return;
    }
    ValueRecord along = *source.end;
    if (source.start != nullptr) along = {source.end->x - source.start->x, source.end->y - source.start->y, 0, 0};
    ValueRecord normal{along.y, -along.x, 0, 0};
    bool from_infinity = at_infinity(object->parents[0]);
    if (is_zero_vector(normal.x, normal.y)) {
        if (from_infinity) mark_infinite(object);
        else mark_missing(object);
        return;
    }
    ValueRecord* v = object->values;
    v[0] = position_of(object, 0);
    v[1] = normal;
    if (from_infinity) mark_line_at_infinity(object);
}

// ----------------------------------------------- midpoints and bisectors

void midpoint_or_point_symmetry(GeomObject* object, uint8_t midpoint) {
    if (!has_inputs(object, 2, 1)) return;
    bool p_infinite = at_infinity(object->parents[0]);
    bool q_infinite = at_infinity(object->parents[1]);
    const ValueRecord& p = position_of(object, 0);
    const ValueRecord& q = position_of(object, 1);
    ValueRecord* v = object->values;
    if (p_infinite && q_infinite) {
        // One point at infinity twice (either sense of its direction).
        if (point_pair_measure_1(&p, &q) < GEOM_EPSILON) {
            set_direction(&v[0], p);
            mark_infinite(object);
        } else {
            mark_missing(object);
        }
        return;
    }
    if (p_infinite || q_infinite) {
        set_direction(&v[0], p_infinite ? p : q);
        mark_infinite(object);
        return;
    }
    if (midpoint) set_midpoint(&v[0], p, q);
    else set_position(&v[0], p.x + 2.0 * (q.x - p.x), p.y + 2.0 * (q.y - p.y));
}

void compute_midpoint_of_two_points(GeomObject* object) { midpoint_or_point_symmetry(object, 255); }

void compute_midpoint_of_segment(GeomObject* object) {
    if (!has_inputs(object, 1, 1)) return;
    const ValueRecord *a, *b;
    if (read_first_side(object, &a, &b)) set_midpoint(&object->values[0], *a, *b);
    else mark_missing(object);
}

// With one point at infinity the bisector is the line at infinity; it keeps
// its last records.
void compute_bisector_of_two_points(GeomObject* object) {
    if (!has_inputs(object, 2, 2)) return;
    bool p_infinite = at_infinity(object->parents[0]);
    bool q_infinite = at_infinity(object->parents[1]);
    if (p_infinite && q_infinite) mark_missing(object);
    else if (p_infinite || q_infinite) mark_infinite(object);
    else compute_bisector_of(object, position_of(object, 0), position_of(object, 1));
}

void compute_bisector_of_segment(GeomObject* object) {
    if (!has_inputs(object, 1, 2)) return;
    const ValueRecord *a, *b;
    if (read_first_side(object, &a, &b)) compute_bisector_of(object, *a, *b);
    else mark_missing(object);
}

// The bisector of the angle A V C (parents in that order), through V: the
// two arms are brought to the same length and added. A straight angle
// gives the perpendicular to VA; with V at infinity the bisector is the
// parallel to V's direction halfway between A and C.
void compute_angle_bisector(GeomObject* object) {
    if (!has_inputs(object, 3, 2)) return;
    if (at_infinity(object->parents[0]) || at_infinity(object->parents[2])) {
        mark_missing(object);
        return;
    }
    const ValueRecord& a = position_of(object, 0);
    const ValueRecord& vertex = position_of(object, 1);
    const ValueRecord& c = position_of(object, 2);
    ValueRecord* v = object->values;
    if (at_infinity(object->parents[1])) {
        set_direction(&v[1], vertex);
        set_midpoint(&v[0], a, c);
        return;
    }
    double ux = a.x - vertex.x, uy = a.y - vertex.y;
    double wx = c.x - vertex.x, wy = c.y - vertex.y;
    if (is_zero_vector(ux, uy) || is_zero_vector(wx, wy)) {
        mark_missing(object);
        return;
    }
    double ratio = std::hypot(ux, uy) / std::hypot(wx, wy);
    double dx = ratio < 1 ? ux + wx * ratio : wx + ux / ratio;
    double dy = ratio < 1 ? uy + wy * ratio : wy + uy / ratio;
    v[0] = vertex;
    v[0].undefined = 0;
    if (is_zero_vector(dx, dy)) set_position(&v[1], -uy, ux);
    else set_position(&v[1], dx, dy);
}

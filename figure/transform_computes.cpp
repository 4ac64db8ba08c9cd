// Transformations of a point: translation, axial and point symmetry,
// rotation, dilation and inversion. Each maps value record 0 of the first
// parent (a position, or with `undefined` set the direction of a point at
// infinity) into the object's record 0, projectively: an image at infinity
// holds its direction with `undefined` 255 and puts the object at infinity
// (OBJ_INFINITE); an image that cannot be formed leaves the object missing
// (OBJ_MISSING) with its last values. Other objects are transformed point by
// point by the transformation tool.
//
// Called by update_object_flags with existing parents; nothing here
// allocates, and no image is ever an infinity or a NaN.
#include <cmath>
#include <initializer_list>
#include <numbers>

#include "figure/figure_internal.h"
#include "figure/method_operations.h"

namespace {

constexpr double PI = std::numbers::pi;
constexpr double TWO_PI = 2 * std::numbers::pi;
constexpr double RADIANS_PER_DEGREE = std::numbers::pi / 180;
constexpr double RADIANS_PER_GRAD = 0.015707963267948967;
constexpr uint8_t UNIT_KIND_ANGLE = 4;

double taxicab(double x, double y) { return std::fabs(x) + std::fabs(y); }

bool is_direction(const ValueRecord& record) { return record.undefined != 0; }

bool at_infinity(const GeomObject* parent) { return (parent->flags & OBJ_INFINITE) != 0; }

bool has_records(const GeomObject* object, int16_t count) {
    return object != nullptr && object->values != nullptr && object->value_count >= count;
}

void set_missing(GeomObject* object) { object->flags |= OBJ_MISSING; }

// The object's record 0, its first parents and the number of records each
// of them must hold (one count per parent, in order); a figure file may lack
// any of them. When one is absent the object is missing and the answer
// false.
bool check_inputs(GeomObject* object, std::initializer_list<int16_t> parent_records) {
    bool ok = has_records(object, 1) && object->parents != nullptr &&
              object->parent_count >= static_cast<int16_t>(parent_records.size());
    int i = 0;
    for (int16_t count : parent_records) {
        if (!ok) break;
        ok = has_records(object->parents[i++], count);
    }
    if (!ok && object != nullptr) set_missing(object);
    return ok;
}

const ValueRecord& parent_point(const GeomObject* object, int i) { return object->parents[i]->values[0]; }

ValueRecord position(double x, double y) { return ValueRecord{x, y, 0, 0}; }
ValueRecord direction(double x, double y) { return ValueRecord{x, y, 0, 255}; }

// Writes the image into record 0 (its `z` is kept): a position, or a
// direction, which puts the object at infinity. An image that overflowed,
// or a direction of no length, is no image: the object is then missing.
void set_image(GeomObject* object, const ValueRecord& image) {
    bool finite = std::isfinite(image.x) && std::isfinite(image.y);
    if (!finite || (is_direction(image) && taxicab(image.x, image.y) < GEOM_EPSILON)) {
        set_missing(object);
        return;
    }
    ValueRecord& record = object->values[0];
    record.x = image.x;
    record.y = image.y;
    record.undefined = is_direction(image) ? 255 : 0;
    if (is_direction(image)) object->flags |= OBJ_INFINITE;
}

// The mirror image of p in the line through `base` with direction d
// (|d| > 0); a direction is mirrored as a direction.
ValueRecord reflect_in_line(const ValueRecord& p, const ValueRecord& base, const ValueRecord& d) {
    double length2 = d.x * d.x + d.y * d.y;
    if (is_direction(p)) {
        double m = (d.x * p.x + d.y * p.y) / length2;
        return direction(d.x * m * 2.0 - p.x, d.y * m * 2.0 - p.y);
    }
    double m = (d.x * (p.x - base.x) + d.y * (p.y - base.y)) / length2;
    return position((base.x + d.x * m) * 2.0 - p.x, (base.y + d.y * m) * 2.0 - p.y);
}

// The mirror of a reflection (parent 1): a point of it and its direction;
// false when the parent is no straight object it can be read from.
bool read_mirror(const GeomObject* object, ValueRecord* base, ValueRecord* d) {
    const GeomObject* mirror = object->parents[1];
    if (!has_records(mirror, 2)) return false;
    switch (type_code(mirror)) {
    case TYPE_SEGMENT:
    case TYPE_VECTOR:
    case TYPE_TRIANGLE:
    case TYPE_POLYGON: {
        const ValueRecord* a = linear_parent_first_point(object, 1);
        if (a == nullptr || a + 1 >= mirror->values + mirror->value_count) return false;
        *base = *a;
        *d = position(a[1].x - a->x, a[1].y - a->y);
        return true;
    }
    case TYPE_LINE:
    case TYPE_RAY:
    case TYPE_AXES: {
        const ValueRecord* second = linear_parent_second_point(object, 1);
        if (second == nullptr) return false;
        *base = mirror->values[0];
        *d = *second;
        return true;
    }
    default:
        return false;
    }
}

// A whole multiple, to the tolerance, on either side (1980 degrees gives
// 11.000000000000002 half turns).
bool is_whole(double x) { return std::fabs(x - std::nearbyint(x)) < GEOM_EPSILON; }

// The turn of a rotation in radians, counter-clockwise on the screen (whose
// y axis points down): a number with an angle unit holds radians; any other
// is read in the preferred angle unit.
double rotation_angle(const GeomObject* number) {
    double theta = -number->values[0].z;
    if (number_unit_code(number) >> 5 == UNIT_KIND_ANGLE) return theta;
    double scale = unit_scale_factor(number);
    if (preferences.angle_unit == 1) scale /= RADIANS_PER_DEGREE;
    if (preferences.angle_unit == 2) scale /= RADIANS_PER_GRAD;
    return theta / scale;
}

// A rotation of a point about a centre at infinity O: the identity for
// whole turns; otherwise the point goes to infinity, in O's direction for
// half turns and across it for any other angle. Two points at infinity
// meet only under half turns.
void rotate_about_infinity(GeomObject* object, const ValueRecord& p, const ValueRecord& o, double theta) {
    bool half_turns = is_whole(theta / PI);
    if (is_direction(p)) {
        if (half_turns) set_image(object, p);
        else set_missing(object);
    } else if (is_whole(theta / TWO_PI)) {
        set_image(object, p);
    } else if (half_turns) {
        set_image(object, o);
    } else {
        set_image(object, direction(o.y, -o.x));
    }
}

// The centre and radius of an inversion circle (a circle, or an arc with
// its centre in record 3); false when the parent cannot hold them.
bool read_inversion_circle(const GeomObject* circle, const ValueRecord** centre, double* radius,
                           const ValueRecord** through) {
    if (type_code(circle) == TYPE_ARC) {
        if (!has_records(circle, 4)) return false;
        *centre = &circle->values[3];
        *radius = circle->values[3].z;
    } else {
        if (!has_records(circle, 2)) return false;
        *centre = &circle->values[0];
        *radius = circle->values[1].z;
    }
    *through = &circle->values[1];
    return true;
}

// The inverse of the centre lies at infinity in no direction of its own:
// it keeps the way it went, the direction from the centre to where the
// image last was.
void invert_centre(GeomObject* object, const ValueRecord& o) {
    const ValueRecord& last = object->values[0];
    if (is_direction(last)) set_image(object, direction(last.x, last.y));
    else set_image(object, direction(last.x - o.x, last.y - o.y));
}

}  // namespace

void compute_translation(GeomObject* object) {
    if (!check_inputs(object, {1, 2})) return;
    const ValueRecord& p = parent_point(object, 0);
    const ValueRecord* v = object->parents[1]->values;
    if (is_direction(p)) set_image(object, p);
    else set_image(object, position(v[1].x - v[0].x + p.x, v[1].y - v[0].y + p.y));
}

void compute_axial_symmetry(GeomObject* object) {
    if (!check_inputs(object, {1, 1})) return;
    const GeomObject* point = object->parents[0];
    const GeomObject* mirror = object->parents[1];
    if (at_infinity(mirror)) {
        // Only points at infinity are left where they are by the line at
        // infinity.
        if (at_infinity(point)) set_image(object, point->values[0]);
        else set_missing(object);
        return;
    }
    ValueRecord base{}, d{};
    if (!read_mirror(object, &base, &d) || taxicab(d.x, d.y) < GEOM_EPSILON) {
        set_missing(object);
        return;
    }
    set_image(object, reflect_in_line(point->values[0], base, d));
}

// The point reflected through the centre: the other half of the midpoint.
void compute_point_symmetry(GeomObject* object) { midpoint_or_point_symmetry(object, 0); }

void compute_rotation(GeomObject* object) {
    if (!check_inputs(object, {1, 1, 1})) return;
    const ValueRecord& p = parent_point(object, 0);
    const ValueRecord& o = parent_point(object, 1);
    const GeomObject* number = object->parents[2];
    double theta = rotation_angle(number);
    if (is_direction(number->values[0]) || !std::isfinite(theta)) {
        set_missing(object);
        return;
    }
    if (is_direction(o)) {
        rotate_about_infinity(object, p, o, theta);
        return;
    }
    double c = std::cos(theta), s = std::sin(theta);
    double dx = is_direction(p) ? p.x : p.x - o.x;
    double dy = is_direction(p) ? p.y : p.y - o.y;
    double x = c * dx - s * dy, y = s * dx + c * dy;
    if (is_direction(p)) set_image(object, direction(x, y));
    else set_image(object, position(x + o.x, y + o.y));
}

void compute_dilation(GeomObject* object) {
    if (!check_inputs(object, {1, 1, 1})) return;
    const ValueRecord& p = parent_point(object, 0);
    const ValueRecord& o = parent_point(object, 1);
    const GeomObject* number = object->parents[2];
    bool infinite_factor = is_direction(number->values[0]);
    double k = number->values[0].z / unit_scale_factor(number);
    if (std::isnan(k)) {
        set_missing(object);
        return;
    }
    if (std::isinf(k)) infinite_factor = true;
    if (is_direction(p)) {
        if (is_direction(o)) {
            if (point_pair_measure_1(&p, &o) >= GEOM_EPSILON) set_missing(object);
            else set_image(object, o);
        } else {
            set_image(object, !infinite_factor && std::fabs(k) < GEOM_EPSILON ? o : p);
        }
        return;
    }
    if (is_direction(o)) {
        set_image(object, !infinite_factor && std::fabs(k - 1.0) < GEOM_EPSILON ? p : o);
        return;
    }
    double dx = p.x - o.x, dy = p.y - o.y;
    double x = o.x + k * dx, y = o.y + k * dy;
    // A factor too large for the plane sends the point to infinity like an
    // infinite one.
    if (!infinite_factor && std::isfinite(x) && std::isfinite(y)) {
        set_image(object, position(x, y));
    } else if (taxicab(dx, dy) >= GEOM_EPSILON) {
        set_image(object, direction(dx, dy));
    } else {
        set_image(object, p);
    }
}

void compute_inversion(GeomObject* object) {
    if (!check_inputs(object, {1, 1})) return;
    const GeomObject* point = object->parents[0];
    const GeomObject* circle = object->parents[1];
    const ValueRecord& p = point->values[0];
    const ValueRecord* o = nullptr;
    const ValueRecord* through = nullptr;
    double r = 0;
    if (!read_inversion_circle(circle, &o, &r, &through)) {
        set_missing(object);
        return;
    }
    if (at_infinity(circle)) {
        if (at_infinity(point)) set_image(object, p);
        else set_image(object, direction(p.x - o->x, p.y - o->y));
        return;
    }
    if (is_direction(*o)) {
        // A straight circle or arc: the line through `through` with normal
        // o; inverting in it is reflecting in it.
        ValueRecord along = position(-o->y, o->x);
        if (taxicab(along.x, along.y) < GEOM_EPSILON) set_missing(object);
        else set_image(object, reflect_in_line(p, *through, along));
        return;
    }
    if (is_direction(p)) {
        set_image(object, *o);
        return;
    }
    double mx = p.x - o->x, my = p.y - o->y;
    if (taxicab(mx, my) < GEOM_EPSILON) {
        invert_centre(object, *o);
        return;
    }
    double k = r * r / (mx * mx + my * my);
    set_image(object, position(o->x + mx * k, o->y + my * k));
}

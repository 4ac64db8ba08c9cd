// Text boxes that follow their object: the anchor on the first parent,
// the box attached within reach of it and released when dragged away, and
// the compute of texts, which carries their embedded numbers along.
//
// The anchor is value record 0 of the object, record 1 the anchor at the
// last computation (a difference between them is a drag of the box), and,
// for objects of three records, record 2's z keeps where on its parent the
// anchor lies (a fraction along a side, or an angle on a circle), so that
// the anchor follows the parent as the parent moves.
#include <cmath>

#include "calc/calc.h"
#include "calc/calc_internal.h"
#include "conics/conics.h"
#include "figure/figure.h"
#include "shell/toolbox/text_boxes.h"

namespace {

constexpr double RELEASE_DISTANCE = 60, ATTACH_DISTANCE = 20, MOST_OFFSET = 20;
constexpr uint8_t VALUE_OWN_PLACE = 0x02;  // flags2: the box keeps its own place

int16_t truncated(double v) {
    if (!(v == v)) return 0;
    return static_cast<int16_t>(std::fmax(-32768.0, std::fmin(32767.0, v)));
}

bool has_records(const GeomObject* object, int16_t n) { return object && object->values && object->value_count >= n; }

bool at_infinity(const GeomObject* object) {
    return (object->flags & OBJ_INFINITE) || (type_code(object) == TYPE_POINT && has_records(object, 1) && object->values[0].undefined);
}

// Where the anchor is kept on the parent; null for objects of fewer than
// three records, which find it again each time.
double* kept_place(GeomObject* object) { return object->value_count >= 3 ? &object->values[2].z : nullptr; }

// The fraction t of the nearest point of the segment a b to p; clamped to
// [low, high].
double fraction_on(const ValueRecord& a, double dx, double dy, double px, double py, double low, double high) {
    const double d2 = dx * dx + dy * dy;
    const double t = d2 < 1e-10 ? 0 : ((px - a.x) * dx + (py - a.y) * dy) / d2;
    return std::fmax(low, std::fmin(high, t));
}

// The anchor on a chain of sides v[0] v[1] ... v[n - 1]: the side's index
// plus the fraction along it.
double place_on_sides(const ValueRecord* v, int16_t n, double px, double py) {
    double best = -1, best_d2 = INFINITY;
    for (int16_t i = 0; i + 1 < n; ++i) {
        const double t = fraction_on(v[i], v[i + 1].x - v[i].x, v[i + 1].y - v[i].y, px, py, 0, 1);
        const double x = v[i].x + t * (v[i + 1].x - v[i].x) - px, y = v[i].y + t * (v[i + 1].y - v[i].y) - py;
        if (x * x + y * y < best_d2) {
            best_d2 = x * x + y * y;
            best = i + t;
        }
    }
    return best;
}

void point_on_sides(const ValueRecord* v, int16_t n, double place, double* x, double* y) {
    if (n < 2 || place < 0) return;
    const auto i = static_cast<int16_t>(std::fmin(std::floor(place), n - 2));
    const double t = place - i;
    *x = v[i].x + t * (v[i + 1].x - v[i].x);
    *y = v[i].y + t * (v[i + 1].y - v[i].y);
}

// The centroid of the parents that are not numbers (the points of a
// distance, an angle, a coordinate).
void centroid_of_points(const GeomObject* object, double* x, double* y) {
    double sx = 0, sy = 0;
    int n = 0;
    for (int16_t i = 0; i < object->parent_count; ++i) {
        const GeomObject* p = object->parents[i];
        if (type_code(p) != TYPE_POINT || !has_records(p, 1) || p->values[0].undefined) continue;
        sx += p->values[0].x;
        sy += p->values[0].y;
        ++n;
    }
    if (n == 0) return;
    *x = sx / n;
    *y = sy / n;
}

// Record 0 put on the first parent: found anew from (x, y) when `find`,
// else from the place kept (or from (x, y) when none is kept).
void anchor_on_parent(GeomObject* object, bool find) {
    GeomObject* parent = object->parents[0];
    ValueRecord& r = object->values[0];
    double* place = kept_place(object);
    const bool search = find || !place;
    if (!has_records(parent, 1)) return;
    const ValueRecord* v = parent->values;
    switch (type_code(parent)) {
    case TYPE_POINT: centroid_of_points(object, &r.x, &r.y); return;
    case TYPE_SEGMENT:
    case TYPE_VECTOR:
    case TYPE_TRIANGLE:
    case TYPE_POLYGON: {
        const auto n = type_code(parent) <= TYPE_VECTOR ? static_cast<int16_t>(2) : parent->value_count;
        if (search) {
            const double found = place_on_sides(v, n, r.x, r.y);
            if (place) *place = found;
            point_on_sides(v, n, found, &r.x, &r.y);
        } else {
            point_on_sides(v, n, *place, &r.x, &r.y);
        }
        return;
    }
    case TYPE_LINE:
    case TYPE_RAY: {
        if (parent->value_count < 2) return;
        const double low = type_code(parent) == TYPE_RAY ? 0 : -INFINITY;
        const double t = search ? fraction_on(v[0], v[1].x, v[1].y, r.x, r.y, low, INFINITY) : *place;
        if (place) *place = t;
        r.x = v[0].x + t * v[1].x;
        r.y = v[0].y + t * v[1].y;
        return;
    }
    case TYPE_CIRCLE: {
        if (parent->value_count < 2 || v[0].undefined) return;
        const double angle = search ? std::atan2(r.y - v[0].y, r.x - v[0].x) : *place;
        if (place) *place = angle;
        r.x = v[0].x + v[1].z * std::cos(angle);
        r.y = v[0].y + v[1].z * std::sin(angle);
        return;
    }
    case TYPE_CONIC: project_point_on_conic(parent, r.x, r.y, &r.x, &r.y); return;
    default: return;
    }
}

void set_offset(GeomObject* object, double dx, double dy) {
    object->label_c = truncated(dx);
    object->label_d = truncated(dy);
}

void place_box(GeomObject* object) {
    TextBox* box = object->text_box;
    if (!box) return;
    const ValueRecord& r = object->values[0];
    const bool attached = !(object->flags2 & VALUE_OWN_PLACE);
    box->left = truncated(r.x + (attached ? object->label_c : 0));
    box->top = truncated(r.y + (attached ? object->label_d : 0));
}

// The box was dropped at D: it stays attached within reach of its anchor
// (its offset at most 20 pixels), or is released where it was dropped.
void follow_drop(GeomObject* object, uint8_t box_was_missing) {
    ValueRecord* v = object->values;
    const ValueRecord dropped = v[0];
    const bool infinite = at_infinity(object->parents[0]);
    anchor_on_parent(object, true);
    double dx = dropped.x - v[0].x, dy = dropped.y - v[0].y;
    const double d = std::hypot(dx, dy);
    auto release = [&] {
        object->flags2 |= VALUE_OWN_PLACE;
        v[0].x = v[1].x = dropped.x;
        v[0].y = v[1].y = dropped.y;
        set_offset(object, 0, 0);
    };
    if (!(object->flags2 & VALUE_OWN_PLACE)) {
        if ((d > RELEASE_DISTANCE && !box_was_missing) || infinite) return release();
        if (d > MOST_OFFSET) {
            dx *= MOST_OFFSET / d;
            dy *= MOST_OFFSET / d;
        }
        set_offset(object, dx, dy);
    } else if (d < ATTACH_DISTANCE && !infinite) {
        object->flags2 &= static_cast<uint8_t>(~VALUE_OWN_PLACE);
        set_offset(object, dx, dy);
    } else {
        release();
    }
}

}  // namespace

void update_anchored_box(GeomObject* object, uint8_t box_was_missing) {
    if (!object || !has_records(object, 1) || !object->parents || object->parent_count < 1) return;
    ValueRecord* v = object->values;
    object->flags &= static_cast<uint8_t>(~OBJ_MISSING);
    if (object->value_count < 2) {
        place_box(object);
        return;
    }
    const bool moved = v[0].x != v[1].x || v[0].y != v[1].y;
    if (moved) follow_drop(object, box_was_missing);
    else if (!(object->flags2 & VALUE_OWN_PLACE)) anchor_on_parent(object, false);
    v[1].x = v[0].x;
    v[1].y = v[0].y;
    place_box(object);
    object->flags &= static_cast<uint8_t>(~OBJ_INFINITE);
}

void compute_embedded_numbers(GeomObject* object) {
    TextBox* box = object ? object->text_box : nullptr;
    if (!box || !has_records(object, 1)) return;
    const int16_t old_left = box->left, old_top = box->top;
    if (object->parents && object->parent_count > 0 && type_code(object->parents[0]) != TYPE_NUMBER) {
        update_anchored_box(object, 0);
    } else {
        box->left = truncated(object->values[0].x);
        box->top = truncated(object->values[0].y);
    }
    const int dx = box->left - old_left, dy = box->top - old_top;
    bool moved = false;
    for (int16_t i = 0; object->parents && i < object->parent_count; ++i) {
        GeomObject* parent = object->parents[i];
        if (type_code(parent) != TYPE_NUMBER || !parent->text_box) continue;
        parent->text_box->left = static_cast<int16_t>(parent->text_box->left + dx);
        parent->text_box->top = static_cast<int16_t>(parent->text_box->top + dy);
        moved = true;
    }
    if (moved) layout_textbox(box, 255);
}

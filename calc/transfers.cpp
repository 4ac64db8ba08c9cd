// Points placed by a number: the number carried as a length along a vector,
// ray or axis, along a circle, from a point in a shown direction, or along
// a polygon's sides from its first vertex.
#include <algorithm>
#include <cmath>

#include "calc/calc.h"
#include "calc/calc_internal.h"
#include "figure/figure.h"
#include "figure/interactions.h"

namespace {

// Each compute function reads the parents' value records, turns the number into a figure length
// with transfer_length, and writes the point's first record. Parents come in a fixed order, with
// the number last. Too few parents or records make a function return with the point unchanged. An
// undefined number either sends the point to infinity or marks it OBJ_MISSING, depending on the
// construction.
constexpr double EPSILON = 1e-10;

bool has_records(const GeomObject* o, int16_t n) { return o && o->values && o->value_count >= n; }
// A number without any record counts as undefined, so callers may read values[0] once this returns
// false.
bool number_undefined(const GeomObject* number) { return !has_records(number, 1) || number->values[0].undefined; }
bool point_at_infinity(const GeomObject* p) { return (p->flags & OBJ_INFINITE) || p->values[0].undefined; }

void place_at(GeomObject* point, double x, double y) {
    point->values[0] = ValueRecord{x, y, point->values[0].z, 0};
    point->flags &= static_cast<uint8_t>(~OBJ_INFINITE);
}

// The record's x and y now hold a direction, not a position; both the flag and the undefined mark
// say so.
void place_at_infinity(GeomObject* point, double dx, double dy) {
    point->values[0] = ValueRecord{dx, dy, point->values[0].z, 255};
    point->flags |= OBJ_INFINITE;
}

bool ready(GeomObject* point, int16_t parents) {
    return has_records(point, 1) && point->parents && point->parent_count >= parents;
}

}  // namespace

// Lengths (kind 1) are already in figure units. Plain numbers and angles are taken as centimetres,
// so 3 becomes 3 * length_scale. An area carries length_scale squared, so one division leaves a
// length: 4 square centimetres carry the point 4 cm. The number must have a record.
double transfer_length(const GeomObject* number) {
    const double v = number->values[0].z;
    switch (number_unit_code(number) >> 5) {
    case 2: return v / length_scale;
    case 0:
    case 4:
    case 6:
    case 7: return v * length_scale;
    default: return v;
    }
}

void compute_transfer_on_direction(GeomObject* point) {
    if (!ready(point, 2)) return;
    GeomObject *s = point->parents[0], *n = point->parents[1];
    if (!has_records(s, 2)) return;
    ValueRecord d = s->values[1];
    // A vector's second record is its end point, so the direction is the difference; for the other
    // types values[1] is used as the direction itself.
    if (type_code(s) == TYPE_VECTOR) d = ValueRecord{s->values[1].x - s->values[0].x, s->values[1].y - s->values[0].y, 0, 0};
    if (type_code(s) == TYPE_AXES && ((point->sides >> 0) & 0x7F) == 2 && has_records(s, 3)) d = s->values[2];
    if (number_undefined(n) || std::fabs(d.x) + std::fabs(d.y) < EPSILON) return place_at_infinity(point, d.x, d.y);
    // Dividing by the norm makes k independent of the direction's length: direction (3, 4) and
    // length 10 give k = 2 and an offset of (6, 8). A negative number goes the opposite way.
    const double k = transfer_length(n) / std::hypot(d.x, d.y);
    place_at(point, s->values[0].x + k * d.x, s->values[0].y + k * d.y);
}

void compute_transfer_on_circle(GeomObject* point) {
    if (!ready(point, 3)) return;
    GeomObject *c = point->parents[0], *p = point->parents[1], *n = point->parents[2];
    if (!has_records(c, 2) || !has_records(p, 1)) return;
    if (c->values[0].undefined || point_at_infinity(p) || number_undefined(n)) {
        point->flags |= OBJ_MISSING;
        return;
    }
    const ValueRecord& centre = c->values[0];
    const double r = c->values[1].z;
    if (r < EPSILON) return place_at(point, centre.x, centre.y);
    // An arc of the given length spans length / r radians. The signs below turn (r, 0) into (0,
    // -r) for a quarter turn, so positive numbers run clockwise when y points up.
    const double theta = transfer_length(n) / r, dx = p->values[0].x - centre.x, dy = p->values[0].y - centre.y;
    place_at(point, centre.x + std::cos(theta) * dx + std::sin(theta) * dy,
             centre.y + std::cos(theta) * dy - std::sin(theta) * dx);
}

void compute_transfer_from_point(GeomObject* point) {
    if (!ready(point, 2) || !has_records(point, 2)) return;
    GeomObject *p = point->parents[0], *n = point->parents[1];
    if (!has_records(p, 1)) return;
    point->values[0].undefined = 0;
    ValueRecord& d = point->values[1];
    // The direction lives in the point's own second record. A zero one is replaced for good by (1,
    // -1), which also keeps the division by hypot below valid.
    if (std::fabs(d.x) < EPSILON && std::fabs(d.y) < EPSILON) d = ValueRecord{1, -1, d.z, d.undefined};
    if (point_at_infinity(p)) {
        if (number_undefined(n)) {
            point->flags |= OBJ_MISSING;
            return;
        }
        point->values[0] = p->values[0];
        point->flags |= OBJ_INFINITE;
        return;
    }
    if (number_undefined(n)) return place_at_infinity(point, d.x, d.y);
    const double k = transfer_length(n) / std::hypot(d.x, d.y);
    place_at(point, p->values[0].x + k * d.x, p->values[0].y + k * d.y);
}

void compute_transfer_on_polygon(GeomObject* point) {
    if (!ready(point, 2)) return;
    GeomObject *g = point->parents[0], *number = point->parents[1];
    const int16_t n = g->parent_count;
    // One record per side plus a closing one is needed, since side k runs from v[k] to v[k + 1].
    if (n < 1 || !has_records(g, n + 1)) return;
    if (number_undefined(number)) {
        point->flags |= OBJ_MISSING;
        return;
    }
    const ValueRecord* v = g->values;
    double perimeter = 0;
    for (int16_t k = 0; k < n; ++k) perimeter += std::hypot(v[k + 1].x - v[k].x, v[k + 1].y - v[k].y);
    double length = transfer_length(number);
    const bool forwards = length >= 0;
    length = std::fabs(length);
    // Written as a negated test so that a perimeter that is not a number also ends here, at the
    // first vertex.
    if (!(perimeter >= EPSILON) || !std::isfinite(length)) {
        point->sides = (point->sides & ~0xFFu);
        return place_at(point, v[0].x, v[0].y);
    }
    length = std::fmod(length, perimeter);  // the walk never circles more than once
    // Negative lengths start at the closing record and walk down. On a square of side 4, -2 starts
    // at k = 4 and stops halfway along side 3.
    int16_t k = forwards ? 0 : n;
    const int16_t step = forwards ? 1 : -1;
    for (int16_t sides_walked = 0; sides_walked < n; ++sides_walked) {
        const ValueRecord &a = v[k], &b = v[k + step];
        const double s = std::hypot(b.x - a.x, b.y - a.y);
        // A length ending exactly on a vertex stays on the side just walked: 4 on that square
        // gives side 0 with t = 1.
        if (s >= EPSILON && length <= s) break;
        length -= s;  // zero-length sides are stepped over
        k = static_cast<int16_t>(k + step);
    }
    // Walking backwards, the side between v[k - 1] and v[k] has index k - 1. If no side stops the
    // walk, k ends at n or 0, and the clamp keeps j a valid side.
    const int16_t j = std::clamp<int16_t>(forwards ? k : static_cast<int16_t>(k - 1), 0, static_cast<int16_t>(n - 1));
    const double s = std::hypot(v[j + 1].x - v[j].x, v[j + 1].y - v[j].y);
    const double t = s < EPSILON ? 0 : std::clamp(forwards ? length / s : 1 - length / s, 0.0, 1.0);
    // The low byte of sides records which side the point lies on; the higher bits are kept.
    point->sides = (point->sides & ~0xFFu) | static_cast<uint32_t>(j);
    place_at(point, v[j].x + t * (v[j + 1].x - v[j].x), v[j].y + t * (v[j + 1].y - v[j].y));
}

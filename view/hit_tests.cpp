// The hit tests of the object types, in window pixels: the point and line
// tolerances, segments and polygon sides, lines and rays, circles and arcs,
// axes with their unit ticks, loci, angle marks and text boxes.
//
// A test answers for what its type's draw operation shows: a circle whose
// centre is at infinity is its line, a straight arc its ray, segment or
// pair of rays, a locus the pieces it draws.
#include <algorithm>
#include <cmath>

#include "figure/figure.h"
#include "figure/method_operations.h"
#include "shell/toolbox/text_boxes.h"
#include "view/hit_tests.h"
#include "view/operations.h"

namespace {

// Hint texts (plain ASCII, so the same bytes in code page 437).
constexpr const char* THIS_UNIT = "Esta unidad";
constexpr const char* THIS_AXIS = "Este eje";
constexpr const char* THESE_AXES = "Estos ejes";
constexpr const char* THIS_MARK = "Esta marca";

constexpr double DEGENERATE_DIRECTION = 1e-10;
constexpr double ANGLE_DEGENERATE = 2e-10;  // as the angle mark's drawing
constexpr double LOCUS_LINK = 250.0;        // as the locus's drawing

bool has_values(const GeomObject* object, int16_t count) {
    return object != nullptr && object->values != nullptr && object->value_count >= count;
}

// Objects that do not exist or lie at infinity are never hit.
bool absent(const GeomObject* object) { return (object->flags & (OBJ_MISSING | OBJ_INFINITE)) != 0; }

void set_hint(GeomObject* object, const char* hint) {
    bool kept_name = object->own_name != nullptr && object->own_name[0] == 1;
    object->hit_hint = kept_name ? nullptr : hint;
}

// The pointer lies between the two ends: the vectors from it to them do
// not point the same way.
bool between_ends(const ValueRecord& a, const ValueRecord& b, Point where) {
    return (a.x - where.x) * (b.x - where.x) + (a.y - where.y) * (b.y - where.y) <= 0;
}

bool near_segment(const ValueRecord& a, const ValueRecord& b, Point where) {
    if (point_near_point(a, where) || point_near_point(b, where)) return true;
    const ValueRecord pair[2] = {a, b};
    return between_ends(a, b, where) && point_near_line(pair, where, NEAR_TWO_POINTS);
}

// Strictly ahead of the origin along the direction, and near the line.
bool near_ray(const ValueRecord& origin, double dx, double dy, Point where) {
    if ((where.x - origin.x) * dx + (where.y - origin.y) * dy <= 0) return false;
    const ValueRecord pair[2] = {origin, {dx, dy, 0, 0}};
    return point_near_line(pair, where, NEAR_DIRECTION);
}

bool near_circle(const ValueRecord& centre, double radius, Point where) {
    return std::fabs(std::hypot(where.x - centre.x, where.y - centre.y) - radius) < CURVE_TOLERANCE;
}

// A circle record pair (centre, radius in z); a centre at infinity holds
// the normal of the line through the second record.
bool near_circle_pair(const ValueRecord& centre, const ValueRecord& radius, Point where) {
    if (!centre.undefined) return near_circle(centre, radius.z, where);
    const ValueRecord pair[2] = {radius, {-centre.y, centre.x, 0, 0}};
    return point_near_line(pair, where, NEAR_DIRECTION);
}

// Records 0-2 the first, middle and last point, record 3 the centre and
// radius, or (undefined) the normal of a straight arc.
bool near_arc(const ValueRecord* v, Point where) {
    const ValueRecord &a = v[0], &b = v[1], &c = v[2], &centre = v[3];
    if (a.undefined) return !c.undefined && near_ray(c, b.x - c.x, b.y - c.y, where);
    if (c.undefined) return near_ray(a, b.x - a.x, b.y - a.y, where);
    if (b.undefined) {  // the line through a and c without the segment between them
        const ValueRecord pair[2] = {a, c};
        return !between_ends(a, c, where) && point_near_line(pair, where, NEAR_TWO_POINTS);
    }
    if (centre.undefined) {
        double f = (a.x - b.x) * (c.x - b.x) + (a.y - b.y) * (c.y - b.y);
        double m = (a.x - where.x) * (c.x - where.x) + (a.y - where.y) * (c.y - where.y);
        return ((f > 0 && m > 0) || (f < 0 && m < 0)) && point_near_line(v, where, NEAR_TWO_POINTS);
    }
    if (!near_circle(centre, centre.z, where)) return false;
    double dx = where.x - centre.x, dy = where.y - centre.y, d = std::hypot(dx, dy);
    if (d == 0) return true;  // a radius below the tolerance: every point of the arc is near
    double px = centre.x + centre.z * dx / d, py = centre.y + centre.z * dy / d;
    double cx = c.x - a.x, cy = c.y - a.y;
    double s1 = cx * (b.y - a.y) - cy * (b.x - a.x);
    double s2 = cx * (py - a.y) - cy * (px - a.x);
    return (s1 > 0 && s2 > 0) || (s1 < 0 && s2 < 0);
}

// ------------------------------------------------------------------ axes

const char* axes_hint(bool tick) {
    if (tick && tool_state.mode == ToolMode::pointer) return THIS_UNIT;
    return current_kind != nullptr ? THIS_AXIS : THESE_AXES;
}

// The unit tick of one axis nearest to the pointer along the step's
// dominant direction, or its neighbours, when one lies within the point
// tolerance and inside the port's extent along that direction. The origin
// (index 0) is no tick.
bool hit_axis_tick(const ValueRecord& origin, double sx, double sy, Point where, int16_t* index) {
    if (current_port == nullptr) return false;
    bool along_x = std::fabs(sx) > std::fabs(sy);
    double s = along_x ? sx : sy;
    if (!(std::fabs(s) > DEGENERATE_DIRECTION) || !std::isfinite(s)) return false;
    double o = along_x ? origin.x : origin.y;
    double p = along_x ? where.x : where.y;
    const Rect& port = current_port->port_rect;
    double i = std::floor(((along_x ? port.left : port.top) - o) / s);
    double j = std::floor(((along_x ? port.right : port.bottom) - o) / s);
    double low = std::min(i, j), high = std::max(i, j);
    double nearest = std::floor((p - o) / s + 0.5);
    if (!(std::fabs(nearest) <= INT16_MAX)) return false;
    for (double k : {nearest, nearest - 1, nearest + 1}) {
        if (k == 0 || !(k > low && k <= high) || std::fabs(k) > INT16_MAX) continue;
        ValueRecord tick{origin.x + k * sx, origin.y + k * sy, 0, 0};
        if (point_near_point(tick, where)) {
            *index = static_cast<int16_t>(k);
            return true;
        }
    }
    return false;
}

// -------------------------------------------------------------- loci

bool valid(const ValueRecord& p) { return p.undefined == 0; }

bool linked(const ValueRecord& p, const ValueRecord& q, bool closing) {
    if (!valid(p) || !valid(q)) return false;
    double d = std::fabs(p.x - q.x) + std::fabs(p.y - q.y);
    return closing ? d < LOCUS_LINK : d <= LOCUS_LINK;
}

// A joined point locus of a closed carrier is closed by a link from its
// last sample to its first.
bool closed_carrier(int16_t carrier) {
    return carrier != TYPE_LINE && carrier != TYPE_AXES && carrier != TYPE_RAY && carrier != TYPE_SEGMENT &&
           carrier != TYPE_ARC;
}

bool hit_point_samples(const GeomObject* locus, Point where) {
    const ValueRecord* v = locus->values;
    const int16_t n = locus->value_count;
    if (!(locus->sides & 0x8000)) {
        for (int16_t i = 0; i < n; i++)
            if (point_near_point(v[i], where)) return true;
        return false;
    }
    for (int16_t i = 0; i + 1 < n; i++)
        if (linked(v[i], v[i + 1], false) && near_segment(v[i], v[i + 1], where)) return true;
    auto carrier = static_cast<int16_t>(locus->sides & 0x3FFF);
    return n > 1 && closed_carrier(carrier) && linked(v[n - 1], v[0], true) && near_segment(v[n - 1], v[0], where);
}

bool hit_sample_pairs(const GeomObject* locus, int16_t traced, Point where) {
    const ValueRecord* v = locus->values;
    for (int16_t i = 0; i + 1 < locus->value_count; i += 2) {
        const ValueRecord &p = v[i], &q = v[i + 1];
        bool near = false;
        switch (traced) {
        case TYPE_LINE: near = valid(p) && valid(q) && point_near_line(&v[i], where, NEAR_DIRECTION); break;
        case TYPE_SEGMENT:
        case TYPE_VECTOR: near = valid(p) && valid(q) && near_segment(p, q, where); break;
        case TYPE_RAY: near = valid(p) && valid(q) && near_ray(p, q.x, q.y, where); break;
        case TYPE_CIRCLE: near = valid(q) && near_circle_pair(p, q, where); break;
        default: return false;
        }
        if (near) return true;
    }
    return false;
}

}  // namespace

// ------------------------------------------------------------ shared tests

uint8_t point_near_point(const ValueRecord& record, Point where) {
    if (record.undefined) return 0;
    return std::fabs(record.x - where.x) + std::fabs(record.y - where.y) < POINT_TOLERANCE ? 255 : 0;
}

uint8_t point_near_line(const ValueRecord* record, Point where, int16_t mode) {
    const ValueRecord &p = record[0], &q = record[1];
    double a, b;
    if (mode == NEAR_DIRECTION) {
        if (p.undefined) return 0;
        a = -q.y, b = q.x;
    } else {
        if (p.undefined || q.undefined) return 0;
        a = q.y - p.y, b = p.x - q.x;
    }
    double c = -(a * p.x + b * p.y);
    double n = a * a + b * b;
    if (!(std::fabs(n) > DEGENERATE_DIRECTION)) return mode == NEAR_TWO_POINTS ? point_near_point(p, where) : 0;
    double e = a * where.x + b * where.y + c;
    return e * e / n < LINE_TOLERANCE_SQUARED ? 255 : 0;
}

uint8_t is_text_box_tool(const GeomObject* object) {
    if (object == nullptr || current_figure == nullptr || object != current_figure->focus) return 0;
    ToolKind* k = current_kind;
    return k == &tool_kinds[KIND_LABEL] || k == &tool_kinds[KIND_TEXT] || k == &tool_kinds[KIND_TABLE] ||
                   k == &tool_kinds[KIND_NUM]
               ? 255
               : 0;
}

uint8_t hit_label(GeomObject* object, Point where) {
    if (object == nullptr || object->text_box == nullptr) return 0;
    int16_t code = type_code(object);
    if (code >= TYPE_TEXT && code <= TYPE_TABLE) return 0;
    return hit_text_box(object, where);
}

// ------------------------------------------------------ hit-test operations

uint8_t hit_point(GeomObject* object, Point where) {
    hit_part = 0;
    if (!has_values(object, 1) || absent(object)) return 0;
    if (point_near_point(object->values[0], where)) return 255;
    return hit_label(object, where);
}

uint8_t hit_segment(GeomObject* object, Point where) {
    hit_part = 0;
    if (!has_values(object, 2) || absent(object)) return 0;
    return near_segment(object->values[0], object->values[1], where) ? 255 : 0;
}

uint8_t hit_polygon(GeomObject* object, Point where) {
    hit_part = 0;
    if (!has_values(object, 2) || absent(object)) return 0;
    const ValueRecord* v = object->values;
    for (int16_t i = 0; i + 1 < object->value_count; i++) {
        if (near_segment(v[i], v[i + 1], where)) {
            hit_part = i;
            return 255;
        }
    }
    return 0;
}

uint8_t hit_line(GeomObject* object, Point where) {
    hit_part = 0;
    if (!has_values(object, 2) || absent(object)) return 0;
    if (point_near_line(object->values, where, NEAR_DIRECTION)) return 255;
    return hit_label(object, where);
}

uint8_t hit_ray(GeomObject* object, Point where) {
    hit_part = 0;
    if (!has_values(object, 2)) return 0;
    const ValueRecord* v = object->values;
    return near_ray(v[0], v[1].x, v[1].y, where) ? 255 : 0;
}

uint8_t hit_circle(GeomObject* object, Point where) {
    hit_part = 0;
    if (!has_values(object, 2) || absent(object)) return 0;
    if (near_circle_pair(object->values[0], object->values[1], where)) return 255;
    return hit_label(object, where);
}

uint8_t hit_arc(GeomObject* object, Point where) {
    hit_part = 0;
    if (!has_values(object, 4)) return 0;
    return near_arc(object->values, where) ? 255 : 0;
}

// Record 0 the origin, records 1 and 2 the unit vectors of the axes, each
// with its graduation code in z. Style 0 shows both axes, others the first.
uint8_t hit_axes(GeomObject* object, Point where) {
    hit_part = 0;
    if (!has_values(object, 3) || absent(object)) return 0;
    const ValueRecord* v = object->values;
    for (int16_t k = object->style == 0 ? 2 : 1; k >= 1; k--) {
        double sx = v[k].x, sy = v[k].y;
        int32_t code = axis_graduation_code(v[k].z);
        if (code != 1) {
            double factor = axis_graduation_factor(code);
            sx *= factor, sy *= factor;
        }
        int16_t tick = 0;
        if (hit_axis_tick(v[0], sx, sy, where, &tick)) {
            hit_part = static_cast<int16_t>(2 + k);
            hit_tick = tick;
            set_hint(object, axes_hint(true));
            return 255;
        }
        // The line test needs only the step's direction; kept near unit
        // length, a huge step from a file cannot overflow its squares.
        double size = std::max(std::fabs(sx), std::fabs(sy));
        if (!(size > 0) || !std::isfinite(size)) continue;
        const ValueRecord axis[2] = {v[0], {sx / size, sy / size, 0, 0}};
        if (point_near_line(axis, where, NEAR_DIRECTION)) {
            hit_part = k;
            set_hint(object, axes_hint(false));
            return 255;
        }
    }
    return 0;
}

// Samples by the locus's method: 0 points; 1 lines (points again in the
// envelope form, bit 14 of `sides`); 2 the records of its last parent's type.
// Bit 15 joins points into a polyline.
uint8_t hit_locus(GeomObject* object, Point where) {
    hit_part = 0;
    if (object == nullptr || object->values == nullptr) return 0;
    if (point_on_object_list_built && object->method != 0) return 0;
    bool envelope = object->sides & 0x4000;
    if (object->method == 0 || (object->method == 1 && envelope)) return hit_point_samples(object, where) ? 255 : 0;
    if (object->method == 1) return hit_sample_pairs(object, TYPE_LINE, where) ? 255 : 0;
    if (object->method != 2 || object->parents == nullptr || object->parent_count < 1) return 0;
    int16_t traced = type_code(object->parents[object->parent_count - 1]);
    return hit_sample_pairs(object, traced, where) ? 255 : 0;
}

// Records as the arc's, with record 3 the vertex; record 2's z is 1 for a
// right angle, which the high four bits of `style` draw as a square (1), a
// smaller square with a dot at the middle point (2), or an arc (0).
uint8_t hit_angle_mark(GeomObject* object, Point where) {
    hit_part = 0;
    if (!has_values(object, 4)) return 0;
    const ValueRecord* v = object->values;
    const ValueRecord &a = v[0], &b = v[1], &c = v[2], &vertex = v[3];
    int16_t form = object->style >> 4;
    if (c.z == 0 || form == 0) {
        bool whole_turn = std::fabs(a.x - c.x) + std::fabs(a.y - c.y) <= ANGLE_DEGENERATE;
        bool hit = whole_turn ? near_circle(vertex, vertex.z, where) : near_arc(v, where);
        if (hit && point_near_point(b, where)) hit_part = 2;
        set_hint(object, hit_part == 2 ? THIS_MARK : nullptr);
        return hit ? 255 : 0;
    }
    if (form == 2) {
        if (!point_near_point(b, where)) return 0;
        hit_part = 2;
        set_hint(object, THIS_MARK);
        return 255;
    }
    ValueRecord corner{a.x + c.x - vertex.x, a.y + c.y - vertex.y, 0, 0};
    if (point_near_point(corner, where)) {
        hit_part = 2;
        set_hint(object, THIS_MARK);
        return 255;
    }
    for (const ValueRecord* end : {&a, &c}) {
        const ValueRecord side[2] = {*end, corner};
        if (between_ends(*end, corner, where) && point_near_line(side, where, NEAR_TWO_POINTS)) return 255;
    }
    set_hint(object, nullptr);
    return 0;
}

// The object's body box (text-like types) or label box, at least 30 pixels
// wide; its resize corner while the box is being edited.
uint8_t hit_text_box(GeomObject* object, Point where) {
    hit_part = 0;
    const TextBox* box = object != nullptr ? object->text_box : nullptr;
    if (box == nullptr) return 0;
    int32_t left = box->left, top = box->top;
    int32_t right = left + std::max<int32_t>(box->width, MINIMUM_BOX_WIDTH), bottom = top + box->height;
    if (is_text_box_tool(object) && !(box->flags & TEXTBOX_ONE_LINE) && std::abs(where.x - right) < RESIZE_CORNER &&
        std::abs(where.y - bottom) < RESIZE_CORNER) {
        hit_part = HIT_RESIZE_CORNER;
        return 255;
    }
    if (where.x > left && where.x < right && where.y > top && where.y < bottom) {
        hit_part = HIT_BOX;
        return 255;
    }
    return 0;
}

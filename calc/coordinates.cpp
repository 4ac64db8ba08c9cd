// The compute operations of the free number ("Edición numérica") and of a
// point's coordinate in a coordinate system ("Ecuación y coordenadas" on a
// point; the pair of them makes the "(x, y)" text).
//
// Coordinates are read as the user sees them: y counted upwards, cartesian
// axes through the basis U, V (records 1 and 2 of the axes), polar axes as
// the distance in units of |U| and the angle counter-clockwise from the
// window's horizontal.
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>

#include "calc/calc.h"
#include "calc/calc_internal.h"
#include "figure/figure.h"
#include "figure/interactions.h"
#include "shell/toolbox/text_boxes.h"

namespace {

constexpr double TINY = 1e-10;
constexpr uint8_t INFINITY_SIGN = 0xEC;  // code page 437
constexpr uint8_t VALUE_EXACT = 0x01;     // flags2: the stored value is exact, the text only shows it
constexpr uint8_t VALUE_OWN_PLACE = 0x02;  // flags2: the box keeps its own place
// Unit codes of the polar angle by the axes' form: degrees, grads,
// radians, the unit pi.
constexpr uint8_t ANGLE_DIMENSION = 4;
constexpr uint8_t RADIANS = 0x80, DEGREES = 0x81, GRADS = 0x82, PI_UNITS = 0x83;
constexpr const char* POLE_TEXT = "indefinido";

int16_t pixel(double v) {
    if (!(v == v)) return 0;
    return static_cast<int16_t>(std::fmax(-32768.0, std::fmin(32767.0, v)));
}

bool has_records(const GeomObject* object, int16_t n) { return object && object->values && object->value_count >= n; }

bool at_infinity(const GeomObject* point) { return (point->flags & OBJ_INFINITE) || point->values[0].undefined; }

void set_unit_code(GeomObject* number, uint8_t code) {
    number->dash = static_cast<int16_t>((number->dash & 0x00FF) | (code << 8));
}

// The leading run of a typed number in the C locale: the user's separators
// read, the group marks and blanks skipped; 0 when nothing is readable.
double read_typed_number(const char* text, int16_t length) {
    std::string copy;
    for (int16_t i = 0; i < length; ++i) {
        const char c = text[i];
        if (c == decimal_separator) copy += '.';
        else if (c == group_separator || c == ' ') continue;
        else if (c == '-' || (c >= '0' && c <= '9')) copy += c;
        else break;
    }
    double value = 0;
    const char* start = copy.c_str();
    if (!copy.empty() && copy[0] == '+') ++start;
    std::from_chars(start, copy.c_str() + copy.size(), value);
    return value;
}

// The coordinates of P in the axes A: false when the axes have no basis.
struct Plane {
    double x, y;
};

bool coordinates_in(const GeomObject* p, const GeomObject* axes, Plane* out) {
    const ValueRecord& at = p->values[0];
    const bool infinite = at_infinity(p);
    if (axes->sides == 1) {
        *out = {at.x / length_scale, -at.y / length_scale};
        return true;
    }
    const ValueRecord &o = axes->values[0], &u = axes->values[1], &v = axes->values[2];
    const bool polar = axes->style != 0;
    const double det = polar ? std::hypot(u.x, u.y) : u.y * v.x - u.x * v.y;
    if (det == 0) return false;
    // A point at infinity is its direction: no origin to take off.
    const double dx = infinite ? at.x : at.x - o.x, dy = infinite ? -at.y : o.y - at.y;
    if (polar) *out = {dx / det, dy / det};
    else *out = {(-v.y * dx - v.x * dy) / det, (u.y * dx + u.x * dy) / det};
    return true;
}

uint8_t polar_angle_unit(uint8_t form) {
    switch (form) {
    case 2: return GRADS;
    case 3: return RADIANS;
    case 4: return PI_UNITS;
    default: return DEGREES;
    }
}

void show_message(GeomObject* object, const char* message) {
    TextBox* box = object->text_box;
    object->flags2 |= NUMBER_NO_VALUE;
    if (!box) return;
    const auto n = static_cast<int16_t>(std::strlen(message));
    if (box->capacity < n + 1) return;
    std::memcpy(box->text, message, static_cast<size_t>(n) + 1);
    box->length = n;
    box->sel_start = box->sel_end = 0;
    layout_textbox(box, 255);
}

void compute_cartesian(GeomObject* object, const GeomObject* p, Plane c) {
    if (number_unit_code(object) != 0) set_unit_code(object, 0);
    double value = object->sides ? c.y : c.x;
    uint8_t infinite = 0;
    if (std::fabs(value) < TINY) value = 0;
    else if (at_infinity(p)) infinite = 255;
    object->values[0].undefined = infinite;
    format_real_number(value, object, infinite);
}

void compute_polar(GeomObject* object, const GeomObject* axes, Plane c) {
    const bool angle = object->sides != 0;
    if (angle && (number_unit_code(object) >> 5) != ANGLE_DIMENSION) set_unit_code(object, polar_angle_unit(axes->style));
    const double r = std::hypot(c.x, c.y);
    if (angle && r < TINY) return show_message(object, POLE_TEXT);
    format_real_number(angle ? std::atan2(c.y, c.x) : r, object, 0);
}

}  // namespace

void compute_number_object(GeomObject* object) {
    if (!has_records(object, 1)) return;
    ValueRecord& value = object->values[0];
    value.undefined = 0;
    const TextBox* box = object->text_box;
    if (!(object->flags2 & VALUE_EXACT) && box && box->text) {
        if (box->length > 0 && static_cast<uint8_t>(box->text[0]) == INFINITY_SIGN) value.undefined = 255;
        else value.z = read_typed_number(box->text, box->length) * unit_scale_factor(object);
    }
    if (!(object->flags2 & VALUE_OWN_PLACE) && object->text_box) {
        object->text_box->left = pixel(value.x);
        object->text_box->top = pixel(value.y);
    }
}

void compute_coordinate_object(GeomObject* object) {
    if (!has_records(object, 1) || !object->parents || object->parent_count < 2) return;
    const GeomObject* p = object->parents[0];
    const GeomObject* axes = object->parents[1];
    if (!has_records(p, 1) || !has_records(axes, 3)) return;
    object->values[0].undefined = 0;
    object->flags2 &= static_cast<uint8_t>(~NUMBER_NO_VALUE);
    if (!object->text_box && model_hooks.text_object_make_box) model_hooks.text_object_make_box(object);
    Plane c{};
    if (!coordinates_in(p, axes, &c)) {
        object->flags |= OBJ_MISSING;
        return;
    }
    if (axes->sides == 1 || axes->style == 0) compute_cartesian(object, p, c);
    else compute_polar(object, axes, c);
}

// Label placement of points, lines and circles.
//
// A label box keeps its place relative to its object in the four label
// words, never farther than LABEL_LIMIT pixels from it:
//   point:  c, d  the offset from the point
//   line:   a     the distance along the line from its base point (record 0)
//           c     the signed distance from the line
//   circle: a, b  the direction from the centre
//           c     the distance outside the circle (negative inside)
// Reals become the 16-bit words and box coordinates by truncation toward
// zero, clamped to the 16-bit range first.
#include <cmath>

#include "figure/figure.h"
#include "figure/figure_internal.h"
#include "shell/toolbox/text_boxes.h"

namespace {

int16_t to_word(double v) {
    if (!(v == v)) return 0;  // NaN
    if (v >= 32767.0) return 32767;
    if (v <= -32768.0) return -32768;
    return static_cast<int16_t>(v);  // truncates toward zero
}

double limit(double v) { return v > LABEL_LIMIT ? LABEL_LIMIT : v; }

void set_box_position(TextBox* box, double x, double y) {
    box->left = to_word(x);
    box->top = to_word(y);
}

void place_point_label(GeomObject* object, uint8_t reanchor) {
    TextBox* box = object->text_box;
    const ValueRecord& p = object->values[0];
    if (reanchor) {
        double vx = box->left - p.x, vy = box->top - p.y;
        double len = std::sqrt(vx * vx + vy * vy);
        double k = limit(len);
        if (len < GEOM_EPSILON) len = k = 1.0;
        object->label_c = to_word(vx * k / len);
        object->label_d = to_word(vy * k / len);
    }
    set_box_position(box, p.x + object->label_c, p.y + object->label_d);
}

void place_line_label(GeomObject* object, uint8_t reanchor) {
    TextBox* box = object->text_box;
    const ValueRecord& p = object->values[0];
    const ValueRecord& d = object->values[1];
    double d2 = d.x * d.x + d.y * d.y;
    if (reanchor) {
        double lx = box->left, ly = box->top;
        // A direction of no length leaves the label where it was dropped.
        double s = d2 < GEOM_EPSILON ? 0.0 : ((lx - p.x) * d.x + (ly - p.y) * d.y) / d2;
        double fx = p.x + s * d.x - lx, fy = p.y + s * d.y - ly;
        double c = limit(std::sqrt(fx * fx + fy * fy));
        if (d.x * fy - d.y * fx > 0) c = -c;
        object->label_a = to_word(std::sqrt(d2) * s);
        object->label_c = to_word(c);
    }
    double n = std::sqrt(d2);
    if (n < GEOM_EPSILON) n = 1.0;
    double a = object->label_a, c = object->label_c;
    set_box_position(box, p.x + (a * d.x - c * d.y) / n, p.y + (a * d.y + c * d.x) / n);
}

void place_circle_label(GeomObject* object, uint8_t reanchor) {
    TextBox* box = object->text_box;
    const ValueRecord& centre = object->values[0];
    double r = object->values[1].z;
    if (reanchor) {
        double a = box->left - centre.x, b = box->top - centre.y;
        double w = std::sqrt(a * a + b * b);
        if (w < GEOM_EPSILON) w = 1.0;
        double c = w - r;
        if (c > LABEL_LIMIT) c = LABEL_LIMIT;
        if (c < -LABEL_LIMIT) c = -LABEL_LIMIT;
        // Only the direction matters: a direction too long for the words is
        // shortened, not bent.
        double big = std::fmax(std::fabs(a), std::fabs(b));
        if (big > 32767.0) {
            a = a * 32767.0 / big;
            b = b * 32767.0 / big;
        }
        object->label_a = to_word(a);
        object->label_b = to_word(b);
        object->label_c = to_word(c);
    }
    double a = object->label_a, b = object->label_b, c = object->label_c;
    if (centre.undefined != 0) {
        // A circle whose centre is at infinity is a straight line through record 1.
        const ValueRecord& q = object->values[1];
        set_box_position(box, q.x + c, q.y + c);
        return;
    }
    double w = std::sqrt(a * a + b * b);
    if (w < GEOM_EPSILON) w = 1.0;
    set_box_position(box, centre.x + (r + c) * a / w, centre.y + (r + c) * b / w);
}

}  // namespace

void place_object_label(GeomObject* object, uint8_t reanchor) {
    if (object == nullptr || object->text_box == nullptr || object->type == nullptr) return;
    if (object->flags & (OBJ_MISSING | OBJ_INFINITE)) return;
    if (object->values == nullptr) return;
    switch (object->type->code) {
    case 1:
        if (object->value_count >= 1) place_point_label(object, reanchor);
        break;
    case 7:
        if (object->value_count >= 2) place_line_label(object, reanchor);
        break;
    case 9:
        if (object->value_count >= 2) place_circle_label(object, reanchor);
        break;
    default:
        break;
    }
}

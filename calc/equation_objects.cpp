// The equation object: the text of its first parent's equation in its axes
// (a line, a circle or a conic), rebuilt while its box sits at its anchor,
// and the box kept beside the curve by the anchored-box rule.
#include <algorithm>
#include <cstring>

#include "calc/calc_internal.h"
#include "calc/equations.h"
#include "conics/conic_geometry.h"
#include "figure/figure.h"
#include "shell/toolbox/text_boxes.h"
#include "shell/toolbox/toolbox.h"

namespace {

// A circle of centre (cx, cy) and radius r as a conic: x² + y² - 2cx x -
// 2cy y + cx² + cy² - r² = 0, its own axes and reduced values.
ConicWork circle_work(const ValueRecord& centre, double r) {
    ConicWork w{};
    w.a = 1, w.b = 0, w.c = 1;
    w.d = -centre.x, w.e = -centre.y;
    w.f = centre.x * centre.x + centre.y * centre.y - r * r;
    w.centre_x = centre.x, w.centre_y = centre.y;
    w.axis1_x = 1, w.axis2_y = -1;
    w.reduced1 = w.reduced2 = r != 0 ? 1 / (r * r) : 0;
    w.conic_type = CONIC_CIRCLE;
    return w;
}

// "Doble recta infinita" (the words swap when the first starts with a
// blank), or r²=∞ in polar axes.
std::string double_line_at_infinity_text(const GeomObject* axes) {
    if (!axes_are_cartesian(axes)) return std::string(equation_words[EquationWord::RADIUS]) + SQUARE_CHAR + "=" + INFINITY_CHAR;
    const std::string twice = equation_words[EquationWord::DOUBLE], line = equation_words[EquationWord::LINE_AT_INFINITY];
    return twice[0] == ' ' ? line + twice : twice + line;
}

// False when the circle has no equation (straight and at infinity).
bool format_circle_text(GeomObject* equation, const GeomObject* circle) {
    const ValueRecord* v = circle->values;
    const bool straight = v[0].undefined != 0, at_infinity = v[1].undefined != 0;
    if (straight && at_infinity) return false;
    if (straight) {
        // The line through record 1 with normal record 0, in the default line form.
        const ValueRecord line[2] = {v[1], ValueRecord{v[0].y, -v[0].x, 0, 0}};
        if (format_line_records(equation, line, false, preferences.equation_forms & 0x10)) {
            equation_text += equation_words[EquationWord::AND];
            equation_text += equation_words[EquationWord::LINE_AT_INFINITY];
        }
    } else if (at_infinity) {
        equation_text = double_line_at_infinity_text(equation->parents[1]);
    } else {
        format_object_equation(equation, circle_work(v[0], v[1].z));
    }
    return true;
}

void copy_into_box(TextBox* box, const std::string& text) {
    const int32_t length = std::min<int32_t>(static_cast<int32_t>(text.size()), TEXTBOX_MAX_LENGTH);
    if (box->capacity < length + 1) {
        char* grown = static_cast<char*>(mem_alloc(length + 1));
        if (!grown) return;
        mem_free(&box->text);
        box->text = grown;
        box->capacity = static_cast<int16_t>(length + 1);
    }
    std::memcpy(box->text, text.data(), static_cast<size_t>(length));
    box->text[length] = 0;
    box->sel_start = box->sel_end = 0;
    set_textbox_text(box);
}

bool has_records(const GeomObject* o, int16_t n) { return o && o->values && o->value_count >= n; }

}  // namespace

void format_equation_text(GeomObject* equation) {
    if (equation->parent_count < 2 || !has_records(equation->parents[1], 3)) return;
    if (!equation->text_box && model_hooks.text_object_make_box) model_hooks.text_object_make_box(equation);
    const GeomObject* curve = equation->parents[0];
    switch (type_code(curve)) {
    case TYPE_LINE:
        if (!has_records(curve, 2) || !format_coordinate_equation(equation)) return;
        break;
    case TYPE_CIRCLE:
        if (!has_records(curve, 2)) return;
        if (!format_circle_text(equation, curve)) {
            equation->flags |= OBJ_MISSING;
            return;
        }
        break;
    case TYPE_CONIC:
        if (!has_records(curve, CONIC_VALUE_COUNT)) return;
        format_object_equation(equation, load_conic_work(read_conic_data(curve)));
        break;
    default: return;
    }
    if (has_records(equation, 1)) equation->values[0].undefined = 0;
    if (equation->text_box) copy_into_box(equation->text_box, equation_text);
}

void compute_equation_object(GeomObject* equation) {
    if (!has_records(equation, 2)) return;
    const ValueRecord* v = equation->values;
    const bool moved = v[0].x != v[1].x || v[0].y != v[1].y;
    const uint8_t box_was_missing = equation->text_box == nullptr ? 255 : 0;
    if (box_was_missing || !moved) format_equation_text(equation);
    if (equation->flags & OBJ_MISSING) return;
    update_anchored_box(equation, box_was_missing);
}

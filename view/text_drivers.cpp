// The drivers of the kinds whose results are texts on the drawing:
// measurements, a point's coordinates, free numbers, labels and comments.
// A measurement or a coordinate pair is shown inside a text that embeds it
// (the text's string is BEL alone, or "(" BEL ", " BEL ")"), so that words
// can be written around the value.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "calc/calc.h"
#include "figure/figure.h"
#include "shell/toolbox/text_boxes.h"
#include "shell/toolbox/toolbox.h"
#include "view/configure_tool.h"
#include "view/drivers.h"
#include "view/operations.h"
#include "view/text_objects.h"
#include "view/view.h"

namespace {

constexpr uint8_t TEMPORARY_MARKS = OBJ_MARK | OBJ_PICKED | OBJ_DELETE | OBJ_NEW;
constexpr uint8_t NUMBER_IN_TEXT = VALUE_OWN_PLACE | VALUE_IN_TEXT;
constexpr int16_t WRAPPER_RECORDS = 3;
constexpr double AT_CENTRE = 5.0;
constexpr int16_t NEW_TEXT_WIDTH = 50, NEW_TEXT_HEIGHT = 20, LABEL_WIDTH = 30;
constexpr uint8_t TEXT_BOX_PART = HIT_BOX;
constexpr int16_t DISTANCE_METHOD = 1;
constexpr char MEASURE_TEXT[] = "\a";
constexpr char COORDINATES_TEXT[] = "(\a, \a)";
constexpr char RESULT_TEXT[] = "Resultado : \a";
// A formula names at most this many objects, the letters a to z.
constexpr int16_t LETTER_COUNT = 26;

int16_t truncated(double v) {
    if (!(v == v)) return 0;
    return static_cast<int16_t>(std::fmax(-32768.0, std::fmin(32767.0, v)));
}

GeomObject* first_candidate() { return object_list_count(candidates) > 0 ? candidates->objects[0] : nullptr; }

void set_new_box_at(double x, double y) {
    Rect& r = driver_state.new_box;
    r.left = truncated(x);
    r.top = truncated(y);
    r.right = static_cast<int16_t>(r.left + NEW_TEXT_WIDTH);
    r.bottom = static_cast<int16_t>(r.top + NEW_TEXT_HEIGHT);
}

// The kind made current as its tool would make it, the button highlighted.
void make_kind_current(int16_t row) {
    current_kind = &tool_kinds[row];
    tool_state.mode = ToolMode::construction;
    if (current_figure) set_temporary_selection(current_figure->picked);
    select_tool_by_record(current_kind->name);
}

// The construction is over: marks cleared, picks forgotten, the kind back,
// the figure repainted.
void finish_construction(ToolKind* kind) {
    clear_object_flag_all(TEMPORARY_MARKS);
    object_list_clear(current_figure->picked);
    current_kind = kind;
    redraw_figure(0);
}

// ------------------------------------------------------------ the wrapper

// The text of the picks that embeds the numbers among them: its string, a
// one-line box fitted to it, in the number's font.
GeomObject* make_wrapper_text(const char* string, const GeomObject* font_of) {
    ToolKind* kind = current_kind;
    current_kind = &tool_kinds[KIND_TEXT];
    variable_value_count = WRAPPER_RECORDS;
    uint8_t created = 0;
    GeomObject* text = create_object(0, &created, 0, 1, 0);
    current_kind = kind;
    if (!text || !created || !text->text_box) return text;
    TextBox* box = text->text_box;
    if (font_of && font_of->text_box) box->font = font_of->text_box->font;
    const auto n = static_cast<int16_t>(std::strlen(string));
    if (box->capacity < n + 1) {
        box->sel_start = box->sel_end = 0;
        insert_into_textbox(string, n, box);
    } else {
        std::memcpy(box->text, string, static_cast<size_t>(n) + 1);
        set_textbox_text(box);
    }
    box->flags |= TEXTBOX_ONE_LINE;
    fit_textbox_width(box);
    layout_textbox(box, 255);
    return text;
}

// ----------------------------------------------------------- measurements

bool is_point(const GeomObject* o) { return type_code(o) == TYPE_POINT; }

// The foot of p on the line through base along d; p itself for a
// direction of no length.
ValueRecord foot_on(const ValueRecord& p, const ValueRecord& base, double dx, double dy) {
    const double d2 = dx * dx + dy * dy;
    if (d2 < 1e-10) return p;
    const double t = ((p.x - base.x) * dx + (p.y - base.y) * dy) / d2;
    return ValueRecord{base.x + t * dx, base.y + t * dy, 0, 0};
}

// The point of the circle seen from p: along p - c, or along the circle's
// own direction when p is its centre; p itself for a circle become a line.
ValueRecord nearest_on_circle(const ValueRecord& p, const GeomObject* circle) {
    const ValueRecord& c = circle->values[0];
    if (c.undefined || circle->value_count < 2) return p;
    double vx = p.x - c.x, vy = p.y - c.y;
    if (std::fabs(vx) + std::fabs(vy) < AT_CENTRE) {
        vx = circle->values[1].x - c.x;
        vy = circle->values[1].y - c.y;
    }
    const double length = std::hypot(vx, vy), r = circle->values[1].z;
    if (length < 1e-10) return p;
    return ValueRecord{c.x + vx * r / length, c.y + vy * r / length, 0, 0};
}

// The nearest point of O to the point p; selector the pick's part byte.
ValueRecord nearest_on(const ValueRecord& p, const GeomObject* o, uint8_t selector) {
    const ValueRecord* v = o->values;
    switch (type_code(o)) {
    case TYPE_POINT: return v[0];
    case TYPE_LINE: return foot_on(p, v[0], v[1].x, v[1].y);
    case TYPE_AXES: {
        const ValueRecord& d = (selector == 1 || selector == 3) ? v[1] : v[2];
        return foot_on(p, v[0], d.x, d.y);
    }
    case TYPE_CIRCLE: return nearest_on_circle(p, o);
    default: return p;
    }
}

// The distance from a point to an object: half way to its nearest point.
void place_distance_box() {
    const ObjectList* picked = current_figure->picked;
    if (object_list_count(picked) < 2) return;
    int16_t pi = 0, oi = 1;
    if (!is_point(picked->objects[0]) && is_point(picked->objects[1])) std::swap(pi, oi);
    const GeomObject* p = picked->objects[pi];
    const GeomObject* o = picked->objects[oi];
    if (!p->values || !o->values) return;
    const ValueRecord near = nearest_on(p->values[0], o, picked->flags[oi]);
    set_new_box_at((near.x + p->values[0].x) / 2, (near.y + p->values[0].y) / 2);
}

}  // namespace

void place_new_measure_box(int16_t kind, int16_t method) {
    if (kind == KIND_LGTH && method == DISTANCE_METHOD) place_distance_box();
    else set_new_box_at(construction_block[0].x, construction_block[0].y);
}

uint8_t tool_measure(int16_t* method, GeomObject** object) {
    if (!tool_generic(method, object)) return 0;
    ToolKind* kind = current_kind;
    place_new_measure_box(static_cast<int16_t>(kind - tool_kinds), *method);
    clear_variant_type_marks(kind);
    clear_object_flag_all(OBJ_PICKED);
    reset_undo(0);
    uint8_t created = 0;
    GeomObject* measure = create_object(*method, &created, 0, 1, 0);
    *object = measure;
    if (measure && created) {
        measure->flags2 |= NUMBER_IN_TEXT;
        if (object_list_append(current_figure->picked, measure, 0)) {
            GeomObject* text = make_wrapper_text(MEASURE_TEXT, measure);
            if (text) *object = text;
            update_object_flags(text);
            update_object_flags(measure);
            measure->flags2 &= static_cast<uint8_t>(~VALUE_OWN_PLACE);
            update_object_flags(text);
            redraw_object(text);
        }
    }
    finish_construction(kind);
    *method = 0;
    return 0;
}

// ------------------------------------------------------------ coordinates

namespace {

GeomObject* single_axes() {
    if (count_objects_of_type(TYPE_AXES) != 1) return nullptr;
    for (GeomObject* o : figure_objects())
        if (type_code(o) == TYPE_AXES) return o;
    return nullptr;
}

// One coordinate of the picked point (selector 0 the first), computed and
// shown inside a text; *created 0 when it existed already.
GeomObject* make_coordinate(uint32_t selector, uint8_t* created) {
    GeomObject* c = create_object(0, created, 0, 1, 0);
    if (!c || !*created) return c;
    c->sides = selector;
    update_object_flags(c);
    c->flags2 |= NUMBER_IN_TEXT;
    return c;
}

GeomObject* coordinates_text(GeomObject* point) {
    uint8_t made_x = 0, made_y = 0;
    GeomObject* second = make_coordinate(1, &made_y);
    if (!second) return nullptr;
    // Asked for again: the coordinates shown already answer, nothing goes.
    if (!made_y) return find_text_holding(second);
    GeomObject* first = make_coordinate(0, &made_x);
    if (!first) return nullptr;
    ObjectList* picked = current_figure->picked;
    object_list_clear(picked);
    if (!object_list_append(picked, point, 0) || !object_list_append(picked, first, 0) ||
        !object_list_append(picked, second, 0))
        return nullptr;
    GeomObject* text = make_wrapper_text(COORDINATES_TEXT, first);
    update_object_flags(text);
    redraw_object(text);
    return text;
}

}  // namespace

uint8_t tool_equation_coords(int16_t* method, GeomObject** object) {
    const GeomObject* candidate = first_candidate();
    const bool remember = candidate && type_code(candidate) != TYPE_AXES;
    const ValueRecord pointer = construction_block[0];
    if (!tool_generic(method, object)) return 0;
    if (remember) construction_block[0] = pointer;
    ObjectList* picked = current_figure->picked;
    if (GeomObject* axes = single_axes(); axes && object_list_find(picked, axes) < 0)
        object_list_append(picked, axes, 0);
    const int16_t picks = object_list_count(picked);
    GeomObject* point = picks > 0 && is_point(picked->objects[0]) ? picked->objects[0]
                        : picks > 1 && is_point(picked->objects[1]) ? picked->objects[1]
                                                                    : nullptr;
    if (!point) return 255;
    ToolKind* kind = current_kind;
    set_new_box_at(pointer.x, pointer.y);
    clear_variant_type_marks(kind);
    reset_undo(0);
    *object = coordinates_text(point);
    finish_construction(kind);
    *method = 0;
    return 0;
}

// ------------------------------------------------- numbers, labels, texts

uint8_t tool_number(int16_t* method, GeomObject** object) {
    *method = 0;
    *object = nullptr;
    if (GeomObject* candidate = first_candidate()) {
        *object = candidate;
        if (type_code(candidate) == TYPE_TEXT && candidates->flags[0] == TEXT_BOX_PART) make_kind_current(KIND_TEXT);
        return 0;
    }
    set_new_box_at(construction_block[0].x, construction_block[0].y);
    object_list_clear(current_figure->picked);
    if (current_figure->focus) {
        set_text_focus(nullptr);
        remove_empty_text_objects();
    }
    return 255;
}

uint8_t tool_label(int16_t* method, GeomObject** object) {
    *method = 0;
    *object = nullptr;
    implicit_point_allowed = 0;
    GeomObject* implicit = nullptr;
    next_parent_from_click(&implicit);
    GeomObject* target = implicit ? implicit : first_candidate();
    *object = target;
    if (!target || target->text_box) return 0;
    text_object_make_box(target);
    if (!target->text_box) return 0;
    target->text_box->width = LABEL_WIDTH;
    target->text_box->left = truncated(construction_block[0].x);
    target->text_box->top = truncated(construction_block[0].y);
    place_object_label(target, 255);
    return 0;
}

namespace {

// A number clicked while a text is focused: a copy of it joins the text.
GeomObject* copy_into_focus(GeomObject* number) {
    GeomObject* focus = current_figure->focus;
    GeomObject* copy = duplicate_object(number);
    if (!copy || !copy->text_box || !focus || !focus->text_box) return nullptr;
    copy->flags2 = 0;
    copy->final_step = 1;
    copy->macro_use = nullptr;
    copy->text_box->left = focus->text_box->left;
    copy->text_box->top = focus->text_box->top;
    text_embed_number(copy, focus, 0);
    return current_figure->focus;  // the sort that follows the embedding moves the records
}

}  // namespace

uint8_t tool_text(int16_t* method, GeomObject** object) {
    *method = 0;
    *object = first_candidate();
    variable_value_count = 1;
    if (GeomObject* candidate = *object) {
        if (type_code(candidate) != TYPE_NUMBER) return 0;
        if (number_in_focused_text(candidate)) {
            make_kind_current(KIND_NUM);
            return 0;
        }
        *object = copy_into_focus(candidate);
        return 0;
    }
    clear_object_flag_all(TEMPORARY_MARKS);
    drag_text_rectangle();
    Rect& r = driver_state.new_box;
    r.right = std::max<int16_t>(r.right, static_cast<int16_t>(r.left + NEW_TEXT_WIDTH));
    r.bottom = std::max<int16_t>(r.bottom, static_cast<int16_t>(r.top + NEW_TEXT_HEIGHT));
    if (current_figure->focus) {
        set_text_focus(nullptr);
        remove_empty_text_objects();
    }
    return 255;
}

// ------------------------------------------------------------ calculation

namespace {

// The letter number of the object in picked, or the first one free (the
// object appended with it); 0 when all the letters are taken.
int16_t letter_of(GeomObject* object) {
    ObjectList* picked = current_figure->picked;
    const int16_t count = object_list_count(picked);
    if (const int16_t at = object_list_find(picked, object); at >= 0) return picked->flags[at];
    for (int16_t n = 1; n <= LETTER_COUNT; ++n) {
        bool used = false;
        for (int16_t i = 0; i < count && !used; ++i) used = picked->flags[i] == n;
        if (!used) return object_list_append(picked, object, static_cast<uint8_t>(n)) ? n : 0;
    }
    return 0;
}

// A formula clicked while the expression is one character it would be the
// first letter of: it is opened for editing instead.
bool opens_for_editing(const GeomObject* object) {
    const TextBox* box = calculator_fields[0];
    const ObjectList* picked = current_figure->picked;
    const int16_t count = object_list_count(picked);
    return box->length == 1 && is_kind(object, KIND_FORMULA) && (count == 0 || (count == 1 && picked->objects[0] == object));
}

void take_clicked_object(GeomObject* object) {
    if (opens_for_editing(object)) {
        calculator_load_formula(object);
        calculator_show();
        calculator_redraw();
        return;
    }
    if (const int16_t n = letter_of(object)) calculator_insert_letter(n);
}

// The shown result placed in new_box as a formula object, inside a text
// "Resultado : " that embeds it.
void place_result() {
    ToolKind* kind = current_kind;
    if (!calculator_take_result_formula()) return;
    uint8_t created = 0;
    GeomObject* formula = create_object(0, &created, 0, 1, 0);
    if (formula && created) {
        formula->flags2 |= NUMBER_IN_TEXT;
        formula->dash = static_cast<int16_t>((formula->dash & 0x00FF) | (calculator_result_unit() << 8));
        formula->sides = calculator_result_kind();
        update_object_flags(formula);
    }
    calculator_reset();
    if (formula && created && object_list_append(current_figure->picked, formula, 0)) {
        GeomObject* text = make_wrapper_text(RESULT_TEXT, formula);
        update_object_flags(text);
        redraw_object(text);
    }
    finish_construction(kind);
}

}  // namespace

uint8_t tool_formula(int16_t* method, GeomObject** object) {
    *method = 0;
    *object = nullptr;
    if (!calculator_fields[0] || !current_figure) return 0;
    if (!driver_state.placement_pending || first_candidate()) {
        driver_state.placement_pending = 0;
        allow_implicit_points();
        GeomObject* implicit = nullptr;
        if (take_click_parent(&implicit) != ClickParent::candidate) return 0;
        // The clicked number stays out of the text focus: the keys go on
        // to the calculator.
        take_clicked_object(candidates->objects[0]);
        return 0;
    }
    reset_undo(0);
    driver_state.placement_pending = 0;
    if (!calculator_error_shown()) place_result();
    return 0;
}

// One object: the kind tests, typing into a label, the removal of empty
// texts, and what an object owns and gives back when it is released.
//
// Ownership of an object's blocks (all from mem_alloc):
// - `values`: owned, except for a property check, whose value block holds
//   the two answer boxes instead (and `text_box` is one of them, not owned
//   on its own); a PReg object of method 1, whose `values` point two records
//   into its own block; and a PReg object of method 0, whose `values` point
//   into its polygon's records and are not owned.
// - `parents`: owned, with, for a formula, two more slots behind the last
//   parent holding the formula's text and compiled form (both owned).
// - `text_box`: owned (label or box), freed with free_textbox.
// - `macro_use`: shared by the objects of one macro application, released
//   with the last of them.
// - `aux_values`: owned (AUX_VALUES_SIZE bytes).
// - `own_name`: a static or kind-owned text, never released here.
#include <cmath>

#include "figure/figure.h"
#include "figure/figure_internal.h"
#include "shell/toolbox/text_boxes.h"
#include "shell/toolbox/toolbox.h"

namespace {

bool kind_is(const GeomObject* object, int16_t row) {
    return object && object->kind == &tool_kinds[row];
}

bool is_property_check(const GeomObject* object) {
    return kind_is(object, KIND_COL_CHECK) || kind_is(object, KIND_PAR_CHECK) ||
           kind_is(object, KIND_PERP_CHECK) || kind_is(object, KIND_EQUI_CHECK) ||
           kind_is(object, KIND_ISON_CHECK);
}

// A pixel coordinate from a computed value; NaN and values out of range
// give the nearest representable position.
int16_t to_pixel(double v) {
    if (!(v == v)) return 0;
    if (v > INT16_MAX) return INT16_MAX;
    if (v < INT16_MIN) return INT16_MIN;
    return static_cast<int16_t>(std::lround(v));
}

bool box_is_empty(const TextBox* box) { return !box || (box->width == 0 && box->height == 0); }

bool has_parent_of_type(const GeomObject* object, int16_t code) {
    for (int16_t i = 0; object->parents && i < object->parent_count; ++i)
        if (type_code(object->parents[i]) == code) return true;
    return false;
}

// A new label box sits near its object: 5 pixels right of and above a
// point, 50 pixels along a line from its first point, at the position the
// driver left in record 1 of the construction block for a circle.
void place_new_label(GeomObject* object) {
    TextBox* box = object->text_box;
    if (!box || !object->values || object->value_count < 1) return;
    double x = object->values[0].x, y = object->values[0].y;
    switch (type_code(object)) {
    case TYPE_POINT:
        x += 5;
        y -= 5;
        break;
    case TYPE_LINE:
        if (object->value_count > 1) {
            double dx = object->values[1].x, dy = object->values[1].y;
            double length = std::sqrt(dx * dx + dy * dy);
            if (length > GEOM_EPSILON) {
                x += 50 * dx / length;
                y += 50 * dy / length;
            }
        }
        break;
    case TYPE_CIRCLE:
        if (construction_block) {
            x = construction_block[1].x;
            y = construction_block[1].y;
        }
        break;
    default:
        break;
    }
    box->left = to_pixel(x);
    box->top = to_pixel(y);
}

}  // namespace

// ------------------------------------------------------------ kind tests

bool is_text_like_object(const GeomObject* object) {
    int16_t code = type_code(object);
    return code >= TYPE_TEXT && code <= TYPE_TABLE;
}

bool is_value_kind(const GeomObject* object) {
    return kind_is(object, KIND_NUM) || kind_is(object, KIND_LGTH) || kind_is(object, KIND_AREA) ||
           kind_is(object, KIND_SLO) || kind_is(object, KIND_ANGVAL) || kind_is(object, KIND_EQCO) ||
           kind_is(object, KIND_FORMULA);
}

bool is_boxed_object(const GeomObject* object) {
    int16_t code = type_code(object);
    return code == TYPE_TABLE || code == TYPE_LOCUS || code == TYPE_AXES || is_value_kind(object);
}

bool type_in_kind_type_list(const GeomObject* object) {
    int16_t code = type_code(object);
    const ToolKind& label = tool_kinds[KIND_LABEL];
    if (!code || !label.methods || !label.methods[0] || !label.methods[0]->signature) return false;
    for (const uint16_t* word = label.methods[0]->signature; *word; ++word) {
        uint16_t w = static_cast<uint16_t>(*word & ~(SIG_MARK_A | SIG_MARK_B));
        if ((w & 0xE000) == SIG_ANY_OF || w == SIG_MANY) continue;
        if (w == code) return true;
    }
    return false;
}

// ------------------------------------------------------ labels and texts

bool edit_current_text_object_key(int32_t key) {
    Figure* figure = current_figure;
    GeomObject* object = figure ? figure->focus : nullptr;
    if (!object) return false;
    if (is_control_char(static_cast<uint8_t>(key & 0xFF))) return false;
    if (!object->text_box) {
        make_text_box(object);
        if (!object->text_box) return false;
        place_new_label(object);
    }
    TextBox* box = object->text_box;
    if (box->length >= 5) return false;
    place_object_label(object, box->length == 0 ? 255 : 0);
    handle_textbox_key(key, box);
    call_hook(model_hooks.redraw_object, object);
    return true;
}

void remove_empty_text_objects() {
    Figure* figure = current_figure;
    if (!figure) return;
    // Every empty object is marked first and all go in one deletion, so the
    // walk never runs over storage that the deletion compacts.
    bool any = false;
    for (GeomObject* o : figure_objects()) {
        bool empty = false;
        if (type_code(o) == TYPE_NUMBER) {
            empty = box_is_empty(o->text_box);
        } else if (type_code(o) == TYPE_TEXT || kind_is(o, KIND_NUM)) {
            bool orphan = type_code(o) == TYPE_TEXT ? !has_parent_of_type(o, TYPE_NUMBER) : o->parent_count == 0;
            bool blank = !o->text_box || o->text_box->length == 0;
            empty = orphan && blank && o != figure->focus;
        }
        if (empty && o->number > 2) {
            o->flags |= OBJ_DELETE;
            any = true;
        }
    }
    if (any) delete_marked_objects();
}

// ------------------------------------------------------------- release

void release_macro_use(GeomObject* object) {
    if (!object || !object->macro_use) return;
    MacroUse* use = object->macro_use;
    object->macro_use = nullptr;
    for (GeomObject* o : figure_objects())
        if (o->macro_use == use) return;
    release_macro_use_record(use);
}

void release_macro_use_record(MacroUse* use) {
    if (!use) return;
    mem_free(&use->initial);
    mem_free(&use->initial_sides);
    mem_free(&use);
}

void free_object_data(GeomObject* object) {
    if (!object) return;
    if (is_property_check(object)) {
        TextBox** answers = reinterpret_cast<TextBox**>(object->values);
        if (answers) {
            free_textbox(answers[0]);
            free_textbox(answers[1]);
        }
        mem_free(&object->values);
        object->text_box = nullptr;
    } else if (kind_is(object, KIND_PREG)) {
        if (object->method == 1 && object->values) {
            ValueRecord* block = object->values - 2;
            mem_free(&block);
        }
        object->values = nullptr;
    } else {
        mem_free(&object->values);
    }
    if (kind_is(object, KIND_FORMULA) && object->parents) {
        void* text = object->parents[object->parent_count];
        void* compiled = object->parents[object->parent_count + 1];
        mem_free(&text);
        mem_free(&compiled);
    }
    mem_free(&object->parents);
    mem_free(&object->aux_values);
    if (object->text_box) {
        free_textbox(object->text_box);
        object->text_box = nullptr;
    }
    release_macro_use(object);
}

// The keyboard focus of the figure: the text-like object (or the object
// whose label is typed) that the text tools edit, and the numbers of the
// focused text.
//
// Invariant: a box left by the focus keeps its text fitted to its lines,
// and an empty one is released (never a table's, whose box is the table).
#include "figure/figure.h"
#include "shell/toolbox/text_boxes.h"
#include "shell/toolbox/toolbox.h"
#include "view/primitives.h"
#include "view/text_objects.h"
#include "view/view.h"

namespace {

constexpr int16_t FOCUS_MIN_WIDTH = 30;

bool text_tool_current() {
    return !current_kind || current_kind == &tool_kinds[KIND_LABEL] || current_kind == &tool_kinds[KIND_TEXT] ||
           current_kind == &tool_kinds[KIND_NUM] || current_kind == &tool_kinds[KIND_TABLE];
}

// A table's box is the table itself; a property's is one of its answers.
bool keeps_its_box(const GeomObject* object) {
    const int16_t code = type_code(object);
    return code == TYPE_TABLE || code == TYPE_PROPERTY;
}

// The box the focus leaves: released when empty, else fitted to its lines
// unless it is one-line (when fit_one_line is clear) or a table.
void leave_box(GeomObject* old, bool fit_one_line) {
    if (!old || !old->text_box || keeps_its_box(old)) return;
    TextBox* box = old->text_box;
    if (box->length == 0) {
        free_textbox(box);
        old->text_box = nullptr;
        return;
    }
    if (fit_one_line || !(box->flags & TEXTBOX_ONE_LINE)) size_textbox_to_text(box);
}

void draw_pair(GeomObject* a, GeomObject* b) {
    if (a) draw_object(a);
    if (b && b != a) draw_object(b);
}

void redraw_pair(GeomObject* a, GeomObject* b) {
    if (a) redraw_object(a);
    if (b && b != a) redraw_object(b);
}

void set_mark(GeomObject* object) {
    if (object) object->flags |= OBJ_MARK;
}

// The focus moves: the new box widened, a number selected in its text,
// the old box fitted or released.
void change_focus(GeomObject* object, GeomObject* holder, GeomObject* old) {
    current_figure->focus = holder;
    textbox_keeping_height = holder ? holder->text_box : nullptr;
    if (holder && holder->text_box && holder->text_box->width < FOCUS_MIN_WIDTH)
        holder->text_box->width = FOCUS_MIN_WIDTH;
    if (object && object != holder) select_object(object, 0, 0);
    leave_box(old, true);
}

// The old focus and the new one drawn again in their new state: they leave
// the off-screen copy, are drawn as one frame before and one after the
// change, and are then drawn for good.
void move_focus_visibly(GeomObject* object, GeomObject* holder) {
    GeomObject* old = current_figure->focus;
    if (!raster_ready()) return change_focus(object, holder, old);
    set_mark(old);
    set_mark(holder);
    redraw_figure(0);
    clear_object_flag_all(OBJ_MARK | OBJ_PICKED | OBJ_DELETE | OBJ_NEW);
    raster.target = 1;
    raster.temporary = 255;
    draw_pair(old, holder);
    flush_temporary_drawing();
    change_focus(object, holder, old);
    draw_pair(old, holder);
    flush_temporary_drawing();
    reset_temporary_drawing();
    raster.temporary = 0;
    redraw_pair(old, holder);
}

}  // namespace

void set_text_focus(GeomObject* object) {
    Figure* figure = current_figure;
    if (!figure || (object && object == figure->focus) || number_in_focused_text(object)) return;
    GeomObject* holder = object ? text_holding_number(object) : nullptr;
    if (!object && !figure->focus) return;
    // Released, the focus takes its editing frame off the screen.
    if (!object || text_tool_current()) {
        move_focus_visibly(object, holder);
        return;
    }
    GeomObject* old = figure->focus;
    figure->focus = holder;
    textbox_keeping_height = holder ? holder->text_box : nullptr;
    leave_box(old, false);
}

uint8_t number_in_focused_text(const GeomObject* object) {
    const GeomObject* focus = current_figure ? current_figure->focus : nullptr;
    if (!object || !object->type || object->type->code != TYPE_NUMBER) return 0;
    if (!focus || !focus->type || focus->type->code != TYPE_TEXT || !focus->parents) return 0;
    for (int16_t i = 0; i < focus->parent_count; ++i)
        if (focus->parents[i] == object) return 255;
    return 0;
}

GeomObject* single_number_in_focus() {
    const ObjectList* selection = current_figure ? current_figure->selection : nullptr;
    GeomObject* found = nullptr;
    for (int16_t i = 0; i < object_list_count(selection); ++i) {
        GeomObject* object = selection->objects[i];
        if (!number_in_focused_text(object)) continue;
        if (found) return several_numbers;
        found = object;
    }
    return found;
}

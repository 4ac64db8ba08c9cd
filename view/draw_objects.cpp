// Drawing objects: the normal and the dimmed forms, erase-and-draw, and the
// blink of the selection.
//
// Where a draw goes (screen, off-screen copy, save-under) is the raster
// engine's state; these functions only set the dash phase, and change an
// object's display bytes for the time of one drawing.
#include "figure/figure.h"
#include "shell/toolbox/text_boxes.h"
#include "shell/toolbox/toolbox.h"
#include "view/operations.h"
#include "view/primitives.h"
#include "view/view.h"

namespace {

constexpr int16_t HIDDEN_DASH = 0x0401;  // drawn 1 of every 4 pixels

// The selection pattern: 3 of every 5 pixels drawn, crawling by one pixel
// at each blink step.
struct SelectionDash {
    uint8_t drawn, period, phase, spare;
};
SelectionDash selection_dash = {3, 5, 1, 4};

uint8_t selection_blinking;

bool is_intermediate(const GeomObject* object) { return object->final_step == 0; }

void draw_with_type(GeomObject* object) {
    if (object->type != nullptr && object->type->draw != nullptr) object->type->draw(object);
}

// Labels of geometric objects are drawn by the text-like types' operation.
void draw_label_box(GeomObject* object) {
    if (object->text_box == nullptr || is_text_like_object(object)) return;
    DrawOperation draw = object_types[TYPE_TEXT - 1].draw;
    if (draw != nullptr) draw(object);
}

void frame_box(const TextBox* box, uint8_t colour, int16_t dotted) {
    draw_frame_box(box->left, box->top, box->left + box->width, box->top + box->height, colour, dotted);
}

bool hide_show_tool_current() { return tool_state.mode == ToolMode::attribute && tool_state.attribute_flags == static_cast<int16_t>(0x8000); }

void draw_dimmed(GeomObject* object) {
    if (is_text_like_object(object)) {
        if (object->text_box != nullptr) frame_box(object->text_box, object->colour != 0 ? 15 : 0, 0);
        return;
    }
    int16_t dash = object->dash;
    object->dash = HIDDEN_DASH;
    draw_with_type(object);
    object->dash = dash;
}

int16_t blink_period(const GeomObject* object) {
    auto drawn = static_cast<uint8_t>(object->dash & 0xFF);
    auto period = static_cast<uint8_t>((object->dash >> 8) & 0xFF);
    // A pattern without a period (possible in a figure file) blinks like a
    // solid one.
    if (is_text_like_object(object) || drawn == period || period == 0) return 5;
    return period;
}

// Only the side picked of a triangle, polygon or axes while a distance or an
// intersection is being built; false when the object is to be drawn whole.
bool draw_picked_side(GeomObject* object, uint8_t flag) {
    if (flag >= 128) return false;
    if (current_kind != &tool_kinds[KIND_LGTH] && current_kind != &tool_kinds[KIND_INT]) return false;
    const ValueRecord* v = object->values;
    int16_t code = type_code(object);
    if (v == nullptr) return false;
    uint8_t colour = object->colour & 0x0F;
    if (code == TYPE_TRIANGLE || code == TYPE_POLYGON) {
        int s = flag & 0x7F;
        if (s + 1 >= object->value_count) return false;
        draw_world_line(v[s].x, v[s].y, v[s + 1].x, v[s + 1].y, colour, object->thickness, &object->dash, 2);
        return true;
    }
    if (code == TYPE_AXES) {
        int axis = (flag == 1 || flag == 3) ? 1 : 2;
        if (object->value_count <= axis) return false;
        draw_world_line(v[0].x, v[0].y, v[0].x + v[axis].x, v[0].y + v[axis].y, colour, object->thickness,
                        &object->dash, 1);
        return true;
    }
    return false;
}

// The letter of a number among the values of a formula being entered: its
// pick's flag, 1 for "a" (the letters keep their gaps when the expression
// drops one).
void draw_selection_letter(const GeomObject* object, uint8_t flag) {
    if (type_code(object) != TYPE_NUMBER || current_kind != &tool_kinds[KIND_FORMULA] || flag < 1 || flag > 26) return;
    char letter[2] = {static_cast<char>('a' + flag - 1), 0};
    select_font(0, 15);
    draw_text(COORD_LOCAL, object->text_box->left, object->text_box->top - 2, letter);
}

void blink_object(GeomObject* object, uint8_t flag) {
    object->blink_phase = static_cast<uint8_t>((object->blink_phase + 1) % blink_period(object));
    uint8_t colour = object->colour;
    if (type_code(object) == TYPE_POINT && (object->blink_phase & 1))
        object->colour = static_cast<uint8_t>(object->colour & 0xF0);
    TextBox* box = object->text_box;
    bool box_hidden = false;
    if (box != nullptr) {
        raster.dash_phase = selection_dash.phase;
        frame_box(box, 15, 1);
        draw_selection_letter(object, flag);
        box_hidden = !(current_kind == &tool_kinds[KIND_LABEL] && flag > 100);
    }
    // A text-like object is its box: with the box hidden only the frame blinks.
    if (!(box_hidden && is_text_like_object(object))) {
        if (box_hidden) object->text_box = nullptr;
        raster.dash_phase = object->blink_phase;
        if (!draw_picked_side(object, flag)) draw_object(object);
        object->text_box = box;
    }
    object->colour = colour;
}

// The rubber band's rectangle, framed in the selection pattern at the
// blink's phase.
void frame_marquee() {
    if (!marquee_valid) return;
    const auto dash = static_cast<int16_t>(selection_dash.period << 8 | selection_dash.drawn);
    raster.dash_phase = selection_dash.phase;
    draw_world_rect(marquee_rect.left, marquee_rect.top, marquee_rect.right, marquee_rect.bottom, 15, 0, &dash);
}

}  // namespace

Rect marquee_rect;
uint8_t marquee_valid;

void draw_object(GeomObject* object) {
    if (object == nullptr || (object->flags & (OBJ_MISSING | OBJ_INFINITE))) return;
    bool intermediate = is_intermediate(object);
    if (intermediate && !show_intermediate_objects) return;
    if ((object->flags & OBJ_SHOWN) && !intermediate) {
        if (!selection_blinking) raster.dash_phase = 0;
        draw_with_type(object);
        draw_label_box(object);
    } else if ((hide_show_tool_current() || intermediate) && object->number > 2) {
        draw_dimmed(object);
    } else {
        return;
    }
    if (tool_state.mode == ToolMode::fix_free && (object->flags & OBJ_FIXED)) draw_fixed_mark(object);
}

void redraw_object(GeomObject* object) {
    if (object == nullptr) return;
    int16_t target = raster.target;
    uint8_t temporary = raster.temporary;
    raster.temporary = 0;
    raster.target = 2;
    draw_object(object);
    bool cursor_was_shown = input.cursor_shown != 0;
    hide_mouse_cursor();
    raster.target = 1;
    draw_object(object);
    if (cursor_was_shown) show_mouse_cursor();
    raster.target = target;
    raster.temporary = temporary;
}

uint8_t blink_selection() {
    ObjectList* selection = current_figure != nullptr ? current_figure->selection : nullptr;
    int16_t n = object_list_count(selection);
    if (n <= 0) {
        marquee_valid = 0;  // the selection it framed has ended
        return 0;
    }
    selection_dash.phase = static_cast<uint8_t>((selection_dash.phase + 1) % selection_dash.period);
    tool_state.fills_enabled = 0;
    selection_blinking = 255;
    frame_marquee();
    for (int i = 0; i < n; i++) {
        GeomObject* object = selection->objects[i];
        if (!(object->flags & OBJ_SHOWN)) continue;
        if (is_intermediate(object) && !show_intermediate_objects) continue;
        blink_object(object, selection->flags[i]);
    }
    selection_blinking = 0;
    tool_state.fills_enabled = 255;
    raster.dash_phase = 0;
    return 255;
}

// The draw operation of the text-like types (texts, numbers, property
// answers, equations, tables) and of the label boxes of the other types:
// background and frame by the object's style, the box's text with its
// selection, the numbers embedded in a text, and the editing frame of the
// focus.
//
// Colour 0 in the object's low nibble erases: everything is drawn white.
#include <algorithm>

#include "figure/figure.h"
#include "shell/toolbox/text_boxes.h"
#include "shell/toolbox/toolbox.h"
#include "view/operations.h"
#include "view/primitives.h"
#include "view/text_objects.h"
#include "view/view.h"

uint8_t paint_text_backgrounds = 255;

namespace {

constexpr uint8_t BLACK = 15;
constexpr int16_t SOLID = 0x0101;
constexpr int16_t EDIT_FRAME_MIN_WIDTH = 30;
constexpr int16_t SHADOW_INSET = 5;
// The resize handle at the editing frame's bottom right corner.
constexpr Glyph RESIZE_GLYPH = {0x00, 0x00, 0x00, 0x00, 0x03, 0x03, 0x0F, 0x0F};

// Box styles (the low nibble of `style`; bit 0 background, bit 1 frame).
bool fills_background(uint8_t style) { return (style & 0x0F) == 1 || (style & 0x0F) == 3; }
bool draws_frame(uint8_t style) { return (style & 0x0F) == 2 || (style & 0x0F) == 3; }

bool text_tool_kind() {
    return current_kind == &tool_kinds[KIND_LABEL] || current_kind == &tool_kinds[KIND_TEXT] ||
           current_kind == &tool_kinds[KIND_NUM] || current_kind == &tool_kinds[KIND_TABLE];
}

bool is_focus(const GeomObject* object) { return current_figure && current_figure->focus == object; }

// Numbers and equations are framed thin and solid, the others with their
// own pen and dash.
void draw_box_decoration(GeomObject* object, uint8_t erase) {
    TextBox* box = object->text_box;
    const int16_t code = type_code(object);
    if (code == TYPE_TABLE)
        box->width = static_cast<int16_t>(std::max<int32_t>(box->width, table_layout_of(box).row_number_width));
    const int32_t left = box->left, top = box->top, right = box->left + box->width, bottom = box->top + box->height;
    if (fills_background(object->style) && (paint_text_backgrounds || erase))
        draw_raster_rect(RECT_FILL, COORD_LOCAL, left, top, right, bottom, erase ? 0 : object->colour >> 4);
    if (!draws_frame(object->style)) return;
    const bool thin = code == TYPE_NUMBER || code == TYPE_EQUATION;
    const uint8_t pen = thin ? 0 : object->thickness;
    const int16_t dash = thin ? SOLID : object->dash;
    draw_world_rect(left - pen, top - pen, right + pen, bottom + pen, erase ? 0 : BLACK, pen, &dash);
}

// The box's text and selection, and the numbers a text embeds.
void draw_box_contents(GeomObject* object, uint8_t erase) {
    TextBox* box = object->text_box;
    GeomObject* single = is_focus(object) ? single_number_in_focus() : nullptr;
    const bool number_in_focus = single != nullptr;
    if (is_focus(object) && (!number_in_focus || erase))
        draw_textbox_selection(box, box->sel_start, box->sel_end, erase);
    draw_textbox_text(box, erase ? 0 : (is_focus(object) && !number_in_focus) ? 1 : 2);
    if (type_code(object) == TYPE_NUMBER || !is_text_like_object(object)) return;
    for (int16_t i = 0; object->parents && i < object->parent_count; ++i) {
        GeomObject* parent = object->parents[i];
        if (type_code(parent) == TYPE_NUMBER) draw_embedded_number(parent, erase, parent == single ? 255 : 0);
    }
}

// Dotted, at least 30 wide, with a shadow to the right and below and the
// resize handle of boxes that wrap.
void draw_editing_frame(const TextBox* box, uint8_t erase) {
    const uint8_t colour = erase ? 0 : BLACK;
    const int32_t left = box->left, top = box->top;
    const int32_t right = left + std::max(box->width, EDIT_FRAME_MIN_WIDTH), bottom = top + box->height;
    draw_frame_box(left, top, right, bottom, colour, 255);
    draw_vertical_span(COORD_LOCAL, right + 1, top + SHADOW_INSET, bottom + 2, colour, 255);
    draw_horizontal_span(COORD_LOCAL, left + SHADOW_INSET, right + 2, bottom + 1, colour, 255);
    if (!(box->flags & TEXTBOX_ONE_LINE)) draw_point_marker(right - 2, bottom - 2, colour, RESIZE_GLYPH);
}

}  // namespace

void draw_text_object(GeomObject* object) {
    if (!object || !object->text_box) return;
    const int16_t code = type_code(object);
    if (code == TYPE_NUMBER && (object->flags2 & (VALUE_OWN_PLACE | VALUE_IN_TEXT))) return;
    const uint8_t erase = (object->colour & 0x0F) == 0 ? 255 : 0;
    const bool editing = is_focus(object) && text_tool_kind();
    const bool table = code == TYPE_TABLE;
    const bool decorated = is_text_like_object(object) && (!is_focus(object) || erase) &&
                           (!table || (table_options & TABLE_GRID));
    if (decorated) draw_box_decoration(object, erase);
    if (table) draw_table_object(object, erase ? 0 : static_cast<uint8_t>(object->text_box->style & 0x0F), editing ? 255 : 0);
    else draw_box_contents(object, erase);
    if (editing) draw_editing_frame(object->text_box, erase);
}

void draw_embedded_number(GeomObject* number, uint8_t erase, uint8_t focused) {
    if (!number || !number->text_box || (number->flags & (OBJ_MISSING)) || !(number->flags & OBJ_SHOWN)) return;
    TextBox* box = number->text_box;
    if (erase) {
        draw_textbox_selection(box, box->sel_start, box->sel_end, erase);
        draw_textbox_text(box, 0);
        return;
    }
    draw_textbox_selection(box, box->sel_start, box->sel_end, focused ? 0 : 255);
    draw_textbox_text(box, focused ? 1 : 2);
}

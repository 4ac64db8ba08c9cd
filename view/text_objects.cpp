// The boxes of text-like objects and labels, and the numbers embedded in
// texts: dropped in at the caret, taken out, removed with the placeholders
// a key deletes.
//
// Invariant kept by every operation here: a text's number parents are, in
// order, the numbers of its placeholders, and its box's `objects` array
// holds their boxes (text_rebuild_items). A change that cannot have its new
// parent array leaves the text as it was.
#include <algorithm>
#include <cstring>
#include <vector>

#include "figure/figure.h"
#include "shell/toolbox/text_boxes.h"
#include "shell/toolbox/toolbox.h"
#include "shell/toolbox/windows.h"
#include "view/attributes.h"
#include "view/drivers.h"
#include "view/primitives.h"
#include "view/text_objects.h"
#include "view/view.h"

namespace {

constexpr uint8_t BEL = EMBEDDED_OBJECT_CHAR;
constexpr int32_t BACKSPACE = 8;

// Boxes by type: buffer sizes, the fixed sizes of equations, the label's
// width reference.
constexpr int16_t TEXT_BUFFER = 20, NUMBER_BUFFER = 100, EQUATION_BUFFER = 200, TABLE_BUFFER = 10;
constexpr int16_t NUMBER_WIDTH = 30, EQUATION_WIDTH = 50, EQUATION_HEIGHT = 20;
constexpr int16_t LABEL_BUFFER = 0;
constexpr int16_t ANSWER_WIDTH = 150, ANSWER_HEIGHT = 20, ANSWER_BUFFER = 200;
constexpr const char* LABEL_WIDTH_TEXT = "MM";
constexpr int16_t LABEL_WIDTH_MARGIN = 4;

bool is_number(const GeomObject* object) { return type_code(object) == TYPE_NUMBER; }

int16_t width_of(const Rect& r) { return static_cast<int16_t>(r.right - r.left); }
int16_t height_of(const Rect& r) { return static_cast<int16_t>(r.bottom - r.top); }

// The kind's default text record: its font (low half) and size (high half)
// and its colour for the box's text.
struct BoxFont {
    int32_t font;
    uint8_t colour;
};

BoxFont kind_font(const GeomObject* object) {
    TextAttributeRecord* text = nullptr;
    default_attributes_for_kind(type_code(object), object->kind, nullptr, &text);
    if (!text) text = &default_text_attributes[TEXT_ATTRIBUTES_TEXT];
    const auto size = static_cast<uint32_t>(static_cast<uint16_t>(text->size));
    return {static_cast<int32_t>(static_cast<uint32_t>(text->font & 0xFFFF) | size << 16),
            static_cast<uint8_t>(text->colour & 0x0F)};
}

int16_t line_height_of(int32_t font) {
    select_font(font & 0xFFFF, 15);
    return std::max<int16_t>(font_metrics.line_height, 1);
}

TextBox* make_box_for(GeomObject* object, const BoxFont& font) {
    const Rect& at = driver_state.new_box;
    switch (type_code(object)) {
    case TYPE_TEXT: return create_textbox(at.left, at.top, width_of(at), height_of(at), TEXT_BUFFER);
    case TYPE_NUMBER: {
        TextBox* box = create_textbox(at.left, at.top, NUMBER_WIDTH, line_height_of(font.font), NUMBER_BUFFER);
        if (box) box->flags |= TEXTBOX_ONE_LINE;
        return box;
    }
    case TYPE_EQUATION: {
        TextBox* box = create_textbox(0, 0, EQUATION_WIDTH, EQUATION_HEIGHT, EQUATION_BUFFER);
        if (box) box->flags |= TEXTBOX_ONE_LINE;
        return box;
    }
    case TYPE_TABLE: return create_textbox(at.left, at.top, width_of(at), height_of(at), TABLE_BUFFER);
    default: {
        select_font(font.font & 0xFFFF, 15);
        const auto width = static_cast<int16_t>(text_width(LABEL_WIDTH_TEXT) + LABEL_WIDTH_MARGIN);
        return create_textbox(0, 0, width, line_height_of(font.font), LABEL_BUFFER);
    }
    }
}

// A property check's value block: its two answer boxes (true, false) at
// new_box, filled with the answers of its kind; the first is its box.
void make_answer_boxes(GeomObject* check, const BoxFont& font) {
    auto** answers = static_cast<TextBox**>(mem_alloc(2 * static_cast<int32_t>(sizeof(TextBox*))));
    if (!answers) return;
    const Rect& at = driver_state.new_box;
    for (int i = 0; i < 2; ++i) {
        answers[i] = create_textbox(at.left, at.top, ANSWER_WIDTH, ANSWER_HEIGHT, ANSWER_BUFFER);
        if (!answers[i]) continue;
        answers[i]->font = font.font;
        set_textbox_style(answers[i], 3, font.colour);
    }
    if (!answers[0] || !answers[1]) {
        free_textbox(answers[0]);
        free_textbox(answers[1]);
        mem_free(&answers);
        return;
    }
    mem_free(&check->values);
    check->values = reinterpret_cast<ValueRecord*>(answers);
    set_property_answer_texts(check);
}

// ------------------------------------------------------------ redrawing

// The two objects leave the off-screen copy and are drawn as the first
// frame of temporary drawing, so that the frame after the change takes
// back what no longer stands.
void begin_change(GeomObject* number, GeomObject* text) {
    if (!raster_ready()) return;
    number->flags |= OBJ_MARK;
    text->flags |= OBJ_MARK;
    redraw_figure(0);
    raster.target = 1;
    raster.temporary = 255;
    draw_object(number);
    draw_object(text);
    flush_temporary_drawing();
}

void end_change(GeomObject* number, GeomObject* text) {
    if (!raster_ready()) return;
    raster.target = 1;
    raster.temporary = 255;
    draw_object(number);
    draw_object(text);
    flush_temporary_drawing();
    number->flags &= static_cast<uint8_t>(~OBJ_MARK);
    text->flags &= static_cast<uint8_t>(~OBJ_MARK);
    redraw_figure(0);
    raster.temporary = 0;
}

// ------------------------------------------------------------ parents

// A parent array of `count` entries, or null for none; false when memory
// fails (then nothing is given).
bool new_parent_array(const std::vector<GeomObject*>& parents, GeomObject*** out) {
    *out = nullptr;
    if (parents.empty()) return true;
    const auto bytes = static_cast<int32_t>(parents.size() * sizeof(GeomObject*));
    auto** array = static_cast<GeomObject**>(mem_alloc(bytes));
    if (!array) return false;
    std::copy(parents.begin(), parents.end(), array);
    *out = array;
    return true;
}

void replace_parents(GeomObject* text, GeomObject** array, size_t count) {
    mem_free(&text->parents);
    text->parents = array;
    text->parent_count = static_cast<int16_t>(count);
    text_rebuild_items(text);
}

// The parents with the number placed at the caret: the walk over the
// string copies the other parents as they come, the number at the caret
// and each number parent at its placeholder.
std::vector<GeomObject*> parents_with(const GeomObject* text, GeomObject* number, int16_t caret) {
    const TextBox* box = text->text_box;
    std::vector<GeomObject*> out;
    int16_t next = 0;
    bool placed = false;
    for (int16_t i = 0; i <= box->length; ++i) {
        while (next < text->parent_count && !is_number(text->parents[next])) out.push_back(text->parents[next++]);
        if (i == caret && !placed) {
            out.push_back(number);
            placed = true;
        }
        if (i < box->length && static_cast<uint8_t>(box->text[i]) == BEL && next < text->parent_count)
            out.push_back(text->parents[next++]);
    }
    while (next < text->parent_count) out.push_back(text->parents[next++]);
    if (!placed) out.push_back(number);
    return out;
}

uint8_t embed(GeomObject* number, GeomObject* text) {
    if (!number_inside_text(number, text)) return 0;
    TextBox* box = text->text_box;
    begin_change(number, text);
    if (box->sel_start != box->sel_end) {
        text_remove_embedded(text, BACKSPACE);
        handle_textbox_key(BACKSPACE, box);
    }
    const std::vector<GeomObject*> parents = parents_with(text, number, box->sel_start);
    GeomObject** array = nullptr;
    if (!new_parent_array(parents, &array)) {
        end_change(number, text);
        return 0;
    }
    replace_parents(text, array, parents.size());
    number->flags2 |= VALUE_OWN_PLACE;
    const char placeholder[] = {' ', static_cast<char>(BEL), ' '};
    insert_into_textbox(placeholder, 3, box);
    end_change(number, text);
    sort_objects_by_dependency();
    return 255;
}

// The first placeholder at or after `from`; the length when there is none.
int16_t next_placeholder(const TextBox* box, int16_t from) {
    int16_t i = from;
    while (i < box->length && static_cast<uint8_t>(box->text[i]) != BEL) ++i;
    return i;
}

// Shifts the text left over byte `at`; the caret and the selection's end
// move back with the bytes after it.
void delete_byte(TextBox* box, int16_t at) {
    std::memmove(box->text + at, box->text + at + 1, static_cast<size_t>(box->length - at));
    --box->length;
    if (box->sel_start > at) --box->sel_start;
    if (box->sel_end > at) --box->sel_end;
}

uint8_t take_out(GeomObject* number, GeomObject* text) {
    TextBox* box = text->text_box;
    std::vector<GeomObject*> kept;
    int16_t at = -1, search = 0;
    for (int16_t i = 0; i < text->parent_count; ++i) {
        GeomObject* parent = text->parents[i];
        if (is_number(parent)) {
            const int16_t placeholder = next_placeholder(box, search);
            search = static_cast<int16_t>(placeholder + 1);
            if (parent == number && at < 0 && placeholder < box->length) {
                at = placeholder;
                continue;
            }
        }
        kept.push_back(parent);
    }
    if (at < 0) return 0;
    GeomObject** array = nullptr;
    if (!new_parent_array(kept, &array)) return 0;
    begin_change(number, text);
    delete_byte(box, at);
    replace_parents(text, array, kept.size());
    number->flags2 &= static_cast<uint8_t>(~VALUE_OWN_PLACE);
    layout_textbox(box, 255);
    end_change(number, text);
    return 255;
}

// The placeholders a key deletes: [from, to) of the text.
bool deleted_range(const TextBox* box, int32_t key, int16_t* from, int16_t* to) {
    const bool selection = box->sel_start != box->sel_end;
    const bool backspace = (key & 0xFF) == BACKSPACE;
    const bool forward_delete = (key & 0xFFFF) == DELETE_KEY_CODE;
    if (selection) {
        *from = box->sel_start;
        *to = box->sel_end;
    } else if (backspace) {
        *from = static_cast<int16_t>(box->sel_start - 1);
        *to = box->sel_start;
    } else if (forward_delete) {
        *from = box->sel_start;
        *to = static_cast<int16_t>(box->sel_start + 1);
    } else {
        return false;
    }
    *from = std::max<int16_t>(*from, 0);
    *to = std::min(*to, box->length);
    return *from < *to;
}

}  // namespace

// ---------------------------------------------------------------- boxes

void text_object_make_box(GeomObject* object) {
    if (!object || object->text_box) return;
    const BoxFont font = kind_font(object);
    if (type_code(object) == TYPE_PROPERTY) return make_answer_boxes(object, font);
    TextBox* box = make_box_for(object, font);
    if (!box) return;
    box->font = font.font;
    set_textbox_style(box, 3, font.colour);
    if (type_code(object) == TYPE_TEXT && default_text_style.set) {
        box->font = default_text_style.font;
        box->style = default_text_style.style;
    }
    object->text_box = box;
    if (type_code(object) == TYPE_TEXT) text_rebuild_items(object);
}

void text_rebuild_items(GeomObject* text) {
    if (!text || !text->text_box) return;
    TextBox* box = text->text_box;
    mem_free(&box->objects);
    int32_t numbers = 0;
    for (int16_t i = 0; text->parents && i < text->parent_count; ++i) numbers += is_number(text->parents[i]);
    if (numbers == 0) return;
    auto** boxes = static_cast<TextBox**>(mem_alloc((numbers + 1) * static_cast<int32_t>(sizeof(TextBox*))));
    if (!boxes) return;
    int32_t n = 0;
    for (int16_t i = 0; i < text->parent_count; ++i)
        if (is_number(text->parents[i]) && text->parents[i]->text_box) boxes[n++] = text->parents[i]->text_box;
    boxes[n] = nullptr;
    if (n == 0) mem_free(&boxes);
    box->objects = boxes;
}

uint8_t number_inside_text(const GeomObject* number, const GeomObject* text) {
    if (!number || !text || !number->text_box || !text->text_box) return 0;
    const TextBox& n = *number->text_box;
    const TextBox& t = *text->text_box;
    const Rect r{t.left, t.top, static_cast<int16_t>(t.left + t.width), static_cast<int16_t>(t.top + t.height)};
    const auto right = static_cast<int16_t>(n.left + n.width), bottom = static_cast<int16_t>(n.top + n.height);
    const Point corners[] = {{n.left, n.top}, {right, n.top}, {right, bottom}, {n.left, bottom}};
    for (const Point& p : corners)
        if (is_point_in_rect(p, r)) return 255;
    return 0;
}

// --------------------------------------------------------------- numbers

uint8_t text_embed_number(GeomObject* number, GeomObject* text, uint8_t remove) {
    if (!number || type_code(text) != TYPE_TEXT || !text->text_box) return 0;
    return remove ? take_out(number, text) : embed(number, text);
}

void text_remove_embedded(GeomObject* text, int32_t key) {
    if (type_code(text) != TYPE_TEXT || !text->text_box || !text->parents || text->parent_count == 0) return;
    TextBox* box = text->text_box;
    int16_t from = 0, to = 0;
    if (!deleted_range(box, key, &from, &to)) return;
    std::vector<GeomObject*> kept;
    bool removed = false;
    int16_t search = 0;
    for (int16_t i = 0; i < text->parent_count; ++i) {
        GeomObject* parent = text->parents[i];
        if (is_number(parent)) {
            const int16_t placeholder = next_placeholder(box, search);
            search = static_cast<int16_t>(placeholder + 1);
            if (placeholder >= from && placeholder < to) {
                if (parent->text_box) parent->text_box->width = parent->text_box->height = 0;
                removed = true;
                continue;
            }
        }
        kept.push_back(parent);
    }
    GeomObject** array = nullptr;
    if (removed && new_parent_array(kept, &array)) replace_parents(text, array, kept.size());
}

GeomObject* find_text_holding(GeomObject* object) {
    if (!object || !(object->flags2 & VALUE_IN_TEXT)) return object;
    return text_holding_number(object);
}

GeomObject* text_holding_number(GeomObject* object) {
    if (!is_number(object) || !current_figure) return object;
    for (GeomObject* o : figure_objects()) {
        if (type_code(o) != TYPE_TEXT || !o->parents) continue;
        for (int16_t i = 0; i < o->parent_count; ++i)
            if (o->parents[i] == object) return o;
    }
    return object;
}

// ------------------------------------------------------------ rectangle

void drag_text_rectangle() {
    Port* saved = nullptr;
    get_port(&saved);
    if (drawing_window) set_port(&drawing_window->port);
    // The rectangle starts at the press, however far the pointer went
    // while the press was being told from a click.
    const Point anchor = driver_state.click;
    Rect& r = driver_state.new_box;
    r = Rect{anchor.x, anchor.y, anchor.x, anchor.y};
    raster.target = 1;
    raster.temporary = 255;
    while (is_mouse_button_down()) {
        Point p;
        get_mouse_position(&p);
        r = Rect{std::min(anchor.x, p.x), std::min(anchor.y, p.y), std::max(anchor.x, p.x), std::max(anchor.y, p.y)};
        draw_frame_box(r.left, r.top, r.right, r.bottom, 15, 0);
        flush_temporary_drawing();
        wait_for_input();
    }
    flush_temporary_drawing();
    raster.temporary = 0;
    set_port(saved);
}

void move_text_placement(GeomObject* text) {
    const TextBox* box = text ? text->text_box : nullptr;
    if (!box) return;
    Rect& r = driver_state.new_box;
    r.top = static_cast<int16_t>(r.top + box->height);
    r.bottom = static_cast<int16_t>(r.bottom + box->height);
}

void install_text_hooks() {
    model_hooks.text_object_make_box = text_object_make_box;
    model_hooks.move_text_placement = move_text_placement;
    model_hooks.text_embed_number = text_embed_number;
    model_hooks.text_remove_embedded = text_remove_embedded;
    model_hooks.text_rebuild_items = text_rebuild_items;
    model_hooks.single_number_in_focus = single_number_in_focus;
}

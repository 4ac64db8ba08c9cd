// Display attributes: the default records and their start values, the copy
// into new objects, the attribute buttons' current choices, and the change
// of the attributes of listed objects by the attribute tools, the fix/free
// tool and the hide/show toggle.
#include <algorithm>

#include "figure/figure.h"
#include "shell/toolbox/toolbox.h"
#include "view/attributes.h"
#include "view/view.h"

std::array<AttributeRecord, GEOMETRIC_RECORD_COUNT> default_attributes;
std::array<TextAttributeRecord, TEXT_RECORD_COUNT> default_text_attributes;
AttributeRecord palette_attributes = {15, 0, 0x0101, {1, 0x10, 0, 0, 0}};
AttributeRecord* current_attributes = &palette_attributes;
TextAttributeRecord* current_text_attributes = &default_text_attributes[TEXT_ATTRIBUTES_TEXT];

namespace {


// Attribute bits of a change set.
enum : int16_t {
    CHANGE_THICKNESS = 0x01, CHANGE_DASH = 0x02, CHANGE_COLOUR = 0x04, CHANGE_POINT_STYLE = 0x08,
    CHANGE_ANGLE_STYLE = 0x10, CHANGE_SEGMENT_STYLE = 0x20, CHANGE_AXES_STYLE = 0x40, CHANGE_TEXT_STYLE = 0x80,
    CHANGE_FILL = 0x200,
};

// Style bytes of an AttributeRecord.
enum : int16_t { STYLE_POINT, STYLE_ANGLE, STYLE_SEGMENT, STYLE_AXES, STYLE_TEXT };

// Handed out for text-like types: the record the attribute buttons show and
// the cells change while a text tool is current (new text-like objects take
// their text record instead).
AttributeRecord fallback_attributes = {0xFF, 1, 0, {1, 0, 0, 0, 0}};

// The geometric group of each type code 1-15 (index code - 1).
constexpr std::array<int16_t, 15> geometric_group = {
    ATTRIBUTES_POINT,  ATTRIBUTES_SEGMENT, ATTRIBUTES_VECTOR, ATTRIBUTES_POLYGON, ATTRIBUTES_POLYGON,
    ATTRIBUTES_POLYGON, ATTRIBUTES_SEGMENT, ATTRIBUTES_SEGMENT, ATTRIBUTES_CIRCLE, ATTRIBUTES_ARC,
    ATTRIBUTES_CIRCLE, ATTRIBUTES_AXES,    ATTRIBUTES_GRID,   ATTRIBUTES_LOCUS,   ATTRIBUTES_ANGLE,
};

// Line colours of the groups at start-up, in group order.
constexpr std::array<uint8_t, GEOMETRIC_RECORD_COUNT> start_line_colours = {3, 5, 5, 4, 6, 7, 13, 12, 3, 15};

// Unit code groups (the top three bits).
constexpr uint8_t UNIT_LENGTH = 1 << 5, UNIT_AREA = 2 << 5, UNIT_ANGLE = 4 << 5;
// Text-like boxes start in the text font at its own size.
constexpr int32_t TEXT_FONT = 1;

bool is_text_like_code(int16_t code) { return code >= TYPE_TEXT && code <= TYPE_TABLE; }

TextAttributeRecord* number_record(const ToolKind* kind) {
    if (kind == &tool_kinds[KIND_LGTH]) return &default_text_attributes[TEXT_ATTRIBUTES_LENGTH];
    if (kind == &tool_kinds[KIND_AREA]) return &default_text_attributes[TEXT_ATTRIBUTES_AREA];
    if (kind == &tool_kinds[KIND_ANGVAL]) return &default_text_attributes[TEXT_ATTRIBUTES_ANGLE];
    return &default_text_attributes[TEXT_ATTRIBUTES_NUMBER];
}

TextAttributeRecord* text_record(int16_t code, const ToolKind* kind) {
    if (code == TYPE_NUMBER) return number_record(kind);
    if (code == TYPE_EQUATION) return &default_text_attributes[TEXT_ATTRIBUTES_EQUATION];
    return &default_text_attributes[TEXT_ATTRIBUTES_TEXT];
}

// The form bit of an equation's first parent: lines, circles, conics.
uint8_t equation_form_bit(const GeomObject* equation) {
    const GeomObject* curve = equation->parent_count >= 1 && equation->parents ? equation->parents[0] : nullptr;
    switch (type_code(curve)) {
    case TYPE_LINE: return 0x10;
    case TYPE_CIRCLE: return 0x20;
    case TYPE_CONIC: return 0x40;
    default: return 0;
    }
}

// ------------------------------------------------------ attribute buttons

// The choice of each of the eight buttons that the record stands for (0:
// none, such as a dash pair no cell offers).
std::array<int16_t, 8> button_choices(const AttributeRecord& record, bool fill) {
    std::array<int16_t, 8> choice{};
    choice[0] = fill ? record.colour >> 4 : record.colour & 0x0F;
    choice[1] = static_cast<int16_t>(record.thickness + 1);
    for (std::size_t i = 0; i < dash_patterns.size(); ++i)
        if (static_cast<uint16_t>(record.dash) == dash_patterns[i]) choice[2] = static_cast<int16_t>(i + 1);
    choice[3] = static_cast<int16_t>(record.style[STYLE_POINT] + 1);
    choice[4] = static_cast<int16_t>((record.style[STYLE_ANGLE] & 0x0F) + 1);
    for (int16_t i = STYLE_SEGMENT; i <= STYLE_TEXT; ++i) choice[i + 3] = static_cast<int16_t>(record.style[i] + 1);
    return choice;
}

// The button's group takes the choice through the palette, which shows it
// in its row and on the button; a choice it does not take (none, when no
// cell matches, or before the tool bar exists) is still kept as the
// button's current item and shown on its face.
void set_button_choice(int16_t index, int16_t choice) {
    if (menu_hooks.select_attribute_item) menu_hooks.select_attribute_item(index, choice);
    Menu* menu = side_bar_list[index];
    if (!menu || menu->current == choice) return;
    menu->current = choice;
    if (!side_bar_window || !menu->proc) return;
    const int16_t target = raster.target;
    const uint8_t temporary = raster.temporary;
    hide_mouse_cursor();
    menu->proc(menu, MenuTitleDraw, 0, nullptr, nullptr);
    show_mouse_cursor();
    raster.target = target;
    raster.temporary = temporary;
}

// The change set from the groups shown in the palette.
int16_t armed_change_set(bool fill) {
    static constexpr std::array<int16_t, 8> group_bits = {CHANGE_COLOUR,       CHANGE_THICKNESS,   CHANGE_DASH,
                                                         CHANGE_POINT_STYLE,  CHANGE_ANGLE_STYLE, CHANGE_SEGMENT_STYLE,
                                                         CHANGE_AXES_STYLE,   CHANGE_TEXT_STYLE};
    int16_t set = fill ? CHANGE_FILL : 0;
    for (std::size_t i = 0; i < group_bits.size(); ++i)
        if (menu_state.shown[i] && !(i == 0 && fill)) set = static_cast<int16_t>(set | group_bits[i]);
    return set;
}

// ----------------------------------------------------- applying a change

bool is_fillable(int16_t code) {
    return code == TYPE_CIRCLE || code == TYPE_TRIANGLE || code == TYPE_POLYGON || is_text_like_code(code);
}

bool is_value_text(int16_t code) { return code == TYPE_NUMBER || code == TYPE_EQUATION; }

void set_fill_flag(GeomObject* object, bool on) {
    if (is_text_like_code(type_code(object)))
        object->style = static_cast<uint8_t>(on ? object->style | 0x01 : object->style & ~0x01);
    else
        object->style = on ? 1 : 0;
}

// Applying the current fill colour twice takes the fill off again; with Alt
// held the fill flag stays.
void toggle_fill(GeomObject* object, uint8_t fill) {
    if (!is_fillable(type_code(object))) return;
    if ((object->colour >> 4) == fill) {
        object->colour &= 0x0F;
        if (!(input.last_modifiers & ALT_KEY)) set_fill_flag(object, false);
        return;
    }
    object->colour = static_cast<uint8_t>((object->colour & 0x0F) | fill << 4);
    set_fill_flag(object, true);
}

void apply_colour(GeomObject* object, uint8_t colour) {
    object->colour = static_cast<uint8_t>((object->colour & 0xF0) | colour);
    if (is_text_like_code(type_code(object)) && object->text_box && object != current_figure->focus)
        set_textbox_style(object->text_box, 3, colour);
}

// The attributes of set that the object's type carries, from record.
void apply_changes(GeomObject* object, int16_t set, const AttributeRecord& record) {
    const int16_t code = type_code(object);
    const bool text_like = is_text_like_code(code);
    if (set & CHANGE_COLOUR) apply_colour(object, record.colour & 0x0F);
    if (set & CHANGE_FILL) toggle_fill(object, static_cast<uint8_t>(record.colour >> 4));
    if (set & CHANGE_THICKNESS) {
        if (!is_value_text(code)) object->thickness = record.thickness;
        if (text_like) object->style = static_cast<uint8_t>((object->style & 0xF1) | 0x02);
    }
    if ((set & CHANGE_DASH) && !is_value_text(code)) object->dash = record.dash;
    if ((set & CHANGE_POINT_STYLE) && code == TYPE_POINT) object->style = record.style[STYLE_POINT];
    if ((set & CHANGE_ANGLE_STYLE) && code == TYPE_ANGLE)
        object->style = static_cast<uint8_t>((object->style & 0xF0) | (record.style[STYLE_ANGLE] & 0x0F));
    if ((set & CHANGE_SEGMENT_STYLE) && code == TYPE_SEGMENT) object->style = record.style[STYLE_SEGMENT];
    if ((set & CHANGE_AXES_STYLE) && code == TYPE_AXES) object->style = record.style[STYLE_AXES];
    if ((set & CHANGE_TEXT_STYLE) && text_like) {
        object->style = static_cast<uint8_t>((object->style & 0xF0) | (record.style[STYLE_TEXT] & 0x0F));
        if ((object->style & 0x0F) == 0) object->colour &= 0x0F;
    }
}

template <typename F>
void for_each_object(F f) {
    for (GeomObject* o : figure_objects()) f(o);
}

// The text that shows the number, or null: the first text in storage order
// that has it among its parents.
GeomObject* holding_text(const GeomObject* number) {
    GeomObject* found = nullptr;
    for_each_object([&](GeomObject* o) {
        if (found || type_code(o) != TYPE_TEXT || !o->parents) return;
        for (int16_t i = 0; i < o->parent_count; ++i)
            if (o->parents[i] == number) found = o;
    });
    return found;
}

bool listed(GeomObject** list, const GeomObject* object) {
    for (GeomObject** p = list; *p; ++p)
        if (*p == object) return true;
    return false;
}

void add_companion(ObjectList* side, GeomObject** list, GeomObject* object) {
    if (side && object && !listed(list, object) && object_list_find(side, object) < 0)
        object_list_append(side, object, 0);
}

// The objects drawn with the listed ones: the text that holds a listed
// number, and under hide/show the numbers of a listed text.
void collect_companions(GeomObject** list, int16_t set, ObjectList* side) {
    for (GeomObject** p = list; *p; ++p) {
        GeomObject* object = *p;
        if (type_code(object) == TYPE_NUMBER) add_companion(side, list, holding_text(object));
        if (set == HIDE_SHOW && type_code(object) == TYPE_TEXT && object->parents)
            for (int16_t i = 0; i < object->parent_count; ++i)
                if (type_code(object->parents[i]) == TYPE_NUMBER) add_companion(side, list, object->parents[i]);
    }
}

template <typename F>
void for_each_listed(GeomObject** list, const ObjectList* side, F f) {
    for (GeomObject** p = list; *p; ++p) f(*p);
    for (int16_t i = 0; i < object_list_count(side); ++i) f(side->objects[i]);
}

// One frame of save-under drawing of the listed objects and their companions.
void draw_listed_frame(GeomObject** list, const ObjectList* side) {
    raster.temporary = 255;
    raster.target = 1;
    for_each_listed(list, side, [](GeomObject* o) { draw_object(o); });
    flush_temporary_drawing();
}

// A text under hide/show carries its numbers with it.
void set_shown_with_numbers(GeomObject* text, bool shown) {
    auto set = [shown](GeomObject* o) {
        o->flags = static_cast<uint8_t>(shown ? o->flags | OBJ_SHOWN : o->flags & ~OBJ_SHOWN);
    };
    set(text);
    for (int16_t i = 0; text->parents && i < text->parent_count; ++i)
        if (type_code(text->parents[i]) == TYPE_NUMBER) set(text->parents[i]);
}

bool holds_axes(GeomObject** list) {
    for (GeomObject** p = list; *p; ++p)
        if (type_code(*p) == TYPE_AXES) return true;
    return false;
}

void recompute_figure() {
    for_each_object([](GeomObject* o) { update_object_flags(o); });
}

// Axes take a new style through their own key handling; true when the list
// holds nothing else.
bool send_axes_style(GeomObject** list, uint8_t style) {
    bool only_axes = true;
    for (GeomObject** p = list; *p; ++p) {
        if (type_code(*p) != TYPE_AXES) {
            only_axes = false;
            continue;
        }
        Event key{};
        key.type = KEY_DOWN;
        key.message = style;
        drag_loop(&key, *p);
    }
    return only_axes;
}

void change_listed(GeomObject** list, int16_t set, ToolMode mode, bool* first_was_shown) {
    *first_was_shown = (list[0]->flags & OBJ_SHOWN) != 0;
    for (GeomObject** p = list; *p; ++p) {
        GeomObject* object = *p;
        if (mode == ToolMode::fix_free) object->flags ^= OBJ_FIXED;
        else if (set == HIDE_SHOW) object->flags ^= OBJ_SHOWN;
        else apply_changes(object, set, *current_attributes);
    }
}

}  // namespace

// --------------------------------------------------------------- entries

void init_default_attributes() {
    const AttributeRecord start = {15, 0, 0x0101, {1, 0x10, 0, 0, 0}};
    for (int16_t group = 0; group < GEOMETRIC_RECORD_COUNT; ++group) {
        default_attributes[group] = start;
        default_attributes[group].colour = start_line_colours[group];
    }
    default_attributes[ATTRIBUTES_VECTOR].style[STYLE_POINT] = 0;
    default_text_attributes.fill(TextAttributeRecord{15, 0, 0, 0, TEXT_FONT, 0});
    palette_attributes = start;
    set_default_records_from_preferences();
    current_attributes = &palette_attributes;
    current_text_attributes = &default_text_attributes[TEXT_ATTRIBUTES_TEXT];
}

void set_default_records_from_preferences() {
    const Preferences& p = preferences;
    const auto axes_style = static_cast<uint8_t>(p.coordinate_system);
    default_attributes[ATTRIBUTES_AXES].style[STYLE_AXES] = axes_style;
    palette_attributes.style[STYLE_AXES] = axes_style;

    auto set = [](int16_t group, int16_t decimals, uint8_t unit) {
        TextAttributeRecord& record = default_text_attributes[group];
        record.thickness = static_cast<int8_t>(decimals);
        record.dash = static_cast<int16_t>(unit << 8);
    };
    set(TEXT_ATTRIBUTES_EQUATION, std::max<int16_t>(p.other_decimals, 2), 0);
    default_text_attributes[TEXT_ATTRIBUTES_EQUATION].style = static_cast<uint8_t>(p.equation_forms);
    set(TEXT_ATTRIBUTES_LENGTH, p.length_decimals, static_cast<uint8_t>(UNIT_LENGTH | p.length_unit));
    set(TEXT_ATTRIBUTES_AREA, static_cast<int16_t>(-p.length_decimals), static_cast<uint8_t>(UNIT_AREA | p.length_unit));
    set(TEXT_ATTRIBUTES_ANGLE, static_cast<int16_t>(-p.angle_decimals), static_cast<uint8_t>(UNIT_ANGLE | p.angle_unit));
    set(TEXT_ATTRIBUTES_NUMBER, p.other_decimals, 0);
}

void default_attributes_for_kind(int16_t type_code, const ToolKind* kind, AttributeRecord** geometric,
                                 TextAttributeRecord** text) {
    AttributeRecord* record = &fallback_attributes;
    if (type_code >= TYPE_POINT && type_code <= TYPE_ANGLE) {
        record = &default_attributes[geometric_group[type_code - 1]];
    } else if (is_text_like_code(type_code) && text) {
        *text = text_record(type_code, kind);
    }
    if (geometric) *geometric = record;
}

void apply_default_attributes(GeomObject* object) {
    if (!object) return;
    const int16_t code = type_code(object);
    AttributeRecord* geometric = nullptr;
    TextAttributeRecord* text = nullptr;
    default_attributes_for_kind(code, object->kind, &geometric, &text);
    if (text) {
        object->colour = text->colour;
        object->thickness = static_cast<uint8_t>(text->thickness);
        object->dash = text->dash;
    } else {
        object->colour = geometric->colour;
        object->thickness = geometric->thickness;
        object->dash = geometric->dash;
    }
    object->style = 0;
    if (is_kind(object, KIND_SLO)) object->dash = static_cast<int16_t>((object->dash & 0x00FF) | 0xFF00);
    switch (code) {
    case TYPE_POINT: object->style = current_attributes->style[STYLE_POINT]; break;
    // Each of the two takes the mark of its own record, the one its tool shows.
    case TYPE_SEGMENT:
    case TYPE_VECTOR: object->style = geometric->style[STYLE_SEGMENT]; break;
    case TYPE_AXES: object->style = geometric->style[STYLE_AXES]; break;
    case TYPE_ANGLE: object->style = geometric->style[STYLE_ANGLE]; break;
    case TYPE_TEXT:
    case TYPE_PROPERTY: object->style = text->style; break;
    case TYPE_EQUATION: object->style = static_cast<uint8_t>(text->style & equation_form_bit(object)); break;
    default: break;
    }
}

void show_object_attributes(const AttributeRecord* record) {
    if (tool_state.attribute_flags == HIDE_SHOW || !record) return;
    const bool fill = (tool_state.attribute_flags & CHANGE_FILL) != 0;
    const std::array<int16_t, 8> choice = button_choices(*record, fill);
    for (int16_t i = 0; i < static_cast<int16_t>(choice.size()); ++i) set_button_choice(i, choice[i]);
    tool_state.attribute_flags = armed_change_set(fill);
}

void apply_attributes_to_objects(GeomObject** list, int16_t set, ToolMode mode) {
    if (!list || !list[0] || !current_figure) return;
    current_figure->state |= FIGURE_MODIFIED;
    if (set != HIDE_SHOW && (set & CHANGE_AXES_STYLE) && send_axes_style(list, current_attributes->style[STYLE_AXES]))
        return;

    ObjectList* side = object_list_create();
    collect_companions(list, set, side);
    for_each_listed(list, side, [](GeomObject* o) { o->flags |= OBJ_MARK; });
    const int16_t target = raster.target;
    const uint8_t temporary = raster.temporary;
    redraw_figure(0);
    clear_object_flag_all(OBJ_MARK | OBJ_PICKED | OBJ_DELETE | OBJ_NEW);
    draw_listed_frame(list, side);

    if (set != HIDE_SHOW) set = static_cast<int16_t>(set | tool_state.attribute_flags);
    bool first_was_shown = false;
    change_listed(list, set, mode, &first_was_shown);
    if (mode != ToolMode::fix_free && set == HIDE_SHOW) {
        for (GeomObject** p = list; *p; ++p)
            if (type_code(*p) == TYPE_TEXT) set_shown_with_numbers(*p, !first_was_shown);
    } else if (mode != ToolMode::fix_free && (set & CHANGE_AXES_STYLE) && holds_axes(list)) {
        recompute_figure();
    }

    draw_listed_frame(list, side);
    reset_temporary_drawing();
    raster.temporary = 0;
    raster.target = 2;
    for_each_listed(list, side, [](GeomObject* o) { draw_object(o); });
    raster.target = target;
    raster.temporary = temporary;
    object_list_free(&side);
}

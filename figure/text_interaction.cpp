// The keyboard and mouse editing of text-like objects: the keys each type
// takes, a number's digits typed and stepped, a point's coordinate typed
// (which moves the point), the edit records of the Edit menu, and the
// interaction operation of the text-like methods: move, resize, select.
//
// A number's display text is its digits grouped by three, a blank and the
// unit's name; editing works on the plain text (group marks and the unit
// dropped) and shows it again through format_measure_value_s2. A number's
// decimals are the signed `thickness` byte (the sign a switch that edits
// keep), its unit the high byte of `dash`. The view's text services are
// reached through model_hooks.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>
#include <string>

#include "figure/figure.h"
#include "figure/figure_internal.h"
#include "figure/interactions.h"
#include "shell/toolbox/text_boxes.h"
#include "shell/toolbox/toolbox.h"

namespace {

constexpr int32_t BACKSPACE = 8, TAB = 9, ENTER = 13;
constexpr int16_t MOST_DIGITS = 10;
constexpr int16_t MOST_DECIMALS = 10;
constexpr int16_t FEWEST_EQUATION_DECIMALS = 2, MOST_EQUATION_DECIMALS = 15;
constexpr int16_t MIN_BOX_WIDTH = 30;
constexpr uint8_t VALUE_EXACT = 0x01;      // flags2: the text shows the computed value
constexpr uint8_t VALUE_OWN_PLACE = 0x02;  // flags2: embedded by editing, or released
constexpr uint8_t VALUE_IN_TEXT = 0x04;    // flags2: made with its text
constexpr int16_t MOUSE_STEP = 4;          // pixels of vertical motion per Up or Down

uint8_t low(int32_t key) { return static_cast<uint8_t>(key & 0xFF); }
uint8_t high(int32_t key) { return static_cast<uint8_t>((key >> 8) & 0xFF); }
int32_t code16(int32_t key) { return key & 0xFFFF; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_arrow(int32_t key) {
    const int32_t k = code16(key);
    return k == UP_KEY_CODE || k == DOWN_KEY_CODE || k == LEFT_KEY_CODE || k == RIGHT_KEY_CODE;
}
bool is_vertical(int32_t key) { return code16(key) == UP_KEY_CODE || code16(key) == DOWN_KEY_CODE; }

// The Edit menu's records reach the focus as keys no keyboard gives: a
// letter with no scan code, or with a colour or a unit in its high byte.
bool is_edit_record(int32_t key) {
    const uint8_t c = low(key), h = high(key);
    if (c == 'x' || c == 'c' || c == 'v') return h == 0;
    if (c == 'p') return h < 16;
    if (c == 'u') return h == 0 || (h & 0x1F) < 4;
    return false;
}

int16_t signed_decimals(const GeomObject* o) { return static_cast<int8_t>(o->thickness); }
int16_t decimals_of(const GeomObject* o) {
    const int16_t d = signed_decimals(o);
    return d == -128 ? 0 : std::min<int16_t>(static_cast<int16_t>(std::abs(d)), MOST_DECIMALS);
}
// The new number of decimals, the sign switch kept.
void set_decimals(GeomObject* o, int16_t decimals) {
    o->thickness = static_cast<uint8_t>(signed_decimals(o) < 0 ? -decimals : decimals);
}

bool is_coordinate(const GeomObject* o) { return is_kind(o, KIND_EQCO) && o->method == 0; }
bool is_free_number(const GeomObject* o) { return is_kind(o, KIND_NUM); }
bool is_polar(const GeomObject* axes) { return axes && axes->sides != 1 && axes->style != 0; }

// ----------------------------------------------------------- number texts

// The plain text of a display text: the part before the first blank, the
// group marks dropped; `caret` (a display position) mapped onto it.
struct Plain {
    std::string text;
    int16_t caret;
};

Plain plain_of(const TextBox* box) {
    Plain p{{}, 0};
    for (int16_t i = 0; i < box->length && box->text[i] != ' '; ++i) {
        if (box->text[i] == group_separator) continue;
        if (i < box->sel_start) ++p.caret;
        p.text += box->text[i];
    }
    p.caret = std::min<int16_t>(p.caret, static_cast<int16_t>(p.text.size()));
    return p;
}

int16_t digit_count(const std::string& s) {
    return static_cast<int16_t>(std::count_if(s.begin(), s.end(), is_digit));
}
int16_t decimals_in(const std::string& s) {
    const size_t at = s.find(decimal_separator);
    return at == std::string::npos ? 0 : static_cast<int16_t>(s.size() - at - 1);
}

// The plain text read in the C locale; 0 when nothing is readable.
double read_plain(const std::string& s) {
    std::string c = s;
    for (char& ch : c)
        if (ch == decimal_separator) ch = '.';
    double v = 0;
    std::from_chars(c.data(), c.data() + c.size(), v);
    return v;
}

// "%.<decimals>f" in the C locale with the user's separator.
std::string fixed_plain(double v, int16_t decimals) {
    char buffer[400];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed,
                                      std::clamp<int16_t>(decimals, 0, MOST_DECIMALS));
    std::string s = error == std::errc() ? std::string(buffer, end) : std::string("0");
    for (char& ch : s)
        if (ch == '.') ch = decimal_separator;
    return s;
}

// Shows the plain text with the caret after `caret` of its characters.
void show_plain(GeomObject* number, const std::string& plain, int16_t caret) {
    format_measure_value_s2(number, -1, plain);
    TextBox* box = number->text_box;
    if (!box) return;
    int16_t seen = 0, at = 0;
    while (at < box->length && seen < caret && box->text[at] != ' ') {
        if (box->text[at] != group_separator) ++seen;
        ++at;
    }
    box->sel_start = box->sel_end = at;
}

// The place k of the digit before the caret (tenths -1), or of the first
// digit when the caret stands before every digit.
int16_t caret_place(const std::string& s, int16_t caret) {
    const size_t sep = s.find(decimal_separator);
    const auto point = static_cast<int16_t>(sep == std::string::npos ? s.size() : sep);
    int16_t at = caret - 1;
    while (at >= 0 && !is_digit(s[at])) --at;
    if (at < 0) {
        at = 0;
        while (at < static_cast<int16_t>(s.size()) && !is_digit(s[at])) ++at;
    }
    return at < point ? static_cast<int16_t>(point - at - 1) : static_cast<int16_t>(point - at);
}

// The caret after the digit of place k in s.
int16_t caret_after_place(const std::string& s, int16_t k) {
    const size_t sep = s.find(decimal_separator);
    const auto point = static_cast<int16_t>(sep == std::string::npos ? s.size() : sep);
    const int16_t at = k >= 0 ? static_cast<int16_t>(point - k - 1) : static_cast<int16_t>(point - k);
    return std::clamp<int16_t>(static_cast<int16_t>(at + 1), 0, static_cast<int16_t>(s.size()));
}

// The value the arrow keys start from: the computed one while the text
// shows it, else the typed one.
double current_value(const GeomObject* number, const Plain& p) {
    if ((number->flags2 & VALUE_EXACT) && number->values && number->value_count > 0)
        return number->values[0].z / unit_scale_factor(number);
    return read_plain(p.text);
}

void apply_to_coordinate(GeomObject* number, double shown) {
    if (is_coordinate(number)) set_coordinate_value(number, shown * unit_scale_factor(number), 0);
}

// A typed digit, separator, leading minus or Backspace.
bool type_into_number(GeomObject* number, Plain p, int32_t key) {
    const char c = static_cast<char>(low(key));
    std::string& s = p.text;
    if (c == BACKSPACE) {
        if (p.caret > 0) s.erase(static_cast<size_t>(--p.caret), 1);
        if (s.size() == 1 && s[0] == '-') {
            s.clear();
            p.caret = 0;
        }
    } else if (is_digit(c)) {
        if (digit_count(s) >= MOST_DIGITS) return false;
        s.insert(static_cast<size_t>(p.caret++), 1, c);
    } else if (c == decimal_separator) {
        if (s.find(decimal_separator) != std::string::npos) return false;
        s.insert(static_cast<size_t>(p.caret++), 1, c);
    } else if (c == '-' && p.caret == 0 && (s.empty() || s[0] != '-')) {
        s = "-" + s;
        p.caret = 1;
    } else {
        return false;
    }
    if (s.empty()) {
        s.push_back('0');
        p.caret = 1;
    }
    number->flags2 &= static_cast<uint8_t>(~VALUE_EXACT);
    show_plain(number, s, p.caret);
    set_decimals(number, std::min(decimals_in(s), MOST_DECIMALS));
    apply_to_coordinate(number, read_plain(s));
    return true;
}

// Right and '+' add a decimal, Left and '-' take one off.
void change_decimals(GeomObject* number, const Plain& p, bool more) {
    const int16_t d = decimals_of(number);
    if (more && digit_count(p.text) >= MOST_DIGITS) return;
    const int16_t wanted = static_cast<int16_t>(std::clamp<int>(d + (more ? 1 : -1), 0, MOST_DECIMALS));
    set_decimals(number, wanted);
    if (!is_free_number(number) && !is_coordinate(number)) return;  // the compute shows the new decimals
    const int16_t k = caret_place(p.text, p.caret);
    const std::string s = fixed_plain(current_value(number, p), wanted);
    show_plain(number, s, caret_after_place(s, std::max<int16_t>(k, static_cast<int16_t>(-wanted))));
}

// Up and Down: the digit at the caret steps by one.
void step_digit(GeomObject* number, const Plain& p, bool up) {
    const int16_t k = caret_place(p.text, p.caret);
    const int16_t d = decimals_of(number);
    const double v = current_value(number, p) + (up ? 1 : -1) * std::pow(10.0, k);
    if (v != 0 && std::log10(std::fabs(v)) + d >= MOST_DIGITS) return;
    const std::string s = fixed_plain(v, d);
    number->flags2 &= static_cast<uint8_t>(~VALUE_EXACT);
    show_plain(number, s, caret_after_place(s, k));
    apply_to_coordinate(number, read_plain(s));
}

// --------------------------------------------------------- other types

void equation_key(GeomObject* equation, int32_t key) {
    const char c = static_cast<char>(low(key));
    if (c == '+' || c == '-') {
        const int16_t now = signed_decimals(equation) == -128 ? 0 : static_cast<int16_t>(std::abs(signed_decimals(equation)));
        const auto d = static_cast<int16_t>(now + (c == '+' ? 1 : -1));
        set_decimals(equation, std::clamp(d, FEWEST_EQUATION_DECIMALS, MOST_EQUATION_DECIMALS));
        return;
    }
    if (c != TAB || equation->parent_count < 2 || is_polar(equation->parents[1])) return;
    switch (type_code(equation->parents[0])) {
    case TYPE_LINE: equation->style ^= 0x10; break;
    case TYPE_CIRCLE: equation->style ^= 0x20; break;
    case TYPE_CONIC: equation->style ^= 0x40; break;
    default: break;
    }
}

void axes_key(GeomObject* axes, int32_t key) {
    if (low(key) == TAB) axes->style = static_cast<uint8_t>((axes->style + 1) % 4);
    else if (key >= 0 && key <= 3) axes->style = static_cast<uint8_t>(key);
}

// The line (from 1) holding position, by the box's line table.
int16_t line_of(const TextBox* box, int32_t position) {
    int16_t line = 1;
    while (line < box->line_count && box->line_starts[line + 1] <= position) ++line;
    return line;
}

// The end of a line's text: before the break (CR or the wrapping blank).
int32_t line_end(const TextBox* box, int16_t line) {
    if (line >= box->line_count) return box->length;
    const int32_t next = box->line_starts[line + 1];
    const char before = next > 0 ? box->text[next - 1] : 0;
    return before == '\r' || before == ' ' ? next - 1 : next;
}

// Up and Down keep the caret's column on the line above or below.
void move_caret_vertically(TextBox* box, bool up) {
    if (!box->line_starts) return;
    const int16_t line = line_of(box, box->sel_start);
    const int16_t target = static_cast<int16_t>(line + (up ? -1 : 1));
    if (target < 1 || target > box->line_count) return;
    const int32_t column = box->sel_start - box->line_starts[line];
    const int32_t at = std::min<int32_t>(box->line_starts[target] + column, line_end(box, target));
    box->sel_start = box->sel_end = static_cast<int16_t>(std::max<int32_t>(at, 0));
}

void text_box_key(GeomObject* object, int32_t key) {
    TextBox* box = object->text_box;
    if (!box) return;
    if (low(key) == ENTER && (box->flags & TEXTBOX_ONE_LINE)) return;
    if (is_vertical(key)) return move_caret_vertically(box, code16(key) == UP_KEY_CODE);
    call_hook(model_hooks.text_remove_embedded, object, key);
    handle_textbox_key(key, box);
}

// ---------------------------------------------------------- edit records

GeomObject* focused_number_or(GeomObject* object) {
    GeomObject* single = model_hooks.single_number_in_focus ? model_hooks.single_number_in_focus() : nullptr;
    return single && single != reinterpret_cast<GeomObject*>(~uintptr_t{0}) ? single : object;
}

void apply_edit_record(GeomObject* object, int32_t key) {
    TextBox* box = object->text_box;
    if (!box) return;
    switch (low(key)) {
    case 'x':
        call_hook(model_hooks.text_remove_embedded, object, BACKSPACE);
        cut_textbox_selection(box);
        break;
    case 'c': copy_textbox_selection(box); break;
    case 'v': paste_into_textbox(box, type_code(object) == TYPE_NUMBER ? 255 : 0); break;
    case 'p': {
        GeomObject* target = focused_number_or(object);
        target->colour = static_cast<uint8_t>((target->colour & 0xF0) | (high(key) & 0x0F));
        set_textbox_style(target->text_box, 3, high(key) & 0x0F);
        break;
    }
    case 'u': {
        GeomObject* target = focused_number_or(object);
        if (type_code(target) == TYPE_NUMBER) call_hook(model_hooks.format_measure_value_text, target, high(key));
        break;
    }
    default: break;
    }
}

}  // namespace

// ------------------------------------------------------------------ keys

uint8_t accepts_key(GeomObject* object, int32_t key) {
    const uint8_t c = low(key);
    switch (type_code(object)) {
    case TYPE_NUMBER:
        return (c == static_cast<uint8_t>(decimal_separator) || is_digit(static_cast<char>(c)) || c == BACKSPACE ||
                c == '+' || c == '-' || (c == 0 && is_arrow(key)))
                   ? 255
                   : 0;
    case TYPE_EQUATION: return c == TAB || c == '+' || c == '-' ? 255 : 0;
    case TYPE_AXES: return c == TAB || (key >= 0 && key <= 3) ? 255 : 0;
    case TYPE_TABLE: return c == BACKSPACE || code16(key) == DELETE_KEY_CODE ? 255 : 0;
    case 0: return 0;
    default:
        if (c == 0) return is_arrow(key) || code16(key) == DELETE_KEY_CODE ? 255 : 0;
        return (c >= 32 && c != 127) || c == BACKSPACE || c == ENTER ? 255 : 0;
    }
}

int16_t edit_number_key(GeomObject* number, int32_t key) {
    TextBox* box = number->text_box;
    if (!box) return number->thickness;
    const Plain p = plain_of(box);
    const char c = static_cast<char>(low(key));
    const bool typed = c == BACKSPACE || is_digit(c) || c == decimal_separator || (c == '-' && p.caret == 0);
    const bool editable = is_free_number(number) || is_coordinate(number);
    if (typed && editable && type_into_number(number, p, key)) return number->thickness;
    if (code16(key) == RIGHT_KEY_CODE || c == '+') change_decimals(number, p, true);
    else if (code16(key) == LEFT_KEY_CODE || c == '-') change_decimals(number, p, false);
    else if (is_vertical(key) && editable) step_digit(number, p, code16(key) == UP_KEY_CODE);
    return number->thickness;
}

void handle_object_key(GeomObject* object, int32_t key) {
    if (!object) return;
    if (is_edit_record(key)) return apply_edit_record(object, key);
    switch (type_code(object)) {
    case TYPE_NUMBER: edit_number_key(object, key); break;
    case TYPE_TABLE:
        if (low(key) == BACKSPACE || code16(key) == DELETE_KEY_CODE) table_delete_marked_row_or_column(object);
        break;
    case TYPE_EQUATION: equation_key(object, key); break;
    case TYPE_AXES: axes_key(object, key); break;
    default: text_box_key(object, key); break;
    }
}

// ------------------------------------------------------------ coordinates

namespace {

void unit_vectors(const GeomObject* axes, ValueRecord* u, ValueRecord* v) {
    if (axes->sides == 1) {
        *u = ValueRecord{length_scale, 0, 0, 0};
        *v = ValueRecord{0, -length_scale, 0, 0};
    } else {
        *u = axes->values[1];
        *v = axes->values[2];
    }
}

// P about the origin O: scaled by s and turned by a (counter-clockwise as
// seen, y downwards).
void scale_and_turn(ValueRecord& p, const ValueRecord& o, double s, double a) {
    const double dx = p.x - o.x, dy = p.y - o.y;
    const double c = std::cos(a), n = std::sin(a);
    p.x = o.x + s * (dx * c + dy * n);
    p.y = o.y + s * (dy * c - dx * n);
}

}  // namespace

namespace {

// Cartesian axes: the point moves by the change times the axis's unit
// vector; at infinity it becomes the axis's direction.
void set_cartesian(GeomObject* coordinate, GeomObject* p, const GeomObject* axes, double value, uint8_t at_infinity) {
    ValueRecord& at = p->values[0];
    const bool second = coordinate->sides != 0;
    if (at_infinity) {
        coordinate->values[0].undefined = at.undefined = 255;
        p->flags |= OBJ_INFINITE;
        (second ? at.x : at.y) = 0;
        return;
    }
    ValueRecord u, v;
    unit_vectors(axes, &u, &v);
    const ValueRecord& step = second ? v : u;
    const double change = value - coordinate->values[0].z;
    at.x += change * step.x;
    at.y += change * step.y;
    coordinate->values[0].z = value;
}

// Polar axes: the radius scales the point about the origin (from the pole
// it goes out at 45 degrees), the angle turns it.
void set_polar(GeomObject* coordinate, GeomObject* p, const GeomObject* axes, double value) {
    ValueRecord& at = p->values[0];
    const ValueRecord& o = axes->values[0];
    const double old = coordinate->values[0].z;
    const double unit = std::hypot(axes->values[1].x, axes->values[1].y);
    if (coordinate->sides != 0) {
        scale_and_turn(at, o, 1, value - old);
    } else if (std::fabs(old) < 1e-10) {
        at.x = o.x + value * unit * std::numbers::sqrt2 / 2;
        at.y = o.y - value * unit * std::numbers::sqrt2 / 2;
    } else {
        scale_and_turn(at, o, value / old, 0);
    }
    coordinate->values[0].z = value;
}

}  // namespace

void set_coordinate_value(GeomObject* coordinate, double value, uint8_t at_infinity) {
    if (!coordinate || coordinate->parent_count < 2 || !coordinate->values) return;
    GeomObject* p = coordinate->parents[0];
    const GeomObject* axes = coordinate->parents[1];
    if (!p || !p->values || !axes || !axes->values || axes->value_count < 3) return;
    p->values[0].undefined = 0;
    p->flags &= static_cast<uint8_t>(~(OBJ_INFINITE | OBJ_MISSING));
    if (is_polar(axes)) set_polar(coordinate, p, axes, value);
    else set_cartesian(coordinate, p, axes, value, at_infinity);
    update_object_flags(p);
}

// ------------------------------------------------------------ the mouse

namespace {

enum class TextMode : uint8_t { none, move, resize, select, table };

// One interaction at a time, from its start (phase 0) to its last step.
struct TextGrab {
    TextMode mode;
    uint8_t by_key;        // a key started it: one key, then the interaction ends
    double grab_x, grab_y; // the pointer's offset from the box's corner at the press
    int16_t anchor;        // the selection's fixed end
    double mouse_y;        // where the last Up or Down of a vertical motion was given
};

TextGrab text_grab;

// The pointer at this step, in drawing-window pixels.
Point pointer_in_port() { return Point{static_cast<int16_t>(drag_state.x), static_cast<int16_t>(drag_state.y)}; }

bool in_animation_mode() {
    return tool_state.mode == ToolMode::animation || tool_state.mode == ToolMode::multiple_animation;
}

GeomObject* focus_object() { return current_figure ? current_figure->focus : nullptr; }

GeomObject* single_selected_number() {
    GeomObject* single = model_hooks.single_number_in_focus ? model_hooks.single_number_in_focus() : nullptr;
    return single == reinterpret_cast<GeomObject*>(~uintptr_t{0}) ? nullptr : single;
}

bool is_parent_of(const GeomObject* parent, const GeomObject* child) {
    for (int16_t i = 0; child && child->parents && i < child->parent_count; ++i)
        if (child->parents[i] == parent) return true;
    return false;
}

// The press decides the mode: the box moved, resized or its text selected.
void start_mouse_mode(GeomObject* object, const Event* event) {
    TextBox* box = object->text_box;
    const Point where = global_to_local(event->where);
    object->type->hit_test(object, where);
    const int16_t part = hit_part;
    GeomObject* focus = focus_object();
    text_grab.grab_x = where.x - box->left;
    text_grab.grab_y = where.y - box->top;
    text_grab.mouse_y = where.y;
    if (part == HIT_RESIZE_CORNER) {
        text_grab.mode = TextMode::resize;
    } else if (part == HIT_BOX && type_code(object) == TYPE_TABLE &&
               interact_table_object(0, &object, event)) {
        text_grab.mode = TextMode::table;
    } else if (part == HIT_BOX && (object == focus || object == single_selected_number()) &&
               type_code(object) != TYPE_TABLE) {
        text_grab.mode = TextMode::select;
        if (object_list_count(current_figure->selection) > 0 &&
            object_list_find(current_figure->selection, object) < 0)
            clear_selection();
        text_grab.anchor = static_cast<int16_t>(get_textbox_hit_position(where, box) & 0xFFFF);
        box->sel_start = box->sel_end = text_grab.anchor;
    } else {
        text_grab.mode = TextMode::move;
        // A number shown in the focused text but not made with it leaves it.
        const uint8_t flags = object->flags2;
        if (type_code(object) == TYPE_NUMBER && (flags & VALUE_OWN_PLACE) && !(flags & VALUE_IN_TEXT) &&
            is_parent_of(object, focus) && model_hooks.text_embed_number)
            model_hooks.text_embed_number(object, focus, 255);
    }
}

int16_t start_text_interaction(GeomObject** reference, const Event* event) {
    GeomObject* object = *reference;
    if (!object || !event || (object->flags & OBJ_FIXED)) return 0;
    if (in_animation_mode() && !is_kind(object, KIND_NUM)) return 0;
    text_grab = TextGrab{};
    const bool key = event->type == KEY_DOWN;
    if (key && !is_edit_record(event->message) && !accepts_key(object, event->message)) return 0;
    if (!key && (event->type != MOUSE_DOWN || in_animation_mode())) return 0;
    if (!object->text_box) make_text_box(object);
    if (!object->text_box) return 0;
    caret_hide(object->text_box);  // the blinking caret is drawn on the screen alone
    if (key) text_grab.by_key = 255;
    else start_mouse_mode(object, event);
    if (!list_moving_object(object)) return 0;
    // A typed coordinate moves its point: the recomputation starts there.
    if (key && is_coordinate(object) && object->parent_count > 0 && !is_edit_record(event->message)) {
        GeomObject* point = object->parents[0];
        if (!list_moving_object(point)) return 0;
        *reference = point;
    }
    if (text_grab.mode == TextMode::move || text_grab.mode == TextMode::resize) install_drag_cursor();
    return 255;
}

bool moves_box_itself(const GeomObject* object) {
    const int16_t code = type_code(object);
    return !is_text_like_object(object) || code == TYPE_PROPERTY || code == TYPE_TABLE;
}

int16_t move_step(GeomObject* object, Point p) {
    TextBox* box = object->text_box;
    const double x = p.x - text_grab.grab_x, y = p.y - text_grab.grab_y;
    if (moves_box_itself(object) || !object->values || object->value_count < 1) {
        box->left = static_cast<int16_t>(x);
        box->top = static_cast<int16_t>(y);
        return 1;
    }
    object->values[0].x = x;
    object->values[0].y = y;
    const bool placed_by_compute = type_code(object) == TYPE_TEXT || (object->flags2 & (VALUE_OWN_PLACE | VALUE_IN_TEXT));
    if (!placed_by_compute) {
        box->left = static_cast<int16_t>(x);
        box->top = static_cast<int16_t>(y);
    }
    return 1;
}

int16_t resize_step(GeomObject* object, Point p) {
    TextBox* box = object->text_box;
    int16_t width = std::max<int16_t>(static_cast<int16_t>(p.x - box->left), MIN_BOX_WIDTH);
    for (TextBox** b = box->objects; b && *b; ++b) width = std::max(width, (*b)->width);
    box->width = width;
    box->height = std::max<int16_t>(static_cast<int16_t>(p.y - box->top), 1);
    if (type_code(object) != TYPE_TABLE) layout_textbox(box, 255);
    return 1;
}

// Selecting in a number, the pointer moved up or down steps its digit.
int16_t select_step(GeomObject* object, Point p) {
    TextBox* box = object->text_box;
    if (type_code(object) == TYPE_NUMBER && std::fabs(p.y - text_grab.mouse_y) >= MOUSE_STEP) {
        const bool up = p.y < text_grab.mouse_y;
        text_grab.mouse_y = p.y;
        handle_object_key(object, up ? UP_KEY_CODE : DOWN_KEY_CODE);
        return 1;
    }
    const auto at = static_cast<int16_t>(get_textbox_hit_position(p, box) & 0xFFFF);
    box->sel_start = std::min(text_grab.anchor, at);
    box->sel_end = std::max(text_grab.anchor, at);
    return 1;
}

// The object the interaction started on: the grabbed one, or the text
// object behind a point listed first for a typed coordinate.
GeomObject* edited_object(GeomObject* reference) {
    for (int16_t i = 0; i < moving_list.count; ++i)
        if (moving_list.objects[i]->text_box && moving_list.objects[i] != reference) return moving_list.objects[i];
    return reference;
}

int16_t text_step(GeomObject** reference, const Event* event) {
    GeomObject* object = *reference;
    if (type_code(object) == TYPE_POINT && text_grab.by_key) object = edited_object(object);
    if (drag_state.key_pending) {
        drag_state.key_pending = 0;
        handle_object_key(object, drag_state.event.message);
        return 1;
    }
    if (event && event->type == KEY_DOWN && accepts_key(object, event->message)) {
        take_key_event(event);
        handle_object_key(object, event->message);
        return 1;
    }
    if (text_grab.by_key || (event && event->type != NULL_EVENT)) return 0;
    if (text_grab.mode == TextMode::table) return interact_table_object(1, reference, event);
    // Still: the drag loop waits for the next event.
    if (drag_state.dx == 0 && drag_state.dy == 0) return 2;
    const Point p = pointer_in_port();
    switch (text_grab.mode) {
    case TextMode::move: return move_step(object, p);
    case TextMode::resize: return resize_step(object, p);
    case TextMode::select: return select_step(object, p);
    default: return 2;
    }
}

}  // namespace

int16_t interact_text_object(int16_t phase, GeomObject** object, const Event* event) {
    if (!object || !*object) return 0;
    if (phase == 0) return start_text_interaction(object, event);
    return text_step(object, event);
}

// The calculator window: a modeless dialog of keys with the expression box
// and the result box along the bottom of the screen, its life cycle, and
// its clicks and keys. The letters of the expression stand for the objects
// of the figure's `picked` list, each kept with its letter number as its
// flag byte (1 for "a").
#include <cstring>

#include "calc/calc.h"
#include "calc/calc_internal.h"
#include "calc/calculator_state.h"
#include "figure/figure.h"
#include "shell/toolbox/dialogs.h"
#include "shell/toolbox/text_boxes.h"
#include "shell/toolbox/toolbox.h"
#include "shell/toolbox/windows.h"

// Runs the calculator dialog from opening to closing and turns clicks and keys into edits of one
// expression box. Both kinds of input enter through handle_calculator_event; "=", Enter and the
// dialog's keys meet in item_pressed, while typed characters go straight to the text box. An edit
// redraws the expression in the calculator's own port, drops picked objects whose letters may have
// gone, and clears the result, so a shown result matches the text above it. The window must exist
// before a formula is loaded, because loading starts with a reset that does nothing without one.
Window* calculator_window;
uint8_t calculator_entry_focus;
std::array<TextBox*, 2> calculator_fields;
GeomObject* calculator_object;
CalculatorHooks calculator_hooks;
CalculatorState calculator_state;

namespace {

// Items of the calculator's template.
enum : int16_t {
    // Items 4 to 17 and 19 have no name here: they are the keys that insert text, and item_pressed
    // sends them to insert_key_text by default.
    ITEM_EQUALS = 1, ITEM_EXPRESSION = 2, ITEM_RESULT = 3, ITEM_INVERSE = 18, ITEM_OFF = 20, ITEM_CANCEL = 21,
    ITEM_EQUALS_TOO = 22, ITEM_COUNT = 22,
};
// The window stands this much higher while the message window is open.
constexpr int16_t MESSAGE_WINDOW_LINES = 51;
constexpr int16_t SCREEN_HEIGHT = 480;
constexpr int32_t BACKSPACE_KEY = 8;

// The texts the keys insert, normal and inverse (null: the same), by item.
struct KeyText {
    const char* normal;
    const char* inverse;
};
// Indexed directly by item number, so an entry's position matters: entry 12 is "cos(" with the
// inverse "arccos(". Entries left as {} have a null normal text and insert nothing.
constexpr KeyText key_texts[ITEM_COUNT + 1] = {
    {}, {}, {}, {},
    {" + ", nullptr}, {" - ", nullptr}, {" * ", nullptr}, {" / ", nullptr}, {")", nullptr}, {"(", nullptr},
    {"\xE3", nullptr}, {"log10(", "10^("}, {"cos(", "arccos("}, {"sin(", "arcsin("}, {"tan(", "arctan("},
    {"sqrt(", "sqr("}, {"^", nullptr}, {"Ln(", "exp("}, {}, {"Abs(", nullptr}, {}, {}, {},
};

TextBox* expression_box() { return calculator_fields[0]; }
TextBox* result_box() { return calculator_fields[1]; }

// Drawing goes to the current port, so the caller's port is saved and put back around draw.
// Without a window draw is not called, which keeps the drawing functions from using null fields.
void with_calculator_port(void (*draw)()) {
    if (!calculator_window) return;
    Port* saved = nullptr;
    get_port(&saved);
    set_port(&calculator_window->port);
    draw();
    set_port(saved);
}

// The expression box drawn again in the current port after its text changed.
void print_expression() { redraw_textbox(expression_box()); }
void redraw_result() { redraw_textbox(result_box()); }

// The selection taken out of the text, without drawing (the callers draw
// in the calculator's port).
void delete_selection(TextBox* box) {
    const int16_t n = static_cast<int16_t>(box->sel_end - box->sel_start);
    if (n <= 0) return;
    // The extra byte moves the terminating zero along with the tail. With "abcdef" and the
    // selection 1 to 3, the four bytes "def" plus zero move to offset 1, giving "adef".
    std::memmove(box->text + box->sel_start, box->text + box->sel_end, box->length - box->sel_end + 1);
    box->sel_end = box->sel_start;
    set_textbox_text(box);
}

// Replaces the whole text by selecting it all and deleting it, then leaves the caret at the start.
// Nothing is drawn here; callers redraw in the calculator's port.
void set_box_text(TextBox* box, const char* text) {
    box->sel_start = 0;
    box->sel_end = box->length;
    delete_selection(box);
    box->sel_start = box->sel_end = 0;
    insert_into_textbox(text, static_cast<int32_t>(std::strlen(text)), box);
    box->sel_start = box->sel_end = 0;
}

// Bottom of the screen, 51 lines higher with the message window.
void move_to_bottom(Window* w) {
    // The frame's part below the content counts towards the height. With 4 lines of frame and a
    // content height of 100, top is 480 - 4 - 100 = 376, or 325 while the message window is open.
    const int16_t frame_below = static_cast<int16_t>(w->frame_rect.bottom - get_window_content_rect(w).bottom);
    const int16_t height = static_cast<int16_t>(w->port.port_rect.bottom - w->port.port_rect.top);
    int16_t top = static_cast<int16_t>(SCREEN_HEIGHT - frame_below - height);
    if (message_window) top = static_cast<int16_t>(top - MESSAGE_WINDOW_LINES);
    move_window(w, static_cast<int16_t>(-w->port.bounds.left), top);
}

bool create_calculator_window() {
    Window* w = create_dialog(dialog_template(TEMPLATE_CALCULATOR));
    if (!w) return false;
    w->role = ROLE_CALCULATOR;
    w->floating = 255;
    DialogItem* field = nullptr;
    // Takes items 2 and 3, the expression and the result, into fields 0 and 1. Only the first
    // becomes the dialog's edit field.
    for (int16_t i = 0; i < 2; ++i) {
        int16_t kind = 0;
        Rect rect{};
        get_dialog_item(w, static_cast<int16_t>(ITEM_EXPRESSION + i), &kind, &field, &rect);
        calculator_fields[i] = dialog_item_textbox(field);
        if (calculator_fields[i]) calculator_fields[i]->flags |= TEXTBOX_ONE_LINE;
        if (i == 0) w->dialog->edit_field = field;
    }
    // Both boxes are needed. On failure the fields are nulled again, since they would point into
    // the destroyed dialog, and calculator_window has not been set yet.
    if (!calculator_fields[0] || !calculator_fields[1]) {
        destroy_dialog(w);
        calculator_fields = {};
        return false;
    }
    calculator_window = w;
    move_to_bottom(w);
    return true;
}

// The updates of the windows it uncovered draw their contents; their
// frames are drawn here.
void redraw_frames_under(const Rect& covered) {
    for (Window* w = window_list; w; w = w->next) {
        const Rect& f = w->frame_rect;
        // The comparisons are strict, so windows that only share an edge do not count: with
        // covered.right at 300, a frame whose left is 300 is not redrawn.
        if (w->visible && f.left < covered.right && covered.left < f.right && f.top < covered.bottom &&
            covered.top < f.bottom)
            draw_window_frame(w);
    }
}

// Withdraws a pending placement once no result is shown; while one is shown the placement is left
// as it is.
void clear_placement() {
    if (!calculator_state.result_shown && calculator_hooks.set_result_placement)
        calculator_hooks.set_result_placement(0);
}

// An item's text at the caret, replacing a selection.
void insert_key_text(int16_t item, uint8_t inverse) {
    const KeyText& k = key_texts[item];
    const char* text = inverse && k.inverse ? k.inverse : k.normal;
    if (!text) return;
    TextBox* box = expression_box();
    // Must be read before delete_selection, which collapses the selection. Only replaced text can
    // have taken a picked letter with it, so the picks are checked just in that case.
    const bool replaced = box->sel_start != box->sel_end;
    delete_selection(box);
    insert_into_textbox(text, static_cast<int32_t>(std::strlen(text)), box);
    with_calculator_port(print_expression);
    if (replaced) drop_unused_picks();
    calculator_clear_result();
}

// "=": places a shown result, otherwise evaluates.
void equals_pressed() {
    // The first "=" evaluates; a second one, with the result still shown, starts placing it in the
    // figure.
    if (calculator_state.result_shown) {
        start_result_placement();
        return;
    }
    calculator_state.inverse = 0;
    evaluate_calculator_expression();
}

void item_pressed(int16_t item) {
    // Inverse lasts for one key: its state is kept here for this press and switched off for the
    // next. The inverse key toggles it between 0 and 255, and equals_pressed clears it itself when
    // it evaluates.
    const uint8_t inverse = calculator_state.inverse;
    if (item != ITEM_INVERSE && item != ITEM_EQUALS && item != ITEM_EQUALS_TOO) calculator_state.inverse = 0;
    switch (item) {
    case ITEM_EQUALS:
    case ITEM_EQUALS_TOO: equals_pressed(); break;
    case ITEM_INVERSE: calculator_state.inverse = inverse ? 0 : 255; break;
    case ITEM_OFF:
        if (calculator_hooks.run_close_command) calculator_hooks.run_close_command();
        calculator_close();
        break;
    case ITEM_CANCEL:
        // The pointer is copied first because calculator_load_formula resets the calculator, which
        // nulls calculator_object. An edited formula thus returns to its stored text, while a new
        // expression is reset.
        if (GeomObject* edited = calculator_object) {
            calculator_load_formula(edited);
            calculator_show();
        } else {
            calculator_reset();
        }
        break;
    default: insert_key_text(item, inverse); break;
    }
}

void mouse_down(const Event& event) {
    Port* saved = nullptr;
    get_port(&saved);
    set_port(&calculator_window->port);
    const Point where = global_to_local(event.where);
    DialogItem* item = nullptr;
    find_control(where, calculator_window, &item);
    if (item && item->number == ITEM_EXPRESSION) {
        drag_select_textbox(where, (event.modifiers & (LEFT_SHIFT_KEY | RIGHT_SHIFT_KEY)) ? 255 : 0, expression_box());
        // Takes the button event that follows the drag off the queue, so that it is not handled
        // again as a separate event.
        Event up;
        get_next_event(BUTTON_EVENTS, &up);
    } else if (item && item->number == ITEM_RESULT) {
        start_result_placement();
    } else if (item && track_control(item, where)) {
        // The port is restored before the key acts, because the off key destroys the window whose
        // port is current here.
        set_port(saved);
        item_pressed(item->number);
        return;
    }
    set_port(saved);
}

bool is_expression_key(int32_t key) {
    // Unsigned, so the codes above 127 compare as written; in a signed char 0xE3 would be -29 and
    // match no case. The arrows are recognised by their whole key code instead.
    const auto c = static_cast<uint8_t>(key & 0xFF);
    if (key == LEFT_KEY_CODE || key == RIGHT_KEY_CODE || c == BACKSPACE_KEY) return true;
    switch (c) {
    case 0xEC: case 0xF8: case 0xE3: case 0xFB: case 0xF6: return true;  // ∞ ° π √ ÷
    default: return c >= 32 && c < 127;
    }
}

void key_down(const Event& event) {
    const int32_t key = event.message & 0xFFFF;
    const char c = static_cast<char>(key & 0xFF);
    if (c == '=' || key == ENTER_KEY_CODE) return item_pressed(ITEM_EQUALS);
    if (key == ESC_KEY_CODE) return calculator_reset();
    if (!is_expression_key(key)) return;
    TextBox* box = expression_box();
    // Arrow keys are left out because they move the caret without replacing the selected text.
    const bool replaced = box->sel_start != box->sel_end && key != LEFT_KEY_CODE && key != RIGHT_KEY_CODE;
    Port* saved = nullptr;
    get_port(&saved);
    set_port(&calculator_window->port);
    handle_textbox_key(key, box);
    print_expression();
    set_port(saved);
    // Backspace can remove a letter even without a selection, so the picks are checked after it
    // too.
    if (c == BACKSPACE_KEY || replaced) drop_unused_picks();
    calculator_clear_result();
    calculator_state.inverse = 0;
}

}  // namespace

void calculator_open(GeomObject* formula) {
    if (calculator_hooks.take_formula_tool) calculator_hooks.take_formula_tool();
    if (!calculator_window && !create_calculator_window()) return;
    // Resets the calculator even for a null formula, so opening without one starts afresh.
    calculator_load_formula(formula);
    calculator_draw();
    calculator_state.result_shown = 0;
    calculator_state.open = 255;
    calculator_entry_focus = 255;
}

void calculator_close() {
    Window* w = calculator_window;
    // The globals are nulled before the dialog is destroyed, so code that tests them already finds
    // the calculator closed. The frame is copied first because w cannot be read afterwards.
    calculator_fields = {};
    calculator_window = nullptr;
    if (w) {
        const Rect covered = w->frame_rect;
        destroy_dialog(w);
        redraw_frames_under(covered);
    }
    mem_free(&calculator_state.last_text);
    mem_free(&calculator_state.last_compiled);
    calculator_state.open = 0;
    calculator_state.result_shown = 0;
    calculator_object = nullptr;
    calculator_entry_focus = 0;
}

void calculator_draw() {
    if (!calculator_window) return;
    Port* saved = nullptr;
    get_port(&saved);
    draw_dialog(calculator_window);
    set_port(saved);
}

void calculator_show() { calculator_draw(); }

void calculator_redraw() { with_calculator_port(print_expression); }

void calculator_reset() {
    if (!calculator_window) return;
    set_box_text(expression_box(), "");
    with_calculator_port(print_expression);
    if (current_figure && current_figure->picked) object_list_clear(current_figure->picked);
    if (calculator_hooks.clear_temporary_marks) calculator_hooks.clear_temporary_marks();
    calculator_object = nullptr;
    calculator_clear_result();
}

// The flags fall even when the window is closed. A result box that is already empty is not
// redrawn.
void calculator_clear_result() {
    calculator_state.result_shown = 0;
    calculator_state.error_shown = 0;
    if (!calculator_window || result_box()->length == 0) return;
    set_box_text(result_box(), "");
    with_calculator_port(redraw_result);
}

void calculator_set_result_text(const char* text) {
    // This also sets result_shown to 0, so a caller that wants the result to count as shown must
    // set the flag after this call.
    calculator_clear_result();
    if (!calculator_window) return;
    set_box_text(result_box(), text);
    with_calculator_port(redraw_result);
}

void calculator_load_formula(GeomObject* formula) {
    calculator_reset();
    if (!calculator_window || !formula || !formula->parents) return;
    // The formula's text pointer is stored in the slot just after its last parent: with two
    // parents it is parents[2].
    const char* text = reinterpret_cast<const char*>(formula->parents[formula->parent_count]);
    TextBox* box = expression_box();
    if (text) insert_into_textbox(text, static_cast<int32_t>(std::strlen(text)), box);
    if (current_figure && current_figure->picked)
        for (int16_t i = 0; i < formula->parent_count; ++i)
            object_list_append(current_figure->picked, formula->parents[i], static_cast<uint8_t>(i + 1));
    box->sel_start = box->sel_end = 0;
    layout_textbox(box, 255);
    // Set last, since the reset at the top nulls it. The box has only been laid out so far;
    // callers draw the window.
    calculator_object = formula;
}

void start_result_placement() {
    if (calculator_state.result_shown && calculator_hooks.set_result_placement)
        calculator_hooks.set_result_placement(255);
}

uint8_t calculator_error_shown() { return calculator_state.error_shown; }
uint8_t calculator_result_unit() { return calculator_state.result_unit_code; }
uint8_t calculator_result_kind() { return calculator_state.result_kind; }

bool calculator_take_result_formula() {
    if (!calculator_state.result_shown || !calculator_state.last_text || !calculator_state.last_compiled) return false;
    mem_free(&formula_text);
    mem_free(&formula_compiled);
    formula_text = calculator_state.last_text;
    formula_compiled = calculator_state.last_compiled;
    // Ownership passes to the formula globals, whose old contents were freed above. Nulling these
    // pointers keeps calculator_close from freeing the same blocks, and makes a second call answer
    // false.
    calculator_state.last_text = nullptr;
    calculator_state.last_compiled = nullptr;
    return true;
}

void calculator_insert_letter(int16_t n) {
    TextBox* box = expression_box();
    if (!calculator_window || !box || n < 1 || n > 26) return;
    if (box->sel_start != box->sel_end) {
        // Unlike a key's text, a letter does not replace the selection: the caret goes to its end
        // and the letter follows the selected text.
        box->sel_start = box->sel_end;
        with_calculator_port(print_expression);
    }
    // n = 3 gives "c". The single character has no terminating zero, so its length is passed
    // explicitly.
    const char letter = static_cast<char>('a' + n - 1);
    insert_into_textbox(&letter, 1, box);
    with_calculator_port(print_expression);
    calculator_clear_result();
}

void handle_calculator_event(const Event& event) {
    if (!calculator_window) return;
    if (event.type == MOUSE_DOWN) mouse_down(event);
    else if (event.type == KEY_DOWN) key_down(event);
    // Runs after each event, including one that closed the calculator: result_shown is 0 by then,
    // so a pending placement ends with it.
    clear_placement();
}

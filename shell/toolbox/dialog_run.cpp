// One event of the current dialog: clicks on items, the keyboard, the Tab
// order, and idle time.
#include <algorithm>

#include "shell/toolbox/toolbox.h"
#include "shell/toolbox/toolbox_internal.h"

namespace {

// Key codes as the event queue delivers them (scan << 8 | character).
enum : int32_t {
    CODE_TAB = 0x0F09,
    CODE_SHIFT_TAB = 0x0F00,
    CODE_PAGE_UP = 0x4900,
    CODE_PAGE_DOWN = 0x5100,
    CODE_SPACE = 0x3920,
    CODE_BACKSPACE = 0x0E08,
    CODE_CTRL_BACKSPACE = 0x0E7F,
};

constexpr int16_t CANCEL_ITEM = 2;  // the cancel button of every template that has one

// ------------------------------------------------------------- Tab order

bool can_take_focus(const DialogItem& item) {
    if (!item.enabled) return false;
    if (item.kind == ITEM_STATIC || item.kind == ITEM_POPUP_BUTTON || item.kind == ITEM_POPUP_LIST) return false;
    return !(item.kind == ITEM_RADIO && item.value == 0);
}

int largest_order(const Dialog& d) {
    int largest = 0;
    for (int16_t i = 0; i < d.item_count; i++) largest = std::max<int>(largest, d.items[i].order);
    return largest;
}

// The next item to take the focus going forward (step 1) or backward (-1).
// The walk visits the items after the focus, wrapping round the list; the
// target order number changes at the second wrap. It stops after one full
// round past that change; then the order nearest in the walk's direction
// that an item can take is taken, else the next item in list order that can
// take the focus, else the focus stays where it is.
DialogItem* next_in_tab_order(Dialog& d, int step) {
    const int n = d.item_count;
    if (n == 0) return d.focus;
    const int largest = largest_order(d);
    const int here = d.focus ? static_cast<int>(d.focus - d.items) : (step > 0 ? n - 1 : 0);
    const int order = d.focus ? d.focus->order : 0;
    int target;
    if (step > 0) target = order + 1 > largest ? 1 : order + 1;
    else target = order >= 2 ? order - 1 : (order == 1 ? largest : -1);

    int i = here, wraps = 0, after_change = -1;
    for (;;) {
        const int next = i + step;
        i = (next + n) % n;
        if ((next < 0 || next >= n) && ++wraps == 2) {
            target = step > 0 ? 1 : largest;
            after_change = 0;
        }
        if (after_change >= 0 && after_change++ > n) break;
        if (can_take_focus(d.items[i]) && (largest == 0 || d.items[i].order == target)) return &d.items[i];
    }

    // How far order o lies from the focus's in the walk's direction (0: next).
    const int from = step < 0 && order == 0 ? largest + 1 : order;
    auto distance = [&](int o) { return ((step > 0 ? o - from - 1 : from - 1 - o) % largest + largest) % largest; };
    DialogItem* nearest = nullptr;
    for (int k = 0; k < n; k++) {
        DialogItem& item = d.items[k];
        if (item.order > 0 && can_take_focus(item) && (!nearest || distance(item.order) < distance(nearest->order)))
            nearest = &item;
    }
    if (nearest) return nearest;
    for (int k = 1; k <= n; k++) {
        DialogItem& item = d.items[((here + step * k) % n + n) % n];
        if (can_take_focus(item)) return &item;
    }
    return d.focus;
}

// ------------------------------------------------------------- list boxes

// Moves the selection by `rows`, clamped to the list, and scrolls the list
// one position at a time until the selected row shows. Where no position
// shows that row (a list of more than 256 pages: consecutive positions step
// over it), the selection goes on to the nearest row beyond it in the
// direction of the key that a position shows.
void move_list_selection(DialogItem* item, int rows) {
    prepare_list_box(item);
    if (!item->content || item->row_count <= 0 || item->visible_rows == 0 || rows == 0) return;
    const int shown = item->visible_rows;
    int row = std::clamp(item->selected_row + rows, 1, static_cast<int>(item->row_count));
    DialogItem probe = *item;
    auto first_at = [&](int p) {
        probe.value = static_cast<uint8_t>(p);
        return static_cast<int>(list_box_first_row(&probe));
    };
    int p = item->value;
    const int first = first_at(p);
    if (row < first || row >= first + shown) {
        const int step = row >= first + shown ? 1 : -1;
        for (;;) {
            const int top = first_at(p);
            if (row >= top && row < top + shown) break;
            if (step > 0 ? top > row : top + shown - 1 < row) {
                // The row lies between the views of positions a and a + 1.
                const int a = step > 0 ? p - 1 : p;
                p = rows > 0 ? a + 1 : a;
                row = rows > 0 ? first_at(a + 1) : first_at(a) + shown - 1;
                break;
            }
            if ((step > 0 && p == 255) || (step < 0 && p == 0)) break;
            p += step;
        }
    }
    item->value = static_cast<uint8_t>(p);
    item->selected_row = static_cast<int16_t>(row);
    draw_dialog_item(item);
}

// ------------------------------------------------------------------ clicks

void toggle_check_box(DialogItem* item) { set_item_value_drawn(item->value == 1 ? 0 : 1, item); }

void turn_radio_on(Dialog& d, DialogItem* item) {
    for (int16_t i = 0; i < d.item_count; i++) {
        DialogItem& other = d.items[i];
        if (other.kind != ITEM_RADIO || other.group != item->group) continue;
        const uint8_t value = &other == item ? 1 : 0;
        if (other.value == value) continue;
        other.value = value;
        draw_dialog_item(&other);
    }
}

void handle_click(Window* w, const Event& e, DialogCallback callback, int16_t* result) {
    Dialog& d = *w->dialog;
    const Point where = global_to_local(e.where);
    DialogItem* item = nullptr;
    if (!find_control(where, w, &item)) {
        if (callback) callback(w, &e, result);
        return;
    }
    *result = item->number;
    if (callback && callback(w, &e, result)) return;
    const bool was_focus = d.focus == item;
    const bool pops_up = item->kind == ITEM_POPUP_BUTTON || item->kind == ITEM_POPUP_LIST;
    if (!pops_up) set_focus(w, item);
    if (item->kind == ITEM_EDIT) {
        if (!was_focus) return;
        const bool shift = e.modifiers & (LEFT_SHIFT_KEY | RIGHT_SHIFT_KEY);
        edit_field_drag(item, where, shift ? 255 : 0);
        Event up;
        get_next_event(BUTTON_EVENTS, &up);
        return;
    }

    begin_item_tracking(item, where);
    const int16_t answer = track_control(item, where);
    end_item_tracking(item);
    if (pops_up) {
        const int16_t chosen = static_cast<int16_t>(answer - POPUP_CHOICE_BASE);
        if (item->kind == ITEM_POPUP_LIST && chosen > 0) set_item_value_drawn(static_cast<uint8_t>(chosen), item);
        return;
    }
    if (!answer) {
        *result = -1;
        return;
    }
    if (item->kind == ITEM_CHECK_BOX) toggle_check_box(item);
    if (item->kind == ITEM_RADIO) turn_radio_on(d, item);
}

// -------------------------------------------------------------------- keys

// Where typed keys go: the single edit field, else the focused one.
DialogItem* key_target(Dialog& d) {
    if (d.edit_field && d.edit_field->enabled) return d.edit_field;
    if (d.focus && d.focus->kind == ITEM_EDIT) return d.focus;
    return nullptr;
}

void type_key(Window* w, const Event& e, int32_t key, DialogCallback callback, int16_t* result) {
    DialogItem* field = key_target(*w->dialog);
    if (!field) return;
    *result = field->number;
    if (callback && callback(w, &e, result)) return;
    if (e.modifiers & CTRL_KEY) return;
    edit_field_key(field, key);
}

void handle_key(Window* w, const Event& e, DialogCallback callback, int16_t* result) {
    Dialog& d = *w->dialog;
    const int32_t key = e.message & 0xFFFF;
    DialogItem* focus = d.focus;
    const bool on_list = focus && focus->kind == ITEM_LIST_BOX;
    switch (key) {
        case ESC_KEY_CODE:
            if (!(callback && callback(w, &e, result))) *result = CANCEL_ITEM;
            return;
        case ENTER_KEY_CODE: {
            DialogItem* button = focus && focus->kind == ITEM_BUTTON ? focus : d.default_button;
            if (button && button->enabled) *result = button->number;
            return;
        }
        case DOWN_KEY_CODE:
        case UP_KEY_CODE:
            if (on_list) {
                move_list_selection(focus, key == DOWN_KEY_CODE ? 1 : -1);
                *result = focus->number;
                return;
            }
            [[fallthrough]];
        case CODE_TAB:
        case CODE_SHIFT_TAB:
            set_focus(w, next_in_tab_order(d, key == CODE_TAB || key == DOWN_KEY_CODE ? 1 : -1));
            return;
        case CODE_PAGE_UP:
        case CODE_PAGE_DOWN:
            if (on_list) {
                const int page = focus->visible_rows;
                move_list_selection(focus, key == CODE_PAGE_DOWN ? page : -page);
                *result = focus->number;
            }
            return;
        case CODE_SPACE:
            if (!d.edit_field && focus && focus->kind == ITEM_CHECK_BOX) {
                toggle_check_box(focus);
                *result = focus->number;
                return;
            }
            break;
        case CODE_CTRL_BACKSPACE: return;
        default: break;
    }
    type_key(w, e, key, callback, result);
}

// The port to go back to after a step, unless the step disposed its window.
bool is_live_port(const Port* port) {
    if (port == &screen_port) return true;
    for (const Window* w = window_list; w; w = w->next)
        if (&w->port == port) return true;
    return false;
}

}  // namespace

void run_dialog_step(DialogCallback callback, int16_t* result) {
    int16_t ignored;
    if (!result) result = &ignored;
    *result = -1;
    Window* w = current_dialog;
    if (!w || !w->dialog) return;
    Port* saved;
    get_port(&saved);
    set_port(&w->port);
    Event e;
    if (!get_next_event(KEY_EVENTS | BUTTON_EVENTS, &e)) {
        if (callback) callback(w, nullptr, result);
        if (current_dialog == w && w->dialog && w->dialog->focus && w->dialog->focus->kind == ITEM_EDIT)
            caret_draw(dialog_item_textbox(w->dialog->focus));
        wait_for_input();
    } else if (e.type == MOUSE_DOWN) {
        handle_click(w, e, callback, result);
    } else if (e.type == KEY_DOWN) {
        handle_key(w, e, callback, result);
    }
    set_port(is_live_port(saved) ? saved : &screen_port);
}

// The controls of a window: the items of its dialog record, found under a
// point and tracked while the button is down. Points are in the local
// coordinates of the item's window, which is the current port.
#include "shell/toolbox/toolbox.h"
#include "shell/toolbox/toolbox_internal.h"
#include "shell/toolbox/windows.h"

namespace {

constexpr int16_t STATIC_TEXT = 4;

bool scrolls(const DialogItem& item) { return item.kind == 5 || item.kind == 6; }
bool pops_up(const DialogItem& item) { return item.kind == 7 || item.kind == 8; }

}  // namespace

int16_t find_control(Point where, Window* window, DialogItem** out) {
    if (out) *out = nullptr;
    if (!window || !window->dialog || !window->dialog->items) return 0;
    Dialog& dialog = *window->dialog;
    for (int16_t i = 0; i < dialog.item_count; i++) {
        DialogItem& item = dialog.items[i];
        if (item.enabled && item.kind != STATIC_TEXT && is_point_in_rect(where, item.rect)) {
            if (out) *out = &item;
            return 1;
        }
    }
    return 0;
}

// The feedback follows the inside state; scrolling items repeat theirs on
// every pass while inside. A pop-up's feedback opens its menu, and the
// answer is the entry chosen there plus POPUP_CHOICE_BASE; otherwise the
// answer is 255 when the button came up inside, else 0.
int16_t track_control(DialogItem* control, Point where) {
    if (!control) return 0;
    uint8_t inside = is_point_in_item(control, where);
    uint8_t shown = 0;
    int16_t choice = 0;
    auto show = [&](uint8_t on) {
        int16_t answer = draw_item_highlight(control, on);
        if (on) choice = answer;
        shown = on;
    };
    if (inside) show(255);
    while (is_mouse_button_down()) {
        Point pointer;
        get_mouse_position(&pointer);
        inside = is_point_in_item(control, pointer);
        if (inside != shown) show(inside);
        else if (inside && scrolls(*control)) show(255);
        wait_for_input();
    }
    if (shown) draw_item_highlight(control, 0);
    Event up;
    get_next_event(BUTTON_EVENTS, &up);
    if (pops_up(*control)) return static_cast<int16_t>(choice + POPUP_CHOICE_BASE);
    return inside;
}

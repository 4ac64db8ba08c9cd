// The message window along the bottom of the screen, showing the help line
// of the tool chosen.
#include <cstring>

#include "shell/toolbox/menus.h"
#include "shell/toolbox/toolbox.h"
#include "shell/toolbox/windows.h"

namespace {

constexpr int16_t MESSAGE_LEFT = 2, MESSAGE_TOP = 428, MESSAGE_RIGHT = 638, MESSAGE_BOTTOM = 478;
constexpr int16_t TEXT_INSET = 5;
constexpr int16_t TEXT_HEIGHT = 50;
constexpr int32_t MESSAGE_FONT = 2;
constexpr int16_t MESSAGE_COLOUR = 15;

bool side_bar_exists() {
    for (Window* w = window_list; w; w = w->next)
        if (w->role == ROLE_SIDE_BAR) return true;
    return false;
}

// The text in a box of the window's width less the insets, in the system
// font, clipped to TEXT_HEIGHT rows; the window is cleared first.
void show_message_text(Window* window, const char* text) {
    const Rect& r = window->port.port_rect;
    int32_t n = static_cast<int32_t>(strnlen(text, TEXTBOX_MAX_LENGTH));
    TextBox* box = create_textbox(TEXT_INSET, r.top, static_cast<int16_t>(r.right - r.left - 2 * TEXT_INSET),
                                  TEXT_HEIGHT, static_cast<int16_t>(n + 1));
    if (!box) return;
    std::memcpy(box->text, text, static_cast<size_t>(n));
    box->font = MESSAGE_FONT;
    box->style = MESSAGE_COLOUR;
    box->flags = TEXTBOX_IN_DIALOG;
    set_textbox_text(box);
    fill_rect(COORD_LOCAL, r, 0);
    draw_textbox_text(box, 2);
    free_textbox(box);
}

}  // namespace

void message_window_show() {
    Port* kept;
    get_port(&kept);
    if (!message_window) {
        int16_t left = side_bar_exists() ? static_cast<int16_t>(menu_metrics.tool_bar_height + 2) : MESSAGE_LEFT;
        message_window = new_window({left, MESSAGE_TOP, MESSAGE_RIGHT, MESSAGE_BOTTOM}, 1);
        if (!message_window) return;
        show_window(message_window);
    }
    if (message_text) {
        set_port(&message_window->port);
        show_message_text(message_window, message_text);
    }
    set_port(kept);
}

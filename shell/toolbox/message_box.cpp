// The message box: one text in a plain window until the user clicks; the
// program's way to report a problem that needs no answer. A headless run
// also writes the text to standard error.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/bios.h"
#include "platform/host.h"
#include "platform/keys.h"
#include "shell/toolbox/toolbox.h"

namespace {

constexpr int16_t BOX_LEFT = 135, BOX_TOP = 135, BOX_RIGHT = 505;
constexpr int16_t MARGIN = 5;        // around the text inside the window
constexpr int16_t TEXT_WIDTH = 360;  // the screen's 640 less two margins of 140
constexpr uint8_t FRAME_KIND = 2;    // one-pixel frame with a shadow
// The content's bottom (exclusive) lowest on the screen: the frame is drawn on
// that row and the shadow on the last one.
constexpr int16_t LOWEST_BOTTOM = 478;
constexpr int32_t TEXT_FONT = 2;
constexpr int16_t TEXT_COLOUR = 15;

// Keys typed and clicks made before or while the box is shown are dropped,
// those still in the BIOS buffer too.
void drop_pending_input() {
    uint16_t code;
    while (bios_key_peek(&code)) bios_key_read();
    flush_events(KEY_EVENTS | BUTTON_EVENTS);
}

// False when no input can come any more (a headless run without a script,
// or one whose script has ended).
bool wait_for_button(int16_t type) {
    Event event;
    for (;;) {
        is_mouse_button_down();
        if (get_next_event(KEY_EVENTS | BUTTON_EVENTS, &event) && event.type == type) return true;
        if (!host.has_input()) return false;
        wait_for_input();
    }
}

}  // namespace

void show_message_box(const char* text) {
    // A headless run keeps what its boxes said on standard error; where no
    // click can ever close the box (no script, or past its end), that is all.
    if (host.name == headless_host.name)
        std::fprintf(stderr, "plexo2: %s\n", utf8_from_cp437(text ? text : "").c_str());
    if (!host.has_input()) return;
    drop_pending_input();
    Port* kept;
    get_port(&kept);

    const auto length = static_cast<int32_t>(text ? strnlen(text, TEXTBOX_MAX_LENGTH) : 0);
    TextBox* box = create_textbox(MARGIN, MARGIN, TEXT_WIDTH, 0, static_cast<int16_t>(length + 1));
    if (!box) return;
    if (length > 0) std::memcpy(box->text, text, static_cast<size_t>(length));
    box->font = TEXT_FONT;
    box->style = TEXT_COLOUR;
    set_textbox_text(box);

    // A text too long for the screen shows the lines that fit.
    const auto bottom = static_cast<int16_t>(std::min<int32_t>(BOX_TOP + MARGIN + box->height + MARGIN, LOWEST_BOTTOM));
    box->height = static_cast<int16_t>(bottom - BOX_TOP - 2 * MARGIN);
    Window* window = new_window({BOX_LEFT, BOX_TOP, BOX_RIGHT, bottom}, FRAME_KIND);
    if (window) {
        show_window(window);
        set_port(&window->port);
        draw_textbox_text(box, 2);
        if (wait_for_button(MOUSE_DOWN)) wait_for_button(MOUSE_UP);
        drop_pending_input();
        dispose_window(window);
    }
    free_textbox(box);
    set_port(kept);
}

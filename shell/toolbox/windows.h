// Windows: the list of overlapping windows from front to back, their frames,
// the window part under a point, moving, sizing, dragging; and the controls
// of a window, which are the items of its dialog record.
#pragma once

#include <cstdint>

#include "shell/toolbox/ports.h"

struct Dialog;

// Window roles (the calculator window keeps the role number 6).
enum : uint8_t { ROLE_OTHER = 0, ROLE_DRAWING = 1, ROLE_TOOL_BAR = 2, ROLE_SIDE_BAR = 3, ROLE_PALETTE = 4, ROLE_CALCULATOR = 6 };

// Window parts answered by find_window.
enum : int16_t {
    IN_NO_WINDOW = 100,
    IN_CONTENT = 101,
    IN_MENU_BAR = 102,
    IN_TITLE_BAR = 103,
    IN_CLOSE_BOX = 104,
};

// Allocated zeroed through mem_alloc; the port comes first, so a window is
// its own port (set_port(&window->port)).
struct Window {
    Port port;          // bounds: the screen in local coordinates; port_rect: the content
    Rect frame_rect;    // screen rectangle covered with the frame; kept by every change of place or size
    uint8_t role;
    uint8_t frame_kind;  // 2-6; others: a plain one-pixel frame
    const char* title;   // frame kind 5
    uint8_t visible;
    Dialog* dialog;      // the controls, or null
    Window* next;        // towards the back
    int32_t id;          // never reused: queued events name windows by it
    uint8_t floating;    // 255: floats over the drawing window (palette, calculator): its frame
                         // is left out of the drawing window's clip and of the drawing's clicks
};

// One control of a dialog window (fields in order).
struct DialogItem {
    int16_t number;  // 1-based position in the template
    int16_t kind;
    Rect rect;       // local coordinates of the dialog window
    void* content;   // text copy, TextBox, Menu or string array, by kind
    uint8_t value;
    uint8_t enabled;  // 255 at creation
    int16_t group;
    int16_t selected_row;
    int16_t row_count;
    uint8_t visible_rows;
    uint8_t order;
};

struct Dialog {
    int16_t item_count;
    DialogItem* items;
    DialogItem* default_button;
    DialogItem* focus;
    DialogItem* edit_field;  // the single edit field, or null
};

extern Window* window_list;  // the front window

// A global of a higher layer that names a window (the drawing window, the
// palette ...): it is cleared when that window is disposed. Registered once
// at start-up; registering it again does nothing.
void register_window_name(Window** name);

// Answer of track_control for the pop-up kinds: the chosen entry plus this.
inline constexpr int16_t POPUP_CHOICE_BASE = 0x1200;

// The frame's screen rectangle is the content's screen rectangle widened by
// the frame kind's margins; moving, sizing and showing keep it so.
Window* new_window(Rect screen_rect, uint8_t frame_kind);
void show_window(Window* window);
void hide_window(Window* window);
void dispose_window(Window* window);
void move_window(Window* window, int16_t h, int16_t v);
void size_window(Window* window, int16_t width, int16_t height);
void drag_window(Window* window, Point start, const Rect& limit);
Window* front_window();
int16_t find_window(Point where, Window** out);
void draw_window_frame(Window* window);
int16_t find_control(Point where, Window* window, DialogItem** out);
int16_t track_control(DialogItem* control, Point where);

// The live window with this id, or null once it has been disposed.
Window* window_from_id(int32_t id);
// The content of a window in screen coordinates.
Rect get_window_content_rect(const Window* window);

// The window list, window records from creation to disposal, their frames,
// and the window part under a screen point.
//
// A window's content in screen coordinates is port_rect - bounds.(left, top);
// its frame rectangle is that widened by its frame kind's margins, and fills
// of it exclude right and bottom. Frames are drawn in screen coordinates,
// unclipped, in black (logical 15).
#include <array>
#include <iterator>

#include "shell/toolbox/toolbox.h"
#include "shell/toolbox/toolbox_internal.h"
#include "shell/toolbox/windows.h"

Window* window_list;

namespace {

int32_t last_window_id;  // ids only grow: 0 names no window

// The registered globals that name windows, and how many there are.
std::array<Window**, 8> window_names;
size_t window_name_count;

// ------------------------------------------------------------ frame table

// Pixels the frame adds on each side of the content.
struct FrameMargins {
    int16_t left, top, right, bottom;
};

// The title bar and close box of the kinds that have them, as offsets from
// the frame rectangle's top-left corner (inclusive, as point tests are).
struct TitleBarShape {
    int16_t close_left, close_top, close_right, close_bottom;  // f, g, h, l
    int16_t bar_height;  // rows from the frame's top to the content frame's top edge
};

using FrameDrawer = void (*)(const Window& window, const Rect& content);

void draw_plain_frame(const Window&, const Rect& c);
void draw_shadow_frame(const Window&, const Rect& c);
void draw_thick_shadow_frame(const Window&, const Rect& c);
void draw_dialog_frame(const Window&, const Rect& c);
void draw_document_frame(const Window& window, const Rect& c);
void draw_palette_frame(const Window&, const Rect& c);

struct FrameKind {
    FrameMargins margins;
    FrameDrawer draw;
    const TitleBarShape* title_bar;  // null: every point of the frame is content
};

constexpr TitleBarShape document_title_bar = {7, 4, 18, 15, 18};
constexpr TitleBarShape palette_title_bar = {5, 3, 14, 12, 14};

// Index: the frame kind; kinds past the table draw as kind 0.
constexpr FrameKind frame_kinds[] = {
    {{1, 1, 1, 1}, draw_plain_frame, nullptr},
    {{1, 1, 1, 1}, draw_plain_frame, nullptr},
    {{1, 1, 2, 2}, draw_shadow_frame, nullptr},
    {{1, 1, 3, 3}, draw_thick_shadow_frame, nullptr},
    {{5, 5, 5, 5}, draw_dialog_frame, nullptr},
    {{1, 19, 1, 1}, draw_document_frame, &document_title_bar},
    {{1, 15, 1, 1}, draw_palette_frame, &palette_title_bar},
};

const FrameKind& frame_kind_of(const Window& window) {
    return window.frame_kind < std::size(frame_kinds) ? frame_kinds[window.frame_kind] : frame_kinds[0];
}

// ------------------------------------------------------------ frame parts

void frame(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    draw_raster_rect(RECT_FRAME, COORD_SCREEN, left, top, right, bottom, COLOUR_BLACK);
}
void clear(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    draw_raster_rect(RECT_CLEAR, COORD_SCREEN, left, top, right, bottom, COLOUR_WHITE);
}
// Row y, columns from .. to - 1.
void horizontal_line(int32_t from, int32_t to, int32_t y) {
    draw_raster_rect(RECT_HLINE, COORD_SCREEN, from, y, to, y + 1, COLOUR_BLACK);
}
// Column x, rows from .. to - 1.
void vertical_line(int32_t x, int32_t from, int32_t to) {
    draw_raster_rect(RECT_VLINE, COORD_SCREEN, x, from, x + 1, to, COLOUR_BLACK);
}

void draw_content_frame(const Rect& c) { frame(c.left - 1, c.top - 1, c.right + 1, c.bottom + 1); }

void draw_plain_frame(const Window&, const Rect& c) { draw_content_frame(c); }

void draw_shadow_frame(const Window&, const Rect& c) {
    draw_content_frame(c);
    horizontal_line(c.left + 4, c.right + 2, c.bottom + 1);
    vertical_line(c.right + 1, c.top + 4, c.bottom + 2);
}

void draw_thick_shadow_frame(const Window& window, const Rect& c) {
    draw_shadow_frame(window, c);
    horizontal_line(c.left + 4, c.right + 3, c.bottom + 2);
    vertical_line(c.right + 2, c.top + 4, c.bottom + 3);
}

void draw_dialog_frame(const Window&, const Rect& c) {
    for (int32_t d : {5, 2, 1}) frame(c.left - d, c.top - d, c.right + d, c.bottom + d);
}

// A title bar `height` rows above the content with `stripes` stripes every
// other row from `first_stripe` rows above the content, and a close box
// cleared over (clear_left, clear_top)-(clear_right, clear_bottom) relative
// to the content's top-left corner and framed one pixel inside it
// horizontally.
struct TitleBarLook {
    int16_t height, first_stripe, stripes;
    int16_t clear_left, clear_top, clear_right, clear_bottom;
};

void draw_title_bar(const Rect& c, const TitleBarLook& look) {
    const int32_t L = c.left, T = c.top, R = c.right;
    clear(L - 1, T - look.height, R + 1, T);
    frame(L - 1, T - look.height, R + 1, T);
    for (int32_t i = 0; i < look.stripes; i++) horizontal_line(L + 1, R - 1, T - look.first_stripe + 2 * i);
    clear(L + look.clear_left, T + look.clear_top, L + look.clear_right, T + look.clear_bottom);
    frame(L + look.clear_left + 1, T + look.clear_top, L + look.clear_right - 1, T + look.clear_bottom);
}

void draw_document_frame(const Window& window, const Rect& c) {
    draw_title_bar(c, {19, 15, 6, 6, -15, 19, -4});
    if (window.title && window.title[0]) {
        select_font(2, COLOUR_BLACK);
        const int32_t half = text_width(window.title) / 2;
        const int32_t centre = (c.left + c.right) / 2;
        clear(centre - half - 5, c.top - 15, centre + half + 5, c.top - 4);
        draw_text(COORD_SCREEN, centre - half, c.top - 5, window.title);
    }
    draw_content_frame(c);
}

void draw_palette_frame(const Window&, const Rect& c) {
    draw_title_bar(c, {15, 11, 4, 4, -12, 15, -3});
    draw_content_frame(c);
}

// --------------------------------------------------------------- updates

// Back to front: windows further back are redrawn first.
void post_from_back(Window* w, const Rect& area, const Window* except) {
    if (!w) return;
    post_from_back(w->next, area, except);
    if (w != except && rects_overlap(w->frame_rect, area)) post_update_event(w);
}

bool is_palette(const Window* w) { return w && w->role == ROLE_PALETTE; }

// The globals that name windows never outlive them.
void forget_window(const Window* w) {
    for (size_t i = 0; i < window_name_count; i++)
        if (*window_names[i] == w) *window_names[i] = nullptr;
    if (tool_bar_window == w) tool_bar_window = nullptr;
    if (current_port == &w->port) set_port(&screen_port);
}

void unlink_window(const Window* w) {
    for (Window** link = &window_list; *link; link = &(*link)->next)
        if (*link == w) {
            *link = w->next;
            return;
        }
}

}  // namespace

// ----------------------------------------------------------------- list

void register_window_name(Window** name) {
    for (size_t i = 0; i < window_name_count; i++)
        if (window_names[i] == name) return;
    if (window_name_count < window_names.size()) window_names[window_name_count++] = name;
}

Rect get_window_content_rect(const Window* w) {
    const Port& p = w->port;
    return {static_cast<int16_t>(p.port_rect.left - p.bounds.left), static_cast<int16_t>(p.port_rect.top - p.bounds.top),
            static_cast<int16_t>(p.port_rect.right - p.bounds.left),
            static_cast<int16_t>(p.port_rect.bottom - p.bounds.top)};
}

Rect compute_frame_rect(const Window* w) {
    const Rect c = get_window_content_rect(w);
    const FrameMargins& m = frame_kind_of(*w).margins;
    return {static_cast<int16_t>(c.left - m.left), static_cast<int16_t>(c.top - m.top),
            static_cast<int16_t>(c.right + m.right), static_cast<int16_t>(c.bottom + m.bottom)};
}

void post_updates_overlapping(const Rect& area, const Window* except) { post_from_back(window_list, area, except); }

Window* new_window(Rect r, uint8_t frame_kind) {
    auto* w = static_cast<Window*>(mem_alloc(sizeof(Window)));
    if (!w) return nullptr;
    const Rect& screen = screen_port.bounds;
    w->port.bounds = {static_cast<int16_t>(screen.left - r.left), static_cast<int16_t>(screen.top - r.top),
                      static_cast<int16_t>(screen.right - r.left), static_cast<int16_t>(screen.bottom - r.top)};
    w->port.port_rect = {0, 0, static_cast<int16_t>(r.right - r.left), static_cast<int16_t>(r.bottom - r.top)};
    w->frame_kind = frame_kind;
    w->frame_rect = compute_frame_rect(w);
    w->id = ++last_window_id;
    if (is_palette(window_list)) {
        w->next = window_list->next;
        window_list->next = w;
    } else {
        w->next = window_list;
        window_list = w;
    }
    return w;
}

void show_window(Window* w) {
    if (!w) return;
    w->visible = 255;
    w->frame_rect = compute_frame_rect(w);
    fill_rect(COORD_SCREEN, w->frame_rect, w->frame_kind == 4 ? COLOUR_FACE : COLOUR_WHITE);
    draw_window_frame(w);
}

void hide_window(Window* w) {
    if (!w || !w->visible) return;
    fill_rect(COORD_SCREEN, w->frame_rect, COLOUR_WHITE);
    w->visible = 0;
    post_updates_overlapping(w->frame_rect, w);
}

void dispose_window(Window* w) {
    if (!w) return;
    const Rect old = w->frame_rect;
    hide_window(w);
    forget_window(w);
    unlink_window(w);
    remove_window_updates(w);
    mem_free(&w);
    post_updates_overlapping(old, nullptr);
}

Window* front_window() {
    if (is_palette(window_list)) return window_list->next;
    return window_list;
}

Window* window_from_id(int32_t id) {
    if (id == 0) return nullptr;
    for (Window* w = window_list; w; w = w->next)
        if (w->id == id) return w;
    return nullptr;
}

// ---------------------------------------------------------------- frames

void draw_window_frame(Window* w) {
    if (!w) return;
    w->frame_rect = compute_frame_rect(w);
    hide_mouse_cursor();
    frame_kind_of(*w).draw(*w, get_window_content_rect(w));
    show_mouse_cursor();
}

// The title bar stops at the content frame's top edge: the content's first
// row belongs to the content.
int16_t find_window(Point where, Window** out) {
    if (out) *out = nullptr;
    if (where.y < 20) return IN_MENU_BAR;
    Window* w = window_list;
    while (w && !is_point_in_rect(where, w->frame_rect)) w = w->next;
    if (!w) return IN_NO_WINDOW;
    if (out) *out = w;
    const TitleBarShape* bar = frame_kind_of(*w).title_bar;
    if (!bar) return IN_CONTENT;
    const Rect& f = w->frame_rect;
    const Rect title = {static_cast<int16_t>(f.left - 1), f.top, static_cast<int16_t>(f.right + 1),
                        static_cast<int16_t>(f.top + bar->bar_height)};
    if (!is_point_in_rect(where, title)) return IN_CONTENT;
    const Rect close = {static_cast<int16_t>(f.left + bar->close_left), static_cast<int16_t>(f.top + bar->close_top),
                        static_cast<int16_t>(f.left + bar->close_right),
                        static_cast<int16_t>(f.top + bar->close_bottom)};
    return is_point_in_rect(where, close) ? IN_CLOSE_BOX : IN_TITLE_BAR;
}

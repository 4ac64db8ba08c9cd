// The page layout dialog: the one-metre drawing reduced into a square box
// with the figure drawn small, and the drawing window's rectangle ("Ventana
// de diseño", mode 0) or the page's ("Ventana previa", mode 1, before
// printing) dragged across it as an inverted frame.
//
//   run_page_setup_dialog    true when the dialog ended with OK
//   drag_page_rect_callback  the hand over the frame, the drag clamped to the box
//
// OK moves the rectangle by the drag times f, the figure units of a box
// pixel: without a drag nothing moves.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "docs/docs.h"
#include "docs/printing.h"
#include "figure/figure.h"
#include "platform/host.h"
#include "shell/toolbox/dialogs.h"
#include "shell/toolbox/toolbox.h"
#include "view/hover.h"
#include "view/primitives.h"
#include "view/view.h"

namespace {

enum : int16_t { ITEM_OK = 1, ITEM_CANCEL = 2, ITEM_BOX = 3, ITEM_CAPTION = 4, ITEM_SUMMARY = 6 };
// The drawing's half width in figure units.
constexpr double DRAWING_HALF = 1500.0;

// The dialog's state while it runs.
struct PageLayout {
    Window* dialog;
    Rect box;        // item 3, dialog-local
    double f;        // figure units per box pixel
    Rect layout;     // the rectangle dragged, figure units, as it was
    Rect frame;      // its box rectangle, dialog-local, as dragged so far
    Point dragged;   // the whole drag, box pixels
};

PageLayout layout_state;

int16_t half_width(const Rect& r) { return static_cast<int16_t>((r.right - r.left) / 2); }
int16_t half_height(const Rect& r) { return static_cast<int16_t>((r.bottom - r.top) / 2); }

// The layout rectangle in box pixels, dialog-local.
Rect box_rect_of(const Rect& layout, const PageLayout& s) {
    const int16_t c = half_width(s.box), d = half_height(s.box);
    auto x = [&](int16_t v) { return static_cast<int16_t>(v / s.f + c + s.box.left); };
    auto y = [&](int16_t v) { return static_cast<int16_t>(v / s.f + d + s.box.top); };
    return {x(layout.left), y(layout.top), x(layout.right), y(layout.bottom)};
}

// The inverted frame, in the dialog's port.
void invert_frame(const Rect& r) {
    Port* kept;
    get_port(&kept);
    set_port(&layout_state.dialog->port);
    const int16_t l = r.left, t = r.top, rt = r.right, b = r.bottom;
    draw_raster_rect(RECT_INVERT, COORD_LOCAL, l, t, rt, t + 1, COLOUR_BLACK);
    if (b - t > 1) draw_raster_rect(RECT_INVERT, COORD_LOCAL, l, b - 1, rt, b, COLOUR_BLACK);
    if (b - t > 2) {
        draw_raster_rect(RECT_INVERT, COORD_LOCAL, l, t + 1, l + 1, b - 1, COLOUR_BLACK);
        if (rt - l > 1) draw_raster_rect(RECT_INVERT, COORD_LOCAL, rt - 1, t + 1, rt, b - 1, COLOUR_BLACK);
    }
    set_port(kept);
}

// ------------------------------------------------------------ the figure

// The figure drawn small into the box, the box centre as its origin and the
// box as its clip; objects below the texts thin, unlabelled, unfilled.
void draw_small_figure(const PageLayout& s) {
    Port* kept;
    get_port(&kept);
    const Rect screen = get_window_content_rect(s.dialog);
    const int16_t c = half_width(s.box), d = half_height(s.box);
    const auto x0 = static_cast<int16_t>(screen.left + s.box.left + c), y0 = static_cast<int16_t>(screen.top + s.box.top + d);
    Port box_port = {{static_cast<int16_t>(-x0), static_cast<int16_t>(-y0), static_cast<int16_t>(640 - x0), static_cast<int16_t>(480 - y0)},
                     {static_cast<int16_t>(-c), static_cast<int16_t>(-d), c, d}};
    set_port(&box_port);
    const ClipBounds kept_clip = view_clip;
    const uint8_t kept_held = view_clip_held;
    view_clip = {static_cast<int16_t>(1 - c), static_cast<int16_t>(c - 1), static_cast<int16_t>(1 - d), static_cast<int16_t>(d - 1)};
    view_clip_held = 255;
    raster.temporary = 0;
    raster.target = 1;
    hide_mouse_cursor();
    for (GeomObject* o : figure_objects()) {
        if (type_code(o) >= TYPE_TEXT) {
            draw_object(o);
            continue;
        }
        const uint8_t thickness = o->thickness, style = o->style;
        TextBox* label = o->text_box;
        o->thickness = 0, o->style = 0, o->text_box = nullptr;
        draw_object(o);
        o->thickness = thickness, o->style = style, o->text_box = label;
    }
    show_mouse_cursor();
    view_clip = kept_clip;
    view_clip_held = kept_held;
    set_port(kept);
    update_view_clip();
}

// --------------------------------------------------------------- texts

std::string printer_summary() {
    const PrinterConfig& c = printer_config;
    const PrinterDesc& d = printer_descs[c.model];
    const char* ports[3] = {"LPT1", "LPT2", "LPT3"};
    return std::string("Preparar impresora:\r") + d.name + "\r" + d.page_size_names[c.page_size] + ", " +
           (c.portrait ? "Vertical" : "Horizontal") + "\r" + d.resolution_names[c.resolution] + ", " +
           ports[std::clamp<int16_t>(c.port, 0, 2)];
}

void set_static_text(Window* dialog, int16_t n, const std::string& utf8) {
    int16_t kind;
    DialogItem* item = nullptr;
    Rect rect;
    get_dialog_item(dialog, n, &kind, &item, &rect);
    TextBox* box = item ? dialog_item_textbox(item) : nullptr;
    if (!box) return;
    const char* text = cp437_text(utf8);
    box->length = 0;
    box->sel_start = box->sel_end = 0;
    if (box->text && box->capacity > 0) box->text[0] = 0;
    insert_into_textbox(text, static_cast<int32_t>(std::strlen(text)), box);
}

// ---------------------------------------------------------------- the drag

bool pointer_in(const Rect& r, Point local) { return local.x >= r.left && local.x < r.right && local.y >= r.top && local.y < r.bottom; }

Point pointer_local() {
    const Rect screen = get_window_content_rect(layout_state.dialog);
    return {static_cast<int16_t>(input.mouse_position.x - screen.left), static_cast<int16_t>(input.mouse_position.y - screen.top)};
}

// The frame moved by (dx, dy) from `start`, each edge kept in the box.
Rect clamped_frame(const Rect& start, int32_t dx, int32_t dy) {
    const Rect& box = layout_state.box;
    dx = std::clamp<int32_t>(dx, box.left - start.left, box.right - start.right);
    dy = std::clamp<int32_t>(dy, box.top - start.top, box.bottom - start.bottom);
    if (start.right - start.left > box.right - box.left) dx = box.left - start.left;
    if (start.bottom - start.top > box.bottom - box.top) dy = box.top - start.top;
    return {static_cast<int16_t>(start.left + dx), static_cast<int16_t>(start.top + dy),
            static_cast<int16_t>(start.right + dx), static_cast<int16_t>(start.bottom + dy)};
}

void drag_frame(Point from) {
    PageLayout& s = layout_state;
    const Rect start = s.frame;
    set_mouse_cursor(&closed_hand_cursor);
    while (is_mouse_button_down() && host.has_input()) {
        wait_for_input();
        const Point at = pointer_local();
        const Rect moved = clamped_frame(start, at.x - from.x, at.y - from.y);
        if (moved.left == s.frame.left && moved.top == s.frame.top) continue;
        invert_frame(s.frame);
        s.frame = moved;
        invert_frame(s.frame);
    }
    s.dragged = {static_cast<int16_t>(s.dragged.x + s.frame.left - start.left),
                 static_cast<int16_t>(s.dragged.y + s.frame.top - start.top)};
    set_mouse_cursor(&arrow_cursor);
}

}  // namespace

uint8_t drag_page_rect_callback(Window*, const Event* event, int16_t* result) {
    const Point at = pointer_local();
    const bool inside = pointer_in(layout_state.frame, at);
    if (!event) {
        set_mouse_cursor(inside ? &open_hand_cursor : &arrow_cursor);
        return inside ? 255 : 0;
    }
    if (event->type != MOUSE_DOWN || !result || *result != ITEM_BOX || !inside) return inside ? 255 : 0;
    drag_frame(at);
    *result = -1;
    return 255;
}

void redraw_drawing_window() {
    if (!drawing_window) return;
    Port* kept;
    get_port(&kept);
    set_port(&drawing_window->port);
    update_view_clip();
    draw_raster_rect(RECT_FILL, COORD_LOCAL, view_clip.left, view_clip.top, view_clip.right + 1, view_clip.bottom + 1, 0);
    post_update_event(drawing_window);
    set_port(kept);
}

namespace {

// The dialog of the mode, its state set: the rectangle to drag, the box, f.
Window* open_layout_dialog(int16_t mode) {
    const DialogTemplate& t = dialog_template(TEMPLATE_PAGE_LAYOUT);
    Window* dialog = mode == 0 ? create_dialog(t.items, std::min<int16_t>(t.count, PAGE_LAYOUT_DESIGN_ITEMS)) : create_dialog(t);
    if (!dialog) return nullptr;
    PageLayout& s = layout_state;
    s = {};
    s.dialog = dialog;
    if (mode == 1) {
        set_static_text(dialog, ITEM_CAPTION, "Ventana previa");
        set_static_text(dialog, ITEM_SUMMARY, printer_summary());
        set_page_far_corner(&printer_config);
        s.layout = {printer_config.page_left, printer_config.page_top, printer_config.page_right, printer_config.page_bottom};
    } else {
        s.layout = drawing_window ? drawing_window->port.port_rect : Rect{0, 0, 600, 400};
    }
    int16_t kind;
    DialogItem* item = nullptr;
    get_dialog_item(dialog, ITEM_BOX, &kind, &item, &s.box);
    s.f = DRAWING_HALF / std::max<int16_t>(half_width(s.box), 1);
    s.frame = box_rect_of(s.layout, s);
    return dialog;
}

// The figure small in the box and the frame over it, until OK (true),
// "Cancelar" or the end of input; the figure at its own size again after.
bool run_layout_dialog(Window* dialog) {
    draw_dialog(dialog);
    FigureZoom zoom(1 / layout_state.f);
    draw_small_figure(layout_state);
    invert_frame(layout_state.frame);
    while (host.has_input()) {
        int16_t result = -1;
        run_dialog_step(drag_page_rect_callback, &result);
        if (current_dialog != dialog) return false;
        if (result == ITEM_OK || result == ITEM_CANCEL) return result == ITEM_OK;
    }
    return false;
}

// OK: the page's corner, or the view's origin, moved by the drag times f.
void apply_layout(int16_t mode) {
    const PageLayout& s = layout_state;
    const auto a = static_cast<int16_t>(s.layout.left + std::lround(s.dragged.x * s.f));
    const auto b = static_cast<int16_t>(s.layout.top + std::lround(s.dragged.y * s.f));
    if (mode == 1) {
        printer_config.page_left = a;
        printer_config.page_top = b;
        set_page_far_corner(&printer_config);
        return;
    }
    if (!drawing_window || (s.dragged.x == 0 && s.dragged.y == 0)) return;
    Port* kept;
    get_port(&kept);
    set_port(&drawing_window->port);
    set_origin(a, b);
    set_port(kept);
    redraw_drawing_window();
}

}  // namespace

uint8_t run_page_setup_dialog(int16_t mode) {
    Port* kept;
    get_port(&kept);
    Window* dialog = open_layout_dialog(mode);
    if (!dialog) return 0;
    const bool ok = run_layout_dialog(dialog);
    if (current_dialog == dialog) destroy_dialog(dialog);
    set_mouse_cursor(&arrow_cursor);
    set_port(kept);
    if (ok) apply_layout(mode);
    return ok ? 255 : 0;
}

// Scrolling the drawing window with Ctrl held: the whole figure follows the
// pointer as temporary drawing over an empty off-screen copy, and the copy
// is rebuilt at the new origin when the button comes up.
#include "figure/figure.h"
#include "figure/interactions.h"
#include "shell/toolbox/toolbox.h"
#include "view/animation.h"
#include "view/hover.h"
#include "view/redraw.h"
#include "view/view.h"

namespace {

// Every object and every spring as one temporary frame.
void draw_whole_frame() {
    raster.temporary = 255;
    raster.target = 1;
    for (GeomObject* o : figure_objects()) draw_object(o);
    draw_all_springs();
    flush_temporary_drawing();
}

// The origins the window may take: its content stays within
// -SCROLL_LIMIT .. SCROLL_LIMIT.
Rect scroll_limits(const Port& port) {
    const Rect& r = port.port_rect;
    return {-SCROLL_LIMIT, -SCROLL_LIMIT, static_cast<int16_t>(SCROLL_LIMIT - (r.right - r.left)),
            static_cast<int16_t>(SCROLL_LIMIT - (r.bottom - r.top))};
}

void move_origin_to(Point origin, const Rect& limits) {
    clamp_point_to_rect(&origin, limits);
    set_origin(origin.x, origin.y);
    if (drawing_window) set_port(&drawing_window->port);
}

}  // namespace

void drag_scroll_view(Point where, uint8_t jump) {
    if (!current_figure) return;
    if (drawing_window) set_port(&drawing_window->port);
    const Rect limits = scroll_limits(*current_port);
    Point start = global_to_local(where);
    raster.temporary = 255;
    raster.target = 1;
    flush_temporary_drawing();
    if (springs_shown()) force_full_clear = 255;
    redraw_figure(255);
    draw_whole_frame();
    if (jump) {
        move_origin_to(where, limits);
        draw_whole_frame();
    }
    while (!jump && is_mouse_button_down()) {
        Point p;
        get_mouse_position(&p);
        drag_state.dx = p.x - start.x;
        drag_state.dy = p.y - start.y;
        if (drag_state.dx == 0 && drag_state.dy == 0) {
            wait_for_input();
            continue;
        }
        const Rect& r = current_port->port_rect;
        move_origin_to({static_cast<int16_t>(r.left - p.x + start.x), static_cast<int16_t>(r.top - p.y + start.y)},
                       limits);
        get_mouse_position(&start);
        draw_whole_frame();
    }
    redraw_figure(0);
    raster.temporary = 0;
}

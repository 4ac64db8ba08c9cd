// Moving, sizing and dragging windows. What a window uncovers is redrawn by
// the owners of the windows underneath, through update events.
#include "platform/bgi.h"
#include "shell/toolbox/toolbox.h"
#include "shell/toolbox/toolbox_internal.h"
#include "shell/toolbox/windows.h"

namespace {

Rect shift_rect(Rect r, int32_t dx, int32_t dy) {
    return {static_cast<int16_t>(r.left + dx), static_cast<int16_t>(r.top + dy), static_cast<int16_t>(r.right + dx),
            static_cast<int16_t>(r.bottom + dy)};
}

bool same_rect(const Rect& a, const Rect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Whether a window in front of `w` overlaps `area`.
bool covered_in_front(const Window* w, const Rect& area) {
    for (const Window* front = window_list; front && front != w; front = front->next)
        if (rects_overlap(front->frame_rect, area)) return true;
    return false;
}

// The pixels of a frame rectangle in the graphics library's block format,
// or null when the library cannot hold them in one block or memory is short.
void* save_frame_pixels(const Rect& r) {
    if (r.right <= r.left || r.bottom <= r.top) return nullptr;
    const unsigned size = imagesize(r.left, r.top, r.right - 1, r.bottom - 1);
    if (size == 0) return nullptr;
    void* block = mem_alloc(static_cast<int32_t>(size));
    if (block) getimage(r.left, r.top, r.right - 1, r.bottom - 1, block);
    return block;
}

// After a move without the saved picture, back to front: the windows that
// overlapped the old place, the moved window at its new one, and the windows
// in front of it that its redraw would cover.
void post_moved_updates(Window* at, const Window* moved, const Rect& old, const Rect& now, bool* passed) {
    if (!at) return;
    post_moved_updates(at->next, moved, old, now, passed);
    if (at == moved) {
        post_update_event(at);
        *passed = true;
    } else if (rects_overlap(at->frame_rect, old) || (*passed && rects_overlap(at->frame_rect, now))) {
        post_update_event(at);
    }
}

void draw_outline(const Rect& r) {
    raster.temporary = 255;
    raster.target = 1;
    draw_raster_rect(RECT_FRAME, COORD_SCREEN, r.left, r.top, r.right, r.bottom, COLOUR_BLACK);
    flush_temporary_drawing();
    raster.temporary = 0;
}

// Moves r inside the limit without changing its size; where it does not
// fit, its left and top edges are kept at the limit's.
void keep_inside(Rect* r, const Rect& limit) {
    int32_t dx = 0, dy = 0;
    if (r->right > limit.right) dx = limit.right - r->right;
    if (r->left + dx < limit.left) dx = limit.left - r->left;
    if (r->bottom > limit.bottom) dy = limit.bottom - r->bottom;
    if (r->top + dy < limit.top) dy = limit.top - r->top;
    *r = shift_rect(*r, dx, dy);
}

}  // namespace

// The saved picture is used only when no window in front overlaps the old
// or the new place: it would carry that window's pixels along, or be put
// over it.
void move_window(Window* w, int16_t h, int16_t v) {
    if (!w) return;
    const int32_t dx = h + w->port.bounds.left, dy = v + w->port.bounds.top;
    if (dx == 0 && dy == 0) return;
    const Rect old = w->frame_rect;
    const Rect now = shift_rect(old, dx, dy);
    void* picture = nullptr;
    if (w->visible) {
        hide_mouse_cursor();
        if (!covered_in_front(w, old) && !covered_in_front(w, now)) picture = save_frame_pixels(old);
        fill_rect(COORD_SCREEN, old, COLOUR_WHITE);
        if (picture) {
            post_updates_overlapping(old, w);
        } else {
            bool passed = false;
            post_moved_updates(window_list, w, old, now, &passed);
        }
    }
    w->frame_rect = now;
    w->port.bounds = shift_rect(w->port.bounds, -dx, -dy);
    if (!w->visible) return;
    if (picture) {
        hide_mouse_cursor();
        putimage(now.left, now.top, picture, COPY_PUT);
        mem_free(&picture);
    }
    show_mouse_cursor();
}

void size_window(Window* w, int16_t width, int16_t height) {
    if (!w) return;
    Rect& content = w->port.port_rect;
    const int32_t dw = width - (content.right - content.left), dh = height - (content.bottom - content.top);
    if (dw == 0 && dh == 0) return;
    if (w->visible) {
        fill_rect(COORD_SCREEN, w->frame_rect, COLOUR_WHITE);
        if (dw < 0 || dh < 0) post_updates_overlapping(w->frame_rect, nullptr);
        else post_update_event(w);
    }
    for (Rect* r : {&w->frame_rect, &content}) {
        r->right = static_cast<int16_t>(r->right + dw);
        r->bottom = static_cast<int16_t>(r->bottom + dh);
    }
    if (w->visible) show_window(w);
}

// The outline follows the pointer (screen coordinates) as temporary drawing
// over the off-screen copy of the screen; the window moves once, at the
// release, by the outline's distance from where it started.
void drag_window(Window* w, Point start, const Rect& limit) {
    if (!w) return;
    const Rect from = w->frame_rect;
    Rect shown = from;
    full_restore = 255;
    draw_outline(shown);
    while (is_mouse_button_down()) {
        Point pointer;
        get_mouse_position(&pointer);
        pointer = local_to_global(pointer);
        Rect candidate = shift_rect(from, pointer.x - start.x, pointer.y - start.y);
        keep_inside(&candidate, limit);
        if (same_rect(candidate, shown)) {
            wait_for_input();
            continue;
        }
        shown = candidate;
        draw_outline(shown);
    }
    flush_temporary_drawing();  // a frame with nothing in it takes the outline back
    full_restore = 0;
    move_window(w, static_cast<int16_t>(shown.left - from.left - w->port.bounds.left),
                static_cast<int16_t>(shown.top - from.top - w->port.bounds.top));
}

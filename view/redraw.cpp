// The off-screen copy of the drawing window: cleared by a full fill or by
// erasing the objects one by one, whichever was measured faster, and filled
// with every object that does not move.
#include "view/animation.h"
#include "view/primitives.h"
#include "view/redraw.h"
#include "view/view.h"

#include <algorithm>

#include "figure/figure.h"
#include "figure/interactions.h"
#include "shell/toolbox/toolbox.h"

Window* drawing_window;
int32_t clear_duration;
uint8_t prefer_full_clear;
uint8_t force_full_clear;

namespace {

// A text box is erased over at least this width, and this far around it.
constexpr int32_t ERASE_MINIMUM_WIDTH = 30;
constexpr int32_t ERASE_MARGIN = 6;

template <typename Visit>
void for_each_object(Visit visit) {
    for (GeomObject* o : figure_objects()) visit(o);
}

void fill_view_clip() {
    update_view_clip();
    draw_raster_rect(RECT_FILL, COORD_LOCAL, view_clip.left, view_clip.top, view_clip.right + 1,
                     view_clip.bottom + 1, 0);
}

void erase_text_box(const TextBox* box) {
    const int32_t width = std::max<int32_t>(box->width, ERASE_MINIMUM_WIDTH);
    draw_raster_rect(RECT_FILL, COORD_LOCAL, box->left - ERASE_MARGIN, box->top - ERASE_MARGIN,
                     box->left + width + ERASE_MARGIN, box->top + box->height + ERASE_MARGIN, 0);
}

// Draws the object in colour 0 where it was drawn; a hidden one is erased
// as though shown, which covers its dimmed form too.
void erase_drawn_object(GeomObject* object) {
    const uint8_t colour = object->colour;
    const uint8_t flags = object->flags;
    object->colour = static_cast<uint8_t>(colour & 0xF0);
    object->flags |= OBJ_SHOWN;
    draw_object(object);
    object->colour = colour;
    object->flags = flags;
}

// False when an object with a fill colour stopped the pass: the whole
// rectangle was filled instead.
bool erase_objects_one_by_one() {
    bool erased = true;
    GeomObject* next = nullptr;
    for (GeomObject* o = first_object(); o && erased; o = next_object(o, &next) ? next : nullptr) {
        if (is_text_like_object(o) && o->text_box) {
            erase_text_box(o->text_box);
        } else if (o->colour & 0xF0) {  // a fill colour: only a full fill clears it
            fill_view_clip();
            erased = false;
        } else {
            erase_drawn_object(o);
        }
    }
    return erased;
}

bool is_first_moving(const GeomObject* object) {
    return moving_list.count > 0 && moving_list.objects[0] == object;
}

}  // namespace

void redraw_figure(uint8_t all) {
    if (!raster_ready()) return;  // before start-up has the raster engine's buffers
    raster.temporary = 0;
    raster.target = 2;
    reset_temporary_drawing();
    if (all) {
        clear_drawing_area();
    } else {
        draw_static_objects();
        draw_all_springs();
    }
    raster.target = 1;
}

void clear_drawing_area() {
    const int32_t start = get_tick_count();
    if (clear_duration == 0 || prefer_full_clear || force_full_clear) {
        fill_view_clip();
        clear_duration = get_tick_count() - start;
    } else if (erase_objects_one_by_one() && get_tick_count() - start > clear_duration) {
        prefer_full_clear = 255;
    }
    force_full_clear = 0;
}

// An empty figure still gets a cleared copy, so no picture of a figure
// that was emptied stays behind.
void draw_static_objects() {
    clear_drawing_area();
    for_each_object([](GeomObject* o) {
        if (!(o->flags & OBJ_MARK) && !is_first_moving(o)) draw_object(o);
    });
}

void recompute_and_redraw_all(GeomObject* object) {
    if (!current_figure) return;
    Port* saved = nullptr;
    get_port(&saved);
    if (drawing_window) set_port(&drawing_window->port);
    if (object) object->flags |= OBJ_MARK;
    redraw_figure(255);
    raster.temporary = 255;
    raster.target = 1;
    // The old picture as one frame, then the new one: the second flush takes
    // back whatever of the old picture the new one does not cover.
    for_each_object([](GeomObject* o) { draw_object(o); });
    flush_temporary_drawing();
    for_each_object([](GeomObject* o) {
        update_object_flags(o);
        draw_object(o);
    });
    flush_temporary_drawing();
    if (object) object->flags &= static_cast<uint8_t>(~OBJ_MARK);
    redraw_figure(0);
    raster.temporary = 0;
    set_port(saved);
}

void record_traces() {
    const ObjectList* traces = current_figure ? current_figure->redraw_list : nullptr;
    const int16_t n = object_list_count(traces);
    if (n <= 0) return;
    const int16_t target = raster.target;
    const uint8_t temporary = raster.temporary;
    raster.target = 2;
    raster.temporary = 0;
    for (int16_t i = 0; i < n; ++i) {
        GeomObject* o = traces->objects[i];
        TextBox* label = o->text_box;
        o->text_box = nullptr;  // labels leave no trace
        draw_object(o);
        o->text_box = label;
    }
    raster.target = target;
    raster.temporary = temporary;
}

// "Revisar construcción": the figure replayed one object at a time under the
// arrow keys, the current step blinking; Enter may cut the figure back to
// the current step.
#include <string>

#include "figure/figure.h"
#include "platform/host.h"
#include "shell/shell.h"
#include "shell/shell_texts.h"
#include "shell/toolbox/windows.h"
#include "view/view.h"

uint8_t reviewing;

namespace {

constexpr int32_t BLINK_TICKS = 5;

struct ReviewSkips {
    bool hidden;        // hidden objects are passed over
    bool intermediate;  // intermediate objects of macro applications too
};

bool is_step(const GeomObject* o, ReviewSkips skip) {
    if (skip.hidden && !(o->flags & OBJ_SHOWN)) return false;
    if (skip.intermediate && o->final_step == 0) return false;
    return true;
}

// The first step after `from` (or at `from` itself with `inclusive`).
GeomObject* next_step(GeomObject* from, ReviewSkips skip, bool inclusive) {
    for (GeomObject* o : objects_from(from)) {
        if ((inclusive || o != from) && is_step(o, skip)) return o;
    }
    return nullptr;
}

// The last step before `from`, never the origin or the axes.
GeomObject* previous_step(GeomObject* from, ReviewSkips skip) {
    GeomObject* previous = nullptr;
    for (GeomObject* o = from; previous_object(o, &previous) && previous->number > 2; o = previous)
        if (is_step(previous, skip)) return previous;
    return nullptr;
}

void end_frame_fully() {
    full_restore = 255;
    flush_temporary_drawing();
    full_restore = 0;
}

void wait_ticks(int32_t ticks) {
    const int32_t start = get_tick_count();
    Event waiting;
    while (get_tick_count() - start < ticks && !event_available(EVERY_EVENT, &waiting) && host.has_input())
        wait_until_tick(start + ticks);
}

// Erases the step from the screen and the off-screen copy, and draws again
// every object up to the new step.
void step_back_to(GeomObject* from, GeomObject* to) {
    const uint8_t colour = from->colour;
    from->colour = 0;
    redraw_object(from);
    from->colour = colour;
    for (GeomObject* o : figure_objects()) {
        redraw_object(o);
        if (o == to) break;
    }
}

// Enter: the objects after the current step are deleted when the user
// agrees; an undo step comes first, so the cut can be undone.
void cut_back_to(GeomObject* current) {
    GeomObject* next = nullptr;
    if (!current || !next_object(current, &next) || !next) return;
    set_alert_text(shell_texts[ShellText::KEEP_WHICH_STATE], "", "", "");
    if (run_alert(131) != 1) return;
    reset_undo(0);
    clear_selection();
    for (GeomObject* o : objects_from(next)) select_object(o, 0, 255);
    delete_object(nullptr);
}

}  // namespace

void review_construction() {
    Figure* figure = current_figure;
    if (!figure || !drawing_window || figure->count < 2) return;
    const ReviewSkips skip = {tool_state.attribute_flags != HIDE_SHOW, (input.last_modifiers & ALT_KEY) == 0};
    reviewing = 255;
    const uint8_t showed_intermediate = show_intermediate_objects;
    show_intermediate_objects = 255;

    clear_selection();
    set_port(&drawing_window->port);
    fill_rect(COORD_LOCAL, drawing_window->port.port_rect, 0);
    GeomObject* origin = first_object();
    GeomObject* axes = nullptr;
    next_object(origin, &axes);
    draw_object(origin);
    draw_object(axes);
    GeomObject* current = nullptr;
    GeomObject* third = nullptr;
    if (axes && next_object(axes, &third) && third) current = next_step(third, skip, true);
    if (current) {
        select_object(current, 0, 0);
        redraw_object(current);
    }
    save_restore_screen(2);

    for (bool done = false; !done;) {
        Event event;
        if (!event_available(EVERY_EVENT, &event)) {
            if (!host.has_input()) break;  // nothing can come any more
            full_restore = 255;
            blink_selection();
            flush_temporary_drawing();
            full_restore = 0;
            wait_ticks(BLINK_TICKS);
            continue;
        }
        end_frame_fully();
        clear_selection();
        if (event.type != KEY_DOWN) break;  // the main loop takes it
        get_next_event(KEY_EVENTS, &event);
        switch (event.message & 0xFFFF) {
            case RIGHT_KEY_CODE:
            case DOWN_KEY_CODE:
                if (GeomObject* next = current ? next_step(current, skip, false) : nullptr) {
                    current = next;
                    redraw_object(current);
                }
                break;
            case LEFT_KEY_CODE:
            case UP_KEY_CODE:
                if (current && current->number > 3) {
                    if (GeomObject* previous = previous_step(current, skip)) {
                        step_back_to(current, previous);
                        current = previous;
                    }
                }
                break;
            case ENTER_KEY_CODE:
                cut_back_to(current);
                done = true;
                break;
            case ESC_KEY_CODE: done = true; break;
            default: break;
        }
        if (!done && current) select_object(current, 0, 0);
    }

    show_window(drawing_window);
    invalidate_main_windows();
    clear_selection();
    show_intermediate_objects = showed_intermediate;
    reviewing = 0;
}

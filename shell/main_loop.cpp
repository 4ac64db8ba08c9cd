// The main event loop: waiting with the idle work, dispatching, the
// window updates, the low-memory stages, and the heap report.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "calc/calc.h"
#include "docs/docs.h"
#include "figure/figure.h"
#include "platform/extender.h"
#include "shell/application.h"
#include "shell/menu_bar.h"
#include "shell/shell.h"
#include "shell/shell_texts.h"
#include "shell/toolbox/dialogs.h"
#include "shell/toolbox/text_boxes.h"
#include "shell/toolbox/windows.h"
#include "view/view.h"

// Waits for one event at a time and handles it, doing the hover tracking and the blinking of
// carets while nothing happens. Before an event is dispatched, the temporary drawing and the caret
// are taken off, so that handlers draw on a plain screen; afterwards the tool is configured for
// the kind now current and low memory is dealt with. Windows are not painted where a change is
// made: an update event is posted, and the redraw handler paints when the loop gets to it. Running
// out of memory reserves ends in quit_requested, the flag set here to ask for the end of the
// program.
uint8_t quit_requested;

void invalidate_main_windows() {
    post_update_event(drawing_window);
    post_update_event(calculator_window);
    post_update_event(tool_bar_window);
}

namespace {

// Blinks (idle) or takes off the caret of a text box in the port of `window`.
void step_caret(TextBox* box, Window* window, uint8_t idle) {
    // The caller's port is put back at the end, so blinking in another window doesn't redirect
    // later drawing.
    Port* saved = nullptr;
    get_port(&saved);
    if (window) set_port(&window->port);
    if (idle) caret_draw(box);
    else caret_hide(box);
    set_port(saved);
}

// The caret of an edited number's text box, and the number drawn again
// once the caret is off.
void step_object_caret(GeomObject* object, uint8_t idle) {
    if (idle) {
        caret_draw(object->text_box);
        return;
    }
    caret_hide(object->text_box);
    hide_mouse_cursor();
    draw_object(object);
    show_mouse_cursor();
}

bool edited_by_number_tool(const GeomObject* number) {
    return number->kind == &tool_kinds[KIND_NUM] || (number->kind == &tool_kinds[KIND_EQCO] && number->method == 0);
}

}  // namespace

void main_loop_pass() {
    Event event;
    while (!get_next_event(EVERY_EVENT, &event)) {
        // The event carries the modifier keys even when nothing has happened. Pressing or
        // releasing one marks the hover state dirty, so it is worked out again without a mouse
        // move.
        if (event.modifiers != input.last_modifiers) {
            input.last_modifiers = event.modifiers;
            hover_state.dirty = 255;
        }
        Point where;
        get_mouse_position(&where);
        track_mouse_idle(where);
        idle_step(255);
        wait_for_event();
    }
    full_restore = 255;
    flush_temporary_drawing();
    full_restore = 0;
    // Takes off the caret while the old focus is still set; the event may move the focus, and the
    // caret would then be left behind.
    idle_step(0);
    hover_state.dirty = 255;
    reset_hover_state();
    dispatch_event(event);
    // Comes after the dispatch because the event may have changed current_kind.
    configure_tool(current_kind);
    check_low_memory();
}

void idle_step(uint8_t idle) {
    if (calculator_entry_focus) {
        const Dialog* dialog = calculator_window ? calculator_window->dialog : nullptr;
        if (dialog && dialog->edit_field && dialog->edit_field->kind == ITEM_EDIT)
            step_caret(static_cast<TextBox*>(dialog->edit_field->content), calculator_window, idle);
        // The calculator entry has precedence: while it has the focus, no caret is drawn in the
        // figure.
        return;
    }
    GeomObject* focus = current_figure ? current_figure->focus : nullptr;
    if (!focus || !focus->text_box || !focus->type) return;
    if (focus->type->code == TYPE_TABLE || focus->type->code == TYPE_EQUATION) return;
    GeomObject* single = single_number_in_focus();
    // With several numbers selected there is no single place for a caret. A null result means no
    // number is selected in the text, and the caret belongs to the focus itself.
    if (single == several_numbers) return;
    if (!single) {
        step_object_caret(focus, idle);
    } else if (single->text_box && edited_by_number_tool(single)) {
        step_object_caret(single, idle);
    }
}

void dispatch_event(const Event& event) {
    switch (event.type) {
        case MOUSE_DOWN: {
            int distance = std::abs(event.where.x - input.last_up_where.x) + std::abs(event.where.y - input.last_up_where.y);
            input.last_down_time = event.when;
            // Measured from the last release to this press: soon enough, and at most 4 pixels away
            // in the two directions together. Set before on_button_down so that the handlers can
            // read it.
            input.is_double_click = input.last_down_time - input.last_up_time < input.double_click_time && distance < 5 ? 255 : 0;
            on_button_down(event);
            break;
        }
        case MOUSE_UP:
            input.last_up_time = event.when;
            input.last_up_where = event.where;
            break;
        case KEY_DOWN:
            on_key_down(event);
            break;
        case UPDATE_EVENT:
            handle_redraw_event(event);
            break;
        default:
            break;
    }
}

// An update names its window by id; one disposed since it was posted is gone.
void handle_redraw_event(const Event& event) {
    Window* window = window_from_id(event.message);
    if (window == nullptr) return;
    Port* saved = nullptr;
    get_port(&saved);
    hide_mouse_cursor();
    set_port(&window->port);
    if (window == drawing_window) {
        for (GeomObject* o : figure_objects()) {
            hide_mouse_cursor();
            draw_object(o);
        }
        show_mouse_cursor();
    } else if (window == palette_window) {
        show_window(window);
        palette_draw();
    } else if (window == calculator_window) {
        calculator_draw();
        // The palette is posted for redrawing after the calculator, so that it is painted last.
        if (palette_window) post_update_event(palette_window);
    } else if (window == tool_bar_window) {
        init_menu_bar_tools();
    } else if (window == side_bar_window) {
        draw_side_bar();
    }
    set_port(saved);
    show_mouse_cursor();
    Event waiting;
    // Waits for the last pending update, so a burst of them leads to one call.
    if (!event_available(UPDATE_EVENTS, &waiting)) save_restore_screen(2);
}

void check_low_memory() {
    MemoryReserve& m = memory_reserve;
    if (!m.low_memory) return;
    int missing = 0;
    // Counts the reserve blocks already used up. One or two missing ask the user whether to quit;
    // with all three gone the program quits after a message, without a choice.
    for (void* slot : m.reserve) missing += slot == nullptr;
    if (missing == 1) set_alert_text(shell_texts[ShellText::MEMORY_VERY_LOW], "", "", "");
    if (missing == 2) set_alert_text(shell_texts[ShellText::MEMORY_EXTREMELY_LOW], "", "", "");
    if (missing == 3) {
        show_message_box(shell_texts[ShellText::MEMORY_EXHAUSTED]);
        quit_requested = 255;
    }
    if (!quit_requested && missing > 0 && run_alert(131) == 1) quit_requested = 255;
    // Cleared after the warning, or it would come back after the next event.
    m.low_memory = 0;
    forget_clipboard_figure();
}

// Probes the heap for what can still be had, block by block, with a decimal
// search for the largest block at each pass. Only a heap with a ceiling is
// probed: without one the search would take the host's memory.
void show_memory_report(uint8_t show) {
    if (extender_limit() == 0) {
        std::fputs("plexo2: the heap has no ceiling: it is not probed\n", stderr);
        return;
    }
    constexpr int slots = 300;
    void* held[slots] = {};
    int count = 0;
    int64_t total = 0;
    int32_t biggest = 0;
    // The failed requests below are part of the search. The flag stays set across them and the
    // message, and is cleared last.
    memory_reserve.probing = 255;
    for (int pass = 0; pass < slots; pass++) {
        int32_t size = 0;
        // Builds the size digit by digit. If 2345 bytes are the most to be had, the large steps
        // fail at once, then 1000 fits twice, 100 three times, 10 four times and 1 five times.
        for (int32_t step = 10000000; step > 0; step /= 10) {
            // Keeps size + step from overflowing 32 bits.
            while (size <= INT32_MAX - step) {
                void* probe = mem_alloc(size + step);
                if (!probe) break;
                // Freed before the next, larger try, which needs the same room.
                mem_free(&probe);
                size += step;
            }
        }
        if (size == 0) break;
        count++;
        total += size;
        if (size > biggest) biggest = size;
        // Held until the end so that the next pass finds the next largest block instead of this
        // one again.
        held[pass] = mem_alloc(size);
    }
    for (void*& block : held) mem_free(&block);
    if (show) {
        std::string text = std::to_string(total) + " nb: " + std::to_string(count) + " big: " + std::to_string(biggest);
        for (int i = 0; i < 3; i++)
            text += "\rM" + std::to_string(i + 1) + ": " + std::to_string(memory_reserve.reserve[i] != nullptr);
        show_message_box(text.c_str());
    }
    memory_reserve.probing = 0;
}

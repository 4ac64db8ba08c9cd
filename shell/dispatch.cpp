// Pointer and key dispatch: where a button-down or a key goes.
#include "calc/calc.h"
#include "docs/docs.h"
#include "figure/figure.h"
#include "platform/bios.h"
#include "shell/application.h"
#include "shell/commands.h"
#include "shell/menu_bar.h"
#include "shell/shell.h"
#include "shell/toolbox/text_boxes.h"
#include "shell/toolbox/toolbox.h"
#include "shell/toolbox/windows.h"
#include "view/animation.h"
#include "view/view.h"

namespace {

constexpr char TAB = 9;
constexpr char BACKSPACE = 8;
constexpr char ENTER = 13;

// Commands use 0 for "nothing chosen", but dispatch_menu_command(0) chooses the pointer. A
// cancelled menu or a palette click without a command must therefore stop here, or it would give
// up the current tool.
void dispatch_if_any(int32_t command) {
    if (command != 0) dispatch_menu_command(command);
}

// A tool-bar or side-bar command runs while a figure exists; without one
// only the pointer is chosen.
void dispatch_tool_command(int32_t command) {
    // This test has to come first: the 0 passed on below means the pointer, while the 0 arriving
    // here means that nothing was picked.
    if (command == 0) return;
    dispatch_menu_command(current_figure ? command : 0);
}

// The Ctrl + letter keys that are not shortcuts.
void run_control_letter(char letter) {
    switch (letter) {
        case 'b': init_mouse(); break;
        case 'y': show_memory_report(255); break;
        case 'm': show_memory_report(0); break;
        case 'd':
            // Toggles between 1 and 2. The window is filled before the updates are posted, because
            // the redrawing comes later, when the main loop gets to those events.
            output_scale = output_scale == 2 ? 1 : 2;
            if (drawing_window) fill_rect(COORD_LOCAL, drawing_window->port.port_rect, 0);
            invalidate_main_windows();
            rescale_label_fonts();
            break;
        default: break;
    }
}

GeomObject* focus_object() { return current_figure ? current_figure->focus : nullptr; }

// Compares addresses in tool_kinds, so with no current kind the answer is false for each row.
bool is_current_kind(int kind_row) { return current_kind == &tool_kinds[kind_row]; }
bool text_box_tool_current() { return is_current_kind(KIND_TEXT) || is_current_kind(KIND_NUM) || is_current_kind(KIND_TABLE); }

// The number a focused text's edits go to: the one selected in it, or the
// focus itself.
GeomObject* focus_number() {
    GeomObject* focus = focus_object();
    if (focus && focus->type && focus->type->code == TYPE_NUMBER) return focus;
    // several_numbers is a marker compared by address, not a number to work on, so it is turned
    // into null before a caller can use it.
    GeomObject* single = single_number_in_focus();
    return single == several_numbers ? nullptr : single;
}

// Ctrl+R and Ctrl+U reach the focused text object.
void run_focus_control_letter(char letter, const Event& event) {
    GeomObject* focus = focus_object();
    if (!focus || !focus->text_box) return;
    if (letter == 'r') {
        GeomObject* number = focus_number();
        if (is_kind(number, KIND_FORMULA)) calculator_open(number);
    } else if (letter == 'u') {
        Event below = event;
        const TextBox* box = focus->text_box;
        // Places the unit menu just under the text: a box with top 40 and height 12 gives y = 52
        // in window coordinates, then made global because event positions are global.
        below.where = local_to_global(Point{box->left, static_cast<int16_t>(box->top + box->height)});
        if (unit_menu_command(focus, below)) send_text_edit(focus, edit_unit_code(unit_choice));
    }
}

// Whether the selection holds an object that takes keys of its own.
bool selection_has_boxed_object() {
    const ObjectList* selection = current_figure->selection;
    for (int16_t i = 0; i < object_list_count(selection); ++i)
        if (is_boxed_object(selection->objects[i])) return true;
    return false;
}

// The keys of the figure: the table being filled, the focus object, the
// selected boxed objects. True when one of them took the key.
bool figure_takes_key(const Event& event, char c) {
    // The caller has checked that a figure exists. The order of the tests is the priority: Esc
    // passes through, Tab goes to an open table, then the focus object, then the selected boxed
    // objects.
    Figure* f = current_figure;
    if ((event.message & 0xFFFF) == ESC_KEY_CODE) return false;  // Esc gives the tool up, focus and all
    if (c == TAB && f->table) {
        table_record_row = 255;  // a row of the values as they are
        update_object_flags(f->table);
        redraw_object(f->table);
        return true;
    }
    // A focus object uses up the key whatever it is, Backspace and Enter included, so on_key_down
    // doesn't go on to delete objects or evaluate the calculator. A number selected inside the
    // text gets the key in place of the text itself.
    if (GeomObject* focus = f->focus) {
        if (current_kind && !is_text_like_object(focus) && !text_box_tool_current()) {
            edit_current_text_object_key(event.message & 0xFFFF);
        } else {
            GeomObject* single = single_number_in_focus();
            drag_loop(&event, single && single != several_numbers ? single : focus);
        }
        return true;
    }
    // Backspace and Enter are left out so that on_key_down can still delete the selection or
    // evaluate with boxed objects selected. Delete arrives here as Backspace too.
    if (tool_state.mode == ToolMode::pointer && c != BACKSPACE && c != ENTER && selection_has_boxed_object()) {
        const ObjectList* selection = f->selection;
        for (int16_t i = 0; i < object_list_count(selection); ++i)
            if (is_boxed_object(selection->objects[i])) drag_loop(&event, selection->objects[i]);
        return true;
    }
    return false;
}

void backspace_key() {
    // In the middle of a construction the key takes back the last picked parent, and objects are
    // deleted with the pointer alone. Another tool with nothing picked ignores the key.
    if (current_kind && !text_box_tool_current() && object_list_count(current_figure->picked) > 0) {
        undo_last_parent();
    } else if (tool_state.mode == ToolMode::pointer) {
        reset_undo(0);
        delete_object(nullptr);
    }
}

// The arrow keys step from the last tool to its neighbour.
void step_to_neighbour_tool(int32_t key) {
    // Up gives dy = -1 and dx = 0, Right gives dy = 0 and dx = 1. A neighbour command of 0 leaves
    // the tool as it is, since dispatching it would choose the pointer.
    int16_t dy = key == UP_KEY_CODE ? -1 : key == DOWN_KEY_CODE ? 1 : 0;
    int16_t dx = key == LEFT_KEY_CODE ? -1 : key == RIGHT_KEY_CODE ? 1 : 0;
    int32_t command = tool_neighbour_command(last_tool_command, dy, dx);
    if (command == 0) return;
    menu_highlight_item(command_menu(command), command_item(command));
    dispatch_menu_command(command);
}

}  // namespace

void on_button_down(const Event& event) {
    Window* window = nullptr;
    int16_t part = window_part_at(event.where, &window);
    // Defining a macro and tracing gather several objects, so clicks in these modes act as if
    // Shift were down.
    const uint8_t extend = (event.modifiers & (LEFT_SHIFT_KEY | RIGHT_SHIFT_KEY)) || tool_state.mode == ToolMode::macro_definition || tool_state.mode == ToolMode::trace;
    switch (part) {
        case IN_CONTENT:
            if (!window) break;
            if (window == palette_window) {
                dispatch_if_any(palette_click(global_to_local(event.where)));
            } else if (window == calculator_window) {
                // A click in a calculator without entry focus opens it on calculator_object, and
                // that click is not passed on as input.
                if (calculator_entry_focus) handle_calculator_event(event);
                else calculator_open(calculator_object);
            } else if (window->role == ROLE_DRAWING) {
                click_in_drawing_window(event, extend ? 255 : 0);
            }
            break;
        case IN_TITLE_BAR:
            if (window && window == palette_window && drawing_window) {
                // The drag is bounded by the content of the drawing window, which is why the
                // branch needs that window to exist.
                drag_window(window, event.where, get_window_content_rect(drawing_window));
                const Rect at = get_window_content_rect(window);
                // The corner comes from the moved window, the size from the old palette_rect: a
                // palette from 100 to 160 dragged to left = 30 is kept as 30 to 90.
                palette_rect = Rect{at.left, at.top, static_cast<int16_t>(at.left + palette_rect.right - palette_rect.left),
                                    static_cast<int16_t>(at.top + palette_rect.bottom - palette_rect.top)};
            }
            break;
        case IN_MENU_BAR:
            dispatch_if_any(menu_bar_track(menu_bar_list.data(), event));
            break;
        case IN_CLOSE_BOX:
            if (window && window == palette_window) {
                palette_close();
                // Closing the palette also ends the attribute mode by choosing the pointer; other
                // modes go on without the palette.
                if (tool_state.mode == ToolMode::attribute) dispatch_menu_command(0);
            } else if (window && window == drawing_window) {
                close_figure(0);
            }
            break;
        case IN_TOOL_BAR:
            dispatch_tool_command(menu_bar_track(tool_menu_list, event));
            break;
        case IN_SIDE_BAR:
            dispatch_tool_command(menu_bar_track(side_bar_list.data(), event));
            break;
        default:
            break;
    }
}

void on_key_down(const Event& event) {
    const int32_t key = event.message & 0xFFFF;
    // Delete is folded into Backspace for the tests on c. The arrows and Esc are compared through
    // key, the full 16 bits, because c holds just the low byte.
    const char c = key == DELETE_KEY_CODE ? BACKSPACE : static_cast<char>(key & 0xFF);
    // Ctrl+C starts the springs of "Animación múltiple", as Enter does,
    // before it can be "Copiar".
    if (control_key_command(event) == 'c' && tool_state.mode == ToolMode::multiple_animation && springs_shown()) {
        drag_loop(&event, nullptr);
        return;
    }
    // Shortcuts come before the focus object and the calculator, so they work while text is being
    // edited.
    if (int32_t command = shortcut_to_command(event)) {
        dispatch_menu_command(command);
        return;
    }
    if (event.modifiers & ALT_KEY) {
        // An Alt key that opens no menu command gives 0 and falls through to the handling below.
        if (int32_t command = menu_bar_track(menu_bar_list.data(), event)) {
            dispatch_menu_command(command);
            return;
        }
    }
    // A Ctrl letter ends here even when neither function has a use for it, so it isn't typed into
    // a text.
    if (char letter = control_key_command(event)) {
        run_control_letter(letter);
        run_focus_control_letter(letter, event);
        return;
    }
    // The figure is asked before the calculator: with a focus object set, keys go there even if
    // the calculator entry has focus too.
    if (!current_figure || figure_takes_key(event, c)) return;
    if (calculator_entry_focus) {
        // Esc empties the calculator, then gives the tool up as anywhere.
        handle_calculator_event(event);
        if (key != ESC_KEY_CODE) return;
    }
    if (c == BACKSPACE) {
        backspace_key();
        return;
    }
    if (c == ENTER) {
        if (tool_state.mode == ToolMode::multiple_animation) drag_loop(&event, nullptr);
        else evaluate_calculator_expression();
        return;
    }
    switch (key) {
        case ESC_KEY_CODE: dispatch_menu_command(0); break;
        case UP_KEY_CODE:
        case DOWN_KEY_CODE:
        case LEFT_KEY_CODE:
        case RIGHT_KEY_CODE: step_to_neighbour_tool(key); break;
        default: break;
    }
}

// Pointer and key dispatch: where a button-down or a key goes. Clicks in
// the drawing window and the keys of figures and tools come with the tools.
#include "bios.h"
#include "figure.h"
#include "shell.h"
#include "toolbox.h"
#include "view.h"

namespace {

constexpr int32_t ESC_KEY_CODE = 0x011B;
constexpr int32_t UP_KEY_CODE = 0x4800;
constexpr int32_t DOWN_KEY_CODE = 0x5000;
constexpr int32_t LEFT_KEY_CODE = 0x4B00;
constexpr int32_t RIGHT_KEY_CODE = 0x4D00;

void dispatch_if_any(int32_t command) {
    if (command != 0) dispatch_menu_command(command);
}

// A tool-bar or side-bar command runs while a figure exists; without one
// only the pointer is chosen.
void dispatch_tool_command(int32_t command) {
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
            output_scale = output_scale == 2 ? 1 : 2;
            if (drawing_window) fill_rect(COORD_LOCAL, drawing_window->port.port_rect, 0);
            invalidate_main_windows();
            break;
        default: break;
    }
}

// The arrow keys step from the last tool to its neighbour.
void step_to_neighbour_tool(int32_t key) {
    int16_t dy = key == UP_KEY_CODE ? -1 : key == DOWN_KEY_CODE ? 1 : 0;
    int16_t dx = key == LEFT_KEY_CODE ? -1 : key == RIGHT_KEY_CODE ? 1 : 0;
    int32_t command = tool_neighbour_command(last_tool_command, dy, dx);
    if (command == 0) return;
    menu_highlight_item(static_cast<int16_t>(command >> 16), static_cast<int16_t>(command & 0xFFFF));
    dispatch_menu_command(command);
}

}  // namespace

void on_button_down(const Event& event) {
    Window* window = nullptr;
    int16_t part = window_part_at(event.where, &window);
    switch (part) {
        case IN_MENU_BAR:
            dispatch_if_any(menu_bar_track(menu_bar_list.data(), event));
            break;
        case IN_CLOSE_BOX:
            if (window && window == palette_window) {
                palette_close();
                if (tool_mode == 6) dispatch_menu_command(0);
            } else if (window && window == drawing_window) {
                close_figure(0);
            }
            break;
        case 128:
            dispatch_tool_command(menu_bar_track(tool_menu_list, event));
            break;
        case 129:
            dispatch_tool_command(menu_bar_track(side_bar_list.data(), event));
            break;
        default:
            break;
    }
}

void on_key_down(const Event& event) {
    int32_t key = event.message & 0xFFFF;
    if (int32_t command = shortcut_to_command(event)) {
        dispatch_menu_command(command);
        return;
    }
    if (event.modifiers & ALT_KEY) {
        if (int32_t command = menu_bar_track(menu_bar_list.data(), event)) {
            dispatch_menu_command(command);
            return;
        }
    }
    if (char letter = control_key_command(event)) {
        run_control_letter(letter);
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

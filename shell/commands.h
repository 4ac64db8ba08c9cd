// Menu commands: every command of the program (menu bar, keyboard shortcut,
// tool bar, side-bar attribute button, attribute palette) arrives here as one
// code, menu number << 16 | item number (items counted from 1, separators
// not counted), and runs its action. Also the about box, the reset of the
// interaction that precedes most commands, the axes item and the unit pop-up
// of number objects.
#pragma once

#include <array>
#include <cstdint>

#include "shell/toolbox/ports.h"

struct Event;
struct GeomObject;

// Menu numbers of the command codes: 1-4 the menus of the menu bar;
// 128..1000 tool commands (the tool groups 128-138, and whatever no table
// names); FIRST_ATTRIBUTE_MENU..LAST_ATTRIBUTE_MENU (1001..1008, the
// toolbox's COLOUR_MENU ... TEXT_STYLE_MENU) the cells of the attribute groups.
inline constexpr int16_t EDIT_MENU = 2;
inline constexpr int16_t FIRST_TOOL_MENU = 128;
inline constexpr int16_t LAST_TOOL_MENU = 1000;

inline constexpr int32_t command_code(int16_t menu, int16_t item) {
    return static_cast<int32_t>(menu) << 16 | static_cast<uint16_t>(item);
}
inline constexpr int16_t command_menu(int32_t command) { return static_cast<int16_t>(command >> 16); }
inline constexpr int16_t command_item(int32_t command) { return static_cast<int16_t>(command & 0xFFFF); }
// Item 1 of the first tool group: the pointer.
inline constexpr int32_t POINTER_COMMAND = command_code(FIRST_TOOL_MENU, 1);

// The last command whose menu number lies in 128..1000 (initially the
// pointer): the tool to go back to after a temporary action, and the start
// of the arrow keys' moves.
extern int32_t last_tool_command;
// The code of the last unit chosen in the unit pop-up (row * 32 + column).
extern uint8_t unit_choice;
// The last colour cell chosen, 1..15.
extern uint8_t last_colour;
// 255 while "Recuperar" re-reads the figure's file.
extern uint8_t reverting;
// 255 once fix/free or an attribute tool was chosen: the first change a click
// makes takes an undo step first (and clears it).
extern uint8_t undo_step_due;

// Runs the command. Command 0 brings back the pointer (and is run at
// start-up, after closing a figure and before many dialogs).
void dispatch_menu_command(int32_t command);
// The tool road of dispatch_menu_command: a tool kind or an attribute tool
// by the text of the command's item; neither brings the pointer back.
// tool_on_entry: last_tool_command as the dispatch found it.
void run_tool_command(int32_t command, int32_t tool_on_entry);
// Ends whatever interaction was going on: drags, focus, palette, temporary
// drawing, tool kind (the mode becomes the pointer, selector 0).
void reset_interaction_after_command();

// The about box over the screen until a key or a click; nothing when the
// picture cannot be read.
void show_about_box();
// The axes item's text and icon follow whether the axes are shown.
void update_axes_menu_text();

// Leaving hide/show (show 255) or fix/free (show 0): hidden or fixed
// objects are drawn again in their ordinary look.
void refresh_hidden_or_fixed(uint8_t show);
void walk_figure_objects(uint8_t show);
// A colour chosen with menu `menu_id` goes to the text being edited or to
// the default text style; 127 when nothing applied.
int16_t apply_colour_to_text(int16_t menu_id);

// Disposes the message window and gives its 51 lines back to the drawing
// window.
void close_message_window();

// An edit code (EDIT_CUT, edit_unit_code ...) for a text object, as the
// drag loop takes it.
void send_text_edit(GeomObject* target, int32_t code);

// The unit pop-up of a number object, or of the number selected in a text
// (none when two selected numbers have units): true when a unit was chosen
// (it is then in unit_choice).
uint8_t unit_menu_command(GeomObject* object, const Event& event);
// point: screen coordinates. The chosen unit code, 255 when none.
uint8_t unit_popup(Point point, GeomObject* object);

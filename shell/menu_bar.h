// The menus the screen shows from start-up: the four text menus of the menu
// bar, the tool-group buttons of the tool bar, the eight attribute buttons
// of the side bar and the Trash; and the look-ups over them that the
// dispatch and the palette use.
//
// The menus live for the run: the menu bar list, the side-bar list and the
// Trash are built once; the tool list is freed and rebuilt from a menu
// configuration through add_tool_to_toolbar and add_tool_to_toolbar_by_field.
#pragma once

#include <array>
#include <cstdint>

#include "shell/toolbox/fonts.h"
#include "shell/toolbox/menus.h"

struct ToolKind;
struct AttributeTool;

inline constexpr int16_t TRASH_MENU = 999;

// Menu 999: the tools taken out of the bar by the configuration editor. In
// no list; the editor appends it to the tool list while it runs.
extern Menu* trash_menu;
// The built-in Trash icons, 128 bytes each: the empty one, then the full one.
extern const std::array<uint8_t, 2 * ICON_BYTES> trash_icons;

// Builds the menu bar, the tool bar, the side bar and the Trash, in that
// order, with the fonts, the icon files and the tool tables loaded. Draws
// nothing: start-up then calls init_menu_bar_main and init_menu_bar_tools.
// Called again (the editor's original settings) it builds the tool bar
// anew; the text menus, the side bar and the Trash are kept. Leaves the 3D
// look selected. False when memory ran out for any part of it: what was
// built stays, and start-up cannot go on.
bool build_menus_and_toolbar();
// Its steps, each false when memory ran out for a menu, an item or a tool.
// build_tool_bar frees a tool list that exists (sparing the Trash) and adds
// the start-up tools of the eleven groups 128-138.
bool build_text_menus();
bool build_tool_bar();
bool build_attribute_buttons();
bool build_trash();
// A new, empty Trash at its place on the tool row; null when memory ran out.
Menu* create_trash_menu();
// Entry 0 of a Trash: the full icon while it holds a tool, else the empty
// one; its title stays "Trash". True when the icon changed.
bool show_trash_icon(Menu* trash);

// Adds one tool to tool-bar button `id`: a missing button is created at the
// end of the bar with the tool as entry 0 and item 1, `gap` becoming its
// group gap (units of 5 pixels); otherwise the tool becomes the last item
// with `gap` above it (units of 3 pixels). Nothing for a tool without a
// name, or for an id of a side-bar button. False when memory ran out (the
// bar as it was).
bool add_tool_to_toolbar(int16_t id, ToolKind* kind, uint8_t gap);
bool add_tool_to_toolbar_by_field(int16_t id, AttributeTool* tool, uint8_t gap);
// The macro group of the tool bar.
inline constexpr int16_t MACRO_GROUP = 134;
// A macro just defined as the last tool of the macro group, the tool bar
// drawn again; false when memory ran out.
bool add_macro_to_tool_bar(ToolKind* macro);


// The neighbouring tool of the tool command `command` (group << 16 | item):
// dx steps through the tool groups, dy through the items of the group
// reached, both wrapping around. A group reached without a current item
// gives its first item. 0 when `command` names no tool group or the group
// reached is empty: the answer never names item 0.
int32_t tool_neighbour_command(int32_t command, int16_t dy, int16_t dx);

// The attribute palette's window (a floating window), null while it is closed.
extern Window* palette_window;
// Where the attribute palette stands or will stand (screen coordinates).
extern Rect palette_rect;
// 255 once the palette was closed and no group set has been asked for since.
extern uint8_t palette_closed;
// Disposes the attribute palette when it is open, hides every group, and
// makes the drawing window the current port.
void palette_close();

// The side-bar pull-downs: the cell previewed on the open button (0 none),
// and a switch that stops the preview and the tear-off outline.
extern int16_t preview_item;
extern uint8_t no_preview;

// ------------------------------------------------------ attribute palette

int16_t colour_cell_menu_proc(Menu* menu, int16_t op, int16_t item, int16_t* result, Point* point);
int16_t icon_choice_menu_proc(Menu* menu, int16_t op, int16_t item, int16_t* result, Point* point);
// The outline of the palette that the menu's group would make, at a screen
// point (its top-left), over a saved screen area; hidden when `hide` is set,
// while a cell is previewed or over the bars. Its place becomes
// palette_rect, where the menu tracking rebuilds the palette.
void palette_outline_show(uint8_t hide, Point point, Menu* menu);
void palette_outline_draw();
void palette_outline_hide();
// Keeps palette_rect where the palette may stand, below the bars and above
// the message window, without changing its size.
void palette_clamp_rect();
// Fits the palette to the shown groups at palette_rect (at its own place
// when `reposition` is set and it exists), creating, moving or disposing it.
void palette_rebuild(uint8_t reposition);
// The palette window's contents (its update event), and a click in them
// (local point): the command of the cell hit, or 0.
void palette_draw();
int32_t palette_click(Point where);
// Shows in the palette the groups that the attribute selector names (0x04 or
// 0x200 colour, 0x01 thickness, 0x02 dash, 0x08-0x80 the five styles).
void palette_groups(int16_t selector);
// Makes a cell the current choice of its group (0 the colours, 1-7 the icon
// groups) and shows it in the palette and on the side-bar button. Nothing
// without a tool bar, for a cell the group lacks, or for the current choice
// while the palette is open.
void select_colour(int16_t cell);
void select_attribute_item(int16_t menu_index, int16_t item);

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
// look selected.
void build_menus_and_toolbar();
// Its steps. build_tool_bar frees a tool list that exists (sparing the
// Trash) and adds the start-up tools of the eleven groups 128-138.
void build_text_menus();
void build_tool_bar();
void build_attribute_buttons();
void build_trash();

// Adds one tool to tool-bar button `id`: a missing button is created at the
// end of the bar with the tool as entry 0 and item 1, `gap` becoming its
// group gap (units of 5 pixels); otherwise the tool becomes the last item
// with `gap` above it (units of 3 pixels). Nothing for a tool without a
// name, or for an id of a side-bar button.
void add_tool_to_toolbar(int16_t id, ToolKind* kind, uint8_t gap);
void add_tool_to_toolbar_by_field(int16_t id, AttributeTool* tool, uint8_t gap);

// The neighbouring tool of the tool command `command` (group << 16 | item):
// dx steps through the tool groups, dy through the items of the group
// reached, both wrapping around. A group reached without a current item
// gives its first item. 0 when `command` names no tool group or the group
// reached is empty: the answer never names item 0.
int32_t tool_neighbour_command(int32_t command, int16_t dy, int16_t dx);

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

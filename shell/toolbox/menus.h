// Menus: the pull-down lists of the menu bar, the tool-group buttons, the
// attribute buttons and the pop-ups; their records, drawing and tracking,
// and the keyboard shortcuts. A menu is drawn and asked questions only
// through its operation (`proc`).
#pragma once

#include <array>
#include <cstdint>

#include "shell/toolbox/ports.h"
#include "shell/toolbox/raster.h"

struct Event;
struct Menu;
struct Window;

// proc (menu, op, item, &result, &point): result is an item number in and
// out, point a screen point in and out.
using MenuProc = int16_t (*)(Menu* menu, int16_t op, int16_t item, int16_t* result, Point* point);

// Operation codes; 9 and above do nothing.
enum : int16_t {
    MenuDraw = 0,              // draw the open pull-down
    MenuHighlight = 1,         // draw `item` selected (clamped, scrolled into view); result: the item
    MenuLayout = 2,            // compute `rect`, reset the visible rows
    MenuHit = 3,               // result: 0 title, n > 0 item n, -1 nothing (in: 0 open, -1 not)
    MenuTitleNormal = 4,
    MenuTitleHighlighted = 5,
    MenuTitleDraw = 6,
    MenuPopupOffset = 7,       // point: offset from the origin to the middle of row `item`
    MenuUnhighlight = 8,       // draw row `item` normal
};

// The font of menus.
inline constexpr int16_t MENU_FONT = 2;

// Menu kinds.
enum : int16_t { MENU_LIST = 1, MENU_COLOUR_CELLS = 2, MENU_ICON_CHOICE = 3 };

// Marker of `data_marker`: the colour-cell menu has data of its own but no array.
inline constexpr uint8_t COLOUR_CELL_MARKER = 1;

// Allocated zeroed through mem_alloc. Item n (1 = first) is entry n of
// every item array; entry 0 of the texts is the title, entry 0 of the data
// the current choice. Texts and data, when present, hold the same number of
// entries and end with a null entry at the same index; gaps and values are
// indexed alike. Every array has `capacity` entries.
struct Menu {
    int16_t id;          // high half of the menu's command codes
    int16_t kind;        // MENU_LIST, MENU_COLOUR_CELLS or MENU_ICON_CHOICE
    Rect rect;           // the pull-down, screen coordinates (set by MenuLayout)
    int16_t origin_x, origin_y;  // top-left of the title or the button
    uint8_t group_gap;   // space before the button: units of 5 pixels (the first button: pixels)
    MenuProc proc;
    const char** item_texts;  // null when the menu has no texts; texts belong to their owner
    const void** item_data;   // icons (128 bytes) or other data; null when absent
    uint8_t* item_gaps;       // extra space above each item, units of 3 pixels; null while all are 0
    int16_t* item_values;     // logical colour of each item's text; null while all are 15 (black)
    int16_t capacity;         // entries of each item array: 2 at creation, grown by 5
    uint8_t title_key;        // mnemonic of the title (menus of the menu bar)
    const char* item_keys;    // one mnemonic letter per item, separators not counted; or null
    uint8_t data_marker;      // COLOUR_CELL_MARKER: data without an array (item_data stays null)
    int16_t current;          // colour-cell and icon-choice menus: the group's current item
    int16_t font;             // the font of the texts: MENU_FONT unless the owner chose another
};

// Null-terminated arrays of menus.
using MenuList = Menu**;

// The side-bar attribute buttons by menu number, top to bottom: side_bar_list
// entry i is menu COLOUR_MENU + i. Their cells' commands carry these numbers.
enum : int16_t {
    COLOUR_MENU = 1001,         // the colour cells (line colour, or fill colour with the fill selector)
    THICKNESS_MENU = 1002,      // line thickness
    DASH_MENU = 1003,           // dash pattern
    POINT_STYLE_MENU = 1004,    // point style: the first of the five style bytes
    ANGLE_STYLE_MENU = 1005,    // angle mark
    SEGMENT_STYLE_MENU = 1006,  // segment marks
    AXES_STYLE_MENU = 1007,     // axes
    TEXT_STYLE_MENU = 1008,     // texts: the last style byte
};
inline constexpr int16_t FIRST_ATTRIBUTE_MENU = COLOUR_MENU;
inline constexpr int16_t LAST_ATTRIBUTE_MENU = TEXT_STYLE_MENU;

// The menu bar (four text menus), the tool-group buttons (grown as they are
// appended) and the attribute buttons of the side bar.
extern std::array<Menu*, 5> menu_bar_list;
extern Menu** tool_menu_list;  // null before the first append
extern std::array<Menu*, 9> side_bar_list;

// The look: 255 bevelled (3D), 0 flat.
extern uint8_t menu_look_3d;

struct MenuMetrics {
    int16_t button_pitch;           // horizontal distance added between tool buttons
    int16_t bar_margin;             // left margin of the bars; gap of the attribute column
    int16_t tool_row_top;           // y of the tool buttons
    int16_t attribute_inset;        // added to the bar margin for the attribute buttons' x
    int16_t icon_cell;              // icon cell of hit boxes and the Trash position
    int16_t button_face;            // face of a bevelled button
    int16_t attribute_pitch_extra;  // vertical gap between attribute buttons
    int16_t tool_bar_height;        // button face + 2 bar margins; also the side bar's width
};
extern MenuMetrics menu_metrics;

// What the menus are doing: the current tool, the open pull-down, the
// attribute palette's groups and the modes that change the tracking.
struct MenuState {
    Menu* current_tool_menu;     // the tool group of the current tool, or null
    int16_t current_tool_item = -1;  // its item number, -1 none
    uint8_t popup_active;        // 255 while popup_menu_select runs
    uint8_t outline_shown;       // 255 while the palette's tear-off outline is on the screen
    uint8_t editor_mode;         // 255 while the configuration editor runs
    ScreenSaveBlock save_under;  // the screen under the open pull-down
    int16_t first_visible;       // the first row of the open list menu shown
    int16_t last_visible;        // its last row shown
    int16_t highlighted;         // the row drawn highlighted, 0 none
    // Entry i: 255 when the group of side-bar button i (side_bar_list[i])
    // is shown in the attribute palette.
    std::array<uint8_t, 8> shown;
};
extern MenuState menu_state;

extern Window* side_bar_window;
extern Window* tool_bar_window;

// ------------------------------------------------------ records and lists

// Null when memory runs out, for the record or for the array of an entry 0
// given.
Menu* create_menu(int16_t id, const void* data0, const char* text0, int16_t x, int16_t y, int16_t kind);
// The item becomes item after + 1; after < 0 or at or past the last item
// appends. False (the menu as it was) when memory runs out, or for a null
// menu or one with neither texts nor data.
bool insert_menu_item(Menu* menu, const void* data, const char* text, int16_t after, uint8_t gap);
void remove_menu_item(Menu* menu, int16_t n);
void set_menu_item_value(Menu* menu, int16_t n, int16_t value);
// free_data: the data entries were allocated by the caller and are freed too.
void free_menu(Menu* menu, uint8_t free_data);
void menu_list_append(Menu* menu);
void free_menu_list(uint8_t free_data);
// The tool list taken out whole (the list becomes empty, as before the
// first append), so that a new list can be built beside a kept one; then
// either put back, freeing the list built meanwhile, or freed with its
// menus but `spare` (the Trash, or null).
struct HeldMenuList {
    Menu** menus;       // the list, or null
    int16_t capacity;   // its entries
};
HeldMenuList take_tool_menu_list();
void put_back_tool_menu_list(HeldMenuList held);
void free_held_menu_list(HeldMenuList held, const Menu* spare);
Menu* menu_by_id(int16_t id);
int16_t menu_find_item(Menu* menu);
// Items of the menu (entries of the texts, else of the data, less the title).
int16_t menu_item_count(const Menu* menu);
// The data array, or null when the menu has none (or only a marker).
const void** menu_data_array(const Menu* menu);
// Whether the menu is a button (it has data, an array or a marker).
bool menu_has_data(const Menu* menu);
void set_menu_look(uint8_t flag);
// The font of menus in a logical colour.
void select_menu_font(uint8_t logical_colour);

// ----------------------------------------------------------------- drawing

void init_menu_bar_tools();
void draw_side_bar();
void init_menu_bar_main();
void draw_check_square(uint8_t sunken, int16_t x, int16_t y, uint8_t colour, int16_t size, uint8_t plain);
void draw_icon_button(int16_t x, int16_t y, const uint8_t* icon, uint8_t pressed);

// ---------------------------------------------------------------- tracking

// id << 16 | item, id << 16 for a title alone, 0 for nothing (or no list).
int32_t menu_bar_track(MenuList list, const Event& event);
// (left, top): current-port coordinates of the point row `item` comes under.
int32_t popup_menu_select(Menu* menu, int16_t top, int16_t left, int16_t item, uint8_t look_3d);
void menu_highlight_item(int16_t id, int16_t n);
void select_tool_by_record(const char* text);
int32_t shortcut_to_command(const Event& event);
// The parts window_part_at answers besides find_window's.
enum : int16_t { IN_TOOL_BAR = 128, IN_SIDE_BAR = 129 };
// The find_window part, with IN_TOOL_BAR and IN_SIDE_BAR for the bars.
int16_t window_part_at(Point point, Window** window);
// 255 when the point (current-port coordinates) lies on a floating window.
uint8_t point_in_floating_window(Point point);

// ------------------------------------------------------------------- hooks

// What the menus ask of the side bar's owner, the attribute palette and the
// configuration editor, all of the application, which installs them at
// start-up. A null entry does nothing and answers 0; a null operation makes
// the menu of that kind a list menu.
struct MenuHooks {
    MenuProc colour_cell_proc;   // the operation of MENU_COLOUR_CELLS menus
    MenuProc icon_choice_proc;   // the operation of MENU_ICON_CHOICE menus
    void (*hide_palette_outline)();                // takes the tear-off outline off the screen
    void (*rebuild_palette)(uint8_t reposition);   // fits the palette to the shown groups
    // Makes item `item` the current choice of side-bar button `menu_index`.
    void (*select_attribute_item)(int16_t menu_index, int16_t item);
    // Space or Backspace in the editor: 255 when the space above `item`
    // (before the button when 0) changed.
    uint8_t (*adjust_gap)(Menu* menu, int16_t item, uint8_t widen);
};
extern MenuHooks menu_hooks;

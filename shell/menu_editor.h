// The tool-bar configuration editor ("Configuración de herramientas"): a
// modal dialog beside which the user carries tools between the buttons'
// lists, onto new buttons at the end of the bar and into the Trash, which
// joins the tool list while the editor runs; Space and Backspace in an open
// list widen and narrow the spaces. Cancel puts back the bar as it was
// (read back from its menus text), "Ajustes originales" the start-up bar.
// A password, kept as a hash (menu_password.h), guards the editor.
#pragma once

#include <cstdint>
#include <string>

#include "shell/toolbox/menus.h"

struct Event;
struct Window;

// What the editor asks of others' parts, installed by them; a null entry
// does nothing.
struct MenuEditorHooks {
    void (*save_menus_command)();  // saves the menus text through the save command ("*.men")
};
extern MenuEditorHooks menu_editor_hooks;

// The editor's state while it runs.
struct MenuEditorState {
    const char* carried_text;     // the carried tool's text; null when nothing is carried
    const void* carried_icon;     // its icon
    int16_t carried_width;        // the width of the list it came from
    uint8_t changed;              // 255: Cancel has a snapshot to read back
    uint8_t restorable;           // 255: "Ajustes originales" has something to do
    int16_t trash_x;              // the Trash's place on the tool row
    std::string snapshot;         // the menus text of the bar when the editor opened
    uint8_t outline_shown;        // 255 while the carried tool's outline is on the screen
    Point outline_at;             // the pointer it was drawn for
    ScreenSaveBlock outline_save; // the screen under it
    uint8_t placeholders_shown;   // 255 while field 5 stands for the stored password
    uint8_t password_typed;       // 255 once field 5 was typed into
};
extern MenuEditorState menu_editor_state;

// Runs the editor.
void menu_editor();
// The configuration dialog's item callback; nonzero when it took the event.
uint8_t menuedit_event_callback(Window* dialog, const Event* event, int16_t* result);
// Takes out of `menu` the item whose text is `text` (it becomes the carried
// tool's list width); 255 when the bar changed shape (an emptied button
// left it), else 0.
uint8_t menuedit_take_item(Menu* menu, const char* text);
// Space (widen 255) and Backspace (0) in an open list: the space above item
// `item`, or before the button when 0. 255 when something changed.
uint8_t menuedit_adjust_gap(Menu* menu, int16_t item, uint8_t widen);
// The carried tool's label at the pointer (screen coordinates).
void menuedit_draw_carried_item(Point point, const char* text);
// The Trash's empty or full icon; the bar redrawn when it changed.
void menuedit_update_trash_icon();

// The moves of the callback, apart from tracking the pointer. A pick-up
// takes item `item` of `menu`; a drop puts the carried tool after item
// `item` of `menu` (as item 1 when 0), or with no menu, at `where` (screen
// coordinates): below the bar into the Trash, on the bar's row onto a new
// button when there is room. True when the tool was dropped.
void menuedit_pick_up(Menu* menu, int16_t item);
bool menuedit_drop(Menu* menu, int16_t item, Point where);
// The Trash appended to the tool list at its place, and taken out again.
void menuedit_append_trash();
void menuedit_remove_trash();
// The two restoring buttons: the snapshot read back (Cancel), the start-up
// bar with a fresh Trash holding the loaded user macros' tools.
void menuedit_read_snapshot();
void menuedit_original_settings();

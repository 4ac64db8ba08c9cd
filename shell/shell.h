// The application: start-up, the main event loop, the idle work, the
// low-memory stages and the road by which the program ends; what the
// executable's entry and the tests reach of it. The routines its own
// sources share stand in shell/application.h, the menu commands in
// shell/commands.h, the menu bar, tool bar and side bar in shell/menu_bar.h,
// the tool-bar editor in shell/menu_editor.h and the menus text file in
// shell/menus_file.h.
#pragma once

#include <cstdint>

#include "shell/toolbox/toolbox.h"

struct GeomObject;

extern uint8_t quit_requested;

extern char* program_directory;  // DOS form, no trailing backslash


// The slots and hooks every layer fills in the model's tables, installed
// in layer order (conics, values, view) and then the application's own
// hook; before the tables are used. A second call changes nothing.
void install_operations();
// The services the calculator window calls (calc.h calculator_hooks).
void install_calculator_hooks();
// The program: runs the start-up, then the main loop; ends the process.
[[noreturn]] void start_program(int argc, char** argv);
// The first step of start-up: what the application lends the toolbox (its
// window names, menu operations and hooks).
void install_toolbox_hooks();
// Every window of the main screen (drawing window, calculator, tool bar)
// gets an update.
void invalidate_main_windows();

// One pass of the main loop: waits (doing the idle work) for an event and
// handles it, then looks at the memory reserve.
void main_loop_pass();
void dispatch_event(const Event& event);
void handle_redraw_event(const Event& event);
void check_low_memory();
void show_memory_report(uint8_t show);

// The text of the Edit menu's first item ("Deshacer:Ctrl+Z" or
// "Rehacer:Ctrl+Z"); the text is static and stays the caller's.
void set_undo_item_text(const char* text);

// "Revisar construcción": the figure replayed step by step; 255 while it
// runs (intermediate objects of macros are drawn meanwhile).
extern uint8_t reviewing;
void review_construction();

// The rubber-band selection from a button-down on empty space.
void marquee_select(const Event& event);
// 255 when outer strictly contains inner on all four sides.
uint8_t rect_contains_strictly(const Rect& inner, const Rect& outer);
// The screen box of an arc or an angle mark (five value records).
void arc_bounding_rect(const GeomObject* arc, Rect* out);

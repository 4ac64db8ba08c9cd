// The application shell: start-up, the main event loop, the idle work, the
// low-memory stages and the road by which the program ends.
#pragma once

#include <cstdint>

#include "shell/toolbox/toolbox.h"

struct GeomObject;

extern uint8_t quit_requested;

extern char* program_directory;      // DOS form, no trailing backslash
extern uint8_t critical_error_seen;  // set by the critical-error handler


// The program: runs the start-up, then the main loop; ends the process.
[[noreturn]] void start_program(int argc, char** argv);

// One pass of the main loop: waits (doing the idle work) for an event and
// handles it, then looks at the memory reserve.
void main_loop_pass();
void dispatch_event(const Event& event);
void handle_redraw_event(const Event& event);
void check_low_memory();
void show_memory_report(uint8_t show);

void quit_command(uint8_t no_question);
int16_t close_figure(uint8_t no_question);
[[noreturn]] void terminate_program();

// The text of the Edit menu's first item ("Deshacer:Ctrl+Z" or
// "Rehacer:Ctrl+Z"); the text is static and stays the caller's.
void set_undo_item_text(const char* text);

// "Revisar construcción": the figure replayed step by step; 255 while it
// runs (intermediate objects of macros are drawn meanwhile).
extern uint8_t reviewing;
void review_construction();

// Where a button-down or a key goes: menus, tool bar, side bar, palette,
// calculator, or the drawing window by tool mode.
void on_button_down(const Event& event);
void on_key_down(const Event& event);
// A button-down in the drawing window's content; extend: Shift held, or
// the macro-definition or trace mode.
void click_in_drawing_window(const Event& event, uint8_t extend);
// The rubber-band selection from a button-down on empty space.
void marquee_select(const Event& event);
// 255 when outer strictly contains inner on all four sides.
uint8_t rect_contains_strictly(const Rect& inner, const Rect& outer);
// The screen box of an arc or an angle mark (five value records).
void arc_bounding_rect(const GeomObject* arc, Rect* out);

// One step of the idle work: 255 while waiting for an event (the caret
// blinks), 0 once after each event (the caret is taken off).
void idle_step(uint8_t idle);
// The save question before the figure is closed: 3 when unchanged; 1 save
// (-1 save under a new name), 2 cancel, 3 close without saving.
int16_t ask_save_before_close();

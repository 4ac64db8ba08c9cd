// What the application's own sources share of its main road: where a
// button-down or a key goes, the idle work, and the closing of the figure
// and of the program.
#pragma once

#include <cstdint>

struct Event;

// The answers of the save question before the figure is closed.
enum CloseAnswer : int16_t {
    SAVE_UNDER_NEW_NAME = -1,  // save, asking for a name (the figure has no file)
    NOT_ASKED = 0,             // the question could not be shown (ALERT_NOT_SHOWN)
    SAVE = 1,                  // save to the figure's file
    CANCEL = 2,                // keep the figure open
    DISCARD = 3,               // close without saving (or nothing to save)
};

// Where a button-down or a key goes: menus, tool bar, side bar, palette,
// calculator, or the drawing window by tool mode.
void on_button_down(const Event& event);
void on_key_down(const Event& event);
// A button-down in the drawing window's content; extend: Shift held, or
// the macro-definition or trace mode.
void click_in_drawing_window(const Event& event, uint8_t extend);

// One step of the idle work: 255 while waiting for an event (the caret
// blinks), 0 once after each event (the caret is taken off).
void idle_step(uint8_t idle);

// The save question before the figure is closed: DISCARD when unchanged,
// NOT_ASKED when memory ran out for the alert.
CloseAnswer ask_save_before_close();
// Closes the figure (asking first unless no_question) and opens a new empty
// one; false when the user cancelled or the question could not be asked.
// While reverting, an answer to save returns true at once and leaves the
// figure as it is.
bool close_figure(uint8_t no_question);
// Closes the figure as close_figure does and ends the program; returns
// only when the user cancelled. A question that could not be asked does
// not keep the program running, and no fresh figure is made.
void quit_command(uint8_t no_question);
[[noreturn]] void terminate_program();

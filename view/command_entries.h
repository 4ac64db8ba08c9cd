// What the menu commands need of the view: the default attribute records,
// the drag loop's door for edit commands, the focused text's selected
// number, and the resets of the hover and of the multiple animation.
// Included by view.h.
#pragma once

#include <array>
#include <cstdint>

#include "view/attributes.h"  // default attribute records

struct Event;
struct GeomObject;

// ------------------------------------------------------------- drag loop

// Drags the object from a button-down, or applies a key to it; with no
// object (mode 9) runs the multiple animation. The answer of the start:
// 0 when nothing took place.
uint8_t drag_loop(const Event* event, GeomObject* object);

// Edit commands reach a focused text object as a key event (type 4) whose
// message is one of these codes; a typed key always carries its scan code
// in the high byte, and none of these letters with a zero or small high
// byte comes from the keyboard.
inline constexpr int32_t EDIT_CUT = 'x';
inline constexpr int32_t EDIT_COPY = 'c';
inline constexpr int32_t EDIT_PASTE = 'v';
inline constexpr int32_t edit_colour_code(int32_t colour) { return colour << 8 | 'p'; }
inline constexpr int32_t edit_unit_code(int32_t unit) { return unit << 8 | 'u'; }

// ----------------------------------------------------------- text focus

// True when the object is a number, the figure's focus is a text and the
// number is one of the focus's parents.
uint8_t number_in_focused_text(const GeomObject* object);
// The only selected object that number_in_focused_text accepts; null when
// none; several_numbers when more than one.
GeomObject* single_number_in_focus();
inline GeomObject* const several_numbers = reinterpret_cast<GeomObject*>(~uintptr_t{0});

// --------------------------------------------------------------- resets

// Forgets the candidates under the pointer and the implicit point they
// offered, so the next idle pass searches afresh.
void reset_hover_state();
// Empties the list of screen rectangles the multiple animation restores.
void flush_animation_rects();

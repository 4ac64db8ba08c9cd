// The view's tool and hover state and the view services that the
// construction engine calls (included by view.h).
#pragma once

#include <cstdint>

#include "figure/tool_state.h"
#include "shell/toolbox/ports.h"

struct Cursor;
struct GeomObject;
struct ToolKind;

// ----------------------------------------------- tool state and hover state


// The pick lists, filter and cursors of the tool kind (null: the mode tool).
void configure_tool(ToolKind* kind);
// The hover feedback at the pointer, local to the current port: the
// candidates, the cursor, the preview and the hint.
void track_mouse_idle(Point where);
void hide_cursor_hint();
// Scrolls the view while the button stays down (screen position; jump
// moves at once).
void drag_scroll_view(Point where, uint8_t jump);

// -------------------------------------------- attributes, focus, pop-up

// The display bytes of the default attribute record of its type and kind.
void apply_default_attributes(GeomObject* object);
// Applies the attribute change of mask (0x8000 hide/show, with mode 0 a
// toggle of the shown bit) to a null-ended array of objects.
void apply_attributes_to_objects(GeomObject** objects, int16_t mask, ToolMode mode);
// Moves the keyboard focus (Figure.focus) to a text-like object, or none.
void set_text_focus(GeomObject* object);
// Asks which of the candidates was meant; see tool_state.candidates_ambiguous.
void choose_ambiguous_object();

// ------------------------------------------------------------ fixed mark

// The pin mark of a fixed object (fix/free tool current).
void draw_fixed_mark(GeomObject* object);

// The view's tool and hover state and the view services that the
// construction engine calls (included by view.h).
#pragma once

#include <cstdint>

#include "shell/toolbox/ports.h"

struct Cursor;
struct GeomObject;
struct ToolKind;

// ----------------------------------------------- tool state and hover state

// Tool mode: 1 construction, 2 pointer, 3 trace, 4 animation, 5 fix/free,
// 6 attribute change, 7 macro definition, 9 multiple animation.
extern uint8_t tool_mode;
// Mode 6: the attributes the tool changes; the single value 0x8000 hide/show.
extern int16_t attribute_flags;
// More than one candidate waits for a choice; after the pop-up: 0 when one
// was chosen, 255 when it was dismissed.
extern uint8_t candidates_ambiguous;
// 0 nothing; 1 a click creates the intersection of the two curves in
// crossing_candidates; 2 a point on the object in point_on_object_candidates.
extern int16_t implicit_selector;
// The implicit point needs further picks: an auxiliary construction of the
// intersection kind (1) or the point-on-object kind (2) follows the click.
extern uint8_t implicit_pending;
extern int16_t implicit_pending_kind;
// Polygons and circles are filled only while set (cleared by the selection blink).
extern uint8_t fills_enabled;

// Set when the modifier keys alone changed: the next idle pass searches the
// candidates afresh.
extern uint8_t hover_dirty;
// Set by a driver whose tool must be configured again before it goes on.
extern uint8_t tool_reconfigure_requested;
// The cursor over a candidate while the button is down; null until a tool
// has been configured.
extern const Cursor* cursor_on_candidate_pressed;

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
void apply_attributes_to_objects(GeomObject** objects, int16_t mask, uint8_t mode);
// Moves the keyboard focus (Figure.focus) to a text-like object, or none.
void set_text_focus(GeomObject* object);
// Asks which of the candidates was meant; see candidates_ambiguous.
void choose_ambiguous_object();

// ------------------------------------------------------------ fixed mark

// The pin mark of a fixed object (fix/free tool current).
void draw_fixed_mark(GeomObject* object);

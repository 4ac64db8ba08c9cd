// The current tool's pick state: the pick filters, the pointer shapes of the
// tools, and the labels of the ambiguity pop-up.
//
// configure_tool (view.h) rebuilds, from current_kind,
// tool_state.mode, tool_state.attribute_flags, the figure and the
// preferences: expected_types, point_on_object_types and intersection_types
// (figure/tables.h), pick_state and current_attributes. Running it twice
// leaves the same state; it never touches the construction under way.
#pragma once

#include <cstdint>

#include "shell/toolbox/ports.h"

struct Cursor;
struct GeomObject;

// ------------------------------------------------------------ pick state

// (object, pointer position local to the drawing window) -> non-zero when
// the object is a candidate under the pointer: the answer of its type's hit
// test once the filter's own conditions hold.
using PickFilter = uint8_t (*)(GeomObject* object, Point where);
uint8_t pick_filter_default(GeomObject* object, Point where);

// What configure_tool sets up for the current tool.
struct PickState {
    PickFilter filter = pick_filter_default;  // never null
    // The shapes over a candidate with the button up, and over empty space
    // (the pressed shape is tool_state.cursor_on_candidate_pressed); null
    // until a tool has been configured.
    const Cursor* cursor_on_candidate;
    const Cursor* cursor_on_empty;
    // Set by configure_tool; the drivers read and clear it to learn that
    // the tool has just been (re)configured.
    uint8_t tool_fresh;
};
extern PickState pick_state;

// ----------------------------------------------------------- pick filters

// Shown, defined, existing and not a macro's intermediate object.
bool is_visible_object(const GeomObject* object);

// "Comentarios": a number already in the focused text is refused while the
// text carries its mark (0x01).
uint8_t pick_filter_text_tool(GeomObject* object, Point where);
// "Transferencia de medidas": once a circle is picked, only points that lie
// on it by construction.
uint8_t pick_filter_measure_transfer(GeomObject* object, Point where);
// "Calcular": not the formula being edited nor what is built on it.
uint8_t pick_filter_formula(GeomObject* object, Point where);
// "Redefinir objeto": not the hidden origin and axes, nor PReg points.
uint8_t pick_filter_redefine(GeomObject* object, Point where);
// Attribute tools: only objects that the click would change.
uint8_t pick_filter_attribute(GeomObject* object, Point where);
// "Ocultar/Mostrar": hidden objects too; Alt narrows to shown ones, Alt and
// Shift to hidden ones. Never the origin and the default axes.
uint8_t pick_filter_hide_show(GeomObject* object, Point where);
// "Fijar / Liberar": Alt narrows to fixed objects, Alt and Shift to free ones.
uint8_t pick_filter_fix_free(GeomObject* object, Point where);

// ---------------------------------------------------------- pointer shapes

// Hot spots as (row, column): hand (0, 7), grabbing hand (2, 5), pencil
// (0, 1), cross (7, 8), I-beam (4, 7), move arrows (7, 7), brush (15, 0),
// paint pot (15, 13).
extern const Cursor pointing_hand_cursor;
extern const Cursor grabbing_hand_cursor;
extern const Cursor pencil_cursor;
extern const Cursor cross_cursor;
extern const Cursor ibeam_cursor;
extern const Cursor move_arrows_cursor;
extern const Cursor brush_cursor;
extern const Cursor paint_pot_cursor;

// ------------------------------------------------------ ambiguity pop-up

// The text of the object's pop-up entry: its name (or its type's hint) and
// up to five characters of its label, "..." when the label is longer.
// mem_alloc'd, the caller frees it; null when memory fails.
char* object_menu_label(const GeomObject* object);

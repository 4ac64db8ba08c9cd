// Hover feedback between events: the candidates under the pointer that the
// current tool can use, the implicit point a click there would make, the
// cursor, the kind's rubber band, the hint beside the pointer and the help
// balloon over the tool bar.
//
// track_mouse_idle (view.h) fills `candidates` (with the part hit
// of each, bit 7 set when a group code matched), point_on_object_candidates
// and crossing_candidates (with the side or axis of each), and sets
// tool_state.candidates_ambiguous, tool_state.implicit_selector and tool_state.implicit_pending; they stay
// valid until its next search, and the click handling reads them. What it
// draws is temporary drawing, taken back at its next pass.
#pragma once

#include <cstdint>

#include "shell/toolbox/ports.h"

struct Cursor;
struct ExpectedTypeList;
struct GeomObject;
struct Menu;
struct ObjectList;

// ------------------------------------------------------------ hover state

// hover_state (view.h) keeps the pointer, the hint and the balloon between
// passes.

// The pointer rests this long on a button (ticks, more than) before its
// balloon shows; an idle pass that draws lasts at least IDLE_PASS_TICKS.
inline constexpr int32_t BALLOON_DELAY = 30;
inline constexpr int32_t IDLE_PASS_TICKS = 5;
// An intersection is offered when one of its points lies this near the
// pointer (|dx| + |dy|).
inline constexpr double CROSSING_TOLERANCE = 16.0;
// Hints built with an object's name are cut to this size, NUL included.
inline constexpr int HINT_BUFFER_SIZE = 100;

// ---------------------------------------------------------- pointer shapes

// Several candidates; a click creates a point on an object or at a
// crossing; scrolling with Ctrl (button up, button down); a text box's
// resize corner; a table's cells.
extern const Cursor question_cursor;
extern const Cursor pencil_point_cursor;
extern const Cursor open_hand_cursor;
extern const Cursor closed_hand_cursor;
extern const Cursor resize_cursor;
extern const Cursor table_cell_cursor;

// ------------------------------------------------------------- operations

// The object's type code is an entry's code, or an entry's group code
// covers it (100: types 2-5; 101: types 2-5, 7, 8, 12), which sets
// hover_state.matched_by_group.
uint8_t type_matches_expected(const ExpectedTypeList& list, const GeomObject* object);
// The pick hint of the first entry that matches the object and has one;
// through a group code, a segment's, vector's or polygon side's own text,
// or the entry's hint with its name word replaced by the side's or the
// type's name (unchanged under the intersection kind). Under the comment
// kind a number already in the focused text is offered for editing. Null
// when none; may point into a hint buffer, valid until the next search.
const char* hint_for_expected_type(const ExpectedTypeList& list, const GeomObject* object);
// The hint with the object's name (its hit hint, else its own_name) in place
// of the hint's name word (the first word starting "es" or "Es"); the rest
// of the hint is dropped. The hint itself when either is missing.
const char* insert_object_name_in_hint(const char* hint, const GeomObject* object);
// The hint for a point on the object: its parent hint in the point-on-object
// kind, "Punto en este objeto" by default, with the object's name.
const char* hint_point_on_object(const GeomObject* object);
// Whether the object may join the candidate list; points take precedence
// (a first point empties the list), numbers, texts and tables follow their
// own rules. May empty the list first.
uint8_t candidate_list_accepts(const GeomObject* object, ObjectList* list);
// Whether the curve (with its side or axis byte) meets every other curve of
// the list at a point within CROSSING_TOLERANCE of the pointer, computed on
// temporary intersection points by the intersection computes.
uint8_t intersection_candidate(GeomObject* curve, uint8_t side, const ObjectList* list, Point where);
// Draws the hint (and the balloon) as temporary drawing in the current port;
// with no text only the balloon. Sets hover_state.hint_text and hint_colour.
void show_cursor_hint(const char* text, Point where, uint8_t colour);
// Moves the point into the rectangle (edges included); 255 when it had to.
uint8_t clamp_point_to_rect(Point* point, const Rect& rect);

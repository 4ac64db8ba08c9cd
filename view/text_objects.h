// Text-like objects and the numbers embedded in texts: the boxes of texts,
// numbers, equations, tables and labels, the numbers dropped into a text or
// taken out of it, the text that holds a number, the rectangle a new text
// is dragged as, and the drawing of an embedded number.
//
// A text's string holds one byte 7 (EMBEDDED_OBJECT_CHAR) per embedded
// number; its number parents are those numbers in the order of their
// placeholders, and its box's `objects` array holds their boxes in the same
// order (text_rebuild_items). Other parents (the objects a measurement
// measures) keep their order among the numbers.
#pragma once

#include <cstdint>

struct GeomObject;

// Value flags (GeomObject.flags2) of a number: its box keeps its own place
// instead of following its object (a number embedded by editing, or a box
// dragged away from its anchor), and it is shown inside a text (made with
// the text).
inline constexpr uint8_t VALUE_OWN_PLACE = 0x02;
inline constexpr uint8_t VALUE_IN_TEXT = 0x04;

// The box of a new text-like object or of a label that has none, by the
// object's type (text, number, equation and table at driver_state.new_box;
// a label at 0, 0 as wide as "MM" + 4), in its kind's default font; a
// property check gets its two answer boxes in its value block instead.
void text_object_make_box(GeomObject* object);
// remove 0: inserts the number at the text's caret when a corner of its
// box lies in the text's box; otherwise takes it out of the text. 255 when
// done; 0 (nothing changed) when the number lies outside, is not the
// text's, or the parent array cannot be had.
uint8_t text_embed_number(GeomObject* number, GeomObject* text, uint8_t remove);
// Before key (a BIOS code) is applied to the text's box: Backspace with no
// selection drops the number whose placeholder is just before the caret;
// any key with a selection the numbers of the selected placeholders. A
// dropped number gets an empty box (removed afterwards as an empty number).
void text_remove_embedded(GeomObject* text, int32_t key);
void text_rebuild_items(GeomObject* text);
// 255 when a corner of the number's box lies in the text's box.
uint8_t number_inside_text(const GeomObject* number, const GeomObject* text);
// The text embedding the object when it is shown inside one (VALUE_IN_TEXT),
// else the object itself.
GeomObject* find_text_holding(GeomObject* object);
// For a number, the first text in storage order that has it among its
// parents; otherwise, or when none does, the object itself.
GeomObject* text_holding_number(GeomObject* object);
// Follows the pointer while the button is down, framing the rectangle
// between the press and the pointer; leaves it in driver_state.new_box.
void drag_text_rectangle();
// The band where new text boxes go (driver_state.new_box) moves down by the
// height of the text's box, so that the next box goes below it.
void move_text_placement(GeomObject* text);

// Backgrounds of texts (styles 1 and 3) are painted while this is set
// (255, cleared by a print job whose printer prints no backgrounds); an
// erased box is always painted white.
extern uint8_t paint_text_backgrounds;
// What tables show, all at start: the grid, the highlight of a marked row
// or column and, for styles below 2, a dotted frame; the headings; the
// values of every row, or of the last row only. The row-number column the
// drawing and the hit test share is table_layout_of's (figure/construct.h).
enum : int16_t { TABLE_GRID = 0x01, TABLE_ALL_ROWS = 0x02, TABLE_LAST_ROW = 0x04, TABLE_HEADINGS = 0x08 };
extern int16_t table_options;

// A number embedded in a text, drawn by that text: erased (white), or with
// its selection, focused or not.
void draw_embedded_number(GeomObject* number, uint8_t erase, uint8_t focused);
// The table part of draw_text_object (view/table_draw.cpp): the marked row
// or column of the focus (text in white over its band while editing), the
// grid, the row numbers, the headings and the values, as table_options
// asks, in `colour` (0 erases). Widens a box narrower than the row numbers.
void draw_table_object(GeomObject* table, uint8_t colour, uint8_t editing);

// The place of a new measurement's box in driver_state.new_box: the
// pointer, or for the distance from a point to an object (method 1 of
// "Distancia y longitud") half way from the point to its nearest point on
// the object.
void place_new_measure_box(int16_t kind, int16_t method);

// Start-up: the text services the figure model reaches through its hooks.
void install_text_hooks();

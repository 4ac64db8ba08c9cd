// Editable texts laid out in a rectangle: word wrap, drawing, the caret, the
// keyboard and mouse editing, the text clipboard, and the message window at
// the bottom of the screen. Text is code page 437 bytes.
#pragma once

#include <cstdint>

#include "shell/toolbox/ports.h"

struct Window;

// Heap record, zeroed; every block it points to comes from mem_alloc.
//
// Invariants after every operation of this face: 0 <= sel_start <= sel_end
// <= length; length + 1 <= capacity; text[length] is 0 and no byte before it
// is; line_starts[0] is the number of entries allocated, entries
// 1..line_count hold line starts in increasing order.
struct TextBox {
    int16_t sel_start;  // the caret when sel_start == sel_end
    int16_t sel_end;    // exclusive
    int16_t length;     // bytes of text, at most TEXTBOX_MAX_LENGTH
    char* text;         // capacity bytes
    int32_t font;       // font number in the low half, size in the high half
    int16_t style;      // low 4 bits the logical text colour, bits 4-7 style flags
    int16_t capacity;   // bytes at text
    int16_t left, top, width, height;  // port coordinates
    int16_t line_count;
    // Entry 0: entries allocated; 1..line_count: offset of each line's first
    // byte; then 0. A one-line box in a dialog keeps its first visible byte
    // in entry 1.
    int16_t* line_starts;
    // The boxes of the embedded numbers, one per byte 7 in text order, ended
    // by a null entry; null when there are none. A byte 7 without an entry
    // takes no room. The array is the box's; the boxes are their objects'.
    TextBox** objects;
    uint8_t flags;
};

// flags
inline constexpr uint8_t TEXTBOX_ONE_LINE = 0x01;   // no wrapping; Enter is ignored
inline constexpr uint8_t TEXTBOX_IN_DIALOG = 0x02;  // fixed rectangle: scrolls instead of growing

// The capacity is a 16-bit count that holds the terminating 0.
inline constexpr int32_t TEXTBOX_MAX_LENGTH = 32766;

inline constexpr uint8_t EMBEDDED_OBJECT_CHAR = 7;

// Bytes 0-31 and 127. A box takes none of them as text but the CR of a line
// break in a multi-line box and the 7 of an embedded number.
inline bool is_control_char(uint8_t c) { return c < 32 || c == 127; }

// The font and style that set_textbox_style with no box leaves for the
// boxes of new text objects; `set` stays 0 until it first does.
struct DefaultTextStyle {
    uint8_t set;
    int32_t font;   // as TextBox::font
    int16_t style;  // as TextBox::style
};
extern DefaultTextStyle default_text_style;

// The box being edited (the figure's focus), or null: its layout keeps a
// height it was given when that is larger than its lines need.
extern const TextBox* textbox_keeping_height;

// The message window at the bottom of the screen (null while closed) and the
// text it shows (the current tool's help line, or null).
extern Window* message_window;
extern const char* message_text;

// ------------------------------------------------------------ records

// A box with an empty text, a buffer of `capacity` bytes (5 when 0), a line
// table of two entries and one line; null when memory is exhausted.
TextBox* create_textbox(int16_t left, int16_t top, int16_t width, int16_t height, int16_t capacity);
// Frees the text, the line table, the object array and the record.
void free_textbox(TextBox* box);
// Makes the line table hold entries 0..lines; false when it cannot.
bool grow_textbox_line_table(TextBox* box, int16_t lines);

// ------------------------------------------------------ text and layout

// Inserts n bytes before sel_start (the selection moves with the text after
// them). Control bytes are dropped, but 7 and, in a multi-line box, CR; the
// insertion is cut at TEXTBOX_MAX_LENGTH. Lays out from the top.
void insert_into_textbox(const char* bytes, int32_t n, TextBox* box);
// Takes length from the 0-terminated text and lays out from the top.
void set_textbox_text(TextBox* box);
// The width of line 1 (up to the first CR) plus 6; a box not in a dialog
// takes that width, at least 30, and one line's height.
int16_t fit_textbox_width(TextBox* box);
// A box not in a dialog takes the width of its widest line plus half the
// font's max_width (kept when embedded numbers made it wider) and the height
// of its lines.
void size_textbox_to_text(TextBox* box);
// Word-wraps the text into line_starts. Without from_top it starts a line
// above the one holding the byte before the caret: an edit that ends at the
// caret changes no line before that (a shortened first word can move back
// onto the line above its own).
void layout_textbox(TextBox* box, uint8_t from_top);

// ------------------------------------------------------------- drawing

// Mode 0 erases (white), 1 shows the selection (selected text in white when
// the text colour is the selection colour), 2 plain.
void draw_textbox_text(TextBox* box, int16_t mode);
// Fills from..to line by line in the selection colour (text_size), or white
// when erase is set.
void draw_textbox_selection(TextBox* box, int16_t from, int16_t to, uint8_t erase);
// Clears the rectangle and draws selection and text as one temporary frame,
// then forgets what the frame saved, the calculator's fields as every box:
// a frame kept would put the drawing's copy back over them at the next
// flush.
void redraw_textbox(TextBox* box);

// Blinks the caret at idle time (only without a selection).
void caret_draw(TextBox* box);
// Erases a shown caret and forgets its place.
void caret_hide(TextBox* box);

// ------------------------------------------------------------- editing

void handle_textbox_key(int32_t key, TextBox* box);  // a BIOS code: scan << 8 | character
// The index of the byte boundary nearest to the point (low half) and its x
// (high half). Hides the caret.
int32_t get_textbox_hit_position(Point point, TextBox* box);
// While the button is down, selects from the anchor (sel_start when
// from_selection, else the boundary under `point`) to the pointer.
void drag_select_textbox(Point point, uint8_t from_selection, TextBox* box);
// Deletes a selection (as Backspace) and redraws.
void clear_textbox_selection(TextBox* box);
// what 1 font number, 2 size, 3 colour, 4 toggles style flag `value` (0
// clears them all); with no box, of default_text_style.
void set_textbox_style(TextBox* box, int16_t what, int16_t value);

// The text clipboard file ($clipplx.txt). An empty selection copies nothing;
// a cut deletes only what was written; a failed write says "Error de disco".
void copy_textbox_selection(TextBox* box);
void cut_textbox_selection(TextBox* box);
// Replaces the selection with the clipboard text: 7 and control bytes are
// dropped but CR in a multi-line box; a numeric box keeps one decimal comma;
// the paste is cut at TEXTBOX_MAX_LENGTH.
void paste_into_textbox(TextBox* box, uint8_t numeric);

// The calculator calls these around changes of its expression box.
void textbox_hook_nop_1(TextBox* box);
void textbox_hook_nop_2(TextBox* box);

// ------------------------------------------------------- message window

// Opens the message window when closed and shows message_text in it; the
// current port is kept.
void message_window_show();

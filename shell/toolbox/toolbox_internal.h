// What the screen toolbox's sources share among themselves and show no
// other folder (tests may include it): the operations and records no other
// folder uses, under the face header they complete.
#pragma once

#include <array>
#include <cstdint>

#include "shell/toolbox/toolbox.h"

// ---------------------------------------------------- events (toolbox.h)

inline constexpr int MOUSE_QUEUE_SIZE = 10;
inline constexpr int KEY_QUEUE_SIZE = 10;
inline constexpr int UPDATE_QUEUE_SIZE = 16;

void mouse_reset();
void clear_mouse_button_counts();
// The driver's user routine (installed by init_mouse): appends the button
// events and records the pointer.
void mouse_event_callback(uint16_t buttons, int16_t x, int16_t y);
void poll_keyboard();
// Takes the window's waiting updates out of the queue (before it is freed).
void remove_window_updates(const Window* window);

// How many events wait in each queue.
int mouse_queue_count();
int key_queue_count();
int update_queue_count();

// ------------------------------------- mouse driver services (toolbox.h)

void set_mouse_event_handler(uint16_t event_mask, void (*handler)(uint16_t, int16_t, int16_t));
void set_mouse_sensitivity(int16_t horizontal, int16_t vertical, int16_t threshold);
// 16 screen-mask words then 16 cursor-mask words.
void set_mouse_cursor_shape(const uint16_t masks[32], int16_t hot_x, int16_t hot_y);

// --------------------------------------------------------------- ports.h

// The clip region: inversion rows, each toggling its spans for every line
// from its y down; a line shows what the rows at or above it leave on. The
// drawing window's (role ROLE_DRAWING) leaves out the frames of the shown
// floating windows, at most two.
void set_clip_region(Port* port);
// Puts the scan-line mask and the scanner on local row y of the current
// port's clip region.
void clip_seek_row(int32_t y);
// Tells the scanner that the mask no longer holds what it built.
void forget_clip_mask();
// A row of coordinate system `system` as a local row of the current port.
int32_t local_row(int16_t system, int32_t y);

// The frame of a visible window in screen coordinates; false when hidden.
bool window_frame_rect(Window* window, Rect* frame);

// -------------------------------------------------------------- raster.h

bool alloc_scanline_mask();
void fill_scanline_mask(uint8_t value);
void vga_write_cell(int32_t cell);

void pen_plot_thin_a();
void pen_plot_thin_b();
void pen_plot_hbrush_b();
void pen_plot_vbrush_b();
void pen_plot_thin_both();
void pen_plot_hbrush_both();
void pen_plot_vbrush_both();

void move_plot_cursor_b_down();
void move_plot_cursor_b_up();

// ------------------------------------------------------------- windows.h

// The frame rectangle that the window's content and frame kind give.
Rect compute_frame_rect(const Window* window);
// Posts an update for every window but `except` whose frame overlaps `area`,
// from the back of the list to the front (the order of their redraws).
void post_updates_overlapping(const Rect& area, const Window* except);

// Per-kind feedback of dialog items while a click is tracked, in the local
// coordinates of the item's window (the current port); built with the
// dialogs (dialog_items.cpp).
uint8_t is_point_in_item(const DialogItem* item, Point where);  // 255 inside
// Shows (on = 255) or removes (0) the tracking feedback of an item. For the
// pop-up kinds 7 and 8, showing it opens the item's menu and follows it until
// the button comes up; the answer is the entry chosen (0 or less: none).
// Other kinds answer 0.
int16_t draw_item_highlight(DialogItem* item, uint8_t on);

// ------------------------------------------------------------- dialogs.h

// Scroll-bar parts: 1 first arrow, 2 trough before the thumb, 3 thumb,
// 5 trough after, 4 last arrow, 6 the rows of a list box; 0 none.
int16_t scroll_bar_part(const DialogItem* item, Point where);
// The thumb's offset from the end of the first arrow box; 0 when the bar
// has no trough or no maximum.
int16_t scroll_thumb_offset(int16_t length, int16_t position, int16_t maximum);
// The first row a list box shows (1-based).
int16_t list_box_first_row(const DialogItem* item);

// Draws an enabled item by kind, leaving the off-screen copy as it is.
void paint_dialog_item(DialogItem* item);
// The focus frame in black (shown) or in the face colour (hidden).
void draw_focus_frame(const DialogItem* item, bool shown);
// Counts a list box's strings when row_count is 0 and fits visible_rows.
void prepare_list_box(DialogItem* item);
// The press that the next track_control follows (the part of a scrolling
// item it began on), and its end.
void begin_item_tracking(DialogItem* item, Point where);
void end_item_tracking(const DialogItem* item);
// Takes what the current port's window shows into the off-screen copy (cells
// holding temporary drawing excepted), so that later temporary frames start
// from the dialog as it stands.
void refresh_port_screen_copy();
// An edit field takes one key: the box edits and is redrawn; a masked field
// keeps its typed text hidden.
void edit_field_key(DialogItem* item, int32_t key);
// A click on an edit field that already has the focus: drag-selects.
void edit_field_drag(DialogItem* item, Point where, uint8_t from_selection);

// --------------------------------------------------------------- fonts.h

// Word indexes of the font record (the words after the file's count N).
enum : int32_t {
    FONT_TYPE = 0,         // text is drawn only when it is DRAWABLE_FONT_TYPE
    FONT_FIRST_CHAR = 1,   // lowest character with a table entry
    FONT_LAST_CHAR = 2,    // highest, at most 255
    FONT_MAX_WIDTH = 3,    // widest advance, pixels
    FONT_HEIGHT = 7,       // rows of the glyph strip
    FONT_ASCENT = 9,       // pixels above the baseline
    FONT_DESCENT = 10,     // pixels below it
    FONT_LEADING = 11,     // extra pixels between lines
    FONT_ROW_WORDS = 12,   // words per row of the glyph strip
    FONT_HEADER_WORDS = 13,
};
inline constexpr uint16_t DRAWABLE_FONT_TYPE = 0x9000;
inline constexpr uint16_t NO_GLYPH = 0xFFFF;   // offset/width entry of a character without a glyph
inline constexpr int32_t MAX_FONT_WORDS = 32767;
// The range mask covers this many columns, the first 80 left of the string's start.
inline constexpr int32_t RANGE_MASK_COLUMNS = 300 * 8;
inline constexpr int32_t RANGE_MASK_LEFT_ROOM = 80;

struct FontName {
    const char* name;
    int16_t size;
};

// The loaded font records, checked by validate_font_record, and the word
// count of each. Header and tables are host-order words; the glyph strip is
// kept as bytes, each row reading left to right with the leftmost pixel in
// bit 7 of its first byte.
extern std::array<uint16_t*, 3> font_table;
extern std::array<int32_t, 3> font_words;
extern const std::array<FontName, 3> font_names;

// Reads the fonts; false (after a message on standard error naming the
// file) when one is missing or malformed.
bool load_bitmap_fonts();
void set_font_metrics(int32_t font);

// Device pixels per font pixel: 1 for font 2, otherwise output_scale.
int16_t font_scale(int32_t font);
// The offset/width word of character c in the current font; false when c is
// outside first..last or no font is current.
bool find_offset_width(uint8_t c, uint16_t* offset_width);

// A font record checked against its own counts and against sane bounds;
// false when it would index past its words, or when its type is none of the
// format's or its height, ascent, descent, leading or maximum width is out
// of bounds.
bool validate_font_record(const uint16_t* words, int32_t count);

// --------------------------------------------------------------- menus.h

extern int16_t tool_menu_list_capacity;

// The operation of list menus.
int16_t list_menu_proc(Menu* menu, int16_t op, int16_t item, int16_t* result, Point* point);
// Row geometry of list menus in the menu font and the current look.
int16_t menu_line_height();
int16_t menu_item_gap(const Menu* menu, int16_t n);  // pixels above item n
// Top of visible row n (first_visible..last_visible) of the open menu.
int16_t menu_row_top(const Menu* menu, int16_t n);
// Whether item n is shown in the open menu: visible and not replaced by a
// scroll triangle.
bool menu_item_shown(const Menu* menu, int16_t n);

void draw_menu_bar(Window** slot, Rect rect);
void draw_menu_title(Menu* menu, uint8_t highlighted);
void draw_tool_button_up(Menu* menu, int16_t n);
void draw_tool_button_down(Menu* menu, int16_t n);
// rect: screen coordinates, right and bottom exclusive.
void draw_bevel_frame(uint8_t sunken, Rect rect);
void menu_draw(Menu* menu, int16_t count);
void draw_menu_item(Menu* menu, int16_t y, int16_t n);
void draw_menu_item_selected(Menu* menu, int16_t y, int16_t n);

// ---------------------------------------------------------- text_boxes.h

inline constexpr int16_t TEXTBOX_MAX_LINES = 32000;

// The caret, shared by all boxes: one shows it at a time. Coordinates are
// those of the port it was drawn in.
struct CaretState {
    uint8_t visible;     // 255 while drawn
    int16_t x, top;
    int16_t bottom;      // exclusive; -1 while the position is not known
    int32_t last_blink;  // ticks of the last change
};
extern CaretState caret;

inline constexpr int32_t CARET_SHOWN_TICKS = 30;
inline constexpr int32_t CARET_HIDDEN_TICKS = 12;

// Selects the box's font in its colour.
void select_textbox_font(const TextBox* box);

// Line queries of a laid-out box; the box's font must be current.
int16_t textbox_line_of(const TextBox* box, int32_t position);  // 1..line_count
int32_t textbox_line_end(const TextBox* box, int16_t line);     // before a CR or a space at the break
int32_t textbox_position_x(const TextBox* box, int16_t line, int32_t position);
int32_t textbox_line_top(const TextBox* box, int16_t line);     // top row of its glyphs
bool textbox_line_visible(const TextBox* box, int16_t line);    // within the rectangle (always when printing)

// -------------------------------------------------------- file_helpers.h

inline constexpr int DRIVE_TABLE_SIZE = 26;

// Entry d (0 = A): d when the drive exists, else -1.
extern std::array<int16_t, DRIVE_TABLE_SIZE> drive_table;

// Rebuilds the drive table; the current drive is kept. B counts only when
// the BIOS equipment word reports two diskette drives.
void enumerate_drives();
// 0 with the drive (0 = A) made current when it is ready; 1 with the
// previous drive current again otherwise. Clears critical_error_seen first.
int16_t select_drive_checked(int16_t drive);

// The file selector's directory lists: null-terminated arrays of heap
// strings (mem_alloc), owned here and kept until the next
// read_directory_lists; never null once read.
//
// The directory list is the current path as a tree, lower-cased: the drive
// ("  c:"), then each directory 2 spaces deeper than the one before, the
// current one with its last indentation space turned into '>', then the
// subdirectories of the current directory 2 spaces deeper still, sorted.
extern char** directory_list;
extern int16_t directory_count;
// Row (1-based) of the current directory in the directory list; the rows
// after it are its subdirectories.
extern int16_t current_directory_row;
// The lower-cased names of the files of the current directory that match
// the pattern, sorted by byte value.
extern char** file_list;
extern int16_t file_count;

void read_directory_lists(const char* pattern);
// Makes current the directory that row n of the directory list stands for:
// rows of the path go back up to that directory, a subdirectory row enters
// it. A directory that cannot be entered is passed over.
void enter_directory_row(int16_t n);

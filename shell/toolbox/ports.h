// Points, rectangles, logical colours, ports and their clip regions.
//
// A port is a rectangle of the screen with its own local coordinates; every
// window starts with one, and the screen is a port too. Drawing goes into the
// current port, clipped row by row by its clip region.
#pragma once

#include <array>
#include <cstdint>

// A screen point: x in the low half, y in the high half.
struct Point {
    int16_t x, y;
};
static_assert(sizeof(Point) == 4);

// Tests are inclusive at all four edges; fills exclude right and bottom.
struct Rect {
    int16_t left, top, right, bottom;
};
static_assert(sizeof(Rect) == 8);

struct Port {
    Rect bounds;     // the whole screen in the port's local coordinates
    Rect port_rect;  // the drawing area, local coordinates
};

// Logical colours 0 (white) .. 15 (black) to device colours.
extern const std::array<uint8_t, 16> colour_map;

// The logical colours of the screen's furniture: frames, bars, buttons and
// dialogs.
enum : uint8_t {
    COLOUR_WHITE = 0,
    COLOUR_FACE = 12,   // light grey: the face of the 3D look's bars, buttons and dialogs
    COLOUR_SHADE = 14,  // dark grey: the shaded edge of a bevel
    COLOUR_BLACK = 15,
};

// Coordinate systems of the drawing operations.
enum : int16_t { COORD_LOCAL = 0, COORD_SCREEN = 1, COORD_PORT = 2 };

extern Port screen_port;
extern Port* current_port;

void init_palette();
void set_rect(Rect* rect, int16_t left, int16_t top, int16_t right, int16_t bottom);
uint8_t is_point_in_rect(Point p, const Rect& rect);
uint8_t rects_overlap(const Rect& a, const Rect& b);
void init_screen_port();
void set_port(Port* port);
void get_port(Port** out);
Point global_to_local(Point p);
Point local_to_global(Point p);
void rect_global_to_local(Rect* rect);
void get_coord_offset(int16_t system, Point* out);
void fill_rect_coords(int16_t system, int16_t left, int16_t top, int16_t right, int16_t bottom, uint8_t logical_colour);
void fill_rect(int16_t system, const Rect& rect, uint8_t logical_colour);
void set_origin(int16_t h, int16_t v);

// The current port's rectangle in screen coordinates.
Rect clip_rect_screen();

// The line counter the plot cursors share with the clip scanner, and the next
// row at which the mask changes (local coordinates). The plot cursors' inline
// steppers (raster.h) move it and call the scanner when a row is reached.
struct ClipScanner {
    int32_t scan_row;
    int32_t applied;    // index of the last applied row, -1 before the first
    int32_t applied_y;  // its y, or INT32_MIN before the first
    int32_t next_y;     // y of the next row, or INT32_MAX at the end
};
extern ClipScanner clip_scanner;
void clip_row_down();
void clip_row_up();

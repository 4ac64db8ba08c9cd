// World-coordinate drawing primitives of the figure view: clipped lines,
// rays and segments, point markers, arrow heads, spans, frames, and the
// clipped circles and arcs.
//
// World coordinates are doubles in pixels of the current port: x to the
// right, y downwards, no scale. Every pixel goes through the raster engine's
// plot cursors, so the raster target (screen, off-screen copy, a print band)
// decides where it lands. Colours are logical colours 0-15; booleans are
// bytes 0/255. Dash patterns are two bytes: drawn length (low), period (high).
#pragma once

#include <cstdint>

#include "shell/toolbox/raster.h"

struct ValueRecord;

// Whether the raster engine has its buffers (raster_init ran); before that
// the primitives draw nothing.
inline bool raster_ready() { return scanline_mask.bytes != nullptr; }

// ------------------------------------------------------------ clip bounds

// Inclusive bounds in the order left, right, top, bottom.
struct ClipBounds {
    int16_t left, right, top, bottom;
};

// The view's bounds in port-local pixels: the current port's rectangle, or
// the page while the page layout holds it (view_clip_held = 255). The line
// clipper, the markers and the circles read it.
extern ClipBounds view_clip;
// view_clip plus the port's offset: screen coordinates, right and bottom
// exclusive. The spans read it.
extern ClipBounds screen_clip;
extern uint8_t view_clip_held;
// Brings view_clip (unless held) and screen_clip up to date with the current
// port; every primitive calls it on entry.
void update_view_clip();

// ------------------------------------------------------------------ lines

// Plots one pixel of draw_styled_line at cursor A: plot_hook_a for a thin
// pen, pen_plot_hbrush_a or pen_plot_vbrush_a for a brush.
extern PlotHook line_plot_hook;
// The cursor-A stepper of the minor axis of the line being drawn.
extern PlotHook minor_step_hook;
// Set by clip_world_line: 255 when |dy| > |dx| (or dx = 0).
extern uint8_t steep_line;
// While set (only by the polygon fill), draw_styled_line toggles one bit of
// raster.parity_map on every row a line occupies, except its first row and
// the row of its second end point.
extern uint8_t edge_marking;

enum : int16_t { LINE_KIND_LINE = 0, LINE_KIND_RAY = 1, LINE_KIND_SEGMENT = 2 };

// Clips the line (kind 0), ray from point 1 through point 2 (1) or segment
// (2) against view_clip. On 255, screen holds the visible end points
// (x1, y1, x2, y2, port-local pixels, running from point 1 towards point 2)
// and line two points of the unclipped line on the view's edges across its
// major axis. 0 when nothing is visible or both points are equal.
uint8_t clip_world_line(double x1, double y1, double x2, double y2, int32_t screen[4], double line[4],
                        int16_t kind);
// Draws a clipped line from screen point 1 to screen point 2 through
// line_plot_hook, in the dash pattern and pen width the caller has set; the
// pixels are those nearest to the real line.
void draw_styled_line(const int32_t screen[4], const double line[4], uint8_t colour);
// Clip, dash, pen (0 thin; n a brush of 2n + 1 pixels), draw; leaves the dash
// off. A pattern already in force wins over `dash`. 0 when nothing is visible.
uint8_t draw_world_line(double x1, double y1, double x2, double y2, uint8_t colour, uint8_t pen,
                        const int16_t* dash, int16_t kind);
// A dash pattern in force (raster.dash_on set), so that a drawer that
// switches the dash off between pieces can put the caller's pattern back
// with its position in the period kept.
struct DashInForce {
    uint8_t on, drawn, period;
};
DashInForce remember_dash_pattern();
// Puts a remembered pattern back in force; nothing when none was.
void restore_dash_pattern(DashInForce dash);

// draw_world_rect (view.h): the four sides of an axis-parallel rectangle.

// ---------------------------------------------------- markers and arrows

// 8 x 8 glyphs: a byte per row from the top, bit 7 the leftmost column; row
// 4, column 4 lies on the given point.
using Glyph = uint8_t[8];
// Point markers, styles 0 dot, 1 square, 2 disc, 3 ring, 4 cross.
extern const Glyph point_marker_glyphs[5];

// Draws the glyph on the nearest pixel of (x, y); magnified by output_scale
// while printing. Nothing when the point is more than 8 pixels (8 scaled)
// outside view_clip.
void draw_point_marker(double x, double y, uint8_t colour, const uint8_t* glyph);
// Direction code 0-15 (k x 22.5 degrees counter-clockwise on the screen; 0
// right, 4 up, 8 left, 12 down). letter: 0, or 'x', 'y', 'r' for an axis
// letter beside the tip. 0 when the tip is outside the view, else 255.
uint8_t draw_arrow_head(int32_t x, int32_t y, uint8_t colour, uint8_t letter, int16_t code, int16_t bold);
// The direction code of a screen vector (y downwards).
int16_t direction_sector16(double dx, double dy);

// ------------------------------------------------------- spans and frames

// Pixels (x, y1) .. (x, y2 - 1) in coordinate system `system`; dotted draws
// every other row from y1.
void draw_vertical_span(int16_t system, int32_t x, int32_t y1, int32_t y2, uint8_t colour, int16_t dotted);
// Pixels (x1, y) .. (x2 - 1, y), written a byte cell at a time; dotted draws
// the pixels x1 + 1, x1 + 3 ...
void draw_horizontal_span(int16_t system, int32_t x1, int32_t x2, int32_t y, uint8_t colour, int16_t dotted);
// A rectangle frame in the port's coordinates from four spans.
void draw_frame_box(int32_t left, int32_t top, int32_t right, int32_t bottom, uint8_t colour, int16_t dotted);

// ------------------------------------------------------- circles and arcs

// Piece lists: offsets from the centre in whole pixels (x from the vertical
// through the centre, y upwards), a piece being two consecutive entries, the
// upper end first, ended by POINT_LIST_END.
inline constexpr int32_t POINT_LIST_END = static_cast<int32_t>(0xFFFF0000u);
inline constexpr int32_t POINT_LIST_VALUES = 6;  // three pieces, the end mark apart
using PointList = int32_t[POINT_LIST_VALUES + 1];
// Pair 0: the right half (cursor A); pair 1: the left half (cursor B).
struct CirclePieces {
    PointList x[2], y[2];
};
extern CirclePieces circle_pieces;
extern CirclePieces circle_pieces_backup;

// The curve being traced: the real centre (port-local), the radius squared,
// the top row of the pixel circle (nearest(r), in offsets from the centre)
// and whether it is a whole circle (its pieces then run over whole rows and
// the halves are traced together where they share rows).
struct CircleTrace {
    double cx, cy, r2;
    int32_t top_row;
    uint8_t whole;
};
extern CircleTrace circle_trace;

// Radii above this are not traced (the figure view draws circles beyond
// 1,000,000 pixels as straight lines).
inline constexpr double CIRCLE_TRACE_LIMIT = 1e7;

enum : uint8_t { CIRCLE_WHOLE = 0x80, CIRCLE_FILL_BITS = 0x7F };

// Whole circle (flags bit 7): a the centre, b.z the radius, c and d unused.
// Arc: a start, b a point passed through, c end, d the centre with the
// radius in z. The other flag bits, not 0: fill the inside with fill_colour.
// Leaves the dash pattern off and fill_mode off.
void draw_circle_or_arc(const ValueRecord* a, const ValueRecord* b, const ValueRecord* c, const ValueRecord* d,
                        uint8_t colour, uint8_t fill_colour, uint8_t pen, const int16_t* dash, uint8_t flags);
// Traces the pieces in circle_pieces about the current centre and radius
// with the current pen width, dash and fill_mode.
void trace_circle_pieces();
// Copies a list up to and including its end mark.
void copy_point_list(const int32_t* source, int32_t* destination);

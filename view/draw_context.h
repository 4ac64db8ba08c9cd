// What a draw operation of a geometric type paints with, and the drawers
// that take it explicitly: the polygon outline and fill, the angle-mark
// tick and right-angle mark, and the parity fill of the raster target.
//
// A context is read once from an object's display bytes. Where the pixels
// land (screen, off-screen copy, save-under, a print band) stays the raster
// engine's state; the context only carries the target's geometry that the
// polygon fill needs, so that a print band with its own rows and row width
// is filled through the same code as the screen.
#pragma once

#include <cstdint>

#include "view/primitives.h"

struct GeomObject;
struct ValueRecord;

// The raster target's parity map: one bit per pixel, bytes_per_line bytes a
// row, `rows` rows (the target's cell count over its row width). All zero
// between fills.
struct DrawTarget {
    uint8_t* parity_map;
    int16_t bytes_per_line;
    int32_t rows;
};

struct DrawContext {
    uint8_t colour;        // logical line colour 0-15; 0 draws in the paper's white
    uint8_t fill_colour;   // logical fill colour of polygons and circles
    uint8_t pen;           // 0 thin; n a brush of 2n + 1 pixels
    const int16_t* dash;   // the object's dash field: drawn length low, period high
    uint8_t fill;          // 255: fill the inside (style set, fills enabled, shown)
    DashInForce held;      // a caller's pattern in force on entry, put back before every piece
    DrawTarget target;
};

DrawTarget current_draw_target();
// The context of an object; takes over (and switches off) a dash pattern
// that a caller has in force, into `held`.
DrawContext object_draw_context(GeomObject* object);

// A line piece (kind 0 line, 1 ray, 2 segment) in the context's colour, pen
// and dash, the held pattern first put back. 0 when nothing is visible.
uint8_t draw_context_line(const DrawContext& context, double x1, double y1, double x2, double y2, int16_t kind);

// ------------------------------------------------------------------ polygons

// The polygon buffers hold the end points of the visible edges of the
// polygon being filled (alloc_draw_buffers, view.h). The fill allocates them
// on first use otherwise and grows them for polygons with more visible edges.
// count vertices; record count - 1 repeats record 0 for a closed polygon,
// so the edges run from record i to record i + 1 for i < count - 1.
// Outlines the polygon, and fills it when context.fill is set.
void draw_polygon_records(const DrawContext& context, const ValueRecord* vertices, int16_t count);
// A ray cast downwards from (x, y) crosses the polygon's edges an odd
// number of times; edges as for draw_polygon_records.
uint8_t point_in_polygon(const ValueRecord* vertices, int16_t count, int32_t x, double y);
// Fills the pixels strictly between pairs of set bits of the target's
// parity map in the logical colour, through plot_hook_a and the current
// port's clip region, and clears the bits. Only the bytes first_byte to
// last_byte of the target rows first_row to last_row are looked at (-1 as
// the last: to the end); the others must be clear already.
void fill_parity_rows(const DrawTarget& target, uint8_t fill_colour, int32_t first_row = 0, int32_t last_row = -1,
                      int32_t first_byte = 0, int32_t last_byte = -1);

// --------------------------------------------------------------- angle marks

// The radial tick through the middle point b of an angle mark's arc, long
// enough to cross `arcs` further arcs 3 pixels apart; thin and solid.
void draw_angle_tick(const ValueRecord& a, const ValueRecord& b, const ValueRecord& c, const ValueRecord& centre,
                     uint8_t colour, int16_t arcs);
// Form 1 a square on the two sides; form 2 a smaller square with a dot at
// b. Thin pen; solid unless `held` is a pattern in force.
void draw_right_angle_mark(const ValueRecord& a, const ValueRecord& b, const ValueRecord& c,
                           const ValueRecord& centre, int16_t form, uint8_t colour, DashInForce held);

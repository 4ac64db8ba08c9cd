// Rubber-band previews: what the current kind's preview draws between two
// clicks of a construction, and the direction snapping of Shift.
//
// The idle tracker calls a preview with the pointer (drawing-window pixels)
// while save-under recording is on (raster.temporary 255, raster.target 1)
// and flushes the frame after it, so a preview only draws; the arc's glide
// alone flushes frames of its own. A preview also leaves in the
// construction block what a click on empty space would give the new
// object: record 0 the pointer, record 1 a line's direction or a circle's
// point with its radius, record 2 the second axis or the regular polygon's
// side count and density. A preview never recomputes the figure and never
// draws a NaN: a degenerate shape draws nothing.
#pragma once

#include <cstdint>

#include "shell/toolbox/ports.h"

struct AttributeRecord;
struct ValueRecord;

// Drawing-window pixels per unit of length (centimetre); zooming scales it.
extern double length_scale;
// Directions snap to every second one of this many steps of the full turn
// (15 degrees for 48).
extern int16_t snap_steps;
// The length a line's or ray's stored direction is cut back to.
extern double line_direction_length;
// Dotted preview lines: 1 pixel drawn in 4.
extern const int16_t preview_dash;

// The arc preview: its start is being shown afresh (255), the bend point
// is fresh (255) and where the bend point lies.
extern uint8_t arc_restart;
extern uint8_t arc_fresh_bend;
extern Point arc_bend_point;

// Snaps (dx, dy) to the nearest multiple of 2 x 360 / snap_steps degrees
// (the lower one on a boundary), its length becoming the larger of |dx| and
// |dy|; *length receives it. With to_units, the length becomes a whole
// number of units (at least one) and the vector follows.
void snap_direction(double* dx, double* dy, double* length, uint8_t to_units);

// Mode 0 draws nothing, 1 the circle arc from a through b to c, 2 the whole
// circle through them; three collinear points give the segment a c (mode
// 1) or the line through a and c (mode 2). In the record's colour,
// thickness and dash.
void draw_arc_through_points(const ValueRecord& a, const ValueRecord& b, const ValueRecord& c, int16_t mode,
                             const AttributeRecord& record);

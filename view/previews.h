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

// The length a line's or ray's stored direction is cut back to.
extern double line_direction_length;
// Dotted preview lines: 1 pixel drawn in 4.
extern const int16_t preview_dash;

// The arc preview: its start is being shown afresh (255), the bend point
// is fresh (255) and where the bend point lies.
extern uint8_t arc_restart;
extern uint8_t arc_fresh_bend;
extern Point arc_bend_point;

// Mode 0 draws nothing, 1 the circle arc from a through b to c, 2 the whole
// circle through them; three collinear points give the segment a c (mode
// 1) or the line through a and c (mode 2). In the record's colour,
// thickness and dash.
void draw_arc_through_points(const ValueRecord& a, const ValueRecord& b, const ValueRecord& c, int16_t mode,
                             const AttributeRecord& record);

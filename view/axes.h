// Axes objects: the cartesian and polar draw operations, the ticks of one
// axis with its number, and an infinite line clipped to the view, which
// gives each axis its arrow (axes_draw and hit_axes are in view/operations.h).
//
// An axes object holds three value records in port pixels: record 0 the
// origin, records 1 and 2 the unit vectors of the first and second axis
// (pixels for one unit of length), each with its axis's graduation code
// 8·e + b in z: a tick every 10^e / b units (figure/method_operations.h
// chooses and decodes the code). `style` 0 draws both axes; 1, 2 and 3
// (polar, in degrees, grads, radians) draw the first axis only.
#pragma once

#include <cstdint>

#include "shell/toolbox/ports.h"

struct GeomObject;

// Units between ticks of an axis whose graduation code is 1, as the drag of
// a unit tick reads it.
extern int32_t axes_base_step;

// Both axes (style 0), or the first alone with the letter "r".
void axes_draw_cartesian(GeomObject* axes);
void axes_draw_polar(GeomObject* axes);

// The ticks of the axis through (ox, oy) with unit vector (ux, uy) across
// the view, in the colour, with the number of the step at tick 1; the
// count of ticks drawn. Also used by the rubber bands of the axes and line
// tools.
int16_t axis_draw_ticks(double ox, double oy, double ux, double uy, uint8_t colour, int32_t code);

// The infinite line through record 0 of `object` along record index + 1,
// against `rect` inset by 1 pixel, and by 10 pixels (printer scale while
// printing) more on the right and bottom, on every side while printing.
// Writes the direction, and the crossings with the inset rectangle in the
// order top, bottom, left, right (edges inclusive, up to four: a line
// through a corner meets both of its edges). True when at least two were
// found.
bool clip_line_to_view(const GeomObject* object, int16_t index, double* dx, double* dy, int32_t points[8],
                       const Rect& rect);

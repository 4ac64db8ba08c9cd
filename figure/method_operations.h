// The compute, place and interaction operations of the construction methods
// that the method table holds (each takes the object it works on).
//
// Entries that answer plainly until the part that owns them is built:
//   compute_table_object   leaves the table's values and flags as they are
//   interact_text_object   answers 0: text-like objects are not dragged or edited
#pragma once

#include <cstdint>

#include "figure/figure.h"

// ------------------------------------------------------------- computes

// Set between the two calls of a zoom_figure pair (printing, the page
// layout): angle marks are then not widened to their 3-pixel minimum.
extern uint8_t figure_rescaled;
// Chooses each axis's graduation code b + 8e, kept in its z (the last step
// of the axes computes): marks every 10^e / b units, at least 29 pixels apart.
void choose_axis_graduation(GeomObject* axes);
// The graduation code b + 8e an axis record holds in z, as an integer (1
// when the field holds none).
int32_t axis_graduation_code(double z);
// The graduation step of a code, in units (10^(c >> 3) / (c & 7); a zero
// divisor counts as 1).
double axis_graduation_factor(double code);

// Record 1 of parent i (a line's or ray's direction, a segment's second
// end), or the direction of the chosen axis.
ValueRecord* linear_parent_second_point(const GeomObject* object, int i);
// Intersection points: the curves' branch selectors and the computes.
void selector_flag_set(GeomObject* object);                // fixes the curves' branches
void selector_flag_clear(GeomObject* object);
void intersection_update_line_line(GeomObject* point);
void intersection_update_line_circle(GeomObject* point);
void intersection_update_circle_circle(GeomObject* point);

// --------------------------------------------------------------- placing

// The place operation of the method that built the point; null when it has
// none (or its method index is outside its kind's list).
PlaceOperation place_operation_of(const GeomObject* point);

// ---------------------------------------------------------- interaction
// (the moving list, the drag's centre and its steps: interactions.h)

// The compute, place and interaction operations of the construction methods
// that the method table holds (each takes the object it works on).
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

// Byte i of `sides` selects for parent i: a triangle's or polygon's side k
// (records k to k + 1), an axes object's axis (1 or 2), a curve's branch;
// bit 7 fixes a curve's branch. Out-of-range selectors read side 0, axis 1.
// A point of parent i: its record 0, or the start of the chosen side.
ValueRecord* linear_parent_first_point(const GeomObject* object, int i);
uint8_t curve_branch_get(const GeomObject* object);        // of the first curved of parents 0 and 1
uint8_t curve_other_branch_get(const GeomObject* object);
uint8_t curve_branch_is_fixed(const GeomObject* object);   // 0x80 when fixed

// block: P1, D1, P2, D2 (a point and a direction of each line). 0 with the
// crossing, or the direction of the first line and undefined 255 when they
// are parallel; 255 when they coincide (result untouched but undefined 0).
uint8_t intersect_lines(const ValueRecord* block, ValueRecord* result);

// Range tests of a point computed on the carrier of a bounded object.
// ends: A, B; ray: origin, direction. A point at infinity (undefined set) is
// outside a segment or an arc, and never behind a ray.
uint8_t point_outside_segment(const ValueRecord* point, const ValueRecord* ends);
uint8_t point_behind_ray(const ValueRecord* point, const ValueRecord* ray);
uint8_t point_outside_arc(const ValueRecord* point, const GeomObject* arc);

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

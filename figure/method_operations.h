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

// Straight objects, polygons, circles, midpoints and bisectors.
void compute_vertex_list(GeomObject* object);
void compute_regular_polygon_vertices(GeomObject* object);
void compute_line_through_point_with_direction(GeomObject* object);
void compute_through_two_points_unordered(GeomObject* object);
void compute_ray_through_two_points(GeomObject* object);
void compute_circle_with_fixed_radius(GeomObject* object);
void compute_circle_centre_and_point(GeomObject* object);
void compute_parallel_line(GeomObject* object);
void compute_perpendicular_line(GeomObject* object);
void compute_midpoint_of_two_points(GeomObject* object);
void compute_midpoint_of_segment(GeomObject* object);
void compute_bisector_of_two_points(GeomObject* object);
void compute_bisector_of_segment(GeomObject* object);
void compute_angle_bisector(GeomObject* object);
// The midpoint of parents 0 and 1 (midpoint set), or parent 0 reflected
// through parent 1 (the point symmetry); points at infinity projectively.
void midpoint_or_point_symmetry(GeomObject* object, uint8_t midpoint);

// Transformations of a point.
void compute_translation(GeomObject* object);
void compute_axial_symmetry(GeomObject* object);
void compute_point_symmetry(GeomObject* object);
void compute_rotation(GeomObject* object);
void compute_dilation(GeomObject* object);
void compute_inversion(GeomObject* object);

// Arcs, angle marks, loci, axes and grids.
void compute_arc_through_three_points(GeomObject* object);
void compute_angle_mark(GeomObject* object);
void compute_point_locus(GeomObject* object);
void compute_line_locus(GeomObject* object);
void compute_object_locus(GeomObject* object);
void compute_axes_from_origin(GeomObject* object);
void compute_axes_from_three_points(GeomObject* object);
void compute_grid(GeomObject* object);
// Set between the two calls of a zoom_figure pair (printing, the page
// layout): angle marks are then not widened to their 3-pixel minimum.
extern uint8_t figure_rescaled;
// The automatic mark radius of the angle A V C: the shorter arm / 8, within
// 10..50 pixels except while printing; lengths[] the arms |A - V|, |C - V|.
// False (nothing written to radius) when an arm is shorter than GEOM_EPSILON.
bool angle_mark_radius(const ValueRecord* a, const ValueRecord* vertex, const ValueRecord* c, double* radius,
                       double lengths[2]);
// n samples for a locus (per side, both ends, on a triangle or polygon
// carrier). False when the count is unchanged or memory failed; the locus
// then keeps its previous count, or five records when even that failed.
bool set_locus_sample_count(GeomObject* locus, int16_t n);
// Steps of the axes computes: existence of records 1 and 2 as two axes (and
// `sides` 1 for the standard axes), then each axis's graduation code b + 8e
// in its z: marks every 10^e / b units, at least 29 pixels apart.
void validate_axes(GeomObject* axes);
void choose_axis_graduation(GeomObject* axes);
// The graduation code b + 8e an axis record holds in z, as an integer (1
// when the field holds none).
int32_t axis_graduation_code(double z);
// The graduation step of a code, in units (10^(c >> 3) / (c & 7); a zero
// divisor counts as 1).
double axis_graduation_factor(double code);

// Points on objects.
void compute_point_on_line(GeomObject* point);
void compute_point_on_segment(GeomObject* point);
void compute_point_on_polygon(GeomObject* point);
void compute_point_on_circle(GeomObject* point);
void compute_point_on_arc(GeomObject* point);
void compute_point_on_locus(GeomObject* point);
// Range tests of a point computed on the carrier of a bounded object.
// ends: A, B; ray: origin, direction. A point at infinity (undefined set) is
// outside a segment or an arc, and never behind a ray.
uint8_t point_outside_segment(const ValueRecord* point, const ValueRecord* ends);
uint8_t point_behind_ray(const ValueRecord* point, const ValueRecord* ray);
uint8_t point_outside_arc(const ValueRecord* point, const GeomObject* arc);
// Slides the point along A, B (block) by the dominant axis of B - A and
// keeps its fraction in record 2's z; with clamp it stays between A and B.
void place_on_straight(const ValueRecord* block, GeomObject* point, uint8_t clamp);
// An arc of four records (older figures) gets its fifth, the angle record,
// and is recomputed. Allocates: never called while recomputing.
void upgrade_arc_records(GeomObject* arc);
// The text anchors of a distance (mode 1: a short offset from the first
// parent) and of an angle measurement.
void place_distance_anchor(GeomObject* object, int16_t mode);
void place_angle_anchor(GeomObject* object);

// Intersection points of straight objects, circles and arcs.
// Byte i of `sides` selects for parent i: a triangle's or polygon's side k
// (records k to k + 1), an axes object's axis (1 or 2), a curve's branch;
// bit 7 fixes a curve's branch. Out-of-range selectors read side 0, axis 1.
// A point of parent i: its record 0, or the start of the chosen side.
ValueRecord* linear_parent_first_point(const GeomObject* object, int i);
// Record 1 of parent i (a line's or ray's direction, a segment's second
// end), or the direction of the chosen axis.
ValueRecord* linear_parent_second_point(const GeomObject* object, int i);
uint8_t curve_branch_get(const GeomObject* object);        // of the first curved of parents 0 and 1
uint8_t curve_other_branch_get(const GeomObject* object);
uint8_t curve_branch_is_fixed(const GeomObject* object);   // 0x80 when fixed
void selector_flag_set(GeomObject* object);                // fixes the curves' branches
void selector_flag_clear(GeomObject* object);
// block: P, D (a line), C, Q (a circle: centre, and a point with the radius
// in z; with C at infinity the line through Q with normal C). 0 with the
// common point of the branch (0 behind the foot of the perpendicular from
// C along D, else ahead), 255 when there is none.
uint8_t intersect_line_circle(const ValueRecord* block, ValueRecord* result, uint8_t branch);
// block: C1, Q1, C2, Q2 (centres, and points with the radii in z). With
// (dx, dy) = C1 - C2, branch 0 lies on the side of (dy, -dx) of the line of
// centres, any other branch on the side of (-dy, dx).
uint8_t intersect_circle_circle(const ValueRecord* block, ValueRecord* result, uint8_t branch);
void intersection_update_line_line(GeomObject* point);
void intersection_update_line_circle(GeomObject* point);
void intersection_update_line_circle_2(GeomObject* point);
void intersection_update_circle_circle(GeomObject* point);
void intersection_update_circle_circle_2(GeomObject* point);

// Tables.
void compute_table_object(GeomObject* table);

// --------------------------------------------------------------- placing

// The point at step t of n on its parent 0.
void place_point_on_segment(GeomObject* point, int16_t n, double t);
void place_point_on_line(GeomObject* point, int16_t n, double t);
void place_point_on_circle(GeomObject* point, int16_t n, double t);
void place_point_on_arc(GeomObject* point, int16_t n, double t);
void place_point_on_polygon(GeomObject* point, int16_t n, double t);
void place_point_on_locus(GeomObject* point, int16_t n, double t);
// The place operation of the method that built the point; null when it has
// none (or its method index is outside its kind's list).
PlaceOperation place_operation_of(const GeomObject* point);

// ---------------------------------------------------------- interaction
// (the moving list, the drag's centre and its steps: interactions.h)

// Phase 0: 255 accepts the drag (or key), 0 refuses. Later phases: 1 moved,
// 2 nothing changed, 0 not for this operation.
int16_t interact_point(int16_t phase, GeomObject** object, const Event* event);
int16_t interact_measure_transfer(int16_t phase, GeomObject** object, const Event* event);
int16_t interact_free_direction(int16_t phase, GeomObject** object, const Event* event);
int16_t interact_whole_object(int16_t phase, GeomObject** object, const Event* event);
int16_t interact_angle_mark(int16_t phase, GeomObject** object, const Event* event);
int16_t interact_regular_polygon(int16_t phase, GeomObject** object, const Event* event);
int16_t interact_axes(int16_t phase, GeomObject** object, const Event* event);
int16_t interact_text_object(int16_t phase, GeomObject** object, const Event* event);
int16_t interact_locus(int16_t phase, GeomObject** object, const Event* event);

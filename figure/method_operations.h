// The compute, place and interaction operations of the construction methods
// that the method table holds (each takes the object it works on).
//
// Entries that answer plainly until the part that owns them is built:
//   every compute_* and intersection_update_* below, compute_table_object
//                          leave the object's values and flags as they are
//   every place_point_on_* below
//                          leave the point where it is
//   every interact_* below answers 0: the object is not dragged or edited
#pragma once

#include <cstdint>

#include "figure.h"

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

// Points on objects.
void compute_point_on_line(GeomObject* point);
void compute_point_on_segment(GeomObject* point);
void compute_point_on_polygon(GeomObject* point);
void compute_point_on_circle(GeomObject* point);
void compute_point_on_arc(GeomObject* point);
void compute_point_on_locus(GeomObject* point);

// Intersection points of straight objects, circles and arcs.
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

// ---------------------------------------------------------- interaction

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

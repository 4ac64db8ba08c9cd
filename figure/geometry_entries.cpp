// The compute and place operations of the geometric methods, until the
// geometry is built: a compute leaves the object's values and flags as they
// are, a place operation leaves the point where it is.
#include "method_operations.h"

// Gives two sets of operations bodies that return at once without reading their arguments: the
// computes take the object alone, while the place operations also take an int16_t and a double,
// which drag_transform_step fills with the animation's step count and current step.
void compute_vertex_list(GeomObject*) {}
void compute_regular_polygon_vertices(GeomObject*) {}
void compute_line_through_point_with_direction(GeomObject*) {}
void compute_through_two_points_unordered(GeomObject*) {}
void compute_ray_through_two_points(GeomObject*) {}
void compute_circle_with_fixed_radius(GeomObject*) {}
void compute_circle_centre_and_point(GeomObject*) {}
void compute_parallel_line(GeomObject*) {}
void compute_perpendicular_line(GeomObject*) {}
void compute_midpoint_of_two_points(GeomObject*) {}
void compute_midpoint_of_segment(GeomObject*) {}
void compute_bisector_of_two_points(GeomObject*) {}
void compute_bisector_of_segment(GeomObject*) {}
void compute_angle_bisector(GeomObject*) {}

void compute_translation(GeomObject*) {}
void compute_axial_symmetry(GeomObject*) {}
void compute_point_symmetry(GeomObject*) {}
void compute_rotation(GeomObject*) {}
void compute_dilation(GeomObject*) {}
void compute_inversion(GeomObject*) {}

void compute_arc_through_three_points(GeomObject*) {}
void compute_angle_mark(GeomObject*) {}
void compute_point_locus(GeomObject*) {}
void compute_line_locus(GeomObject*) {}
void compute_object_locus(GeomObject*) {}
void compute_axes_from_origin(GeomObject*) {}
void compute_axes_from_three_points(GeomObject*) {}
void compute_grid(GeomObject*) {}

void compute_point_on_line(GeomObject*) {}
void compute_point_on_segment(GeomObject*) {}
void compute_point_on_polygon(GeomObject*) {}
void compute_point_on_circle(GeomObject*) {}
void compute_point_on_arc(GeomObject*) {}
void compute_point_on_locus(GeomObject*) {}

void intersection_update_line_line(GeomObject*) {}
void intersection_update_line_circle(GeomObject*) {}
void intersection_update_line_circle_2(GeomObject*) {}
void intersection_update_circle_circle(GeomObject*) {}
void intersection_update_circle_circle_2(GeomObject*) {}

void compute_table_object(GeomObject*) {}

// During an animation drag_transform_step calls the place operation and returns 1 straight away,
// so nothing else in that step moves the point. Merely having one also matters: start_point then
// accepts a press under a pointer variant other than 1 even with no centre selected.
void place_point_on_segment(GeomObject*, int16_t, double) {}
void place_point_on_line(GeomObject*, int16_t, double) {}
void place_point_on_circle(GeomObject*, int16_t, double) {}
void place_point_on_arc(GeomObject*, int16_t, double) {}
// The address of this function is used as a tag: animation_steps_on_carrier compares against it
// and fits the step count to the vertices, so 48 steps on 5 vertices become 9 * 5 + 1 = 46.
void place_point_on_polygon(GeomObject*, int16_t, double) {}
void place_point_on_locus(GeomObject*, int16_t, double) {}

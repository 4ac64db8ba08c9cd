// Straight objects, polygons, circles, midpoints and bisectors: stubs until built.
#include "method_operations.h"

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

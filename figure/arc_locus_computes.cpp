// Arcs, angle marks, loci, axes and grids: stubs until built.
#include "method_operations.h"

void compute_arc_through_three_points(GeomObject*) {}
void compute_angle_mark(GeomObject*) {}
void compute_point_locus(GeomObject*) {}
void compute_line_locus(GeomObject*) {}
void compute_object_locus(GeomObject*) {}
void compute_axes_from_origin(GeomObject*) {}
void compute_axes_from_three_points(GeomObject*) {}
void compute_grid(GeomObject*) {}

// Points on objects: stubs until built.
#include "method_operations.h"

void compute_point_on_line(GeomObject*) {}
void compute_point_on_segment(GeomObject*) {}
void compute_point_on_polygon(GeomObject*) {}
void compute_point_on_circle(GeomObject*) {}
void compute_point_on_arc(GeomObject*) {}
void compute_point_on_locus(GeomObject*) {}

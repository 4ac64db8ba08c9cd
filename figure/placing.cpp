// Placing a point on its object by parameter: stubs until built.
#include "method_operations.h"

void place_point_on_segment(GeomObject*, int16_t, double) {}
void place_point_on_line(GeomObject*, int16_t, double) {}
void place_point_on_circle(GeomObject*, int16_t, double) {}
void place_point_on_arc(GeomObject*, int16_t, double) {}
void place_point_on_polygon(GeomObject*, int16_t, double) {}
void place_point_on_locus(GeomObject*, int16_t, double) {}

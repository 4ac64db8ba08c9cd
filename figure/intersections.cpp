// Intersection points: stubs until built.
#include "method_operations.h"

void intersection_update_line_line(GeomObject*) {}
void intersection_update_line_circle(GeomObject*) {}
void intersection_update_line_circle_2(GeomObject*) {}
void intersection_update_circle_circle(GeomObject*) {}
void intersection_update_circle_circle_2(GeomObject*) {}

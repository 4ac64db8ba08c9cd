// Coordinate grids, until they are built: nothing is drawn or hit, and a
// point on a grid stays where it is.
#include "view.h"

void point_on_grid_compute(GeomObject*) {}
void grid_draw(GeomObject*) {}
uint8_t grid_hit_test(GeomObject*, Point) { return 0; }

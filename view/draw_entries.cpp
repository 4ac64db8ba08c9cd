// The draw operation of the text-like types, those of the axes and grids,
// and the grid's hit test, until they are built: nothing is drawn and
// nothing is hit.
#include "view.h"

void draw_text_object(GeomObject*) {}
void grid_draw(GeomObject*) {}

uint8_t grid_hit_test(GeomObject*, Point) { return 0; }

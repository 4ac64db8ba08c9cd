// Named entry until the anchored boxes are built: the box stays where it is.
#include "calc/calc_internal.h"

void update_anchored_box(GeomObject*, uint8_t) {}

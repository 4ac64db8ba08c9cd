// Axes objects, until they are built: nothing is drawn.
#include "view.h"

void axes_draw(GeomObject*) {}

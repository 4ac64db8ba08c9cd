// The draw operation of the text-like types, until it is built: nothing is
// drawn.
#include "view/view.h"

void draw_text_object(GeomObject*) {}


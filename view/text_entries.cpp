// Named entries of the text-like objects until they are built: their draw
// operation and the keyboard focus.
#include "view/operations.h"
#include "view/view.h"

void draw_text_object(GeomObject*) {}

void set_text_focus(GeomObject*) {}

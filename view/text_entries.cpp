// Named entries of the text-like objects until they are built: their draw
// operation, their boxes, the keyboard focus and the numbers embedded in
// texts.
#include "view/operations.h"
#include "view/view.h"

void draw_text_object(GeomObject*) {}

void text_object_make_box(GeomObject*) {}

uint8_t text_embed_number(GeomObject*, GeomObject*, uint8_t) { return 0; }

void text_rebuild_items(GeomObject*) {}

void set_text_focus(GeomObject*) {}
